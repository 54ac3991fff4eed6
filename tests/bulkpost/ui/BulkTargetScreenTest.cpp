/*
 * Runs the bulk target screen in its two kinds, sales and collections, from the search through the
 * posting to the screen it leads to. The fixture supplies members with different paydays, a local
 * HTTP peer and an opener that records navigation instead of opening real screens. A test picks a
 * payday, searches, queues the message box answers and then clicks the run button; a run without a
 * search is refused. Results are read from the labels and grid, from the posted database rows and
 * from the opener's lists. A separate event filter follows the panels, which come and go within a
 * single click.
 */
#include "bulkpost/ui/BulkTargetScreen.h"

#include "platform/ui/FlexGrid.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/WheelHook.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "../BulkFixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkpost;
using velto::test::find;

namespace {

// The withdrawal file screen as the road after bulk sales finds it.
class FakeWithdrawalFiles final : public QWidget, public core::WithdrawalFilesRole
{
public:
    QString withdrawalDate() const override { return {}; }
    QString transferMonth() const override { return {}; }
    QString transferDay() const override { return {}; }
    void setBulkSalesChoice(const QString&, const QString&, const QString&) override {}
    QString bulkSalesStatus() const override { return {}; }
    void setBulkSalesStatus(const QString&) override {}
    void reloadList() override {}
    void openTargetsAfterBulkSales() override { ++targetOpenings; }
    void applyWaitingEb22() override {}
    // False by default, which plays a file screen without withdrawal candidates; a test that wants
    // the targets opened has to set it first.
    bool requestOffered() const override { return offered; }
    bool offered = false;
    int targetOpenings = 0;
};

// Records the screens a bulk screen leads to.
class RecordingOpener final : public core::ScreenOpener
{
public:
    // Recorded like show(), so the list does not tell a load from a show.
    QWidget* load(core::ScreenId id) override { return show(id); }
    QWidget* show(core::ScreenId id) override
    {
        shown << id;
        // Callers get no screen back and must cope with null.
        return nullptr;
    }
    QWidget* showInFileTab(core::ScreenId id, int tab) override
    {
        fileTabs << std::pair{id, tab};
        // Only the withdrawal screen gets a real object. It belongs to the opener, so the caller
        // must not delete it.
        return id == core::ScreenId::WithdrawalRequests ? &files : nullptr;
    }
    QList<core::ScreenId> shown;
    QList<std::pair<core::ScreenId, int>> fileTabs;
    FakeWithdrawalFiles files;
};

// Records when the panels over the grid come and go, with the step text the posting panel shows as it goes.
class PanelWatch final : public QObject
{
public:
    // Attach it after the screen has been shown, or the events of that first showing may be
    // recorded too. A panel that is not found is skipped silently and then simply never appears in
    // the list.
    explicit PanelWatch(QWidget& screen) : m_screen(screen)
    {
        for (const QString& name : {u"span1"_s, u"span2"_s}) {
            if (auto* panel = m_screen.findChild<QWidget*>(name))
                panel->installEventFilter(this);
        }
    }
    QStringList seen;

protected:
    // Qt sends Show to a child widget only when its window is visible as well, so the screen
    // itself has to be shown for this to record anything. The event is passed on unfiltered, and
    // the panels behave as they would without the watch.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            seen << watched->objectName() + u" shown"_s;
        if (event->type() == QEvent::Hide) {
            QString entry = watched->objectName() + u" hidden"_s;
            // The step text is read at the very moment of hiding, because after the click it could
            // no longer be tied to that moment.
            if (watched->objectName() == u"span2"_s)
                entry += u" at "_s + find<QLabel>(m_screen, u"Label5"_s)->text();
            seen << entry;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_screen;
};

// Members 1 and 2 share payday 31 and member 3 has payday 0, so choosing a payday decides which of
// them a search finds. Receivable and item price differ for members 1 and 3, which lets a test see
// which of the two amounts was posted.
class BulkTargetScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_peer = test::Peer::startHttp();
        // A failed ASSERT in SetUp leaves the function and makes GoogleTest skip the test body, so
        // the null peer is not dereferenced on the next line.
        ASSERT_TRUE(m_peer);
        f.t.install.webBase = m_peer->baseUrl();
        f.member({.inx = 1, .payday = 31, .receivable = 50000}, {{u"회비"_s, 30000}});
        f.member({.inx = 2, .payday = 31, .receivable = 20000}, {{u"회비"_s, 20000}});
        f.member({.inx = 3, .payday = 0, .receivable = 10000}, {{u"회비"_s, 30000}});
    }
    std::unique_ptr<BulkTargetScreen> open(BulkKind kind)
    {
        auto w = std::make_unique<BulkTargetScreen>(f.t.ctx, kind);
        // The screen is given the address of the fixture's opener. Tests keep the screen in a
        // local variable, so it is destroyed before the opener.
        w->setScreenOpener(&opener);
        return w;
    }
    QStringList entries(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    test::BulkFixture f;
    std::unique_ptr<test::Peer> m_peer;
    RecordingOpener opener;
};

TEST_F(BulkTargetScreenTest, BulkSalesSearchRunAndTheResultsRoad)
{
    // A deleted member offers none of its values to the lists.
    f.member({.inx = 9, .manager = u"퇴회자"_s, .info1 = u"지운값"_s, .payday = 20, .remove = u"4"_s});
    auto w = open(BulkKind::Sales);
    auto* paydays = find<QComboBox>(*w, u"cbo1_7"_s);
    // Payday 20 belongs to the deleted member alone and is therefore missing. Index 1, chosen
    // below, is payday 31.
    EXPECT_EQ(entries(paydays), (QStringList{u"15"_s, u"31"_s, u"전체"_s}));
    EXPECT_FALSE(entries(find<QComboBox>(*w, u"cbo1_3"_s)).contains(u"퇴회자"_s));
    EXPECT_FALSE(entries(find<QComboBox>(*w, u"cbo1_12"_s)).contains(u"지운값"_s));
    EXPECT_TRUE(find<QCheckBox>(*w, u"Check1"_s)->isChecked());
    paydays->setCurrentIndex(1);
    EXPECT_EQ(find<QDateEdit>(*w, u"DT1"_s)->date(), QDate(2026, 4, 30)) << "payday 31 in April";

    // No search yet: the run refuses.
    find<QPushButton>(*w, u"scrBTN_1"_s)->click();
    EXPECT_EQ(f.t.messages.lastText(), u"일괄매출대상을 조회하신후 일괄매출을 하십시오."_s);

    find<QPushButton>(*w, u"scrBTN_0"_s)->click();
    EXPECT_EQ(find<QLabel>(*w, u"rtnSearch"_s)->text(), u"2 건"_s);
    EXPECT_EQ(find<QLabel>(*w, u"indata_0"_s)->text(), u"60,000"_s);
    EXPECT_EQ(find<platform::FlexGrid>(*w, u"MSH1"_s)->TextMatrix(1, 0), u"2"_s);

    // Two answers are needed: the first lets the posting start, the second accepts the move to the
    // results screen.
    f.t.messages.answerYes();
    f.t.messages.answerYes();
    find<QPushButton>(*w, u"scrBTN_1"_s)->click();
    // Member 2 is posted before member 1 because posting follows the grid, whose first row is
    // member 2. The stored date text carries the payday 31, while the date box and the closing
    // message show 30 April.
    EXPECT_EQ(f.list(u"SELECT CONCAT(add_usrnum, ':', create_date) FROM @C.payadd ORDER BY payadd_inx"_s),
              u"2:26-04-31,1:26-04-31"_s);
    EXPECT_EQ(f.t.messages.lastText(), u"2026-04-30일자로 일괄매출(정상: 2 건/불능: 0 건) 을 완료 하였습니다.\r\n\r\n"
                                       u" 결과화면으로 이동 하시겠습니까?"_s)
        << "ALLPAYMAIN is off";
    EXPECT_EQ(opener.shown, (QList<core::ScreenId>{core::ScreenId::BulkSales}));
}

// ALLPAYMAIN on: the road goes through the file menu's withdrawal tab, and a
// file screen without candidates says so instead of opening the targets.
TEST_F(BulkTargetScreenTest, BulkSalesLeadToTheWithdrawalFilesThroughTheirTab)
{
    f.t.session.setOption(core::ProgramOption::WithdrawalFilesAfterBulkSales, true);
    auto w = open(BulkKind::Sales);
    find<QComboBox>(*w, u"cbo1_7"_s)->setCurrentIndex(1);
    find<QPushButton>(*w, u"scrBTN_0"_s)->click();
    f.t.messages.answerYes();
    f.t.messages.answerYes();
    find<QPushButton>(*w, u"scrBTN_1"_s)->click();
    // Searched among all texts, since the notice about missing candidates comes after this
    // question and is the last one.
    EXPECT_TRUE(f.t.messages.texts().contains(u"2026-04-30일자로 일괄매출(정상: 2 건/불능: 0 건) 을 완료 하였습니다."
                                              u"\r\n\r\n 출금파일 생성화면으로 이동 하시겠습니까?"_s));
    EXPECT_EQ(opener.fileTabs, (QList<std::pair<core::ScreenId, int>>{{core::ScreenId::WithdrawalRequests, 2}}));
    EXPECT_TRUE(opener.shown.isEmpty());
    EXPECT_EQ(f.t.messages.lastText(), u"출금신청대상이 없습니다."_s);
    EXPECT_EQ(opener.files.targetOpenings, 0) << "no targets are opened";
}

TEST_F(BulkTargetScreenTest, BulkCollectionsPostAndLeadToTheirRuns)
{
    f.t.session.setOption(core::ProgramOption::WithdrawalFilesAfterBulkSales, true);
    auto w = open(BulkKind::Collections);
    // The entry 없음 stands for payday 0, which member 3 has; choosing it finds that member alone.
    EXPECT_EQ(entries(find<QComboBox>(*w, u"cbo1_7"_s)), (QStringList{u"없음"_s, u"31"_s, u"전체"_s}));
    EXPECT_EQ(find<QComboBox>(*w, u"cbo1_7"_s)->currentText(), u"전체"_s);
    find<QComboBox>(*w, u"cbo1_7"_s)->setCurrentIndex(0); // the empty payday
    find<QPushButton>(*w, u"scrBTN_0"_s)->click();
    EXPECT_EQ(find<QLabel>(*w, u"rtnSearch"_s)->text(), u"1 건"_s);

    // A single space counts as no item name, and the run stops before asking anything, so no
    // answer is queued here.
    find<QComboBox>(*w, u"cbo5"_s)->setEditText(u" "_s);
    find<QPushButton>(*w, u"scrBTN_1"_s)->click();
    EXPECT_EQ(f.t.messages.lastText(), u"품목명을 입력 하십시오."_s);

    find<QComboBox>(*w, u"cbo5"_s)->setEditText(u"회비"_s);
    f.t.messages.answerYes();
    f.t.messages.answerNo();
    find<QPushButton>(*w, u"scrBTN_1"_s)->click();
    // The amount posted is member 3's receivable of 10,000, not the item price of 30,000, which
    // brings the unpaid balance checked next to 0.
    EXPECT_EQ(f.list(u"SELECT CONCAT(add_usrnum, ':', add_monthdefault, ':', add_errcode) FROM @C.paymus"_s),
              u"3:10000:0"_s);
    EXPECT_EQ(f.value(u"SELECT pay_nonpayment FROM @C.member_user WHERE member_inx = 3"_s), 0);
    EXPECT_TRUE(opener.shown.isEmpty()) << "No keeps the screen open";
}

// The panels over the grid, the bold button captions under the pointer, the
// header sort that a new search does not forget, and the management-field
// drop-downs that only the bulk sales screen widens.
TEST_F(BulkTargetScreenTest, PanelsHoverSortMemoryAndDropDownWidths)
{
    // The two values differ in length: 10 syllables here against 32 for the next member, which at
    // two bytes each make the 64 bytes named below.
    f.member({.inx = 4, .info1 = u"가나다라마바사아자차"_s, .payday = 31}, {{u"회비"_s, 10000}});
    f.member({.inx = 5, .info1 = QString(32, u'가'), .payday = 31}, {});
    auto sales = open(BulkKind::Sales);
    auto collections = open(BulkKind::Collections);
    EXPECT_EQ(find<QComboBox>(*sales, u"cbo1_12"_s)->view()->minimumWidth(), 300) << "64 bytes, capped";
    EXPECT_EQ(find<QComboBox>(*collections, u"cbo1_12"_s)->view()->minimumWidth(), 0)
        << "the bulk collections keep their own";
    EXPECT_EQ(find<QComboBox>(*sales, u"cbo1_13"_s)->view()->minimumWidth(),
              find<QComboBox>(*sales, u"cbo1_13"_s)->width() - 1)
        << "no value longer than the box";
    sales->resize(1024, 768);
    // Needed before the panel checks, as the panels get their show events only inside a visible
    // window.
    sales->show();

    auto* search = find<QPushButton>(*sales, u"scrBTN_0"_s);
    // Sent by hand, so the test does not depend on where the real pointer is. sendEvent() does not
    // take ownership, which is why the same object can be used again for the grid.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(search, &enter);
    EXPECT_TRUE(search->font().bold());
    QCoreApplication::sendEvent(search, &leave);
    EXPECT_FALSE(search->font().bold());

    PanelWatch watch(*sales);
    find<QComboBox>(*sales, u"cbo1_7"_s)->setCurrentText(u"31"_s);
    search->click();
    EXPECT_EQ(watch.seen, (QStringList{u"span1 shown"_s, u"span1 hidden"_s}));
    // Members 1, 2, 4 and 5 have payday 31; member 3 with payday 0 stays out.
    EXPECT_EQ(find<QLabel>(*sales, u"rtnSearch"_s)->text(), u"4 건"_s);

    auto* grid = find<platform::FlexGrid>(*sales, u"MSH1"_s);
    f.t.ctx.wheelHook().setEnabled(true);
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    EXPECT_EQ(f.t.ctx.wheelHook().target(), grid) << "the grid under the pointer takes the wheel";
    // Emits the header's signal directly, without a mouse click, so only the slots connected to it
    // are tested.
    const auto clickHeader = [grid] { Q_EMIT grid->horizontalHeader()->sectionClicked(0); };
    clickHeader();
    EXPECT_EQ(grid->TextMatrix(1, 0), u"1"_s) << "ascending first";
    search->click();
    EXPECT_EQ(grid->TextMatrix(1, 0), u"5"_s) << "a search lists the newest member first";
    // If the search had reset the sort, this click would sort ascending and put member 1 on top
    // instead of 5.
    clickHeader();
    EXPECT_EQ(grid->TextMatrix(1, 0), u"5"_s) << "the screen remembers the ascending sort: descending now";
    clickHeader();
    EXPECT_EQ(grid->TextMatrix(1, 0), u"1"_s);

    // Drops the span1 entries of the earlier searches, leaving only what the posting shows.
    watch.seen.clear();
    f.t.messages.answerYes();
    // The No declines the move to the next screen, so this screen stays open for the checks that
    // follow.
    f.t.messages.answerNo();
    find<QPushButton>(*sales, u"scrBTN_1"_s)->click();
    EXPECT_EQ(watch.seen, (QStringList{u"span2 shown"_s, u"span2 hidden at 매출 처리 완료"_s}));
    EXPECT_FALSE(find<QWidget>(*sales, u"span2"_s)->isVisible());
    EXPECT_EQ(find<QLabel>(*sales, u"Label3"_s)->text(), u"일괄매출을 발생시키고 있습니다. 잠시만 기다려 주십시요."_s);
}

} // namespace
