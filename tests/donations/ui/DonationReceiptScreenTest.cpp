/*
 * Drives the donation receipt screen through its widgets, found by object name, and checks the
 * results in messages, grids, database rows and requests sent. Every test has its own database,
 * fixed clock and fake host, while one local HTTP peer plays the issuing service for the whole
 * suite. A test seeds its data first and then calls open(), which builds the screen and looks up
 * its two grids. Answers to confirmation questions must be queued before the click that raises
 * them. Presses that print or open another screen are recorded by callbacks instead of being
 * carried out.
 */
#include "donations/ui/DonationReceiptScreen.h"

#include "platform/ui/FlexGrid.h"
#include "core/ui/ScreenRoles.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "../GiftSeed.h"
#include "donations/GiftRuns.h"
#include "donations/LegalBasis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

// The year-end screen as the host makes it: it records the run it is handed.
class YearEndStandIn final : public QWidget, public core::YearEndRunRole
{
public:
    void openRun(const QString& runNumber) override { runs.append(runNumber); }
    QStringList runs;
};

// Records which screens were asked for and closed. show() returns the same yearEnd widget whatever
// the id, so a test decides by that one pointer whether the year-end screen exists.
struct FakeHost final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId id) override
    {
        shown.append(id);
        return yearEnd;
    }
    bool close(core::ScreenId id) override
    {
        closed.append(id);
        return true;
    }
    QWidget* yearEnd = nullptr; // nullptr: the year-end screen is not part of the program
    QList<core::ScreenId> shown;
    QList<core::ScreenId> closed;
};

class DonationReceiptScreenTest : public ::testing::Test
{
protected:
    // The peer is held as a raw static pointer and is null if it could not start. SetUp checks for
    // that, and deleting a null pointer at the end does no harm.
    static void SetUpTestSuite() { s_peer = test::Peer::startHttp().release(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_peer, nullptr);
        // Both addresses point at the local peer, so the screen's requests stay on this machine.
        // Tests change webBase later to reach another peer or a closed port.
        t.install.webBase = s_peer->baseUrl();
        t.install.webEditionSite = s_peer->baseUrl();
        t.session.LoginPassword = u"pw"_s;
        // The application clock and the database's own time are set to the same moment, so that
        // dates taken from either side agree.
        t.clock.set(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2025-01-15 10:00:00')"_s);
        // The company row may already exist from an earlier test, which is why this is an upsert.
        // It also turns welfare_use back to N, which the first test changes.
        t.runScript(u"INSERT INTO dornsystem.admin_company (inx, id, welfare_use) VALUES (%1, '%2', 'N') "
                    u"ON DUPLICATE KEY UPDATE id = VALUES(id), welfare_use = 'N'"_s.arg(t.session.CompanyIndex)
                        .arg(t.session.LoginId));
    }
    // Adds the comboload row without which the issue button is disabled. Call it before open(), so
    // that the new screen finds it; its combodata 9 is what receiptCode() then returns.
    void receiptKind()
    {
        t.runScript(u"INSERT INTO "_s + seed.client
                    + u".comboload (combodivide, combotext, combodata) "
                      u"VALUES ('tallysheet', '기부금영수증', '9')"_s);
    }
    // May be called again within a test, which replaces the screen. The two grid pointers belong
    // to the screen and have to be looked up again each time; widget pointers a test kept from
    // before are no longer valid. The recorded prints are kept.
    void open()
    {
        screen = std::make_unique<donations::DonationReceiptScreen>(t.ctx);
        screen->setScreenOpener(&host);
        screen->setPrintOpener([this](const QString& url, const QByteArray& body) { prints.append({url, body}); });
        runs = find<platform::FlexGrid>(*screen, u"MSH1"_s);
        donors = find<platform::FlexGrid>(*screen, u"MSH2"_s);
    }
    QPushButton* button(const QString& name) { return find<QPushButton>(*screen, name); }
    QString label(const QString& name) { return find<QLabel>(*screen, name)->text(); }
    // Row 0 is the header, so reading starts at row 1.
    QStringList donorNames()
    {
        QStringList out;
        for (int r = 1; r < donors->Rows(); ++r)
            out << donors->TextMatrix(r, 6);
        return out;
    }
    // Gives the run number as the grid and the requests show it, padded to ten digits: 12 becomes
    // 0000000012.
    QString run(qint64 n) { return QString::number(n).rightJustified(10, u'0'); }
    // Counts the issue requests in the shared peer's log. That log may hold requests from earlier
    // tests, so compare the count before and after a press and do not expect a fixed number.
    int issueRequests()
    {
        int n = 0;
        for (const QString& r : s_peer->requests())
            n += r.contains(u"bill_exp00_sumpay.php"_s) ? 1 : 0;
        return n;
    }

    static test::Peer* s_peer;
    // The order of these members matters. The seed uses t, and the screen uses t.ctx and the host,
    // so both must outlive it. Members are destroyed in reverse order, which takes the screen down
    // first.
    test::TestDatabase t;
    test::GiftSeed seed{t};
    FakeHost host;
    std::unique_ptr<donations::DonationReceiptScreen> screen;
    platform::FlexGrid* runs = nullptr;
    platform::FlexGrid* donors = nullptr;
    QList<std::pair<QString, QByteArray>> prints;
};

test::Peer* DonationReceiptScreenTest::s_peer = nullptr;

TEST_F(DonationReceiptScreenTest, OpensWithItsDefaultsAndTheWelfareSwitch)
{
    // No receipt kind: the message once, issuing disabled, the rest usable.
    open();
    EXPECT_EQ(t.messages.texts(), QStringList{u"영수처리방식에 [기부금영수증] 이 없습니다."_s});
    EXPECT_FALSE(button(u"btn01"_s)->isEnabled());
    // On 15 January 2025 the period is the whole of the previous year, and the third date is the
    // day itself.
    EXPECT_EQ(find<QDateEdit>(*screen, u"DT1_0"_s)->date(), QDate(2024, 1, 1));
    EXPECT_EQ(find<QDateEdit>(*screen, u"DT1_1"_s)->date(), QDate(2024, 12, 31));
    EXPECT_EQ(find<QDateEdit>(*screen, u"DT1_2"_s)->date(), QDate(2025, 1, 15));
    EXPECT_EQ(find<QComboBox>(*screen, u"Combo1"_s)->count(), 6);
    // Selecting an entry in the first box fills in the matching legal text in the second.
    find<QComboBox>(*screen, u"Combo1"_s)->setCurrentIndex(3);
    EXPECT_EQ(find<QComboBox>(*screen, u"Combo2"_s)->currentText(),
              u"「소득세법」 제34조제3항에 따른 기부금 중 종교단체기부금"_s);
    EXPECT_EQ(label(u"rtnSearch1"_s), u"0 건 "_s);
    // The run grid's design widths; 수금일자 widened to show a whole period.
    QList<int> widths;
    for (int c = 0; c < runs->Cols(); ++c)
        widths << runs->ColWidth(c);
    EXPECT_EQ(widths, (QList<int>{2700, 1400, 1200, 1200, 1200, 1600, 1800, 800, 800, 0}));
    EXPECT_TRUE(find<QCheckBox>(*screen, u"Check1_2"_s)->isChecked());
    EXPECT_TRUE(find<QRadioButton>(*screen, u"Option1_1"_s)->isChecked());

    // A second date for the period. On 1 March 2024 it must run from 1 January to 29 February
    // 2024. Both expected periods fit one rule: the end is the last day of the previous month and
    // the start is 1 January of that same year.
    t.clock.set(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    receiptKind();
    struct Switch
    {
        QString permit;
        bool support;
        QString use;
        bool shown;
    };
    // One condition is enough to show the welfare area: the company's Y in the first case, permit
    // 1 in the second, support mode in the fourth. The third case has none of them and hides it.
    for (const Switch& s : {Switch{u"0"_s, false, u"Y"_s, true}, Switch{u"1"_s, false, u"N"_s, true},
                            Switch{u"x"_s, false, u"N"_s, false}, Switch{u"0"_s, true, u"N"_s, true}}) {
        t.messages.clear();
        t.session.ExcelIdPermit = s.permit;
        t.session.SupportMode = s.support;
        // Session and company row are changed before open(), so each case is judged on a newly
        // built screen.
        t.runScript(u"UPDATE dornsystem.admin_company SET welfare_use = '%1' WHERE inx = %2"_s.arg(s.use).arg(
            t.session.CompanyIndex));
        open();
        EXPECT_TRUE(t.messages.texts().isEmpty());
        EXPECT_TRUE(button(u"btn01"_s)->isEnabled());
        EXPECT_EQ(screen->receiptCode(), u"9"_s);
        // The test does not show the screen, so isVisible() would be false for its children in
        // every case. isHidden() tells whether the area itself was switched off.
        EXPECT_EQ(find<QWidget>(*screen, u"welfareArea"_s)->isHidden(), !s.shown) << s.permit.toStdString();
        EXPECT_EQ(find<QDateEdit>(*screen, u"DT1_1"_s)->date(), QDate(2024, 2, 29));
        EXPECT_EQ(find<QDateEdit>(*screen, u"DT1_0"_s)->date(), QDate(2024, 1, 1));
    }
}

TEST_F(DonationReceiptScreenTest, IssuesThroughTheServiceAndRefusesBeforeTheRequest)
{
    receiptKind();
    seed.member({.number = 1, .name = u"김하나"_s});
    // This member has no address but still gets a receipt, which makes the expected count 2. Both
    // payments fall within the default period of 2024.
    seed.member({.number = 2, .name = u"이주소"_s, .address = u""_s});
    seed.collection(1, u"24-03-05"_s, 10000);
    seed.collection(2, u"24-04-05"_s, 5000);
    open();
    auto* ordinance = find<QLineEdit>(*screen, u"Txt_ordinance"_s);

    // Over sixty characters: refused before the request.
    const int before = issueRequests();
    ordinance->setText(QString(61, u'가'));
    // The yes is queued although the press is expected to end in a refusal, so a confirmation
    // question on the way would not be what stops it.
    t.messages.answerYes();
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), donations::legalBasisTooLongText());
    // No state ticked; an empty basis not confirmed: no request either.
    for (int i = 0; i < 3; ++i)
        find<QCheckBox>(*screen, u"Check1_"_s + QString::number(i))->setChecked(false);
    // A valid basis is entered so that the missing state is the one thing left to refuse.
    ordinance->setText(u"「소득세법」 제34조"_s);
    t.messages.answerYes();
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"발행대상을 선택 하십시오."_s);
    find<QCheckBox>(*screen, u"Check1_0"_s)->setChecked(true);
    ordinance->clear();
    t.messages.answerYes();
    // Two answers for two questions: the issue itself is confirmed, and issuing with an empty
    // basis is then declined. The last message is that second question.
    t.messages.answerNo();
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"기부금공제대상 기부금단체 근거법령을 공란으로 발행 하시겠습니까?"_s);
    // Covers the three presses above together: too long a basis, no state ticked and an empty
    // basis declined.
    EXPECT_EQ(issueRequests(), before);
    EXPECT_TRUE(find<QLabel>(*screen, u"span1"_s)->isHidden());

    // The issue: the run stamped and listed with its donors.
    t.messages.clear();
    // The blanks around the text are there on purpose. The rows are later counted by the text
    // without them, so it has to be trimmed before it is stamped.
    ordinance->setText(u" 「소득세법」 제34조 "_s);
    t.messages.answerYes();
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"기부금영수증이 2건 생성되었습니다."_s);
    EXPECT_EQ(t.messages.entries().last().title, platform::MessageBox::programTitle());
    EXPECT_EQ(label(u"rtnSearch1"_s), u"1 건 "_s);
    EXPECT_EQ(label(u"rtnSearch2"_s), u"2 건 "_s);
    EXPECT_EQ(runs->TextMatrix(1, donations::kRunCode), u"10"_s);
    // Looks at the stamped column itself, since the message and the labels would not show a
    // receipt left without its legal basis.
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftsubbill WHERE in_ordinance = '「소득세법」 제34조'"_s).toInt(),
              2);
    EXPECT_TRUE(find<QLabel>(*screen, u"span1"_s)->isHidden());

    // Nothing left: the zero answer stamps nothing and lists again.
    t.messages.answerYes();
    // A text different from the first issue, so that a wrong stamp on the two existing receipts
    // would show up in the count below.
    ordinance->setText(u"다른 법령"_s);
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"기부금영수증이 0건 생성되었습니다."_s);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftsubbill WHERE in_ordinance = '다른 법령'"_s).toInt(), 0);

    // No service: the connection message, the list as it was.
    t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
    // The rows are deleted behind the screen's back. If the failed press read the list again, the
    // donor label would drop to 0; that it still says 2 shows the list was left alone.
    t.runScript(u"DELETE FROM "_s + seed.client + u".giftsubbill"_s);
    t.messages.answerYes();
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"기부금영수증 발행 시스템 연결 실패. 잠시후 다시 시도 하십시요."_s);
    EXPECT_EQ(label(u"rtnSearch2"_s), u"2 건 "_s);
    EXPECT_TRUE(find<QLabel>(*screen, u"span1"_s)->isHidden());
}

// The service makes its run and its answer breaks off: the screen says the
// outcome is unknown, lists the run as waiting to be checked, and a second
// press sends nothing.
TEST_F(DonationReceiptScreenTest, AnIssueWhoseAnswerBreaksIsHeldAndNotSentAgain)
{
    // A separate peer is used for the broken answer, so the shared one keeps working and its
    // request log does not contain this first issue.
    const std::unique_ptr<test::Peer> dropping = test::Peer::startHttp({u"--drop-after"_s, u"3"_s});
    ASSERT_NE(dropping, nullptr);
    receiptKind();
    seed.member({.number = 1, .name = u"김하나"_s});
    seed.collection(1, u"24-03-05"_s, 10000);
    open();
    find<QLineEdit>(*screen, u"Txt_ordinance"_s)->setText(u"「소득세법」 제34조"_s);
    // Changed after the screen is open and effective at the next press, so the address is taken
    // when the request is made.
    t.install.webBase = dropping->baseUrl();
    t.messages.answerYes();
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"서버의 응답이 없어 기부금영수증 발행의 결과를 확인할 수 없습니다.\r\n"
                                     u"도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    EXPECT_EQ(label(u"rtnSearch1"_s), u"1 건 "_s);
    EXPECT_EQ(runs->TextMatrix(1, 8), u"확인 필요"_s);
    EXPECT_TRUE(find<QLabel>(*screen, u"span1"_s)->isHidden());

    // Points back at a service that answers. If nothing is sent now, it is because the screen
    // holds the issue back, not because the connection fails.
    t.install.webBase = s_peer->baseUrl();
    const int before = issueRequests();
    t.messages.answerYes();
    button(u"btn01"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"[기부금영수증 발행]\r\n서버에 요청한 뒤 결과를 받지 못해 다시 요청하지 "
                                     u"않습니다.\r\n\r\n※ 이중 처리를 막기 위해 확인될 때까지 그대로 둡니다.\r\n"
                                     u"※ 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s);
    EXPECT_EQ(issueRequests(), before);
    // The service did create its run before the answer broke off, so one run exists. A second one
    // here would mean the issue had been repeated.
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftbill"_s).toInt(), 1);
    // The legal basis stays unset because the screen never learned whether the issue succeeded.
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftsubbill WHERE in_ordinance IS NOT NULL"_s).toInt(), 0);
}

TEST_F(DonationReceiptScreenTest, RunsDonorViewsSearchAndDelete)
{
    // The two runs were written in 2024 and 2025. With the clock at January 2025 the default
    // search lists the newer one alone.
    const qint64 older = seed.run({.period = u"24-01-01 ~ 24-06-30"_s, .written = u"20240701"_s});
    const qint64 newer = seed.run({.period = u"24-06-01 ~ 24-12-31"_s, .written = u"20250110"_s});
    seed.donor(newer, {.name = u"오닐"_s, .company = u"ONeil 산업"_s, .member = 123});
    seed.donor(newer, {.name = u"무주소"_s, .company = u"한국산업"_s, .address = u""_s, .member = 124});
    seed.donor(older, {.name = u"작년"_s});
    // The date lies in the periods of both runs. Deleting the newer run must still set this
    // payment's bill_div to 0, although the older run covers it too.
    seed.collection(1, u"24-06-10"_s, 1000, u"6"_s);
    open();
    // There is no receipt kind in this test, so opening has already raised a message that would
    // disturb later checks.
    t.messages.clear();
    EXPECT_FALSE(button(u"btnClear_3"_s)->isEnabled());

    button(u"btnClear_2"_s)->click();
    EXPECT_EQ(label(u"rtnSearch1"_s), u"1 건 "_s); // 금년
    EXPECT_EQ(donorNames(), (QStringList{u"오닐"_s, u"무주소"_s}));
    // Entry 7 widens the search beyond this year, which brings in the run written in 2024.
    find<QComboBox>(*screen, u"Combo3"_s)->setCurrentIndex(7);
    button(u"btnClear_2"_s)->click();
    EXPECT_EQ(label(u"rtnSearch1"_s), u"2 건 "_s);
    EXPECT_TRUE(button(u"btnClear_3"_s)->isEnabled());

    // The label view: only donors with an address, two more (hidden) columns.
    find<QRadioButton>(*screen, u"Option3_1"_s)->click();
    EXPECT_EQ(donorNames(), QStringList{u"오닐"_s});
    EXPECT_EQ(donors->Cols(), 12);
    EXPECT_EQ(find<QPushButton>(*screen, u"scrBTN_1"_s)->text(), u"라벨인쇄"_s);
    // Twelve columns have indexes 0 to 11, and for labels the export ends at 10, so the final
    // column is left out.
    EXPECT_EQ(donations::donorExportLastColumn(donors->Cols(), donations::DonorView::Labels), 10);

    // The search view: quotes dropped; an empty search keeps the condition.
    find<QRadioButton>(*screen, u"Option3_2"_s)->click();
    EXPECT_TRUE(find<QPushButton>(*screen, u"scrBTN_1"_s)->isHidden());
    // The quote is removed from the field and from the condition. The remaining ONeil matches the
    // donor's company, 'ONeil 산업', and not the name column that donorNames() reads.
    find<QLineEdit>(*screen, u"txt_search"_s)->setText(u"O'Neil"_s);
    button(u"btn_search"_s)->click();
    EXPECT_EQ(find<QLineEdit>(*screen, u"txt_search"_s)->text(), u"ONeil"_s);
    EXPECT_EQ(donorNames(), QStringList{u"오닐"_s});
    find<QLineEdit>(*screen, u"txt_search"_s)->setText(u"  "_s);
    button(u"btn_search"_s)->click();
    // A search of blanks alone does not list everybody; the earlier ONeil condition stays in
    // force.
    EXPECT_EQ(donorNames(), QStringList{u"오닐"_s});
    button(u"btnClear_3"_s)->click(); // the print keeps the search
    // Fatal, because the lines below read the first recorded print.
    ASSERT_EQ(prints.size(), 1);
    // The web edition's own login page on its host, not the e-tax module's folder.
    EXPECT_EQ(prints[0].first, s_peer->baseUrl() + u"/web_velto/vb_login.php"_s);
    // The values are form-encoded, so the underscore in out_company is expected as %5F while those
    // in the field names and in vb_law_print stay as they are.
    const QByteArray printed = QByteArray("usepage=vb_law_print&rep_inx=") + run(newer).toLatin1()
                               + "&search_field=out%5Fcompany&search_text=ONeil";
    EXPECT_TRUE(prints[0].second.contains(printed));
    find<QRadioButton>(*screen, u"Option3_0"_s)->click();
    // Going back to the first view drops the search condition, so both donors return and the next
    // print carries no search fields.
    EXPECT_EQ(donorNames(), (QStringList{u"오닐"_s, u"무주소"_s}));
    button(u"btnClear_3"_s)->click();
    EXPECT_FALSE(prints[1].second.contains("search_"));
    EXPECT_FALSE(prints[1].first.contains(u"pw"_s)); // the password only in the posted body

    // Delete the newest run: its period un-marked, the list read again.
    t.messages.answerYes();
    button(u"btnClear_0"_s)->click();
    EXPECT_EQ(label(u"rtnSearch1"_s), u"1 건 "_s);
    // The older run moves up to row 1 and its donor is listed without another press.
    EXPECT_EQ(runs->TextMatrix(1, donations::kRunNumber), run(older));
    EXPECT_EQ(donorNames(), QStringList{u"작년"_s});
    EXPECT_EQ(seed.value(u"SELECT bill_div FROM @C.pay_pross"_s).toString(), u"0"_s);

    // Runs exist but none this year: no run row, so no donors and nothing printed.
    find<QComboBox>(*screen, u"Combo3"_s)->setCurrentIndex(0);
    button(u"btnClear_2"_s)->click();
    EXPECT_EQ(label(u"rtnSearch1"_s), u"0 건 "_s);
    EXPECT_EQ(label(u"rtnSearch2"_s), u"0 건 "_s);
    EXPECT_EQ(screen->donorCount(), 0);
    // The print button stays enabled with an empty list. The press itself has to do nothing, which
    // the unchanged count of 2 prints confirms.
    EXPECT_TRUE(button(u"btnClear_3"_s)->isEnabled());
    button(u"btnClear_3"_s)->click();
    EXPECT_EQ(prints.size(), 2);
    find<QToolButton>(*screen, u"imgsms"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"SMS 대상이 없습니다."_s);
    find<QRadioButton>(*screen, u"Option3_1"_s)->click();
    find<QPushButton>(*screen, u"scrBTN_1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"인쇄 대상이 없습니다."_s);
}

TEST_F(DonationReceiptScreenTest, HandsTheRunToTheYearEndScreen)
{
    // Written on the last day before the 2011 limit, so this run is refused for its date. The next
    // two are recent and differ in their code: 50 is refused and 31 is accepted.
    const qint64 old = seed.run({.written = u"20101231"_s, .code = u"40"_s});
    const qint64 excluded = seed.run({.written = u"20250101"_s, .code = u"50"_s});
    const qint64 religious = seed.run({.written = u"20250102"_s, .code = u"31"_s});
    open();
    t.messages.clear();
    YearEndStandIn yearEnd;

    // Only the header: nothing happens.
    button(u"btnMakeL01"_s)->click();
    // The runs have not been listed yet, so no row can be handed over. The press neither complains
    // nor asks the host for a screen.
    EXPECT_TRUE(t.messages.texts().isEmpty());
    EXPECT_TRUE(host.shown.isEmpty());

    // The search has to reach beyond this year, or the run from 2010 would not be in the grid.
    find<QComboBox>(*screen, u"Combo3"_s)->setCurrentIndex(7);
    button(u"btnClear_2"_s)->click();
    struct Case
    {
        qint64 run;
        QString message;
        bool programTitle;
    };
    for (const Case& c :
         {Case{old, u"2011년 01월 01일이후의 기부금영수증만 소득공제용파일로 생성할 수 있습니다."_s, true},
          Case{excluded, u"지원하지 않는 기부금영수증 코드입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s, true},
          Case{religious, u""_s, false}}) {
        t.messages.clear();
        // Finds the row by its run number, so the test does not depend on the order in which the
        // grid lists the runs.
        for (int r = 1; r < runs->Rows(); ++r) {
            if (runs->TextMatrix(r, donations::kRunNumber) == run(c.run))
                runs->setRow(r);
        }
        // Not registered yet: the host has no year-end screen to give.
        host.yearEnd = nullptr;
        // Each run is pressed twice, first without a year-end screen and then with one. A run that
        // is accepted passes quietly over the missing screen.
        button(u"btnMakeL01"_s)->click();
        host.yearEnd = &yearEnd;
        button(u"btnMakeL01"_s)->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.messages.texts().isEmpty());
        } else {
            // One message per press: the run is refused the same way whether or not the host has a
            // screen to give.
            ASSERT_EQ(t.messages.entries().size(), 2);
            EXPECT_EQ(t.messages.lastText(), c.message);
            EXPECT_EQ(t.messages.entries().last().title, platform::MessageBox::programTitle());
        }
    }
    // Both requests come from the accepted run, one for each press. The refused runs were stopped
    // before the host was asked.
    EXPECT_EQ(host.shown, (QList<core::ScreenId>{core::ScreenId::YearEndDeduction, core::ScreenId::YearEndDeduction}));
    // Only the second press had a screen to receive the run, so it arrives once, in the ten-digit
    // form.
    EXPECT_EQ(yearEnd.runs, QStringList{run(religious)});

    // Closing the receipt screen also asks the host to close the year-end screen it had opened.
    screen->close();
    EXPECT_EQ(host.closed, QList<core::ScreenId>{core::ScreenId::YearEndDeduction});
}

} // namespace
