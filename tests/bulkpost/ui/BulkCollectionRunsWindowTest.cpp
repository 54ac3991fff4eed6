/*
 * Drives the bulk collection runs window against a test database: two runs are seeded, the window
 * opens on them, and its grids, labels and buttons are found by object name. The first test looks
 * only at what the window shows. The others press its cancel and delete buttons, with message box
 * answers queued beforehand and a local HTTP peer or an unused port in place of the script server.
 * They then compare the last message with the stored row codes, so what the user is told is
 * checked together with what the database holds.
 */
#include "bulkpost/ui/BulkCollectionRunsWindow.h"

#include "platform/ui/FlexGrid.h"
#include "support/Find.h"
#include "support/Grids.h"
#include "support/Peers.h"
#include "../../ledger/RunSeed.h"
#include "ledger/RunCancel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::ledger;
using velto::bulkpost::BulkCollectionRunsWindow;
using velto::test::clickHeader;
using velto::test::column;
using velto::test::find;

namespace {

class BulkCollectionRunsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The date comes from the database's own clock in the yy-mm-dd form the window prints, so
        // 9 March 2026 becomes 26-03-09 and the expected label and question texts can be built
        // from it.
        today = t.db.QueryValue(u"SELECT DATE_FORMAT(CURDATE(), '%y-%m-%d')"_s).toString();
        // The arguments are run, member, result code, amount and date. Run 5 mixes codes 0, 1 and
        // 2, while run 6 has a single row with code 1, which counts as nothing collected.
        seed.row(5, 1, u"0"_s, 10000, today);
        seed.row(5, 2, u"1"_s, 20000, today);
        seed.row(5, 3, u"2"_s, 30000, today);
        seed.row(6, 5, u"1"_s, 4000, today);
    }
    std::unique_ptr<BulkCollectionRunsWindow> open() { return std::make_unique<BulkCollectionRunsWindow>(t.ctx); }

    // Must stay declared before the seed: members are built in declaration order and the seed
    // takes the database in its constructor.
    test::TestDatabase t;
    test::RunSeed seed{t};
    QString today;
};

TEST_F(BulkCollectionRunsWindowTest, ListsRunsShowsTheNewestAndFiltersAndSortsItsRows)
{
    auto w = open();
    auto* runs = find<platform::FlexGrid>(*w, u"MSH1"_s);
    auto* detail = find<platform::FlexGrid>(*w, u"MSH2"_s);
    EXPECT_EQ(column(*runs, 0), (QStringList{u"6"_s, u"5"_s}));
    EXPECT_EQ(find<QLabel>(*w, u"rtnSearch"_s)->text(), u"2 건 "_s);
    EXPECT_EQ(find<QLabel>(*w, u"Label3"_s)->text(), u"["_s + today + u" / 6] 상세 내역"_s);
    EXPECT_TRUE(find<QPushButton>(*w, u"scrmenu_2"_s)->isVisibleTo(w.get())); // nothing collected in run 6

    // Grid row 1 is run 6 and row 2 is run 5, so this loads the three rows of run 5.
    w->detailLoad(2);
    EXPECT_EQ(column(*detail, 1), (QStringList{u"3"_s, u"2"_s, u"1"_s}));
    EXPECT_FALSE(find<QPushButton>(*w, u"scrmenu_2"_s)->isVisibleTo(w.get()));
    // Filtered on code 1, run 5 gives member 2 and run 6 would give member 5, so the expected 2
    // also proves which run was filtered.
    runs->setRow(2);
    find<QRadioButton>(*w, u"Option1_2"_s)->click();
    EXPECT_EQ(column(*detail, 1), QStringList{u"2"_s});
    EXPECT_EQ(find<QLabel>(*w, u"rtnSearch2"_s)->text(), u"1 건 "_s);
    find<QRadioButton>(*w, u"Option1_0"_s)->click();
    w->resize(1024, 768);
    w->show();
    // The rows load as members 3, 2, 1, with 30,000 on top, so the first click has to turn the
    // order round and the second brings the descending order back.
    clickHeader(*detail, 5);
    EXPECT_EQ(column(*detail, 5), (QStringList{u"10,000"_s, u"20,000"_s, u"30,000"_s}));
    clickHeader(*detail, 5);
    EXPECT_EQ(column(*detail, 5), (QStringList{u"30,000"_s, u"20,000"_s, u"10,000"_s}));
}

TEST_F(BulkCollectionRunsWindowTest, CancelAndDeleteFromTheButtons)
{
    const auto peer = test::Peer::startHttp();
    t.install.webBase = peer->baseUrl();
    auto w = open();
    auto* runs = find<platform::FlexGrid>(*w, u"MSH1"_s);

    // Run 6 collected nothing: its record goes without a question.
    find<QPushButton>(*w, u"scrmenu_2"_s)->click();
    EXPECT_EQ(column(*runs, 0), QStringList{u"5"_s});
    EXPECT_TRUE(t.messages.entries().isEmpty());

    // The answer is queued before the click because the question is asked while click() is still
    // running.
    t.messages.answerNo();
    find<QPushButton>(*w, u"scrmenu_1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"일괄수금 ("_s + today + u" / 5) 을 취소하시겠습니까?"_s);
    EXPECT_EQ(seed.codes(5).size(), 3);

    t.messages.answerYes();
    find<QPushButton>(*w, u"scrmenu_1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"일괄수금취소 작업이 완료 되었습니다."_s);
    EXPECT_TRUE(seed.codes(5).isEmpty());
    // An empty list still leaves one blank row in the grid, so the column reads as one empty
    // string.
    EXPECT_EQ(column(*runs, 0), QStringList{QString()});
    EXPECT_EQ(find<QLabel>(*w, u"rtnSearch"_s)->text(), u"0 건 "_s);

    // With no run the button does nothing.
    find<QPushButton>(*w, u"scrmenu_1"_s)->click();
    // The three are the question answered No, the question answered Yes and the completion notice;
    // the last click added none.
    EXPECT_EQ(t.messages.entries().size(), 3);
}

// A call that reached nobody is reported as failed and changes nothing; one
// that went out without a whole answer coming back holds the run and says so.
TEST_F(BulkCollectionRunsWindowTest, AFailedScriptCallIsReportedAndChangesNothing)
{
    t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
    {
        auto w = open();
        find<platform::FlexGrid>(*w, u"MSH1"_s)->setRow(2);
        t.messages.answerYes();
        find<QPushButton>(*w, u"scrmenu_1"_s)->click();
        EXPECT_EQ(t.messages.lastText(),
                  u"일괄수금취소 작업에 실패하였습니다.\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
        EXPECT_EQ(seed.codes(5), (QMap<int64_t, QString>{{1, u"0"_s}, {2, u"1"_s}, {3, u"2"_s}}));
    }
    const auto peer = test::Peer::startHttp({u"--vlx32=status500"_s});
    t.install.webBase = peer->baseUrl();
    auto w = open();
    find<platform::FlexGrid>(*w, u"MSH1"_s)->setRow(2);
    t.messages.answerYes();
    find<QPushButton>(*w, u"scrmenu_1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), cancelUnknownText(collectionRuns()));
    EXPECT_EQ(peer->requests().size(), 1);
    // Codes 0 and 2 turn to 40, the mark of a held row, while member 2 keeps its code 1.
    EXPECT_EQ(seed.codes(5), (QMap<int64_t, QString>{{1, u"40"_s}, {2, u"1"_s}, {3, u"40"_s}}));
}

// A run held after an unanswered script: the user is told, and nothing is called or changed.
TEST_F(BulkCollectionRunsWindowTest, AHeldRunIsReportedAndLeftAlone)
{
    // A single row with code 40 is enough to hold the whole run.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client
                    + u".paymus SET add_errcode = '40' WHERE add_runkey = 5 AND add_usrnum = 1"_s);
    const auto peer = test::Peer::startHttp();
    t.install.webBase = peer->baseUrl();
    auto w = open();
    find<platform::FlexGrid>(*w, u"MSH1"_s)->setRow(2);
    t.messages.answerYes();
    find<QPushButton>(*w, u"scrmenu_1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), cancelUnknownText(collectionRuns()));
    // The wording is spelled out once, because a comparison with cancelUnknownText alone would not
    // notice a change to the text it returns.
    EXPECT_EQ(t.messages.lastText(),
              u"서버의 응답이 없어 일괄수금취소 작업의 결과를 확인할 수 없습니다.\r\n도른CMS(1600-0000)로 "
              u"문의주시기 바랍니다."_s);
    EXPECT_TRUE(peer->requests().isEmpty());
    // Member 3 keeps code 2, whereas the unanswered call in the previous test turned it to 40: a
    // held run is turned away before its rows are marked.
    EXPECT_EQ(seed.codes(5), (QMap<int64_t, QString>{{1, u"40"_s}, {2, u"1"_s}, {3, u"2"_s}}));
}

} // namespace
