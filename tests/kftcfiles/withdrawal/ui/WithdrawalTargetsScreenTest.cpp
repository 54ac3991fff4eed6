#include "kftcfiles/withdrawal/ui/WithdrawalTargetsScreen.h"

#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "core/ui/ScreenRoles.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "../WithdrawalFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;
using test::WithdrawalFixture;

namespace {

// Member 1: this month's sale and two unpaid ones; member 2: this month's sale.
const QString kSales = u"1:26-12-05:10000:5,1:26-11-05:10000:4,1:26-10-05:5000:3,2:26-12-10:20000:2"_s;

// The withdrawal file screen as the target screen reaches it.
struct FakeFiles final : QWidget, core::WithdrawalFilesRole
{
    QString withdrawalDate() const override { return withdrawDate; }
    QString transferMonth() const override { return month; }
    QString transferDay() const override { return day; }
    void setBulkSalesChoice(const QString&, const QString&, const QString&) override {}
    QString bulkSalesStatus() const override { return {}; }
    void setBulkSalesStatus(const QString&) override {}
    void reloadList() override { ++reloads; }
    void openTargetsAfterBulkSales() override {}
    void applyWaitingEb22() override {}
    bool requestOffered() const override { return true; }

    QString withdrawDate = u"2026-12-16"_s;
    QString month = u"2026-12-20"_s;
    QString day = u"10"_s;
    int reloads = 0;
};

struct FakeHost final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId) override { return nullptr; }
    QWidget* findOpen(core::ScreenId id) override
    {
        return id == core::ScreenId::WithdrawalRequests ? &files : nullptr;
    }
    FakeFiles files;
};

class WithdrawalTargetsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.addMembers(2);
        f.t.session.MonthDivide = true;
        f.t.session.RecentMonths = {u"26-12"_s, u"26-11"_s, u"26-10"_s};
        m_peer = test::Peer::startHttp({u"--vlx21-rows"_s, kSales});
        ASSERT_TRUE(m_peer);
        f.t.install.webBase = m_peer->baseUrl();
        // Claim kind 2 (합산청구) for the target 정기+미납분, 회차표기 for the passbook.
        f.t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET one_out_limit = 1000000, month_out_limit = 60000, "
                          u"cms_set = '200000001' WHERE inx = ?"_s,
                          {f.t.session.CompanyIndex});
        // A file of the month being applied still counts against the limit.
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                          + u".ea21 (filename, total_money, pross_stat) VALUES ('EB21261201', 20000, '9')"_s);
    }

    // The screen as the withdrawal file screen opens it.
    std::unique_ptr<kftcfiles::WithdrawalTargetsScreen> open()
    {
        auto w = std::make_unique<kftcfiles::WithdrawalTargetsScreen>(f.t.ctx);
        w->setScreenOpener(&host);
        w->show();
        w->setExclusionCriterion(6);
        w->listTargets();
        return w;
    }
    static QString text(QWidget& w, const QString& name) { return find<QLabel>(w, name)->text(); }
    static QString ticks(kftcfiles::WithdrawalTargetsScreen& w)
    {
        QString out;
        for (const kftcfiles::TargetRow& r : w.listedRows())
            out += r.cell(kftcfiles::TcPayer).right(1) + u':' + r.cell(kftcfiles::TcAmount)
                   + (r.checked ? u"+ "_s : u"- "_s);
        return out.trimmed();
    }

    WithdrawalFixture f;
    FakeHost host;
    std::unique_ptr<test::Peer> m_peer;
};

TEST_F(WithdrawalTargetsScreenTest, OpeningListingExclusionAndTotals)
{
    // Period members: one ended last month, one without an end month, one ending this month.
    f.t.db.ExecuteSql(
        u"INSERT INTO "_s + f.client
        + u".member_user (member_inx, username, account_divide, settle_accounts, `remove`, cms_status, "
          u"p_seday, certificate_kind) VALUES (11, '기간끝', '4', '1', '1', '3', '26-11', '1'), "
          u"(12, '기간없음', '4', '1', '1', '3', '', ''), (13, '이번달', '4', '1', '1', '0', '26-12', '')"_s);
    auto w = open();
    EXPECT_EQ(f.text(u"SELECT GROUP_CONCAT(CONCAT(`remove`, cms_status) ORDER BY member_inx) FROM @C.member_user "
                     u"WHERE member_inx > 10"_s),
              u"211,13,10"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.member_user WHERE certificate_kind <> ''"_s), 0);
    EXPECT_EQ(f.logLines().size(), 0) << "the closing is logged as a member change, not as file work";

    // The defaults: the bulk-sales step's date, the company's limit and options.
    EXPECT_EQ(find<QDateEdit>(*w, u"DT1"_s)->date(), QDate(2026, 12, 16));
    EXPECT_EQ(find<QDateEdit>(*w, u"DT1"_s)->minimumDate(), QDate(2026, 12, 16));
    EXPECT_EQ(find<QComboBox>(*w, u"Combo2"_s)->currentIndex(), 2);
    EXPECT_EQ(find<QComboBox>(*w, u"Combo4"_s)->currentIndex(), 1);
    EXPECT_EQ(text(*w, u"viewdata_0"_s), u"60,000"_s);
    EXPECT_FALSE(find<QComboBox>(*w, u"cbo1_1"_s)->isVisible());

    // The targets, summed per member, against the month: 45,000 + 20,000 pass 60,000.
    EXPECT_EQ(ticks(*w), u"2:20,000+ 1:25,000+"_s);
    EXPECT_TRUE(find<QCheckBox>(*w, u"Check1"_s)->isChecked());
    EXPECT_EQ(text(*w, u"viewdata_1"_s), u"20,000"_s);
    EXPECT_EQ(text(*w, u"viewdata_2"_s), u"40,000"_s);
    EXPECT_EQ(text(*w, u"viewdata_3"_s), u"5,000"_s);
    EXPECT_EQ(text(*w, u"spp5"_s), u"신청금액 : ( 45,000 원)  / 신청건수 : ( 2 건)"_s);
    EXPECT_TRUE(find<QLabel>(*w, u"spp2"_s)->isVisible());
    EXPECT_EQ(text(*w, u"spp2"_s), u"월이체한도 초과"_s);
    EXPECT_FALSE(find<QPushButton>(*w, u"scrmenu_0"_s)->isEnabled());

    // 출금액(이상): letters change nothing; 25,000 unchecks member 1's row and the limit holds again.
    auto* criterion = find<QComboBox>(*w, u"cbo1_0"_s);
    criterion->setCurrentIndex(1);
    EXPECT_TRUE(find<QLineEdit>(*w, u"search"_s)->isVisible());
    EXPECT_TRUE(find<QLabel>(*w, u"spp3"_s)->isVisible());
    find<QLineEdit>(*w, u"search"_s)->setText(u"abc"_s);
    find<QPushButton>(*w, u"btnUnCheck"_s)->click();
    EXPECT_EQ(f.t.messages.lastText(), u"잘못된 제외금액입니다."_s);
    EXPECT_EQ(ticks(*w), u"2:20,000+ 1:25,000+"_s);
    find<QLineEdit>(*w, u"search"_s)->setText(u"25000"_s);
    find<QPushButton>(*w, u"btnUnCheck"_s)->click();
    EXPECT_EQ(ticks(*w), u"2:20,000+ 1:25,000-"_s);
    EXPECT_EQ(text(*w, u"spp5"_s), u"신청금액 : ( 20,000 원)  / 신청건수 : ( 1 건)"_s);
    EXPECT_EQ(text(*w, u"viewdata_3"_s), u"0"_s);
    EXPECT_FALSE(find<QLabel>(*w, u"spp2"_s)->isVisible());
    EXPECT_TRUE(find<QPushButton>(*w, u"scrmenu_0"_s)->isEnabled());

    // 지점 for a client without branches: only 본점, disabled, and 제외 does nothing.
    criterion->setCurrentIndex(4);
    EXPECT_EQ(find<QComboBox>(*w, u"cbo1_1"_s)->count(), 1);
    EXPECT_FALSE(find<QComboBox>(*w, u"cbo1_1"_s)->isEnabled());
    find<QPushButton>(*w, u"btnUnCheck"_s)->click();
    EXPECT_EQ(ticks(*w), u"2:20,000+ 1:25,000-"_s);

    // A row ticked by hand and "전체선택" both recount.
    find<platform::CheckList>(*w, u"pv1"_s)->setSelected(1, true);
    EXPECT_EQ(text(*w, u"viewdata_3"_s), u"5,000"_s);
    find<QCheckBox>(*w, u"Check1"_s)->click();
    EXPECT_EQ(text(*w, u"spp5"_s), u"신청금액 : ( 0 원)  / 신청건수 : ( 0 건)"_s);

    // The same target again reloads nothing; 미납분 takes its own defaults and reloads.
    auto* target = find<QComboBox>(*w, u"Combo1"_s);
    target->setCurrentIndex(2);
    EXPECT_EQ(find<QComboBox>(*w, u"Combo2"_s)->currentIndex(), 0);
    EXPECT_EQ(ticks(*w), u"1:5,000+ 1:10,000+"_s);

    // However it closes, the file screen lists again.
    w->close();
    EXPECT_EQ(host.files.reloads, 1);
}

TEST_F(WithdrawalTargetsScreenTest, Eb21RefusalsThenTheFile)
{
    f.t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET month_out_limit = 1000000 WHERE inx = ?"_s,
                      {f.t.session.CompanyIndex});
    auto w = open();
    auto* date = find<QDateEdit>(*w, u"DT1"_s);
    auto* all = find<QCheckBox>(*w, u"Check1"_s);

    all->click();
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(f.t.messages.lastText(), u"선택된 회원이 없습니다."_s);
    all->click();

    // A Saturday of the same month: no new listing, the button refuses the day.
    date->setDate(QDate(2026, 12, 19));
    EXPECT_EQ(ticks(*w), u"2:20,000+ 1:25,000+"_s);
    find<QPushButton>(*w, u"scrmenu_0"_s)->click();
    EXPECT_EQ(f.t.messages.lastText(), u"토,일 (지정휴일) 인경우 파일을 생성 할 수 없습니다."_s);

    // Over the month's limit (F1 still reaches the check).
    date->setDate(QDate(2026, 12, 17));
    f.t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET month_out_limit = 30000 WHERE inx = ?"_s,
                      {f.t.session.CompanyIndex});
    w->close();
    w = open();
    date = find<QDateEdit>(*w, u"DT1"_s);
    date->setDate(QDate(2026, 12, 17));
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(f.t.messages.lastText(),
              u"해당월의 총 출금액과 현재 출금예정액의 합계가 월출금한도를 초과 하였습니다."_s);
    f.t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET month_out_limit = 1000000 WHERE inx = ?"_s,
                      {f.t.session.CompanyIndex});
    w->close();
    w = open();
    date = find<QDateEdit>(*w, u"DT1"_s);

    // A file of that date exists already.
    f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client + u".ea21 (filename, pross_stat) VALUES ('EB21261216', '1')"_s);
    find<QPushButton>(*w, u"scrmenu_0"_s)->click();
    EXPECT_EQ(f.t.messages.lastText(), u"선택한 일자로 이미 파일이 생성 되었습니다. 중복생성은 할 수 없습니다."_s);

    // Another day: No to the question writes nothing; Yes writes the file, then Yes goes back.
    date->setDate(QDate(2026, 12, 17));
    f.t.messages.answerNo();
    find<QPushButton>(*w, u"scrmenu_0"_s)->click();
    EXPECT_EQ(f.t.messages.lastText(), u"총 '2' 건의 [EB211217] 파일을 생성합니다.\r\n\r\n진행하시겠습니까?"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ea21 WHERE filename = 'EB21261217'"_s), 0);
    const int reloads = host.files.reloads;
    f.t.messages.answerYes();
    f.t.messages.answerYes();
    find<QPushButton>(*w, u"scrmenu_0"_s)->click();
    EXPECT_EQ(w->lastOutcome(), kftcfiles::Eb21Outcome::Written);
    EXPECT_TRUE(f.t.messages.lastText().startsWith(u"총 '2' 건의 [EB211217] 파일을 생성하였습니다."_s));
    EXPECT_EQ(f.count(u"SELECT total_money FROM @C.ea21 WHERE filename = 'EB21261217'"_s), 45000);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.member_user WHERE member_inx IN (1, 2) AND cms_status = '6'"_s), 2);
    QFile file(platform::joinPath(f.workFolder(u"EB21"_s), u"EB211217"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 4 * 150);
    EXPECT_FALSE(w->isVisible()) << "Yes goes back to the file screen";
    EXPECT_EQ(host.files.reloads, reloads + 1);
}

} // namespace
