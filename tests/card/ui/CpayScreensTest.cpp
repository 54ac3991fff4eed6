/*
 * Drives the CPAY screens: the file list, the file builder, the cancellations, the card sales
 * popup and the rollback windows started through the screen registry. The fixture seeds a company
 * row with limits, members and sales, and a scripted HTTP peer supplies the unpaid sales. Dates
 * travel from the popup to the open file list and from there to the builder, with a fake host in
 * between that records each request. Limits, dates and the peer have to be in place before a
 * screen reads them, and answers are queued in the order in which the questions come.
 */
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/ScreenRoles.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "../CardFileSeed.h"
#include "card/CpayList.h"
#include "card/ui/CpayCancelScreen.h"
#include "card/ui/CpayCreateScreen.h"
#include "card/ui/CpayScreen.h"
#include "card/ui/CreditCardScreens.h"
#include "kftcfiles/withdrawal/ui/PopupEA21.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using test::CardFileSeed;
using test::find;
using test::koreanTime;

namespace {

// The open file list as other screens see it: the popup writes the two dates through the role, the
// builder reads them back. They are kept as plain text and stay empty until someone sets them.
struct FakeCardPayFiles final : QWidget, core::CardWithdrawalFilesRole
{
    QString withdrawalDate() const override { return first; }
    QString billingMonth() const override { return second; }
    void setCardSalesChoice(const QString& withdrawDate, const QString& billingMonth) override
    {
        first = withdrawDate;
        second = billingMonth;
    }
    void reloadList() override { ++reloads; }
    QString first;
    QString second;
    int reloads = 0;
};

// Records the ids and opens nothing. The embedded list is reported as open for CardWithdrawals
// alone.
struct FakeHost final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId id) override
    {
        shown.append(id);
        return nullptr;
    }
    QWidget* findOpen(core::ScreenId id) override { return id == core::ScreenId::CardWithdrawals ? &files : nullptr; }
    bool close(core::ScreenId id) override
    {
        closed.append(id);
        return true;
    }
    bool run(core::ScreenId id) override
    {
        runs.append(id);
        // Runs before run returns, just as a modal window would have finished its work by then, so
        // the caller already finds its effect. The check is needed because calling an empty
        // std::function throws.
        if (onRun)
            onRun(id);
        return true;
    }
    std::function<void(core::ScreenId)> onRun; // what the window run does, when it matters
    FakeCardPayFiles files;
    QList<core::ScreenId> shown;
    QList<core::ScreenId> closed;
    QList<core::ScreenId> runs;
};

class CpayScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        seed.at(koreanTime(2024, 6, 12, 11, 59));
        t.session.RecentMonths[0] = u"24-06"_s;
        // The company table is outside the client's own schema, so a row left by an aborted run
        // could still be there; it is removed before the insert.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
        // The limits are 1,000,000 for one withdrawal and 35,000 for a month. Single digits of
        // cms_set steer the screens: the builder takes the start positions of two combo boxes from
        // digits 1 and 9.
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, credit_account_title, credit_one_out_limit, "
                        u"credit_month_out_limit, cms_set) VALUES (?, '회비', 1000000, 35000, '200000702')"_s,
                        {t.session.CompanyIndex});
    }
    void TearDown() override
    {
        // Takes the shared row away again, so tests using the same company index start without it.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
    }
    void member(qlonglong inx, const QString& status)
    {
        CardFileSeed::Member m;
        m.inx = inx;
        m.cmsStatus = status;
        seed.member(m);
    }
    // An approved sale of CPAY240611 (applied), marked as given.
    void sale(qlonglong member, qlonglong amount, const QString& mark, const QString& result = {})
    {
        // The mark goes into cancel_status: N can still be marked for cancellation, Y is already
        // waiting for the next file. The approval number contains an ampersand so that the
        // approval page test can tell whether values are encoded.
        t.db.ExecuteSql(
            u"INSERT INTO "_s + seed.client
                + u".cdpay_detail (seq_num, reg_date, card_no, amount, valid_yymm, user_no, account_name, "
                  u"purchase_kind, result, approval_no, title, cancel_status) VALUES "
                  u"(1, '240611', '9410999988887777', ?, '2701', ?, '이전주', '0', ?, '30&01', '회비06', ?)"_s,
            {amount, member, result, mark});
    }
    void appliedFile()
    {
        // A file whose result has been applied. The commission of 37,020 is taken off the
        // 1,234,000 approved, which leaves the 1,196,980 shown as paid in.
        t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                            + u".cdpay (makedate, filename, total_cnt, total_money, sale_cnt, sale_money, rtnok_money, "
                              u"commission, pross_stat) VALUES (?, 'CPAY240611', 2, 1234000, 2, 1234000, 1234000, "
                              u"37020, '1')"_s,
                        {koreanTime(2024, 6, 11, 9).toSecsSinceEpoch()});
    }
    // Starts a local server and points webBase at it. A second call replaces the first server, so
    // later requests meet the new script. The ASSERT ends this helper, not the test that called
    // it.
    void startScript(const QStringList& args)
    {
        m_peer = test::Peer::startHttp(args);
        ASSERT_TRUE(m_peer);
        t.install.webBase = m_peer->baseUrl();
    }

    // Declared before seed, which is built from it.
    test::TestDatabase t;
    CardFileSeed seed{t};
    std::unique_ptr<test::Peer> m_peer;
};

TEST_F(CpayScreensTest, FileListShowsResultsOpensTheApprovalPageAndClosesItsTasks)
{
    appliedFile();
    sale(1, 1234000, u"N"_s);
    card::CpayScreen w(t.ctx);
    FakeHost host;
    w.setScreenOpener(&host);
    EXPECT_EQ(find<QDateEdit>(w, u"DT1_0"_s)->date(), QDate(2024, 3, 1));
    EXPECT_EQ(find<QDateEdit>(w, u"DT1_1"_s)->date(), QDate(2024, 6, 30));
    auto* files = find<platform::FlexGrid>(w, u"MSH1"_s);
    EXPECT_EQ(files->TextMatrix(1, card::CpayColumn::FileName), u"CPAY240611"_s);
    EXPECT_EQ(files->TextMatrix(1, card::CpayColumn::State), u"결과처리 완료"_s);
    EXPECT_EQ(files->TextMatrix(1, card::CpayColumn::TotalMoney), u"1,234,000"_s);
    EXPECT_EQ(files->TextMatrix(1, card::CpayColumn::PaidIn), u"1,196,980"_s);
    EXPECT_EQ(find<QLabel>(w, u"Label3"_s)->text(), u"[CPAY240611] 상세 내역"_s);

    // The approval page in the default browser, the values encoded.
    t.install.cardGatewaySite = u"https://card.example"_s;
    // The approval page is opened for the selected line, so a row has to be chosen first.
    find<platform::FlexGrid>(w, u"MSH2"_s)->setRow(1);
    w.openCardInfo();
    ASSERT_EQ(t.starts.starts.size(), 1);
    // The line's date 240611 is sent with its century as 20240611, and 30&01 becomes 30%2601; left
    // as it is, the ampersand would start a new parameter and cut the number short.
    EXPECT_TRUE(t.starts.starts[0].args.join(u' ').contains(u"https://card.example/cms2/checkCardInfo.tb?cd=M"_s
                                                            + t.session.ClientNumber + u"&dt=20240611&no=30%2601"_s))
        << t.starts.starts[0].args.join(u' ').toStdString();

    // No card member due and no sales before the file: nothing to make.
    EXPECT_EQ(w.dueCount(), 0);
    EXPECT_FALSE(find<QPushButton>(w, u"scrmenu_0"_s)->isEnabled());
    // Called directly because the disabled button would swallow a click; the method itself has to
    // refuse as well.
    w.requestWithdrawals();
    EXPECT_EQ(t.messages.lastText(), u"출금신청 대상이 없습니다."_s);
    w.openCancellations();
    EXPECT_EQ(host.shown, QList<core::ScreenId>{core::ScreenId::CardPayCancels});

    // Closing the list closes the withdrawal file and cancellation screens.
    w.close();
    EXPECT_EQ(host.closed, (QList<core::ScreenId>{core::ScreenId::CardPayCreate, core::ScreenId::CardPayCancels}));
}

TEST_F(CpayScreensTest, BuilderOpensWithLimitsListsSumsExcludesAndWritesTheFile)
{
    member(1, u"7"_s);
    member(2, u"8"_s);
    // Period members: one ended in April is closed; one without an end month stays.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".member_user (member_inx, settle_accounts, account_divide, p_seday, `remove`, cms_status) "
                      u"VALUES (31, '5', '4', '24-04', '1', '3'), (32, '5', '4', '', '1', '3')"_s);
    appliedFile();
    // A waiting cancellation of 5,000. The builder shows it on its own and later sets it against
    // the amount ticked.
    sale(2, 5000, u"Y"_s);
    // Each entry starts with member, date and amount. Member 1 has three sales of 10,000, 10,000
    // and 5,000, together 25,000; member 2 has a single one of 20,000.
    startScript({u"--vlx39-rows"_s, u"1:24-06-05:10000:5,1:24-05-05:10000:4,1:24-04-05:5000:3,2:24-06-10:20000:2"_s});
    t.session.MonthDivide = true;
    FakeHost host;
    // The dates are put into the list before the builder gets its host. The 14th then appears as
    // the withdrawal date in place of a day worked out from the clock.
    host.files.first = u"2024-06-14"_s;
    host.files.second = u"2024-06-01"_s;
    card::CpayCreateScreen w(t.ctx);
    w.setScreenOpener(&host);
    w.setExclusionCriterion(6);
    w.listTargets();

    EXPECT_EQ(seed.memberField(31, u"`remove`"_s), u"2"_s);
    EXPECT_EQ(seed.memberField(32, u"`remove`"_s), u"1"_s);
    EXPECT_EQ(find<QDateEdit>(w, u"DT1"_s)->date(), QDate(2024, 6, 14));
    EXPECT_EQ(find<QLabel>(w, u"viewdata_0"_s)->text(), u"35,000"_s);
    EXPECT_EQ(find<QLabel>(w, u"viewdata_4"_s)->text(), u"5,000"_s);
    EXPECT_EQ(find<QComboBox>(w, u"Combo2"_s)->currentIndex(), 2); // digit 1 of cms_set
    EXPECT_EQ(find<QComboBox>(w, u"Combo4"_s)->currentIndex(), 2); // digit 9

    // 합산청구: 20,000 and 25,000 against 35,000: over by 10,000.
    auto* list = find<platform::CheckList>(w, u"pv1"_s);
    ASSERT_EQ(list->ListCount(), 2);
    // Row 1 is member 1 with its three sales joined into one line. The title carries month 04,
    // that of the oldest sale in the group.
    EXPECT_EQ(list->Cell(1, card::CpayAmount), u"25,000"_s);
    EXPECT_EQ(list->Cell(1, card::CpayTitle), u"회비04"_s); // 월분표기 of the group's sale
    EXPECT_TRUE(find<QCheckBox>(w, u"Check1"_s)->isChecked());
    // 20,000 + 25,000 = 45,000, less the monthly limit of 35,000. As long as an excess remains the
    // file button is disabled and the caption names the limit.
    EXPECT_EQ(find<QLabel>(w, u"viewdata_3"_s)->text(), u"10,000"_s);
    EXPECT_FALSE(find<QPushButton>(w, u"scrmenu_0"_s)->isEnabled());
    EXPECT_EQ(find<QLabel>(w, u"spp2"_s)->text(), u"월이체한도 초과"_s);

    // "출금/취소통계" shows the statistics; a second press hides them again.
    const QFrame* statistics = find<QFrame>(w, u"Picture1"_s);
    // isHidden looks at the widget's own flag, so it works although the screen itself is never
    // shown.
    EXPECT_TRUE(statistics->isHidden());
    find<QPushButton>(w, u"scrmenu_3"_s)->click();
    EXPECT_FALSE(statistics->isHidden());
    find<QPushButton>(w, u"scrmenu_3"_s)->click();
    EXPECT_TRUE(statistics->isHidden());

    // "출금액(이상)" 20,000 unticks the member of 20,000 too: the limit is kept.
    find<QComboBox>(w, u"cbo1_0"_s)->setCurrentIndex(1);
    // Text that is no number has to be refused before a row is touched; the next entry shows that
    // a thousands separator is accepted.
    find<QLineEdit>(w, u"search"_s)->setText(u"abc"_s);
    w.untickMatching();
    EXPECT_EQ(t.messages.lastText(), u"잘못된 제외금액입니다."_s);
    find<QLineEdit>(w, u"search"_s)->setText(u"20,000"_s);
    find<QComboBox>(w, u"cbo1_0"_s)->setCurrentIndex(2);
    w.untickMatching();
    // Row 0 holds the 20,000 and loses its tick. The 25,000 left in row 1 fit under 35,000, so the
    // button opens.
    EXPECT_FALSE(list->Selected(0));
    EXPECT_TRUE(list->Selected(1));
    EXPECT_TRUE(find<QPushButton>(w, u"scrmenu_0"_s)->isEnabled());
    // 25,000 ticked less 5,000 waiting for cancellation gives 20,000. The count takes in both, one
    // sale and one cancellation.
    EXPECT_EQ(find<QLabel>(w, u"spp5"_s)->text(), u"신청금액 : ( 20,000 원)  / 신청건수 : ( 2 건)"_s);

    // 출금파일생성: the file of the ticked member and the waiting cancellation; staying reloads the list.
    t.messages.answerYes();
    t.messages.answerNo();
    w.createFile();
    EXPECT_EQ(w.lastOutcome(), card::CpayOutcome::Written);
    // The stored file repeats the caption: one sale, one cancellation and the net 20,000.
    EXPECT_EQ(seed.count(u"@C@.cdpay WHERE filename = 'CPAY240614' AND sale_cnt = 1 AND cancel_cnt = 1 "
                         u"AND total_money = 20000"_s),
              1);
    // Going into the file moved member 1 from status 7 to 6.
    EXPECT_EQ(seed.memberField(1, u"cms_status"_s), u"6"_s);
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_TRUE(list->Selected(0));

    // The file carried the waiting cancellation: with nothing ticked, nothing is asked for and no file is made.
    EXPECT_EQ(find<QLabel>(w, u"viewdata_4"_s)->text(), u"0"_s);
    find<QCheckBox>(w, u"Check1"_s)->setChecked(false);
    // setChecked emits no clicked signal, so the method that copies the box to the rows is called
    // by hand.
    w.tickAllAsBox();
    EXPECT_EQ(find<QLabel>(w, u"spp5"_s)->text(), u"신청금액 : ( 0 원)  / 신청건수 : ( 0 건)"_s);
    // 14 June has its file by now. A fresh date makes sure that the refusal comes from the empty
    // selection and not from a duplicate.
    find<QDateEdit>(w, u"DT1"_s)->setDate(QDate(2024, 6, 17));
    w.createFile();
    EXPECT_EQ(w.lastOutcome(), card::CpayOutcome::NoneSelected);
    EXPECT_EQ(t.messages.lastText(), u"선택된 회원이 없습니다."_s);
    // The seeded CPAY240611 and the new CPAY240614; the refused attempt added none.
    EXPECT_EQ(seed.count(u"@C@.cdpay"_s), 2);

    // "이전화면" closes the screen; the card file list reloads.
    w.closeScreen();
    // Staying on the screen after the first file did not reload the list, so closing accounts for
    // the single reload.
    EXPECT_EQ(host.files.reloads, 1);
}

TEST_F(CpayScreensTest, NullLimitsKeepTheFileShut)
{
    // Overwrites the limit from SetUp before the builder reads it. NULL is not taken as zero or as
    // unlimited: a message comes first, the target is still listed, and the file button stays
    // disabled.
    t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET credit_month_out_limit = NULL WHERE inx = ?"_s,
                    {t.session.CompanyIndex});
    startScript({u"--vlx39-rows"_s, u"1:24-05-05:10000:4"_s});
    member(1, u"7"_s);
    card::CpayCreateScreen w(t.ctx);
    w.listTargets();
    EXPECT_EQ(t.messages.texts().first(), QString::fromUtf16(card::kCardLimitMissing));
    EXPECT_EQ(find<platform::CheckList>(w, u"pv1"_s)->ListCount(), 1);
    EXPECT_FALSE(find<QPushButton>(w, u"scrmenu_0"_s)->isEnabled());
}

TEST_F(CpayScreensTest, CancellationsMarkInTwoModesAndReloadTheList)
{
    // Set straight on the clock, later than the date from SetUp, so the seeded file of 11 June is
    // nine days old.
    t.clock.set(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    member(1, u"7"_s);
    appliedFile();
    sale(1, 10000, u"N"_s);
    sale(1, 20000, u"N"_s);
    sale(1, 30000, u"N"_s, u"N"_s); // refused: never listed
    sale(1, 40000, u"Y"_s);
    FakeHost host;
    card::CpayCancelScreen w(t.ctx);
    w.setScreenOpener(&host);
    w.setExclusionCriterion(6);
    auto* list = find<platform::CheckList>(w, u"pv1"_s);
    EXPECT_EQ(find<QLabel>(w, u"Label2"_s)->text(), u"[CPAY240611] 취소 대상 내역"_s);
    // Of the four sales two qualify, 10,000 and 20,000. The refused one and the one already marked
    // are left out, which gives the 30,000 below.
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(find<QLabel>(w, u"spp5"_s)->text(), u"취소신청금액 : ( 30,000 원)  / 취소신청건수 : ( 2 건)"_s);

    // Mark the first; stay.
    list->setSelected(1, false);
    // First the yes to the marking, then the no to leaving, so the screen stays and lists the
    // remaining 20,000.
    t.messages.answerYes();
    t.messages.answerNo();
    w.markRows();
    EXPECT_EQ(w.lastMarked(), 1);
    // The sale just marked and the one seeded with Y.
    EXPECT_EQ(seed.count(u"@C@.cdpay_detail WHERE cancel_status = 'Y'"_s), 2);
    EXPECT_EQ(list->ListCount(), 1);

    // Mode 1 lists the marked sales; taking them all back and leaving reloads the file list.
    find<QComboBox>(w, u"cbo2_2"_s)->setCurrentIndex(1);
    EXPECT_EQ(find<QLabel>(w, u"Label2"_s)->text(), u"취소 예정 내역"_s);
    EXPECT_EQ(find<QPushButton>(w, u"scrmenu1_0"_s)->text(), u"취소내역 제거"_s);
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(find<QLabel>(w, u"spp5"_s)->text(), u"취소예상금액 : ( 50,000 원)  / 취소예상건수 : ( 2 건)"_s);
    // Yes to the removal and yes to leaving; the second one closes the screen and so brings the
    // reload checked at the end.
    t.messages.answerYes();
    t.messages.answerYes();
    w.markRows();
    EXPECT_EQ(t.messages.texts().last(),
              u"총 '2' 건의 출금취소내역을 제거하였습니다.\r\n\r\n이전화면으로 이동 하시겠습니까?"_s);
    EXPECT_EQ(seed.count(u"@C@.cdpay_detail WHERE cancel_status = 'Y'"_s), 0);
    EXPECT_EQ(host.files.reloads, 1);
}

// Each menu button and its key run their own step: 취소내역 추가 (F1) the marking, 취소 (F5) a new read of the
// lines, 이전화면 (F6) the close, which reloads the file list.
TEST_F(CpayScreensTest, CancellationMenuButtonsAndKeysRunTheirStep)
{
    t.clock.set(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    member(1, u"7"_s);
    appliedFile();
    sale(1, 10000, u"N"_s);
    // Both passes work on the same database. The sale added in the first is still there in the
    // second, so the row count is read anew each time and not written as a fixed number.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "keys" : "buttons");
        const auto press = [byKey](QWidget& screen, int button, Qt::Key key) {
            if (byKey) {
                // The keys reach a screen that holds the focus.
                screen.setFocus();
                QTest::keyClick(&screen, key);
            } else {
                find<QPushButton>(screen, u"scrmenu1_"_s + QString::number(button))->click();
            }
        };
        // A new host per pass, so the reload counter starts from zero.
        FakeHost host;
        card::CpayCancelScreen w(t.ctx);
        w.setScreenOpener(&host);
        w.show();
        w.activateWindow();
        // Showing and activating a window takes effect later; a key sent before that could miss
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* list = find<platform::CheckList>(w, u"pv1"_s);
        const int listed = list->ListCount();

        // Unticks every row. The marking step then ends in its message, which proves that it ran
        // while leaving the sales as they are.
        find<QCheckBox>(w, u"Check1"_s)->click();
        // The whole list of texts is compared next, so messages from opening the screen have to
        // go.
        t.messages.clear();
        press(w, 0, Qt::Key_F1);
        EXPECT_EQ(t.messages.texts(), QStringList{u"선택된 회원이 없습니다."_s});

        // Written behind the open screen; the extra row can appear only if the second step really
        // reads again.
        sale(1, 20000, u"N"_s);
        press(w, 1, Qt::Key_F5);
        EXPECT_EQ(list->ListCount(), listed + 1);
        EXPECT_TRUE(w.isVisible());

        press(w, 2, Qt::Key_F6);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(host.files.reloads, 1);
    }
}

TEST_F(CpayScreensTest, CardSalesPopupReturnsItsDatesOnlyAfterThePosting)
{
    // One card member with a monthly 30,000, matched by an item of the same price below, so that
    // the posting has exactly one sale to make.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".member_user (member_inx, username, payday, pay_monthdefault, settle_accounts, `remove`, "
                      u"start_date) VALUES (1, '카드', 5, 30000, '5', '1', '2024-01')"_s);
    t.db.ExecuteSql(
        u"INSERT INTO "_s + seed.client
        + u".user_item (ui_perinx, ui_name, ui_stan, ui_cnt, ui_payment) VALUES (1, '회비', '월', 1, 30000)"_s);
    startScript({});
    FakeHost host;
    {
        kftcfiles::PopupEA21 popup(t.ctx, &host, nullptr, kftcfiles::SalesPopupFor::Card);
        EXPECT_EQ(popup.objectName(), u"popupCPAY"_s);
        // Before noon on 12 June the popup proposes the following day.
        EXPECT_EQ(find<QDateEdit>(popup, u"DT1"_s)->date(), QDate(2024, 6, 13));
        popup.create();
        // The popup's own dates are filled by create() once the posting went through; the billing
        // month is given as its first day.
        EXPECT_EQ(popup.withdrawDate(), u"2024-06-13"_s);
        EXPECT_EQ(popup.monthDate(), u"2024-06-01"_s);
        // The open card file list gets them too.
        EXPECT_EQ(host.files.withdrawalDate(), u"2024-06-13"_s);
        EXPECT_EQ(host.files.billingMonth(), u"2024-06-01"_s);
        EXPECT_EQ(seed.count(u"@C@.payadd WHERE add_usrnum = 1"_s), 1);
        // The card popup names the card members, after the cut-off day.
        EXPECT_EQ(t.messages.texts().value(0), u"13일 이전인 신용카드 회원에 대하여 일괄매출을 발생합니다."_s);
    }
    // The new server gives a scripted answer for the posting page, and the popup does not take it
    // as a completed posting.
    startScript({u"--answer"_s, u"updatevlx30.php="_s});
    // The first popup left its dates here. Without clearing them, the checks at the end could not
    // tell old values from newly written ones.
    host.files.first.clear();
    host.files.second.clear();
    kftcfiles::PopupEA21 failed(t.ctx, &host, nullptr, kftcfiles::SalesPopupFor::Card);
    find<QComboBox>(failed, u"Combo1"_s)->setCurrentIndex(30);
    failed.create();
    // Neither the popup nor the open list may carry dates after a failed run, since the file
    // creation takes their presence as leave to open.
    EXPECT_TRUE(failed.withdrawDate().isEmpty());
    EXPECT_TRUE(failed.monthDate().isEmpty());
    EXPECT_TRUE(host.files.withdrawalDate().isEmpty());
    EXPECT_TRUE(host.files.billingMonth().isEmpty());
}

// With the sales first, the file list runs the card sales popup through its
// host and opens the file creation only once the popup handed its dates back.
TEST_F(CpayScreensTest, SalesFirstOpenTheFileCreationOnlyWithThePopupsDates)
{
    // Differs from the fixture's 200000702 in digit 7 alone, which is 0 instead of 7. That puts
    // the sales first and keeps the button enabled with no withdrawal due.
    t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET cms_set = '200000002' WHERE inx = ?"_s,
                    {t.session.CompanyIndex});
    t.session.MonthDivide = true;
    card::CpayScreen w(t.ctx);
    FakeHost host;
    w.setScreenOpener(&host);
    EXPECT_TRUE(find<QPushButton>(w, u"scrmenu_0"_s)->isEnabled());

    // Closed without a posted run: nothing opens.
    w.requestWithdrawals();
    EXPECT_EQ(host.runs, QList<core::ScreenId>{core::ScreenId::CardSales});
    EXPECT_TRUE(host.shown.isEmpty());

    // Acts as a popup that posted: it hands the dates to the list from inside run, before
    // requestWithdrawals goes on.
    host.onRun = [&w](core::ScreenId) { w.setCardSalesChoice(u"2024-06-14"_s, u"2024-06-01"_s); };
    w.requestWithdrawals();
    EXPECT_EQ(host.shown, QList<core::ScreenId>{core::ScreenId::CardPayCreate});
    EXPECT_EQ(w.withdrawalDate(), u"2024-06-14"_s);
    EXPECT_EQ(w.billingMonth(), u"2024-06-01"_s);

    // The dates of a run before do not open it again.
    host.onRun = {};
    // Two valid dates are still stored from the run before. They have to be emptied ahead of each
    // popup, otherwise this one, closed without a posting, would open the builder again.
    w.requestWithdrawals();
    EXPECT_EQ(host.shown.size(), 1);
    EXPECT_TRUE(w.withdrawalDate().isEmpty());
}

// The card file lists make the file tables on opening; the windows they lead to
// may be reached first (by the screen host) and make them too, rather than end
// the program on a missing table.
TEST_F(CpayScreensTest, WindowsReachedBeforeTheFileListsMakeTheCardTables)
{
    // Takes away the tables that the fixture's client has, so a window that merely assumed them
    // would fail on its first query.
    for (const char* table : {"cdmem", "cdmem_detail", "cdpay", "cdpay_detail"})
        t.db.ExecuteSql(u"DROP TABLE "_s + seed.client + u'.' + QString::fromLatin1(table));
    // Listing the targets asks the web server for sales, so one has to be running even though no
    // rows are scripted.
    startScript({});
    {
        card::CpayCreateScreen w(t.ctx);
        w.listTargets();
    }
    {
        card::CpayCancelScreen w(t.ctx);
        w.loadFiles();
        // The row below the header is blank: an empty table is read without trouble.
        EXPECT_EQ(find<platform::FlexGrid>(w, u"MSH1"_s)->TextMatrix(1, card::CancelFileColumn::FileName), u""_s);
    }
    core::ScreenRegistry screens;
    card::registerCreditCardScreens(screens, nullptr);
    for (const auto& [id, window] : {std::pair{core::ScreenId::CardMemberRollback, u"frmCMEMroolback"_s},
                                     std::pair{core::ScreenId::CardPayRollback, u"frmCPAYroolback"_s}}) {
        QString shown;
        // runAction blocks while its window is open, so the timer is queued first and works inside
        // that window's event loop. It notes the object name and closes the window, which lets
        // runAction return. The ASSERT leaves the lambda only.
        QTimer::singleShot(0, qApp, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            shown = modal->objectName();
            modal->close();
        });
        EXPECT_TRUE(screens.runAction(id, t.ctx));
        EXPECT_EQ(shown, window);
    }
    // Counting would fail on a missing table, so a zero shows that the tables exist again and that
    // opening the windows wrote no file.
    EXPECT_EQ(seed.count(u"@C@.cdpay"_s), 0);
    EXPECT_EQ(seed.count(u"@C@.cdmem"_s), 0);
}

} // namespace
