/*
 * Tests bill creation against the seeded database: who is due a bill, with what amounts, what the
 * insert writes, and what happens to a batch when the call that prepares it fails. A test searches
 * first; search() keeps the selection in last, and CreateBills or createBillBatch then runs that
 * same selection. The text test needs no database, while the fault tests add one web server per
 * kind of broken answer and finish by mailing the batch. Expected keys and amounts come from
 * BillCreationSeed.
 */
#include "documents/BillCreation.h"

#include "core/Recordset.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "AnswerFaults.h"
#include "BillCreationSeed.h"
#include "documents/Bills.h"

#include <QMap>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::documents;

namespace {

// The same month in two spellings: bills store 2026-05, while sales dates begin with the short
// year, as in 26-05-02.
const BillMonths kMay{u"2026-05"_s, u"26-05"_s};

// One listed member as the grid shows it.
struct Listed
{
    QString name;
    QString number;
    qint64 carried = 0;
    qint64 thisMonth = 0;
    qint64 total = 0;
    QString account;
    QString email;
    QString withdrawalDay;
};

class BillCreationTest : public ::testing::Test
{
protected:
    // The members a search under the filters lists, by key, in the order listed.
    QList<int> keys(const shared::SearchFilters& f, const std::optional<QString>& salesDay = std::nullopt)
    {
        QList<int> out;
        // Goes through search(), so a call to keys() also replaces the selection in last.
        BillTargets found = search(f, salesDay);
        for (core::Recordset& rs = found.rows; !rs.EOF_(); rs.MoveNext())
            out.append(static_cast<int>(rs.number(0)));
        // The count is reported apart from the rows, so each listing checks that the two agree.
        EXPECT_EQ(found.count, out.size());
        return out;
    }
    BillTargets search(const shared::SearchFilters& f, const std::optional<QString>& salesDay = std::nullopt)
    {
        const BuiltBillSelection built = billSelection(t.session, f, salesDay, kMay);
        EXPECT_FALSE(built.refused());
        // Kept for the creating step, which takes the selection and not the rows found. Creating
        // without a search before it would run an empty selection.
        last = built.selection;
        return SearchBillTargets(t.db, built.selection);
    }
    static shared::SearchFilters all()
    {
        shared::SearchFilters f;
        // Even this setting leaves out the held member 113, who is listed just when OnHold is
        // asked for.
        f.memberState = shared::AllStates;
        return f;
    }

    // Declared before seed, which keeps a reference to it and uses it while being built.
    test::TestDatabase t;
    test::BillCreationSeed seed{t};
    BillSelection last;
};

TEST_F(BillCreationTest, EligibilityAndTheAmountsOfEachCase)
{
    // "전체": normal and cancelled members, no held ones; newest first.
    const QList<int> listed{121, 120, 119, 118, 116, 114, 112, 109, 106, 105, 104, 103, 102, 101};
    // Seven of the 21 members stay out: 107 and 108 have numbers of nine and eleven digits, 110
    // starts in June, 111 already has a May bill, 113 is held, 115 has p_tax 0 and 117 a
    // pay_monthdefault of 0.
    BillTargets found = search(all());
    ASSERT_EQ(found.count, listed.size());
    QMap<int, Listed> rows;
    QList<int> order;
    for (core::Recordset& rs = found.rows; !rs.EOF_(); rs.MoveNext()) {
        const int key = static_cast<int>(rs.number(0));
        order.append(key);
        // Filled by position: the column order of the search has to match the field order of
        // Listed, with column 0 used as the key.
        rows.insert(key, {rs.text(1), rs.text(2), rs.number(3), rs.number(4), rs.number(5), rs.text(6), rs.text(7),
                          rs.text(8)});
    }
    // Compared through a list of its own because the map sorts by key and would hide the order of
    // the rows.
    EXPECT_EQ(order, listed);

    struct Case
    {
        int key;
        qint64 carried, thisMonth, total;
        const char16_t* why;
    };
    // The carried amount is the receivable less May's sales, not below 0. For 120 that is 30000 -
    // 10000 = 20000, and with 10000 for this month the total is 30000. For 103 the May sales of
    // 25000 exceed the 20000 owed, so nothing is carried; the 9999 of April and the 5000 with
    // paystat 1 do not count.
    const Case cases[] = {
        {101, 0, 30000, 30000, u"a credit carries nothing over"},
        {102, 0, 10000, 10000, u"sales equal to the receivable"},
        {103, 0, 10000, 10000, u"sales above the receivable (last month's and collections left out)"},
        {104, 10000, 0, 10000, u"instalment completed: nothing this month"},
        {105, 0, 10000, 10000, u"instalment under way"},
        {120, 20000, 10000, 30000, u"receivable less this month's sales"},
    };
    for (const Case& c : cases) {
        const Listed r = rows.value(c.key);
        EXPECT_EQ(r.carried, c.carried) << QString::fromUtf16(c.why).toStdString();
        EXPECT_EQ(r.thisMonth, c.thisMonth) << QString::fromUtf16(c.why).toStdString();
        EXPECT_EQ(r.total, c.total) << QString::fromUtf16(c.why).toStdString();
    }
    // Seeded as 123-45-67890; the hyphens are gone in the list.
    EXPECT_EQ(rows[106].number, u"1234567890"_s);
    // 119 has no company number, so the member's own name and the thirteen digits of jumin stand
    // in for the company's.
    EXPECT_EQ(rows[119].name, u"회원119"_s);
    EXPECT_EQ(rows[119].number, u"9001011234567"_s);
    EXPECT_EQ(rows[106].name, u"상사106"_s);
    // The fourteen digits are grouped 4-4-6 behind the bank code.
    EXPECT_EQ(rows[120].account, u"088 1234-5678-901234"_s);
    EXPECT_EQ(rows[119].account, u"없음"_s);
    // The hidden 출금일 is the withdrawal day, not the sales day.
    EXPECT_EQ(rows[121].withdrawalDay, u"20"_s);

    shared::SearchFilters f = all();
    f.memberState = shared::Normal;
    // 114, with remove 2, is in the full list above but not among the normal members.
    EXPECT_FALSE(keys(f).contains(114));
    f.memberState = shared::OnHold;
    EXPECT_EQ(keys(f), QList<int>{113});

    // "지사" (key 0): members under no agency only.
    f = all();
    f.agency = 0;
    // 116 is the one member seeded with an agency, so it is the one that drops out.
    EXPECT_FALSE(keys(f).contains(116));
    EXPECT_TRUE(keys(f).contains(101));
    // 매출/이체일 filters the sales day.
    EXPECT_EQ(keys(all(), u"25"_s), QList<int>{121});
    // Each seeded member has a payday, 10 by default and 25 for 121, so nobody matches.
    EXPECT_TRUE(keys(all(), u"없음"_s).isEmpty());
    // 미수금 "없음" (below 1).
    f = all();
    // Leaves out 102, 103, 104 and 120, who owe something before sales are taken off; the credit
    // of 101 counts as below 1.
    f.receivable = receivablePosition(2);
    EXPECT_EQ(keys(f), (QList<int>{121, 119, 118, 116, 114, 112, 109, 106, 105, 101}));
    // The payer number exactly, any other field containing the text.
    f = all();
    f.searchColumn = 0;
    // As a contained text 12 would match 112, 120 and 121; the empty result shows that the key is
    // compared whole.
    f.searchText = u"12"_s;
    EXPECT_TRUE(keys(f).isEmpty());
    f.searchText = u"112"_s;
    EXPECT_EQ(keys(f), QList<int>{112});
    f.searchColumn = 11; // 상호
    // 118 is missing although its key fits, because its company name is the long one and not
    // 상사118.
    f.searchText = u"사11"_s;
    EXPECT_EQ(keys(f), (QList<int>{119, 116, 114, 112}));
}

TEST_F(BillCreationTest, ABranchLoginBillsItsOwnMembersOnly)
{
    // The filters stay as they were; the restriction comes from the session while the selection is
    // built, and 121 is the one member of branch 1.
    t.session.BranchIndex = 1;
    EXPECT_EQ(keys(all()), QList<int>{121});
    // The branch is not passed again: the selection in last already carries it into the insert.
    const CreatedBills created = CreateBills(t.db, last, u"2026-05-20 14:00:00"_s);
    EXPECT_EQ(created.inserted, 1);
    // Counting by the stamp leaves out the two seeded bills, which have other creation dates.
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE crdate = '2026-05-20 14:00:00'"_s), 1);
}

TEST_F(BillCreationTest, OneBillPerMemberOnceAMonth)
{
    ASSERT_EQ(search(all()).count, 14);
    const QString stamp = u"2026-05-20 14:00:00"_s;
    // A member billed meanwhile is skipped: the selection is evaluated as the insert runs.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".cashrender (cryymm, crdate, cr0) VALUES ('2026-05', '2026-05-20 13:00:00', 101)"_s);
    const CreatedBills created = CreateBills(t.db, last, stamp);
    EXPECT_FALSE(created.noLayout);
    // 14 were due when the selection was built, less 101, who got a bill in between.
    EXPECT_EQ(created.inserted, 13);
    // 118 is still billed but reported as having no usable address, as its key and the name cut to
    // 32 characters.
    EXPECT_EQ(created.withoutMail, QStringList{QString(u"118 "_s + test::longName().left(32))});

    core::Recordset rs;
    t.db.OpenRecordset(u"SELECT cryymm, cr0, cr1, cr2, cr3, cr4, cr5, cr6, cr7, cr8, cr9, cashtitle_code, mailcnt "
                       u"FROM "_s
                           + seed.client + u".cashrender WHERE crdate = ? AND cr0 IN (118, 120) ORDER BY cr0"_s,
                       {stamp}, rs);
    // The later of the two seeded layouts.
    const qint64 layout = seed.value(u"SELECT MAX(inx) FROM dornsystem.cash_title WHERE prg_code = ?"_s,
                                     {qint64(t.session.CompanyIndex)});
    ASSERT_FALSE(rs.EOF_());
    // Indexes follow the SELECT: cryymm is 0, cr0 is 1 and so on up to cr9 at 10, then
    // cashtitle_code at 11 and mailcnt at 12.
    EXPECT_EQ(rs.text(0), u"2026-05"_s);
    EXPECT_EQ(rs.text(2), test::longName().left(32));
    EXPECT_EQ(rs.text(10), QString()); // an address cut short would mail a stranger
    EXPECT_EQ(rs.number(11), layout);
    rs.MoveNext();
    ASSERT_FALSE(rs.EOF_());
    // Member 120 again, with the amounts the list showed: 20000 carried plus 10000 make 30000. The
    // 10 after them is the default payday.
    const QStringList expected{u"2026-05"_s,   u"120"_s,   u"상사120"_s, u"1234567890"_s,           u"20000"_s,
                               u"10000"_s,     u"30000"_s, u"10"_s,      u"088 1234-5678-901234"_s, QString(),
                               u"m120@ex.kr"_s};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(rs.text(c), expected[c]) << c;
    EXPECT_EQ(rs.number(12), 0);

    // Billed this month: nobody is listed again.
    EXPECT_EQ(search(all()).count, 0);
    // A member with a bill of this month deleted is due one again.
    t.db.ExecuteSql(u"DELETE FROM "_s + seed.client + u".cashrender WHERE cr0 = 120 AND cryymm = '2026-05'"_s);
    // The others still have their May bills, so the deleted one brings back its own member and
    // nobody else.
    EXPECT_EQ(keys(all()), QList<int>{120});
}

TEST_F(BillCreationTest, NoLayoutNoBills)
{
    t.db.ExecuteSql(u"DELETE FROM dornsystem.cash_title WHERE prg_code = ?"_s, {qint64(t.session.CompanyIndex)});
    // Makes sure members are due, so that the missing layout is the reason why nothing is created.
    ASSERT_GT(search(all()).count, 0);
    const CreatedBills created = CreateBills(t.db, last, u"2026-05-20 14:00:00"_s);
    EXPECT_TRUE(created.noLayout);
    // The two bills from the seed, one of May and one of April, and nothing new.
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender"_s), 2);
}

TEST(BillCreationTexts, MonthsAnswersAndTheMailBox)
{
    // Month, hour, minute and second have one digit each, so a missing leading zero would show in
    // the texts below.
    const QDateTime now(QDate(2026, 5, 20), QTime(9, 5, 7));
    EXPECT_EQ(billMonthsOf(now).billMonth, u"2026-05"_s);
    EXPECT_EQ(billMonthsOf(now).salesMonth, u"26-05"_s);
    EXPECT_EQ(billMonthTitle(now), u"2026년 05월분"_s);
    EXPECT_EQ(creationStamp(now), u"2026-05-20 09:05:07"_s);

    struct Case
    {
        bool ok;
        QString text;
        bool success;
        QString message;
    };
    const QString error = u"처리중 오류가 발생 하였습니다. (전산실 문의 요망)"_s;
    // Success takes a transport that worked and a text that begins with 정상; what follows goes in
    // front of the message as it is. 정상 further inside the text does not count, and with nothing
    // behind it the message simply starts without a number.
    const Case cases[] = {
        {true, u"정상12"_s, true, u"12건이 처리되었습니다. 이전화면으로 돌아가시겠습니까?"_s},
        {true, u"정상"_s, true, u"건이 처리되었습니다. 이전화면으로 돌아가시겠습니까?"_s},
        {true, u"오류: 정상12"_s, false, error},
        {true, u""_s, false, error},
        {false, u"정상12"_s, false, error}, // a transport failure, whatever arrived
    };
    for (const Case& c : cases) {
        shared::ServerAnswer a;
        a.ok = c.ok;
        a.text = c.text;
        const PreparationOutcome o = preparationOutcome(a);
        EXPECT_EQ(o.ok, c.success) << c.text.toStdString();
        EXPECT_EQ(o.text, c.message) << c.text.toStdString();
    }

    QStringList many;
    for (int i = 1; i <= 22; ++i)
        many.append(QString::number(i) + u" 회원"_s);
    const QStringList lines = withoutMailText(many).split(u"\r\n"_s);
    // One heading, the first 20 names and a closing line for the other 2 also come to 22 lines, so
    // the last line is checked as well as the count.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[1], u"1 회원"_s);
    EXPECT_EQ(lines.last(), u"외 2명"_s);
}

using test::AnswerFault;

// Adds the fault servers to the database fixture. The servers are shared by the whole suite, while
// the database and its seed are built anew for each test, so call counts run on and have to be
// compared as differences.
class BillPreparationFaultTest : public BillCreationTest
{
protected:
    static void SetUpTestSuite()
    {
        s_peers = std::make_unique<test::AnswerFaultPeers>(u"cashenv.php"_s, u"청구서 준비 오류: 서버"_s, 2);
    }
    static void TearDownTestSuite() { s_peers.reset(); }
    // A fatal failure in SetUp keeps the test body from running, which matters because baseUrl and
    // calls use the peers without a null check.
    void SetUp() override { ASSERT_TRUE(s_peers->started()); }

    // The mail script asked of the server that answers.
    static int mailCalls() { return s_peers->calls(AnswerFault::None, u"cashsendmail.php"_s); }

    static std::unique_ptr<test::AnswerFaultPeers> s_peers;
};

std::unique_ptr<test::AnswerFaultPeers> BillPreparationFaultTest::s_peers;

// Every way the preparation's answer breaks: the bills stay as they always
// did; a call that went out without a complete answer holds the batch, which
// is then mailed by no press, while a refused or failed one leaves it free.
TEST_F(BillPreparationFaultTest, APreparationWhoseAnswerBreaksHoldsItsBatch)
{
    const QString error = u"처리중 오류가 발생 하였습니다. (전산실 문의 요망)"_s;
    struct Case
    {
        AnswerFault fault;
        bool unknown;
    };
    // Unknown marks the cases where the request went out and no usable answer came back, so the
    // work may or may not have been done. A closed port means it was not done, and the error
    // answer says so itself.
    const Case cases[] = {{AnswerFault::None, false},
                          {AnswerFault::NotReached, false},
                          {AnswerFault::SilentBeforeTheAnswer, true},
                          {AnswerFault::DroppedMidAnswer, true},
                          {AnswerFault::Status500, true},
                          {AnswerFault::EmptyAnswer, true},
                          {AnswerFault::ErrorAnswer, false}};
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault " << int(c.fault));
        // The members are due their bills again.
        t.db.ExecuteSql(u"DELETE FROM "_s + seed.client + u".cashrender"_s);
        // Also refreshes last for the creation below. With all bills deleted, 111 is due as well,
        // which makes 15; the number is read rather than written down here.
        const qint64 due = search(all()).count;
        ASSERT_GT(due, 0);
        // Each case gets its own minute, 14:00, 14:01 and so on. The stamp identifies the batch,
        // so a hold left by an earlier case cannot touch this one.
        const QString stamp = u"2026-05-20 14:%1:00"_s.arg(minute++, 2, 10, QChar(u'0'));
        const QString subject = u"청구서 ("_s + stamp + u"일자) 생성"_s;
        // Set before the batch is created, because createBillBatch makes the preparation call
        // itself.
        t.install.mailBase = s_peers->baseUrl(c.fault);
        const int before = s_peers->calls(c.fault);
        // Starts at -1 so that a callback that did not run cannot pass for one that reported no
        // bills.
        qint64 shownWith = -1;
        const BillBatch batch =
            createBillBatch(t.db, last, stamp, [&](const CreatedBills& created) { shownWith = created.inserted; });
        EXPECT_EQ(batch.created.inserted, due);
        EXPECT_EQ(shownWith, due);
        // The bills are there whatever the preparation did: a broken answer does not take them
        // back.
        EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE crdate = ?"_s, {stamp}), due);
        EXPECT_EQ(s_peers->calls(c.fault), before + (c.fault == AnswerFault::NotReached ? 0 : 1));
        if (c.fault == AnswerFault::None) {
            EXPECT_TRUE(batch.prepared.ok);
            EXPECT_EQ(batch.prepared.text,
                      QString::number(due) + u"건이 처리되었습니다. 이전화면으로 돌아가시겠습니까?"_s);
        } else {
            EXPECT_FALSE(batch.prepared.ok);
            // An unknown outcome gets a text naming the batch and a plain icon, while a certain
            // failure gets the general error text and the error icon.
            EXPECT_EQ(batch.prepared.text, c.unknown ? shared::unknownOutcomeText(subject) : error);
            EXPECT_EQ(batch.prepared.icon, c.unknown ? platform::Icon::Plain : platform::Icon::Error);
        }
        // Looked up by the stamp alone, so the hold has to have been recorded when the batch was
        // made and does not depend on the returned batch object.
        EXPECT_EQ(billHandOverHold(t.db, stamp), c.unknown ? shared::heldCallText(subject) : QString());

        // The user mails the batch next, to a server that answers.
        t.install.mailBase = s_peers->baseUrl(AnswerFault::None);
        // Read before mailing because this server has been counting since the first case.
        const int mails = mailCalls();
        // Bills without an address are counted in due but not here; 118 is one, its address being
        // too long for a bill.
        const qint64 withMail =
            seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE crdate = ? AND cr9 <> ''"_s, {stamp});
        const MailNotice mail = mailBillBatch(t.db, stamp, int(due));
        // A held batch answers with the hold text although the server would now reply. The others
        // report both numbers, here 14 of 15.
        EXPECT_EQ(mail.text, c.unknown ? shared::heldCallText(subject)
                                       : QString::number(due) + u" 건중 "_s + QString::number(withMail)
                                             + u"건 을 정상 전송하였습니다."_s);
        // The held batch must be stopped before the mail script is asked; a matching text alone
        // would not show that no mail went out.
        EXPECT_EQ(mailCalls(), mails + (c.unknown ? 0 : 1));
    }
}

} // namespace
