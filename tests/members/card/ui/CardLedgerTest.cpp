// The ledger page of the customer card, its tabs and the prints started from the card.

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "core/Recordset.h"
#include "shared/TitleDialogs.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/TestDatabase.h"
#include "../CardSeed.h"
#include "ledger/LedgerView.h"
#include "members/card/ui/ChangeTitleDialog.h"
#include "members/card/ui/CustomerCardWindow.h"
#include "members/registration/ui/MemberFieldSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;
using test::find;

namespace {

// A save that answers as told and counts its calls.
class ScriptedSaver final : public CardSaver
{
public:
    // The call is counted and its silent flag kept before the hook runs, and the answer goes back
    // last, so a test can alter the card during the save and see what the caller does next.
    bool saveData(bool silent) override
    {
        ++calls;
        lastSilent = silent;
        if (onSave)
            onSave();
        return answer;
    }
    // True lets the card carry on after the save; false plays a save that was refused.
    bool answer = true;
    int calls = 0;
    bool lastSilent = false;
    // Left empty it is skipped; calling an empty std::function would throw, hence the test in
    // saveData.
    std::function<void()> onSave;
};

// Drives a real card window against a test database holding one member with two months of settled
// postings. Message boxes, file dialogs and program starts are recorded or answered by the test
// database object, so a test queues its answers before the click that asks. Tests post either
// through the page, which also keeps the member's totals, or straight into the table with
// posting(), which leaves the member row as it was.
class CardLedgerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // without a connection.
        ASSERT_TRUE(t.connected());
        // Pins the time the server reports on this connection to 17 December 2026, so that what
        // the server derives from the current time does not depend on the day the tests run.
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-17 10:00:00')"_s);
        t.session.AppFolder = t.folder;
        // The totals must agree with the postings below: two sales of 30,000 make 60,000, two
        // collections make 60,000, and nothing is left unpaid.
        seed.addMember({{u"member_inx"_s, 1},
                        {u"username"_s, u"김씨엠"_s},
                        {u"client_company"_s, u"씨엠상사"_s},
                        {u"settle_accounts"_s, u"1"_s},
                        {u"pay_monthdefault"_s, 30000},
                        {u"pay_nonpayment"_s, 0},
                        {u"total_prosspay"_s, 60000},
                        {u"total_payment"_s, 60000},
                        {u"start_date"_s, u"2025-03"_s}});
        t.runScript(u"INSERT INTO "_s + seed.clientDb + u".item (item_name) VALUES ('회비'), ('교재비')"_s);
        // Paystat 0 is a sale and 1 a collection. The running balance goes 30,000, 0, 30,000, 0,
        // and the rising regdate makes the November collection the latest posting.
        posting(0, 30000, u"26-10-25"_s, u"1"_s, u"CMS출금"_s, 1000, 30000);
        posting(1, 30000, u"26-10-25"_s, u"1"_s, u"CMS출금"_s, 2000, 0);
        posting(0, 30000, u"26-11-25"_s, u"1"_s, u"CMS출금"_s, 3000, 30000);
        posting(1, 30000, u"26-11-25"_s, u"1"_s, u"CMS출금"_s, 4000, 0);
        // Loaded last, so the card starts from the finished rows.
        w.loadMember(u"1"_s);
    }

    // Inserts a posting of member 1 behind the page's back, as another screen or PC would. The
    // balance is stored as given, not computed, and member_user is not touched: a test that needs
    // a new receivable on the card must update that row itself.
    void posting(int paystat, qlonglong amount, const QString& signdate, const QString& code, const QString& title,
                 qlonglong regdate, qlonglong balance)
    {
        t.db.ExecuteSql(
            u"INSERT INTO "_s + seed.clientDb
                + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_code, settle_title,"
                  u" regdate, pros_nonpayment, memo, item_name) VALUES (1, ?, ?, ?, ?, ?, ?, ?, '', '회비')"_s,
            {QString::number(paystat), amount, signdate, code, title, regdate, balance});
    }

    QByteArray printed() const { return test::readFile(platform::joinPath(t.session.AppFolder, u"prnlist.prn"_s)); }
    // The split keeps empty parts, so a line break at the very end of the file counts as one more,
    // empty entry in the sizes the tests expect.
    QStringList printedLines() const { return platform::Cp949::decode(printed()).split(u"\r\n"_s); }

    // The order of these members matters: the seed needs the database, and the window needs the
    // context and the saver. They are destroyed in reverse, so the window goes before what it
    // points to.
    test::TestDatabase t;
    test::CardSeed seed{t};
    ScriptedSaver saver;
    // Called while w is being initialised, which works because saver is declared above it. The
    // card gets a plain pointer and the fixture keeps ownership.
    CardServices services()
    {
        CardServices s;
        s.saver = &saver;
        return s;
    }
    CustomerCardWindow w{t.ctx, services()};
};

// Takes the list from four rows to six and back: a sale of 15,000, a collection of 5,000, then
// both cancelled, newest first. The refusals come before the first posting, so they can be checked
// against an unchanged list.
TEST_F(CardLedgerTest, TheLedgerTabListsTheMemberAndPostsAndCancelsByHand)
{
    // Starts from another tab's number, so that the 1 expected below must come from openPanel.
    t.session.CardPanelIndex = 0;
    w.openPanel(1);
    LedgerPage* l = w.ledger();
    EXPECT_EQ(t.session.CardPanelIndex, 1);
    EXPECT_EQ(w.printIcon()->toolTip(), u"고객원장출력"_s);
    EXPECT_EQ(w.panels()->currentWidget(), l);
    EXPECT_EQ(l->userinfo()->text(), u"◈ [0000000001 / 씨엠상사] 매출/수금 원장"_s);
    EXPECT_EQ(l->pv1()->ListCount(), 4);
    EXPECT_EQ(l->pv1()->Cols(), 10);
    // The two hidden columns carry data for the page itself: 8 the posting's key, 9 its settlement
    // title.
    EXPECT_TRUE(l->pv1()->ColHidden(8));
    EXPECT_TRUE(l->pv1()->ColHidden(9));
    EXPECT_FALSE(l->pv1()->ColHidden(7));
    EXPECT_EQ(l->pv1()->Cell(0, 0), u"수금"_s);
    // The cell joins the bracketed title and the memo with a space; with an empty memo that space
    // would be left at the end.
    EXPECT_EQ(l->pv1()->Cell(0, 7), u"[CMS출금]"_s) << "every cell trimmed";
    EXPECT_EQ(l->wondta(0)->text(), u"60,000"_s);
    EXPECT_EQ(l->wondta(1)->text(), u"60,000"_s);
    EXPECT_EQ(l->wondta(4)->text(), u"2.0"_s);
    EXPECT_EQ(l->DT2()->minimumDate(), QDate(2026, 10, 1));
    // The window is not shown in this test, so isVisible would be false for any control.
    // isVisibleTo asks whether the control would appear if the window did.
    EXPECT_FALSE(l->settle()->isVisibleTo(&w));
    // The latest posting is a CMS withdrawal: nothing to cancel by hand.
    EXPECT_FALSE(l->scrmenu(1)->isEnabled());
    EXPECT_FALSE(l->scrmenu(2)->isEnabled());
    EXPECT_EQ(l->cbo5()->count(), 3); // an empty entry and the two items

    // A sale without an item name is refused with its title.
    l->Option1(0)->setChecked(true);
    EXPECT_EQ(l->scrmenu(0)->text(), u"매출추가"_s);
    l->cbo5()->setCurrentIndex(0);
    l->wonindata(0)->setText(u"15,000"_s);
    l->wonindata(1)->setText(u" \"새\" 교재 "_s);
    l->scrmenu(0)->click();
    ASSERT_EQ(t.messages.entries().size(), 1);
    EXPECT_EQ(t.messages.entries()[0].text, u"품목명을 입력 하십시오."_s);
    EXPECT_EQ(t.messages.entries()[0].title, u"확인"_s);
    // The quotes and the outer spaces are gone although the posting was refused, so the memo is
    // tidied before the item name is checked.
    EXPECT_EQ(l->wonindata(1)->text(), u"새 교재"_s) << "the tidied memo is written back";
    EXPECT_EQ(l->pv1()->ListCount(), 4);
    // A refusal without a title of its own carries the program's.
    l->wonindata(0)->setText(u"-5"_s);
    // The item is still empty here, yet the complaint is about the amount: the amount is checked
    // before the item name.
    l->scrmenu(0)->click();
    EXPECT_EQ(t.messages.lastText(), u"0원 이상의 금액을 입력하십시오."_s);
    EXPECT_EQ(t.messages.entries().last().title, platform::MessageBox::programTitle());
    l->wonindata(0)->setText(u"15,000"_s);

    // Posted after the question: the new sale heads the list and can be cancelled.
    l->cbo5()->setCurrentIndex(l->cbo5()->findText(u"교재비"_s));
    l->DT2()->setDate(QDate(2026, 12, 17));
    // Clearing drops the earlier refusals, so that entry 0 below is the question itself.
    t.messages.clear();
    t.messages.answerYes();
    l->scrmenu(0)->click();
    EXPECT_EQ(t.messages.entries().at(0).text, u"26-12-17 일자로 매출을 발생하시겠습니까?"_s);
    EXPECT_EQ(t.messages.entries().at(0).title, u"확인"_s);
    ASSERT_EQ(l->pv1()->ListCount(), 5);
    EXPECT_EQ(l->pv1()->Cell(0, 0), u"매출"_s);
    EXPECT_EQ(l->pv1()->Cell(0, 1), u"교재비"_s);
    EXPECT_EQ(l->pv1()->Cell(0, 3), u"15,000"_s);
    EXPECT_EQ(l->pv1()->Cell(0, 5), u"15,000"_s);
    // 60,000 of sales plus the new 15,000 gives 75,000; less the 60,000 collected, 15,000 is
    // unpaid.
    EXPECT_EQ(l->wondta(0)->text(), u"75,000"_s);
    EXPECT_EQ(l->wondta(3)->text(), u"15,000"_s);
    EXPECT_EQ(w.fields()->indata(Field::Unpaid)->text(), u"15,000"_s) << "the card is read again";
    // Which cancel button is open follows the kind of the latest posting: a sale opens button 1, a
    // collection entered by hand button 2.
    EXPECT_TRUE(l->scrmenu(1)->isEnabled());
    EXPECT_FALSE(l->scrmenu(2)->isEnabled());

    // A collection of a client method; then it is cancelled, then the sale.
    l->Option1(1)->setChecked(true);
    EXPECT_EQ(l->scrmenu(0)->text(), u"수금추가"_s);
    EXPECT_EQ(l->amountLabel()->text(), u"수 금 액"_s);
    // An amount without a thousands comma is taken as well as one with it.
    l->wonindata(0)->setText(u"5000"_s);
    t.messages.answerYes();
    l->scrmenu(0)->click();
    ASSERT_EQ(l->pv1()->ListCount(), 6) << t.messages.texts().join(u'|').toStdString();
    // The memo was not typed again: the tidied text from the sale is still in its box and goes
    // with the collection.
    EXPECT_EQ(l->pv1()->Cell(0, 7), u"[대체수금] 새 교재"_s);
    EXPECT_TRUE(l->scrmenu(2)->isEnabled());
    t.messages.clear();
    t.messages.answerNo();
    l->scrmenu(2)->click();
    EXPECT_EQ(t.messages.lastText(), u"대체수금 수금액(5,000)원을 취소 하시겠습니까?"_s);
    EXPECT_EQ(l->pv1()->ListCount(), 6) << "declined: nothing removed";
    t.messages.answerYes();
    l->scrmenu(2)->click();
    EXPECT_EQ(l->pv1()->ListCount(), 5);
    // With the collection gone the sale is the latest posting again, so its cancel button opens.
    // This is why the two must be undone in this order.
    EXPECT_TRUE(l->scrmenu(1)->isEnabled());
    t.messages.answerYes();
    l->scrmenu(1)->click();
    EXPECT_EQ(l->pv1()->ListCount(), 4);
    EXPECT_EQ(l->wondta(3)->text(), u"0"_s);
    // The receivable went 0, 15,000, 10,000, 15,000 and back to 0, in the member row and not just
    // on the page.
    EXPECT_EQ(t.db.QueryValue(u"SELECT pay_nonpayment FROM "_s + seed.clientDb + u".member_user"_s).toLongLong(), 0);
}

// The cancel buttons depend on the member's latest posting and not on the rows in view, and that
// posting is checked again when the cancel is carried out.
TEST_F(CardLedgerTest, AStaleCancelIsRefusedAndTheFilterKeepsTheCancelDecision)
{
    LedgerPage* l = w.ledger();
    // Inserted before the tab opens, so the page first reads the ledger with this sale as the
    // latest of five postings.
    posting(0, 7000, u"26-12-01"_s, u"1"_s, u"CMS출금"_s, 5000, 7000);
    w.openPanel(1);
    ASSERT_TRUE(l->scrmenu(1)->isEnabled());

    // A filter that hides the latest sale: the list narrows, the decision stays.
    l->cbowon()->setCurrentIndex(1); // 구분
    EXPECT_TRUE(l->searcbowon()->isVisibleTo(&w));
    l->searcbowon()->setCurrentIndex(1); // 수금
    l->reloadButton()->click();
    // Two of the five postings are collections. The sale that can be cancelled is not among the
    // rows, but its button stays open.
    EXPECT_EQ(l->pv1()->ListCount(), 2);
    EXPECT_TRUE(l->scrmenu(1)->isEnabled());
    l->cbowon()->setCurrentIndex(6); // 비고
    EXPECT_FALSE(l->searcbowon()->isVisibleTo(&w));
    EXPECT_TRUE(l->searchwon()->isVisibleTo(&w));
    // A search text of spaces is trimmed to nothing and so filters nothing: all five postings come
    // back, and the box is left empty.
    l->searchwon()->setText(u"  "_s);
    l->reloadButton()->click();
    EXPECT_EQ(l->pv1()->ListCount(), 5);
    EXPECT_EQ(l->searchwon()->text(), QString());

    // Another PC posts after the reload: the cancel is refused and the ledger read again.
    posting(1, 7000, u"26-12-02"_s, u"10"_s, u"현금"_s, 6000, 0);
    t.messages.clear();
    t.messages.answerYes();
    // The page still takes the 7,000 sale for the latest. Agreeing to the cancel is not enough:
    // the newer collection makes it stale, and the reload shows six rows with the buttons swapped.
    l->scrmenu(1)->click();
    EXPECT_EQ(t.messages.lastText(), u"원장 정보가 변경되었습니다. 재조회 후 다시 처리하십시오."_s);
    EXPECT_EQ(l->pv1()->ListCount(), 6);
    EXPECT_FALSE(l->scrmenu(1)->isEnabled());
    EXPECT_TRUE(l->scrmenu(2)->isEnabled()) << "a collection of code 10 can be cancelled";
}

// A rename has to reach both the shown cell and the database row, and no other posting.
TEST_F(CardLedgerTest, DoubleClickingAPostingRenamesItsItem)
{
    w.openPanel(1);
    platform::CheckList* pv1 = w.ledger()->pv1();
    QString shown;
    // Queued before the double click because the modal dialog runs its own event loop and the
    // signal returns after it closes. The timer fires inside that loop, when the dialog is the
    // active modal widget.
    QTimer::singleShot(0, &w, [&shown] {
        auto* dialog = qobject_cast<members::ChangeTitleDialog*>(QApplication::activeModalWidget());
        // A fatal assertion in a lambda leaves the lambda alone; the checks after the signal still
        // run.
        ASSERT_NE(dialog, nullptr);
        shown = dialog->chgTitle()->text();
        dialog->chgTitle()->setText(u"연회비"_s);
        dialog->apply();
    });
    Q_EMIT pv1->rowDoubleClicked(2);
    EXPECT_EQ(shown, u"회비"_s);
    EXPECT_EQ(pv1->Cell(2, 1), u"연회비"_s);
    // Looked up by the key in hidden column 8 of the same row, which ties the shown cell to the
    // stored posting.
    EXPECT_EQ(t.db.QueryValue(u"SELECT item_name FROM "_s + seed.clientDb + u".pay_pross WHERE pay_inx = ?"_s,
                              {pv1->Cell(2, 8).toLongLong()})
                  .toString(),
              u"연회비"_s);
    // Of the four seeded postings of this name three are left, so exactly one was renamed.
    EXPECT_EQ(
        t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + seed.clientDb + u".pay_pross WHERE item_name = '회비'"_s).toInt(),
        3);
}

// A tab in a memo (a paste keeps it) stays in its cell: the hidden posting
// key is the posting's own, and a rename reaches no posting of another member,
// nor, for a branch or agency login, one of a member outside its scope.
TEST_F(CardLedgerTest, ATabInAMemoShiftsNoCellAndARenameStaysWithTheShownMember)
{
    // The inserts leave pay_inx to the database, so the highest key is the posting just added. It
    // must be read before the next insert.
    const auto newest = [this] {
        return t.db.QueryValue(u"SELECT MAX(pay_inx) FROM "_s + seed.clientDb + u".pay_pross"_s).toString();
    };
    const auto itemOf = [this](const QString& payInx) {
        return t.db
            .QueryValue(u"SELECT item_name FROM "_s + seed.clientDb + u".pay_pross WHERE pay_inx = ?"_s, {payInx})
            .toString();
    };
    // The second member belongs to branch 2, which the scope cases below rely on.
    seed.addMember({{u"member_inx"_s, 2}, {u"username"_s, u"다른지사"_s}, {u"branch_inx"_s, 2}});
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.clientDb
                    + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_code, settle_title, regdate,"
                      u" memo, item_name) VALUES (2, '0', 1000, '26-12-01', '10', '현금', 7000, '', '남의 품목')"_s);
    const QString others = newest();
    // The memo is built to do harm if a row were split at tabs: column 7 would end at the first
    // tab, column 8 would receive the other member's key, and column 9 the closing word. A rename
    // would then aim at the wrong posting.
    t.db.ExecuteSql(
        u"INSERT INTO "_s + seed.clientDb
            + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_code, settle_title,"
              u" regdate, memo, item_name) VALUES (1, '0', 1000, '26-12-01', '10', '현금', 8000, ?, '회비')"_s,
        {QString(u"메모\t"_s + others + u"\t끝"_s)});
    const QString own = newest();

    w.openPanel(1);
    platform::CheckList* pv1 = w.ledger()->pv1();
    // Four seeded postings and the one with the tabs; the other member's is not listed.
    ASSERT_EQ(pv1->ListCount(), 5);
    EXPECT_EQ(pv1->Cell(0, 7), u"[현금] 메모\t"_s + others + u"\t끝"_s);
    EXPECT_EQ(pv1->Cell(0, 8), own);
    EXPECT_EQ(pv1->Cell(0, 9), u"현금"_s);
    QTimer::singleShot(0, &w, [] {
        auto* dialog = qobject_cast<members::ChangeTitleDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->chgTitle()->setText(u"연회비"_s);
        dialog->apply();
    });
    Q_EMIT pv1->rowDoubleClicked(0);
    EXPECT_EQ(itemOf(own), u"연회비"_s);
    EXPECT_EQ(itemOf(others), u"남의 품목"_s);

    // The key of another member's posting, or a member outside the login's scope, changes nothing.
    struct Case
    {
        int branch, agency;
        QString payInx, member;
    };
    // In turn: another member's posting under member 1, member 1 seen by a branch 2 login, member
    // 1 seen by an agency 5 login, and member 2 of branch 2 seen by a branch 1 login.
    const Case cases[] = {{0, 0, others, u"1"_s}, {2, 0, own, u"1"_s}, {0, 5, own, u"1"_s}, {1, 0, others, u"2"_s}};
    for (const Case& c : cases) {
        t.session.BranchIndex = c.branch;
        t.session.AgencyIndex = c.agency;
        const QString before = itemOf(c.payInx);
        // An update that matches no row still reports ok, so the result alone proves nothing; the
        // name has to be compared before and after.
        EXPECT_TRUE(shared::SaveItemName(t.db, c.payInx, c.member, u"바뀜"_s).ok());
        EXPECT_EQ(itemOf(c.payInx), before) << c.branch << " " << c.agency << " " << c.payInx.toStdString();
    }
    // Within the scope the member's own posting changes.
    t.session.BranchIndex = 2;
    t.session.AgencyIndex = 0;
    EXPECT_TRUE(shared::SaveItemName(t.db, others, u"2"_s, u"바뀜"_s).ok());
    EXPECT_EQ(itemOf(others), u"바뀜"_s);
}

TEST_F(CardLedgerTest, AMissingMemberOrAClosedInstalmentClosesTheCard)
{
    // Shown first, since a window that was never visible could not be seen to close.
    w.show();
    t.session.InstallmentAutoClose = u"Y"_s;
    // Agreed and posted amounts are both 300,000, which makes the three instalments fully paid.
    seed.addMember({{u"member_inx"_s, 2},
                    {u"username"_s, u"할부완납"_s},
                    {u"account_divide"_s, u"3"_s},
                    {u"pay_agreement"_s, 300000},
                    {u"pay_prossagreement"_s, 300000},
                    {u"start_date"_s, u"2025-03"_s}});
    w.loadMember(u"2"_s);
    w.openPanel(1);
    EXPECT_EQ(t.messages.lastText(), u"현재 회원은 할부금을 완납한 상태이며 해지대상입니다."_s);
    EXPECT_FALSE(w.isVisible());
    // With automatic closing on, opening the ledger also changes the member row: its remove value
    // becomes 2.
    EXPECT_EQ(
        t.db.QueryValue(u"SELECT `remove` FROM "_s + seed.clientDb + u".member_user WHERE member_inx = 2"_s).toString(),
        u"2"_s);

    w.show();
    t.messages.clear();
    // No member has this number. The page reports it once and closes the card instead of showing
    // an empty ledger.
    w.ledger()->reLoad(u"999"_s);
    ASSERT_EQ(t.messages.entries().size(), 1);
    EXPECT_EQ(t.messages.entries()[0].text, u"회원정보를 찾을 수 없습니다."_s);
    EXPECT_EQ(t.messages.entries()[0].title, u"확인"_s);
    EXPECT_FALSE(w.isVisible());
}

// The card comes back to the front after another screen (the main window's
// host calls cameBackToFront): a hand sale being entered stays as the user
// left it and posts under the item chosen, whatever the member's first item.
TEST_F(CardLedgerTest, AHandSaleBeingEnteredOutlastsAReturnToTheFront)
{
    // Member 1 gets an item of its own and member 3 none, so the ledger preselects 회비 for the one
    // and the empty entry for the other.
    t.db.ExecuteSql(
        u"INSERT INTO "_s + seed.clientDb
        + u".user_item (ui_perinx, ui_name, ui_pay, ui_cnt, ui_payment) VALUES (1, '회비', 30000, 1, 30000)"_s);
    seed.addMember({{u"member_inx"_s, 3}, {u"username"_s, u"품목없음"_s}, {u"settle_accounts"_s, u"1"_s}});
    const struct
    {
        QString member;
        QString firstItem; // what the ledger chooses for the member
    } cases[] = {{u"1"_s, u"회비"_s}, {u"3"_s, QString()}};
    for (const auto& c : cases) {
        w.loadMember(c.member);
        w.openPanel(1);
        LedgerPage* l = w.ledger();
        ASSERT_EQ(l->cbo5()->currentText(), c.firstItem);
        // Deliberately not the item the ledger chose, so that a reload on the return would show as
        // a changed choice.
        l->cbo5()->setCurrentIndex(l->cbo5()->findText(u"교재비"_s));
        l->wonindata(0)->setText(u"15,000"_s);
        l->DT2()->setDate(QDate(2026, 12, 17));
        // Meanwhile another screen posted to the member.
        t.db.ExecuteSql(u"UPDATE "_s + seed.clientDb + u".member_user SET pay_nonpayment = 9000 WHERE member_inx = ?"_s,
                        {c.member});
        t.messages.clear();
        w.cameBackToFront();
        EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.texts().join(u'|').toStdString();
        EXPECT_EQ(l->cbo5()->currentText(), u"교재비"_s) << c.member.toStdString();
        EXPECT_EQ(l->wonindata(0)->text(), u"15,000"_s);
        EXPECT_EQ(w.panels()->currentIndex(), 1);

        t.messages.answerYes();
        l->scrmenu(0)->click();
        // The question is the sole message: the posting was not refused for a lost item or amount.
        EXPECT_EQ(t.messages.texts(), QStringList{u"26-12-17 일자로 매출을 발생하시겠습니까?"_s})
            << c.member.toStdString();
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT item_name, input_pay, paystat FROM "_s + seed.clientDb
                               + u".pay_pross WHERE userlink_inx = ? ORDER BY pay_inx DESC LIMIT 1"_s,
                           {c.member}, rs);
        // Fatal, because the columns below cannot be read without a row.
        ASSERT_FALSE(rs.EOF_()) << c.member.toStdString();
        EXPECT_EQ(rs.text(0), u"교재비"_s) << c.member.toStdString();
        EXPECT_EQ(rs.text(1), u"15000"_s);
        EXPECT_EQ(rs.text(2), u"0"_s);
    }
}

// With nothing changed on any tab the return reads the card and the ledger
// again, and the tab, the chosen posting and the chosen item stay.
TEST_F(CardLedgerTest, AnUntouchedLedgerIsReadAgainOnAReturnAndKeepsItsChoices)
{
    w.openPanel(1);
    LedgerPage* l = w.ledger();
    // A sale posted: the ledger is read with its item still chosen, nothing changed since.
    l->cbo5()->setCurrentIndex(l->cbo5()->findText(u"교재비"_s));
    l->wonindata(0)->setText(u"7,000"_s);
    l->DT2()->setDate(QDate(2026, 12, 17));
    t.messages.answerYes();
    // Posting uses up the entry: although the item stays chosen, the page counts as unchanged, so
    // the return may read it again.
    l->scrmenu(0)->click();
    ASSERT_EQ(l->pv1()->ListCount(), 5);
    ASSERT_EQ(l->cbo5()->currentText(), u"교재비"_s);
    t.messages.clear();
    l->pv1()->setListIndex(2);
    // The key is kept because the row number will not hold once another posting is listed above
    // it.
    const QString chosen = l->pv1()->Cell(2, ledger::kPayInxColumn);
    // Another screen posts a collection, which heads the list.
    posting(1, 5000, u"26-12-17"_s, u"10"_s, u"현금"_s, 2000000000, 2000);
    // posting() leaves the member row alone, so the receivable the card shows is set here. There
    // is one member, hence no condition.
    t.db.ExecuteSql(u"UPDATE "_s + seed.clientDb + u".member_user SET pay_nonpayment = 2000"_s);
    w.cameBackToFront();
    EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w.panels()->currentIndex(), 1);
    ASSERT_EQ(l->pv1()->ListCount(), 6) << "the ledger is read again";
    EXPECT_EQ(l->wondta(3)->text(), u"2,000"_s);
    EXPECT_EQ(w.fields()->indata(Field::Unpaid)->text(), u"2,000"_s) << "the card too";
    // One new row on top moves the chosen posting from row 2 to row 3: the choice is restored by
    // key, not by position.
    EXPECT_EQ(l->pv1()->ListIndex(), 3);
    EXPECT_EQ(l->pv1()->Cell(l->pv1()->ListIndex(), ledger::kPayInxColumn), chosen);
    EXPECT_EQ(l->cbo5()->currentText(), u"교재비"_s);
}

// The instalment notice of a fully paid member is shown when the ledger opens,
// never again on a return to the front; what it decided for the buttons holds.
TEST_F(CardLedgerTest, TheInstalmentNoticeIsNotShownAgainOnAReturn)
{
    // With automatic closing off, a paid-up member is announced and the card stays open.
    t.session.InstallmentAutoClose = u"N"_s;
    const struct
    {
        QString remove;
        QString notice;
        // Whether the posting button is open after the notice: with remove 1 it is, with remove 2
        // the ledger can no longer be changed.
        bool entryOpen;
    } cases[] = {{u"1"_s, u"현재 회원은 할부금을 완납한 상태이며 더이상 매출 발생되지 않습니다."_s, true},
                 {u"2"_s, u"현재 회원은 할부금을 완납한 상태입니다. 원장정보를 수정 할수 없습니다."_s, false}};
    int member = 20;
    for (const auto& c : cases) {
        // The number rises before use, so the cases get members 21 and 22, clear of the seeded
        // member 1.
        seed.addMember({{u"member_inx"_s, ++member},
                        {u"username"_s, u"할부완납"_s},
                        {u"remove"_s, c.remove},
                        {u"account_divide"_s, u"3"_s},
                        {u"pay_agreement"_s, 300000},
                        {u"pay_prossagreement"_s, 300000},
                        {u"start_date"_s, u"2025-03"_s}});
        w.loadMember(QString::number(member));
        t.messages.clear();
        w.openPanel(1);
        ASSERT_EQ(t.messages.texts().size(), 1);
        // Only the start is compared, so further text after the notice does not matter.
        EXPECT_TRUE(t.messages.texts()[0].startsWith(c.notice)) << t.messages.texts()[0].toStdString();
        for (int round = 0; round < 2; ++round)
            w.cameBackToFront();
        EXPECT_EQ(t.messages.texts().size(), 1) << t.messages.texts().join(u'|').toStdString();
        // Checked after two returns, since reading the ledger again without the notice must not
        // reopen or close the button.
        EXPECT_EQ(w.ledger()->scrmenu(0)->isEnabled(), c.entryOpen) << c.remove.toStdString();
    }
}

// Buttons 0 to 2 choose a tab, while button 3 closes the card and drops what was typed.
TEST_F(CardLedgerTest, TabsColourTheChosenOneAndTheLastClosesWithoutSaving)
{
    w.show();
    const struct
    {
        int tab;
        QString tip;
    } cases[] = {{0, u"고객카드출력"_s}, {2, u"고객일정출력"_s}, {1, u"고객원장출력"_s}};
    for (const auto& c : cases) {
        w.openPanel(c.tab);
        EXPECT_EQ(t.session.CardPanelIndex, c.tab);
        EXPECT_EQ(w.printIcon()->toolTip(), c.tip);
        EXPECT_EQ(w.panels()->currentIndex(), c.tab);
        // All three are looked at each time, because the tab left behind must get its plain colour
        // back.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(w.subMenu(n)->palette().color(QPalette::Button),
                      n == c.tab ? QColor(162, 178, 213) : QColor(239, 243, 247))
                << c.tab << " " << n;
    }
    // One of the three tabs opened was the work log, and it was listed once; the other two added
    // no listing.
    EXPECT_EQ(w.workLog()->listings(), 1);
    // An unsaved change, so that closing has something it could have saved.
    w.fields()->indata(Field::CustomerName)->setText(u"바뀐이름"_s);
    w.subMenu(3)->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(saver.calls, 0);
    EXPECT_EQ(t.db.QueryValue(u"SELECT username FROM "_s + seed.clientDb + u".member_user"_s).toString(), u"김씨엠"_s);
}

// The three prints share one file and one program and differ in the argument: DORNSystem6 for the
// card, 7 for the ledger, 8 for the work log. The count of starts grows from step to step, so the
// order of the steps matters.
TEST_F(CardLedgerTest, ThePrintsWriteTheirFileAndStartThePrintProgram)
{
    // The card: saved quietly first; a refused save writes and starts nothing.
    test::writeFile(platform::joinPath(t.session.AppFolder, u"prnlist.prn"_s), "old");
    w.openPanel(0);
    saver.answer = false;
    w.printIcon()->click();
    EXPECT_EQ(saver.calls, 1);
    EXPECT_TRUE(saver.lastSilent);
    EXPECT_EQ(printed(), QByteArray("old"));
    EXPECT_TRUE(t.starts.starts.isEmpty());
    saver.answer = true;
    w.printIcon()->click();
    QStringList lines = printedLines();
    ASSERT_EQ(lines.size(), 5) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], u"DORNSystem Print File"_s);
    EXPECT_EQ(lines[2], u"고객카드 [0000000001 / 김씨엠]"_s);
    EXPECT_EQ(lines[3].count(u"[S]"_s), 74);
    ASSERT_EQ(t.starts.starts.size(), 1);
    EXPECT_EQ(t.starts.starts[0].args, QStringList{u"DORNSystem6"_s});

    // A save that emptied the member number: refused after the save.
    saver.onSave = [this] { w.fields()->indata(Field::PayerNumber)->clear(); };
    w.printIcon()->click();
    EXPECT_EQ(t.messages.lastText(), u"납부자번호가 없는 경우 인쇄 하실 수 없습니다."_s);
    EXPECT_EQ(t.starts.starts.size(), 1);
    // The hook must go and the member be loaded again, or the following prints would find no
    // number.
    saver.onSave = {};
    w.loadMember(u"1"_s);

    // The ledger: the list as shown, the last cell of a row open.
    w.openPanel(1);
    w.printIcon()->click();
    lines = printedLines();
    ASSERT_EQ(lines.size(), 15) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[2], u" [0000000001 / 씨엠상사] 매출/수금 원장"_s);
    EXPECT_EQ(lines[5], u"김씨엠[S]60,000[S]60,000[S]30,000[S]0[S]2.0[S]2.0[S]"_s);
    EXPECT_EQ(lines[9], u"수금[S]회비[S]26-11-25[S]0[S]30,000[S]0[S]0[S][CMS출금]"_s) << lines[9].toStdString();
    EXPECT_EQ(lines[13], u"--[NEXT]--"_s);
    ASSERT_EQ(t.starts.starts.size(), 2);
    EXPECT_EQ(t.starts.starts[1].args, QStringList{u"DORNSystem7"_s});
    // An empty list prints nothing.
    w.ledger()->cbowon()->setCurrentIndex(3);
    // No posting falls in this month, so the filter does not offer it; it is added by hand to get
    // an empty list.
    w.ledger()->searcbowon()->addItem(u"20-01"_s);
    w.ledger()->searcbowon()->setCurrentIndex(w.ledger()->searcbowon()->count() - 1);
    w.ledger()->reloadButton()->click();
    w.printIcon()->click();
    EXPECT_EQ(t.messages.lastText(), u"인쇄할 데이타가 없습니다."_s);
    EXPECT_EQ(t.starts.starts.size(), 2);

    // The work log: the member row read now, no entries yet.
    t.db.ExecuteSql(u"UPDATE "_s + seed.clientDb + u".member_user SET tel = '02-123-4567'"_s);
    w.openPanel(2);
    w.printIcon()->click();
    lines = printedLines();
    ASSERT_EQ(lines.size(), 6) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[4].startsWith(u"김씨엠[S]02-123-4567[S]"_s)) << lines[4].toStdString();
    ASSERT_EQ(t.starts.starts.size(), 3);
    EXPECT_EQ(t.starts.starts[2].args, QStringList{u"DORNSystem8"_s});

    // A print program that does not start is named, and nothing else changes.
    t.starts.answer = platform::StartResult::Missing;
    w.printIcon()->click();
    EXPECT_TRUE(t.messages.lastText().startsWith(u"인쇄 프로그램을 시작할 수 없습니다"_s));
}

// The export runs through a file dialog, a column dialog and one question; the first and last are
// answered in advance, the column dialog by a timer.
TEST_F(CardLedgerTest, TheLedgerExportOffersTheVisibleColumnsUnderItsHeading)
{
    t.session.ExcelFolder = platform::joinPath(t.folder, u"dornsystem"_s);
    w.openPanel(1);
    const QString path = platform::joinPath(t.folder, u"ledger.xls"_s);
    t.fileDialogs.answer(path);
    t.messages.answerNo();
    QStringList offered;
    // A repeating timer rather than a single shot, because the column dialog appears at some point
    // after the click. It polls every 5 ms until the dialog is visible.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<exporting::ColumnChoiceDialog*>(top);
            if (!d || !d->isVisible())
                continue;
            // Stopped before the button is clicked, so no later tick can collect the columns
            // twice.
            timer.stop();
            for (int i = 0; i < d->list()->ListCount(); ++i)
                offered << d->list()->List(i);
            find<QPushButton>(*d, u"scrmenu_0"_s)->click();
        }
    });
    timer.start();
    w.ledger()->exportButton()->click();
    // Eight of the ten columns: the hidden key and settlement title are not offered.
    EXPECT_EQ(offered, (QStringList{u"구분"_s, u"품목명"_s, u"일자"_s, u"매출액"_s, u"수금액"_s, u"미수금"_s,
                                    u"할부납부금"_s, u"비고"_s}));
    const QString file = platform::Cp949::decode(test::readFile(path));
    EXPECT_EQ(t.messages.texts().size(), 1) << t.messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(file.contains(u"매 출 / 수 금"_s));
}

} // namespace
