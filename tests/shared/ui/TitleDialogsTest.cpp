/*
 * Checks two title editors: the dialog that renames a ledger posting, and the window for the four
 * bill lines, which can be stored or previewed. Bill text is first cleaned, replacing characters
 * that would disturb the stored text or the address, then goes into a table row or into a preview
 * URL. The fixture creates a client database and clears the company's bill rows around each test.
 * Checks then read the database directly and compare it with the dialogs, the ledger list, the
 * messages and the recorded program starts.
 */
#include "shared/TitleDialogs.h"

#include "platform/InstallSettings.h"
#include "platform/ui/CheckList.h"
#include "core/SessionState.h"
#include "shared/OperatorPages.h"
#include "shared/ServerScript.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "documents/ui/FreeViewWindow.h"
#include "members/card/ui/ChangeTitleDialog.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

namespace {

// The bill lines cleaned for storing and sending.
TEST(BillLines, CleaningForStoringAndSending)
{
    // Empty text becomes one blank. A CR LF pair gives one line-break marker, not two, and a lone
    // CR or LF gives one as well. Quotes and the ampersand turn into similar characters that have
    // no special meaning in SQL or in a query string.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {u""_s, u" "_s},
        {u" "_s, u" "_s},
        {u"고객's \"VIP\" & 가족"_s, u"고객’s ”VIP” ＆ 가족"_s},
        {u"첫줄\r\n둘째줄"_s, u"첫줄[줄넘김]둘째줄"_s},
        {u"첫줄\n둘째줄\n"_s, u"첫줄[줄넘김]둘째줄[줄넘김]"_s},
        {u"a\rb"_s, u"a[줄넘김]b"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shared::cleanBillText(c.text), c.expected) << c.text.toStdString();
}

TEST(BillLines, PreviewAddressEncodesEveryValue)
{
    platform::InstallSettings install;
    install.webBase = u"https://web.test"_s;

    // The first parameter, msg1, is the month, so the four lines move up by one: lines[0] becomes
    // msg2 and lines[3], a single blank, becomes msg5 encoded as "+".
    const QStringList lines = {u"이용요금"_s, u"A’B ＆ C"_s, u"x[줄넘김]y"_s, u" "_s};
    const QString url = shared::billPreviewUrl(install, 1234, QDate(2024, 3, 9), lines);
    EXPECT_EQ(url, u"https://web.test/dornkelt/cashmail/startopenset.php?mycode=1234&msg1="_s
                       + shared::UrlEncodeUtf8(u"2024년 03월"_s) + u"&msg2="_s + shared::UrlEncodeUtf8(lines[0])
                       + u"&msg3="_s + shared::UrlEncodeUtf8(lines[1]) + u"&msg4="_s + shared::UrlEncodeUtf8(lines[2])
                       + u"&msg5=+"_s);
    // Nothing of the lines can break the address apart.
    EXPECT_EQ(url.count(u'&'), 5);
    // Five ampersands separate mycode and the five messages, and one question mark starts the
    // query; any more would mean a value had leaked through unencoded.
    EXPECT_EQ(url.count(u'?'), 1);
    EXPECT_FALSE(url.contains(u' '));
}

// Gives each test a client database for postings and a company number for bill rows. The bill
// table is shared between companies, so all bill queries here filter on prg_code.
class TitleDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        clientDb = u"kelt_"_s + t.createClientDatabase();
        company = t.session.CompanyIndex;
        // Removes rows left by an interrupted run, since several tests expect to start from zero
        // bill rows.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company});
    }
    void TearDown() override
    {
        // Guarded because TearDown also runs when the connection check in SetUp has failed.
        if (t.connected())
            t.db.ExecuteSql(u"DELETE FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company});
    }

    // Inserts a posting for customer 7, the number the tests also pass to the dialog as text, and
    // returns its key. The highest pay_inx is taken as the row just inserted, so nothing else may
    // add postings in between.
    QString addPosting(const QString& itemName)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                            + u".pay_pross (userlink_inx, paystat, input_pay, signdate, item_name)"
                              u" VALUES (7, '0', 10000, '24-03-01', ?)"_s,
                        {itemName});
        return t.db.QueryValue(u"SELECT MAX(pay_inx) FROM "_s + clientDb + u".pay_pross"_s).toString();
    }
    QString itemName(const QString& payInx)
    {
        return t.db.QueryValue(u"SELECT item_name FROM "_s + clientDb + u".pay_pross WHERE pay_inx = ?"_s, {payInx})
            .toString();
    }
    int billRows()
    {
        return t.db.QueryValue(u"SELECT COUNT(*) FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company}).toInt();
    }
    // Returns the four lines of the company's row with the highest inx, the one that counts when
    // there are several.
    QStringList newestRow()
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT title1, title2, title3, title4 FROM dornsystem.cash_title WHERE prg_code = ?"
                           u" ORDER BY inx DESC LIMIT 1"_s,
                           {company}, rs);
        return {rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
    }

    // The customer card's ledger list with two postings, the second selected.
    void fillLedger(platform::CheckList& pv1, const QString& payInx)
    {
        // Nine columns numbered 0 to 8: the tabs put the item name in column 1 and the posting key
        // in column 8. The first row has key 0 and must stay unchanged when the second is renamed.
        for (int c = 0; c < 9; ++c)
            pv1.AddColumn(QString::number(c));
        pv1.AddItem(u"매출\t다른 품목\t24-02-01\t\t\t\t\t\t0"_s);
        pv1.AddItem(u"매출\t원래 품목\t24-03-01\t\t\t\t\t\t"_s + payInx);
        pv1.setListIndex(1);
    }

    // The raw text of the four boxes in order, with line breaks as the user sees them, before any
    // cleaning.
    static QStringList boxes(const documents::FreeViewWindow& w)
    {
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << w.SvTxt(i)->toPlainText();
        return out;
    }

    test::TestDatabase t;
    QString clientDb;
    int company = 0;
};

TEST_F(TitleDialogs, ItemNameIsTrimmedStoredAndShownInTheLedgerList)
{
    // A second posting of the same customer, which shows that the update is limited to the key
    // given to the dialog.
    const QString other = addPosting(u"그대로"_s);
    const QString payInx = addPosting(u"원래 품목"_s);
    platform::CheckList pv1;
    fillLedger(pv1, payInx);

    members::ChangeTitleDialog dialog(t.ctx, payInx, u"7"_s, u"원래 품목"_s, &pv1);
    EXPECT_EQ(dialog.chgTitle()->text(), u"원래 품목"_s) << "the box starts with the caller's name";
    // Blanks and a tab at the ends are trimmed; the blank inside the name stays.
    dialog.chgTitle()->setText(u"  정수기 렌탈료 \t"_s);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLineEdit*>(u"chgTitle"_s), dialog.chgTitle());
    find<QPushButton>(dialog, u"scrmenu"_s)->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(itemName(payInx), u"정수기 렌탈료"_s);
    EXPECT_EQ(itemName(other), u"그대로"_s);
    EXPECT_EQ(pv1.Cell(1, 1), u"정수기 렌탈료"_s);
    EXPECT_EQ(pv1.Cell(0, 1), u"다른 품목"_s);
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(TitleDialogs, EnterReleasedInTheBoxAppliesOnceAndAnEmptyNameIsStored)
{
    const QString payInx = addPosting(u"원래 품목"_s);
    platform::CheckList pv1;
    fillLedger(pv1, payInx);

    members::ChangeTitleDialog dialog(t.ctx, payInx, u"7"_s, u"원래 품목"_s, &pv1);
    // Blanks alone trim down to an empty name, which is a permitted value and is stored, not
    // refused.
    dialog.chgTitle()->setText(u"   "_s);
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.chgTitle(), &press);
    EXPECT_EQ(accepted.count(), 0); // the press alone does nothing
    EXPECT_EQ(itemName(payInx), u"원래 품목"_s);
    // The release is what applies the name, so the pair of events together yields one accepted
    // signal. Acting on both would store twice.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.chgTitle(), &release);

    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(itemName(payInx), u""_s);
    EXPECT_EQ(pv1.Cell(1, 1), u""_s);
}

TEST_F(TitleDialogs, CloseImageChangesNeitherLedgerNorList)
{
    const QString payInx = addPosting(u"원래 품목"_s);
    platform::CheckList pv1;
    fillLedger(pv1, payInx);

    members::ChangeTitleDialog dialog(t.ctx, payInx, u"7"_s, u"원래 품목"_s, &pv1);
    // A changed text makes the test meaningful: closing must drop it instead of saving it.
    dialog.chgTitle()->setText(u"바뀐 품목"_s);
    dialog.show();
    find<QToolButton>(dialog, u"imgClose"_s)->click();

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(itemName(payInx), u"원래 품목"_s);
    EXPECT_EQ(pv1.Cell(1, 1), u"원래 품목"_s);
}

TEST_F(TitleDialogs, ItemNameLongerThanTheColumnIsRefusedWithAMessage)
{
    const QString payInx = addPosting(u"원래 품목"_s);
    // The dialog may be built without a ledger list; a successful apply then updates the database
    // alone.
    members::ChangeTitleDialog dialog(t.ctx, payInx, u"7"_s, u"원래 품목"_s, nullptr);
    // One character over the limit. The text must be refused whole and stay in the box for
    // correction, not be cut to fit.
    const QString longName = QString(shared::kItemNameMaxLength + 1, u'가');
    dialog.chgTitle()->setText(longName);
    dialog.show();
    dialog.apply();

    EXPECT_EQ(t.messages.lastText(), u"품목명은 60자 이내로 입력하십시오."_s);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.chgTitle()->text(), longName);
    EXPECT_EQ(itemName(payInx), u"원래 품목"_s);

    // Exactly the column's length fits.
    dialog.chgTitle()->setText(QString(shared::kItemNameMaxLength, u'가'));
    dialog.apply();
    EXPECT_EQ(itemName(payInx), QString(shared::kItemNameMaxLength, u'가'));
}

TEST_F(TitleDialogs, WithoutAUsableClientNumberNoStatementRuns)
{
    const QString payInx = addPosting(u"원래 품목"_s);
    platform::CheckList pv1;
    fillLedger(pv1, payInx);
    // Kept so the session can be put back after the loop.
    const QString own = t.session.ClientNumber;
    // An empty number, one with a letter, one with SQL text behind a digit, and one of eleven
    // digits. The client number forms part of the database name, so each must be refused before a
    // statement is built.
    for (const QString& unusable : {QString(), u"12a"_s, u"1 OR 1"_s, u"12345678901"_s}) {
        SCOPED_TRACE(unusable.toStdString());
        t.messages.clear();
        t.session.ClientNumber = unusable;
        // Taken before both the direct call and the dialog's apply, so the comparison below shows
        // that neither sent anything, not even a statement that failed.
        const qlonglong before = t.statementsSent();
        const core::Result<QString> saved = shared::SaveItemName(t.db, payInx, u"7"_s, u"바뀐 품목"_s);
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), u"고객 데이터베이스가 정해지지 않았습니다."_s);

        // The dialog says so and stays open with the user's text.
        members::ChangeTitleDialog dialog(t.ctx, payInx, u"7"_s, u"원래 품목"_s, &pv1);
        dialog.chgTitle()->setText(u"바뀐 품목"_s);
        dialog.show();
        dialog.apply();
        EXPECT_EQ(t.statementsSent(), before);
        EXPECT_EQ(t.messages.texts(), QStringList{saved.error()});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(pv1.Cell(1, 1), u"원래 품목"_s);
    }
    t.session.ClientNumber = own;
    EXPECT_EQ(itemName(payInx), u"원래 품목"_s);
}

TEST_F(TitleDialogs, BillLinesStartWithTheDefaults)
{
    documents::FreeViewWindow dialog(t.ctx);
    // With no stored row the boxes show the defaults, and opening the window writes none of them
    // to the table.
    EXPECT_EQ(boxes(dialog), shared::defaultBillLines());
    EXPECT_EQ(boxes(dialog).value(0), u"이용요금"_s);
    EXPECT_EQ(boxes(dialog).value(3), u""_s);
    EXPECT_EQ(billRows(), 0);
}

TEST_F(TitleDialogs, AppliedLinesAreStoredCleanedAndComeBack)
{
    {
        // The inner scope destroys this window before the next one opens, so the lines can come
        // back only from the database.
        documents::FreeViewWindow dialog(t.ctx);
        dialog.SvTxt(0)->setPlainText(u"관리비\n청구"_s);
        dialog.SvTxt(1)->setPlainText(u"고객's \"VIP\" & 가족"_s);
        dialog.SvTxt(2)->setPlainText(u"감사합니다."_s);
        // The fourth box is the notice. It is stored with the marker like the others, but is the
        // one box where the marker turns back into a line break on loading.
        dialog.SvTxt(3)->setPlainText(u"점검일: 3월 5일\n문의: 1600-0000"_s);
        find<QPushButton>(dialog, u"scrBTN_1"_s)->click();
        EXPECT_EQ(t.messages.texts(), QStringList{u"정상 적용하였습니다."_s});
        EXPECT_EQ(t.messages.entries().value(0).title, u"확인"_s);
    }
    EXPECT_EQ(billRows(), 1);
    EXPECT_EQ(newestRow(), (QStringList{u"관리비[줄넘김]청구"_s, u"고객’s ”VIP” ＆ 가족"_s, u"감사합니다."_s,
                                        u"점검일: 3월 5일[줄넘김]문의: 1600-0000"_s}));

    // Opened again: the notice comes back as two lines, a break in the other boxes as the marker.
    documents::FreeViewWindow again(t.ctx);
    EXPECT_EQ(boxes(again), (QStringList{u"관리비[줄넘김]청구"_s, u"고객’s ”VIP” ＆ 가족"_s, u"감사합니다."_s,
                                         u"점검일: 3월 5일\n문의: 1600-0000"_s}));
}

TEST_F(TitleDialogs, ApplyingTwiceKeepsBothRowsAndTheLaterCounts)
{
    documents::FreeViewWindow dialog(t.ctx);
    dialog.show();
    // Stores the untouched defaults as the first row; the second apply adds a row instead of
    // updating this one.
    dialog.apply();
    dialog.SvTxt(0)->setPlainText(u"회비"_s);
    dialog.SvTxt(3)->clear(); // an empty box is stored as one blank
    dialog.apply();
    EXPECT_TRUE(dialog.isVisible()); // applying does not close the dialog
    EXPECT_EQ(t.messages.texts().size(), 2);
    EXPECT_EQ(billRows(), 2);
    EXPECT_EQ(newestRow().value(0), u"회비"_s);
    EXPECT_EQ(newestRow().value(3), u" "_s);

    // Another client's lines are never shown.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.cash_title (prg_code, title1, title2, title3, title4)"
                    u" VALUES (?, '남의 것', ' ', ' ', ' ')"_s,
                    {company + 1000000});
    // The foreign row was inserted last, so a query for the newest row without the company filter
    // would show its text here instead.
    documents::FreeViewWindow again(t.ctx);
    EXPECT_EQ(again.SvTxt(0)->toPlainText(), u"회비"_s);
    // TearDown clears only the fixture's own company number, so this row has to be removed here.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company + 1000000});
}

TEST_F(TitleDialogs, PreviewSendsTheCleanedLinesAndStoresNothing)
{
    t.install.webBase = u"https://web.test"_s;
    // One minute before the month ends: the preview takes its month from this clock, so the
    // address must name November 2025.
    t.clock.set(QDateTime(QDate(2025, 11, 30), QTime(23, 59)));

    // The main window's browser shows the preview.
    QWebEngineView browser;
    documents::FreeViewWindow dialog(t.ctx, &browser);
    dialog.show();
    // Contains an apostrophe, quotes and an ampersand, so the address shows that the preview
    // cleans the text in the same way as storing does.
    dialog.SvTxt(1)->setPlainText(u"A'B \"C\" & D"_s);
    dialog.SvTxt(3)->setPlainText(u"1줄\n2줄"_s);
    // The signal carries the opened address as its first argument, which lets the test compare it
    // with one built by billPreviewUrl.
    QSignalSpy opened(&dialog, &documents::FreeViewWindow::previewOpened);
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();

    ASSERT_EQ(opened.count(), 1);
    // The lines as they should leave the window: boxes 0 and 2 untouched with their defaults,
    // boxes 1 and 3 cleaned.
    const QStringList sent = {u"이용요금"_s, u"A’B ”C” ＆ D"_s, shared::defaultBillLines().value(2),
                              u"1줄[줄넘김]2줄"_s};
    EXPECT_EQ(opened.value(0).value(0).toString(),
              shared::billPreviewUrl(t.install, company, QDate(2025, 11, 30), sent));
    EXPECT_TRUE(opened.value(0).value(0).toString().contains(shared::UrlEncodeUtf8(u"2025년 11월"_s)))
        << "the month of the PC's date";
    EXPECT_EQ(browser.url(), QUrl(opened.value(0).value(0).toString()));
    EXPECT_TRUE(dialog.isVisible());
    // Previewing must not add a row; storing is left to the apply button.
    EXPECT_EQ(billRows(), 0);
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(TitleDialogs, WithoutTheMainWindowsBrowserThePreviewOpensInTheDefaultOne)
{
    // No browser is passed, so the preview goes through the program starter, which the test
    // context records.
    documents::FreeViewWindow dialog(t.ctx);
    dialog.show();
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
    ASSERT_EQ(t.starts.starts.size(), 1);
    EXPECT_EQ(t.starts.starts[0].program, u"xdg-open"_s);
    // The address is the first argument of xdg-open, kept for the failure message below, which has
    // to name the same page.
    const QString url = t.starts.starts[0].args.value(0);
    EXPECT_TRUE(url.contains(u"/bill"_s) || url.startsWith(t.install.webBase)) << url.toStdString();
    EXPECT_TRUE(t.messages.entries().isEmpty());

    // A desktop with no program for pages: the user hears it, the page named.
    t.starts.answer = platform::StartResult::Failed;
    // The earlier preview left no message, so the single entry expected here must come from this
    // failed start.
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
    ASSERT_EQ(t.messages.entries().size(), 1);
    EXPECT_EQ(t.messages.lastText(), u"이 파일이나 주소를 열 프로그램을 찾지 못했습니다.\n"_s + url);
}

} // namespace
