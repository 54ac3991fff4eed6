/*
 * Tests the import of a registration sheet from table to database. The fixture seeds the company
 * row and the combo texts, turns titles and rows into a reading with findings, and then imports
 * that reading. Cell 0 of each reading row holds its findings and is checked after both steps. The
 * tests cover statement counts, stored values, terminations by account, the limits of branch and
 * agency logins, repairs of existing members, number cells and a failure half-way. A read has to
 * come before a run, as it creates the rules that the run uses.
 */
#include "bulkmembers/sheet/SheetImport.h"

#include "platform/SheetReader.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "support/BulkStatements.h"
#include "support/NumberValues.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;

namespace {

// The tests address cells by position in this list: 0 고객명, 5 이체예정일, 6 매출예정액, 10 예금주명, 11 예금주번호.
// Titles appended by a test start at 13, so a column inserted here would shift all of them.
// Reading rows are laid out differently, with the findings in cell 0 and the name in cell 1.
const QStringList kTitles{u"고객명"_s,     u"수금방식"_s,   u"매출구분"_s,    u"이체개시월"_s, u"매출예정일"_s,
                          u"이체예정일"_s, u"매출예정액"_s, u"할부총액"_s,    u"은행코드"_s,   u"계좌번호"_s,
                          u"예금주명"_s,   u"예금주번호"_s, u"통장기장내역"_s};

// A CMS row that passes the checks. The name serves as customer and as account holder, so tests
// that must hit a seeded account overwrite cells 10 and 11.
QStringList cms(const QString& name, const QString& account = u"12345678"_s)
{
    return {name,   u"CMS"_s, u"월매출"_s, u"2024-03"_s, u"5"_s,       u"25"_s,    u"10000"_s,
            u"0"_s, u"4"_s,   account,     name,         u"8001011"_s, u"후원금"_s};
}

// A card row of the catalogue columns and the four card columns after them.
QStringList cardRow(const QString& number)
{
    // The account cells 8 to 11 stay empty, since a card row is identified by the four cells at 13
    // to 16: card number, holder, validity and phone.
    return {u"앞"_s,         u"신용카드결제"_s,
            u"월매출"_s,     u"2024-03"_s,
            u"10"_s,         u"15"_s,
            u"20000"_s,      u"0"_s,
            u""_s,           u""_s,
            u""_s,           u""_s,
            u"후원금"_s,     number,
            u"박카드"_s,     u"2712"_s,
            u"01033334444"_s};
}

class SheetImportTest : public ::testing::Test
{
protected:
    // The company row lies in a database outside the client's own, so a row left by an earlier run
    // is removed before the insert. Its titles supply the item names checked later, and the
    // position of a text in cms_print supplies the print key. Only the settle methods listed in
    // comboload here have a code to be stored: 1, 2 and 5.
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        clientDb = u"kelt_"_s + t.createClientDatabase();
        t.session.TransferMode = u"1"_s;
        t.session.CompanyName = u"벨토시험"_s;
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_title, cms_print, credit_account_title)"
                        u" VALUES (?, '벨토회비', '회비,후원금', 'ＣＡＲＤ회비')"_s,
                        {t.session.CompanyIndex});
        t.runScript(u"INSERT INTO "_s + clientDb
                    + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', 'CMS', '1'),"
                      u" ('settleacnt', '무통장입금', '2'), ('settleacnt', '신용카드결제', '5'),"
                      u" ('tallysheet', '미발행', '0')"_s);
    }
    // Runs even when the set-up failed, hence the check for a connection before the company row is
    // removed.
    void TearDown() override
    {
        if (t.connected())
            t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
    }

    // Settings and rules are made anew for each reading, so what a test has changed in the session
    // or database before the call can take effect. The tests whose sheets carry 해지 rows pass true
    // for honoured.
    SheetReading read(const QStringList& titles, const QList<QStringList>& rows, bool honoured = false)
    {
        settings = std::make_unique<SheetSettings>(LoadSheetSettings(t.db, honoured));
        rules = std::make_unique<SheetRules>(*settings);
        platform::SheetTable table;
        table.titles = titles;
        // Works on a copy of each row, because it is brought to the width of the titles: missing
        // cells become empty, and cells beyond the last title would be cut off.
        for (QStringList row : rows) {
            row.resize(titles.size());
            table.rows.append(row);
        }
        return ReadRegistrationSheet(table, *rules);
    }
    // Uses the rules of the latest read and would dereference a null pointer without one. The rows
    // are handed over from the caller's reading, so the test can look at their findings
    // afterwards.
    ImportOutcome run(SheetReading& reading)
    {
        return ImportRegistrationSheet(t.db, *rules, reading.columns, reading.rows);
    }
    // The default condition "1" is true for every row and counts the whole table.
    qlonglong count(const QString& where = u"1"_s)
    {
        return t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + clientDb + u".member_user WHERE "_s + where).toLongLong();
    }
    // Gives the columns of the first matching member as text, or an empty list when there is none.
    // Tests use the empty list to show that a row was not stored.
    QStringList member(const QString& where, const QString& columns)
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT "_s + columns + u" FROM "_s + clientDb + u".member_user WHERE "_s + where, {}, rs);
        QStringList out;
        if (rs.RecordCount() > 0) {
            for (const QVariant& v : rs.row(0))
                out.append(v.toString());
        }
        return out;
    }
    // A member with an account gets the holder 홀더 and the number 800101, which a termination row
    // has to repeat to find it. An empty account leaves holder and number empty as well.
    void seed(int inx, const QString& account, const QString& status, const QString& remove = u"1"_s, int branch = 0)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                            + u".member_user (member_inx, username, account_no, account_name, account_jumin,"
                              u" cms_status, `remove`, branch_inx) VALUES (?, '기존', ?, ?, ?, ?, ?, ?)"_s,
                        {inx, account, account.isEmpty() ? QString() : u"홀더"_s,
                         account.isEmpty() ? QString() : u"800101"_s, status, remove, branch});
    }

    // Destroyed after the rules and settings declared below it, and the rules go before the
    // settings they were made from.
    test::TestDatabase t;
    QString clientDb;
    std::unique_ptr<SheetSettings> settings;
    std::unique_ptr<SheetRules> rules;
};

} // namespace

// The accepted rows go in multi-row inserts: beside the statements of one row,
// at most one per 1,000 rows; rows with errors between them do not count.
TEST_F(SheetImportTest, InsertsTakeAStatementPerThousandRowsAtMost)
{
    // Below zero means not yet measured. The pass with one row sets the base, and the pass with
    // 2,000 rows may exceed it only by the allowance for that many rows.
    qlonglong base = -1;
    for (const int clean : {1, 2000}) {
        SCOPED_TRACE(clean);
        t.runScript(u"DELETE FROM "_s + clientDb + u".member_user"_s);
        QList<QStringList> rows;
        for (int i = 0; i < clean; ++i) {
            rows.append(cms(u"회원"_s + QString::number(i)));
            // Puts a faulty row after the clean rows 3, 13, 23 and so on: 200 of them in the large
            // pass, none in the small one. The day 26 in 이체예정일 is what makes the row faulty.
            if (i % 10 == 3) {
                QStringList bad = cms(u"오류"_s + QString::number(i));
                bad[5] = u"26"_s;
                rows.append(bad);
            }
        }
        SheetReading reading = read(kTitles, rows);
        ASSERT_TRUE(reading.message.isEmpty()) << qPrintable(reading.message);
        // Counted around the run alone, so reading the sheet and the checks that follow don't add
        // to the number.
        const qlonglong before = t.statementsSent();
        const ImportOutcome outcome = run(reading);
        const qlonglong statements = t.statementsSent() - before;
        // A batch is a run of accepted rows, not a single statement: 2,000 rows form one batch
        // although faulty rows lie between them.
        EXPECT_EQ(outcome.insertBatches, QList<int>{clean});
        EXPECT_EQ(outcome.accepted, clean);
        EXPECT_EQ(count(), clean);
        EXPECT_EQ(count(u"username LIKE '오류%'"_s), 0);
        if (base < 0)
            base = statements;
        else
            EXPECT_LE(statements - base, test::bulkStatementAllowance(clean));
    }
}

// A termination finds a member that a row above it in the same sheet registered.
TEST_F(SheetImportTest, ATerminationFindsAMemberRegisteredAboveIt)
{
    const QStringList titles = kTitles + QStringList{u"신청구분"_s};
    QStringList fresh = cms(u"신규"_s, u"777"_s);
    fresh[10] = u"홀더"_s;
    fresh[11] = u"800101"_s;
    // Copies the account, holder and number of the row above and changes only the name, which
    // shows that the match is made on the account details.
    QStringList end = fresh;
    end[0] = u"해지자"_s;
    SheetReading reading = read(titles,
                                {cms(u"앞"_s) + QStringList{QString()}, fresh + QStringList{QString()},
                                 end + QStringList{u"해지"_s}, cms(u"뒤"_s) + QStringList{QString()}},
                                true);
    ASSERT_TRUE(reading.message.isEmpty()) << qPrintable(reading.message);
    const ImportOutcome outcome = run(reading);
    EXPECT_EQ(outcome.terminations, 1);
    EXPECT_EQ(outcome.accepted, 3);
    // The two rows above the termination have to be in the table before it can find one of them,
    // so they are inserted first; the row below it forms a second batch.
    EXPECT_EQ(outcome.insertBatches, (QList<int>{2, 1}));
    EXPECT_EQ(reading.rows[2][0], QString());
    // A newly registered member has status 0, and terminating it gives `remove` 2 and status 13.
    EXPECT_EQ(member(u"username = '신규'"_s, u"CONCAT(`remove`, '/', cms_status)"_s), QStringList{u"2/13"_s});
}

TEST_F(SheetImportTest, StoredValuesOfCmsCardAndOtherRows)
{
    // 고객명 appears twice, at 0 and at 17. The later column supplies the stored name: the first row
    // becomes 김씨엠, while 앞이름 survives only as the account holder.
    const QStringList titles =
        kTitles + QStringList{u"카드번호"_s, u"명의자성명"_s, u"유효년월"_s, u"계좌주휴대폰"_s, u"고객명"_s};
    QStringList cmsRow = cms(u"앞이름"_s) + QStringList{u""_s, u""_s, u""_s, u"010-1111-2222"_s, u"김씨엠"_s};
    QStringList card = cardRow(u"9410-1234"_s) + QStringList{u"박카드"_s};
    // The settle method 무통장입금 needs no account, so the bank, account and holder given here must
    // not be stored. The 12 under 할부총액 is a number of months for 기간매출.
    QStringList period{u"앞"_s,   u"무통장입금"_s, u"기간매출"_s, u"2024-03"_s, u"1"_s,    u"1"_s,
                       u"3000"_s, u"12"_s,         u"11"_s,       u"999"_s,     u"누구"_s, u"1"_s,
                       u""_s,     u""_s,           u""_s,         u""_s,        u""_s,     u"기간씨"_s};
    SheetReading reading = read(titles, {cmsRow, card, period});
    ASSERT_TRUE(reading.message.isEmpty()) << qPrintable(reading.message);
    for (const QStringList& row : reading.rows)
        ASSERT_TRUE(row[0].isEmpty()) << qPrintable(row[0]);
    run(reading);

    const QString columns = u"bank_code, account_no, account_name, account_jumin, settle_accounts, payday, inday,"
                            u" cms_printkey, certificate_number, `remove`, cms_status, signdate > 0"_s;
    // Bank code 4 is stored as 0040000. The print key is 2 because 후원금 is the second entry of
    // cms_print. The phone cell of this CMS row is not stored as certificate number, whereas the
    // card row below keeps its own.
    EXPECT_EQ(member(u"username = '김씨엠'"_s, columns),
              (QStringList{u"0040000"_s, u"12345678"_s, u"앞이름"_s, u"8001011"_s, u"1"_s, u"5"_s, u"25"_s, u"2"_s,
                           u""_s, u"1"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(member(u"username = '박카드'"_s, columns),
              (QStringList{u""_s, u"94101234"_s, u"박카드"_s, u"2712"_s, u"5"_s, u"10"_s, u"15"_s, u"0"_s,
                           u"01033334444"_s, u"1"_s, u"0"_s, u"1"_s}));
    // The start month counts as the first of the 12 months: 2024-03 plus 11 gives 2025-02, stored
    // as 25-02.
    EXPECT_EQ(member(u"username = '기간씨'"_s, u"bank_code, account_no, account_divide, pay_agreement, p_seday"_s),
              (QStringList{u""_s, u""_s, u"4"_s, u"12"_s, u"25-02"_s}));
    core::Recordset items;
    t.db.OpenRecordset(u"SELECT m.username, i.ui_name, i.ui_pay, i.ui_cnt FROM "_s + clientDb + u".user_item i JOIN "_s
                           + clientDb + u".member_user m ON m.member_inx = i.ui_perinx ORDER BY m.member_inx"_s,
                       {}, items);
    ASSERT_EQ(items.RecordCount(), 3);
    // The item name depends on the settle method. CMS takes the sheet's own 통장기장내역, the card row
    // the company's card title with its full-width letters made half-width, and the remaining row
    // the company's general title.
    EXPECT_EQ(items.row(0).value(1).toString(), u"후원금"_s);
    EXPECT_EQ(items.row(0).value(2).toLongLong(), 10000);
    EXPECT_EQ(items.row(1).value(1).toString(), u"CARD회비"_s);
    EXPECT_EQ(items.row(2).value(1).toString(), u"벨토회비"_s);
}

// "해지" rows terminate every member on their account that is still in a
// matched state; an account cell that is empty matches nothing.
TEST_F(SheetImportTest, TerminationsByAccount)
{
    // The eight members cover the states a termination can meet. Statuses 3 and 7 turn into 11,
    // and 0 and 1 into 13. Status 12 and `remove` '3' are left alone, and member 7 has no account
    // to be found by.
    seed(1, u"111"_s, u"3"_s);
    seed(2, u"222"_s, u"0"_s);
    seed(3, u"333"_s, u"7"_s);
    seed(4, u"333"_s, u"1"_s);
    seed(5, u"444"_s, u"12"_s);
    seed(6, u"555"_s, u"0"_s, u"3"_s);
    seed(7, QString(), u"0"_s);
    seed(8, u"333"_s, u"3"_s, u"2"_s); // cancelled already, its bank registration still standing
    const QStringList titles = kTitles + QStringList{u"신청구분"_s};
    auto end = [](const QString& account) {
        QStringList row = cms(u"해지자"_s, account);
        row[10] = u"홀더"_s;
        row[11] = u"800101"_s;
        return row + QStringList{u"해지"_s};
    };
    QStringList faulty = end(u"222"_s);
    // The day 30 gives a finding, yet this row still has to terminate member 2.
    faulty[5] = u"30"_s;
    SheetReading reading = read(titles,
                                {end(u"111"_s), faulty, end(u"333"_s), end(u"444"_s), end(u"555"_s), end(QString()),
                                 cms(u"신규"_s) + QStringList{QString()}},
                                true);
    ASSERT_TRUE(reading.message.isEmpty()) << qPrintable(reading.message);
    const ImportOutcome outcome = run(reading);
    // Counts rows of the sheet, not members: 111, 222 and 333 make three, although 333 alone
    // changes members 3, 4 and 8.
    EXPECT_EQ(outcome.terminations, 3);
    EXPECT_EQ(outcome.accepted, 1);
    const QString state = u"CONCAT(`remove`, '/', cms_status)"_s;
    QStringList states;
    for (int i = 1; i <= 8; ++i)
        states.append(member(u"member_inx = "_s + QString::number(i), state).value(0));
    EXPECT_EQ(states,
              (QStringList{u"2/11"_s, u"2/13"_s, u"2/11"_s, u"2/13"_s, u"1/12"_s, u"3/0"_s, u"1/0"_s, u"2/11"_s}));
    EXPECT_EQ(reading.rows[0][0], u""_s);
    EXPECT_EQ(reading.rows[1][0], u"이체예정일,"_s) << "a faulty termination is carried out all the same";
    EXPECT_EQ(reading.rows[3][0], u"해지불가:미등록 고객,"_s);
    EXPECT_EQ(reading.rows[4][0], u"해지불가:미등록 고객,"_s);
    // The first finding concerns the missing account details of a CMS row, the second the
    // termination. Member 7, whose account is empty too, must stay untouched.
    EXPECT_EQ(reading.rows[5][0], u"CMS필수정보 오류,해지불가:계좌정보 없음,"_s);
    EXPECT_EQ(count(u"username = '해지자'"_s), 0) << "a termination is never registered";
    EXPECT_EQ(count(u"username = '신규'"_s), 1);
}

// A branch login terminates only its own members.
TEST_F(SheetImportTest, BranchLoginTerminatesItsOwnMembersOnly)
{
    // Both members share account, holder and number and differ only in their branch, 0 and 2, so
    // only the login's branch can decide which one is terminated.
    seed(1, u"111"_s, u"3"_s, u"1"_s, 0);
    seed(2, u"111"_s, u"3"_s, u"1"_s, 2);
    t.session.BranchIndex = 2;
    QStringList row = cms(u"해지자"_s, u"111"_s);
    row[10] = u"홀더"_s;
    row[11] = u"800101"_s;
    SheetReading reading = read(kTitles + QStringList{u"신청구분"_s}, {row + QStringList{u"해지"_s}}, true);
    run(reading);
    EXPECT_EQ(member(u"member_inx = 1"_s, u"cms_status"_s), QStringList{u"3"_s});
    EXPECT_EQ(member(u"member_inx = 2"_s, u"cms_status"_s), QStringList{u"11"_s});
}

// A branch or agency login registers into its own branch and agency only: an
// empty cell or a sheet without the column is its own place, a named other
// branch or another branch's agency is a finding on that line. The head
// office keeps every branch of the client.
TEST_F(SheetImportTest, ABranchOrAgencyLoginRegistersIntoItsOwnPlaceOnly)
{
    const int company = t.session.CompanyIndex;
    // These two tables lie outside the client's database. Rows left behind by a run that stopped
    // early are removed before the new ones go in.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx = ?"_s, {company});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_agency WHERE rootinx = ?"_s, {company});
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, company) VALUES (1, ?, '일지사'),"
                    u" (2, ?, '이지사')"_s,
                    {company, company});
    // Agency 11 belongs to branch 1, agency 21 to branch 2 and agency 5 to no branch, which is
    // stored as 0.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_agency (aginx, rootinx, rootbrinx, company) VALUES"
                    u" (11, ?, 1, '일대리'), (21, ?, 2, '이대리'), (5, ?, 0, '본사대리')"_s,
                    {company, company, company});
    const QStringList titles = kTitles + QStringList{u"지사"_s, u"대리점"_s};
    // The 지사 and 대리점 cells of five lines.
    const QList<QStringList> places{{QString(), QString()},
                                    {u"이지사"_s, QString()},
                                    {u"일지사"_s, QString()},
                                    {u"이지사"_s, u"일대리"_s},
                                    {QString(), u"이대리"_s}};
    struct Case
    {
        // The login's own place, where 0 stands for no branch or no agency.
        int branch, agency;
        QStringList stored; // branch/agency of each line, or "!" for a finding
        QString bare;       // branch/agency of a sheet without the two columns
    };
    // The head office, 0/0, may even store branch 2 with agency 11 of branch 1. For branch 2 the
    // same line is a finding, while an empty branch with 이대리 becomes 2/21. An agency login fills
    // in its own agency as well: the empty line gives 2/21 or 0/5. For agency 5 each line that
    // names a place is refused.
    const Case cases[] = {
        {0, 0, {u"0/0"_s, u"2/0"_s, u"1/0"_s, u"2/11"_s, u"0/21"_s}, u"0/0"_s},
        {2, 0, {u"2/0"_s, u"2/0"_s, u"!"_s, u"!"_s, u"2/21"_s}, u"2/0"_s},
        {2, 21, {u"2/21"_s, u"2/21"_s, u"!"_s, u"!"_s, u"2/21"_s}, u"2/21"_s},
        {0, 5, {u"0/5"_s, u"!"_s, u"!"_s, u"!"_s, u"!"_s}, u"0/5"_s},
    };
    const QString place = u"CONCAT(branch_inx, '/', agency_inx)"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "branch " << c.branch << " agency " << c.agency);
        // The cases use the same names and accounts, so the members of the case before have to go
        // first.
        t.runScript(u"DELETE FROM "_s + clientDb + u".member_user"_s);
        // Set before the sheet is read, because the place is already judged during reading and run
        // alike must see the same login.
        t.session.BranchIndex = c.branch;
        t.session.AgencyIndex = c.agency;
        QList<QStringList> rows;
        for (int i = 0; i < places.size(); ++i)
            rows.append(cms(u"회원"_s + QString::number(i), u"1000"_s + QString::number(i)) + places[i]);
        SheetReading reading = read(titles, rows);
        ASSERT_TRUE(reading.message.isEmpty()) << qPrintable(reading.message);
        run(reading);
        for (int i = 0; i < places.size(); ++i) {
            const QString name = u"username = '회원"_s + QString::number(i) + u"'"_s;
            if (c.stored[i] == u"!"_s) {
                // A refused line needs both: a finding that tells the user, and no member in the
                // table.
                EXPECT_FALSE(reading.rows[i][0].isEmpty()) << i;
                EXPECT_EQ(count(name), 0) << i;
            } else {
                EXPECT_EQ(reading.rows[i][0], QString()) << i;
                EXPECT_EQ(member(name, place), QStringList{c.stored[i]}) << i;
            }
        }
        t.runScript(u"DELETE FROM "_s + clientDb + u".member_user"_s);
        // A sheet without the two columns has to end in the same place as one with empty cells.
        SheetReading bare = read(kTitles, {cms(u"맨"_s)});
        run(bare);
        EXPECT_EQ(member(u"username = '맨'"_s, place), QStringList{c.bare});
    }
    // The fixture's own clean-up removes only the company row, so the branches and agencies are
    // removed here.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx = ?"_s, {company});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_agency WHERE rootinx = ?"_s, {company});
}

// A branch login's run brings only its own members into shape.
TEST_F(SheetImportTest, ABranchLoginsRepairsLeaveOtherBranchesAlone)
{
    // Both members are out of shape, with one of the two days at 0, but only member 2 belongs to
    // the login's branch.
    t.runScript(u"INSERT INTO "_s + clientDb
                + u".member_user (member_inx, username, payday, inday, certificate_kind, certificate_status,"
                  u" branch_inx) VALUES (1, '일', 25, 0, '1', '0', 1), (2, '이', 0, 10, '', '', 2)"_s);
    t.session.BranchIndex = 2;
    SheetReading reading = read(kTitles, {cms(u"새"_s)});
    run(reading);
    EXPECT_EQ(member(u"member_inx = 1"_s, u"payday, inday, certificate_kind, certificate_status"_s),
              (QStringList{u"25"_s, u"0"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(member(u"member_inx = 2"_s, u"payday, inday"_s), (QStringList{u"10"_s, u"10"_s}));
    // The repairs give a member without an item one of its own. Member 1 belongs to another branch
    // and must not receive any.
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + clientDb + u".user_item WHERE ui_perinx = 1"_s).toLongLong(),
              0);
}

// With no branch set, both seeded members are repaired: a day of 0 takes the value of the other
// day, so 25/0 becomes 25/25 and 0/10 becomes 10/10, and the certificate kind '1' with status '0'
// is cleared.
TEST_F(SheetImportTest, RepairsRunOverAllMembers)
{
    t.runScript(u"INSERT INTO "_s + clientDb
                + u".member_user (member_inx, username, payday, inday, certificate_kind, certificate_status)"
                  u" VALUES (1, '일', 25, 0, '1', '0'), (2, '이', 0, 10, '', '')"_s);
    SheetReading reading = read(kTitles, {cms(u"새"_s)});
    run(reading);
    EXPECT_EQ(member(u"member_inx = 1"_s, u"payday, inday, certificate_kind, certificate_status"_s),
              (QStringList{u"25"_s, u"25"_s, u""_s, u""_s}));
    EXPECT_EQ(member(u"member_inx = 2"_s, u"payday, inday"_s), (QStringList{u"10"_s, u"10"_s}));
    // One item for each of the two seeded members, which had none, and one for the newly
    // registered row.
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + clientDb + u".user_item"_s).toLongLong(), 3);
}

// The number walk over the sheet's number and identifier cells: every value
// is stored as the cell rule gives it and reads back the same, or its row
// names the field. Never a program end, never a silent 0.
TEST_F(SheetImportTest, NumberWalk)
{
    // With cash receipts in use, the sheet's cash-receipt cell is saved too.
    t.session.CashReceiptUse = u"1"_s;
    // The appended titles take positions 13 to 18, which the field table below refers to by
    // number.
    const QStringList titles = kTitles + QStringList{u"카드번호"_s,     u"명의자성명"_s, u"유효년월"_s,
                                                     u"계좌주휴대폰"_s, u"전화"_s,       u"현금영수증발행정보"_s};
    const QStringList card = cardRow(u"9410123412341234"_s) + QStringList{u"02-555-0101"_s};
    enum class Kind { Digits, Amount, Day, AsWritten };
    // Each entry names a sheet column, the kind of row it is tried on, the member column it must
    // end up in and the rule for its text. Two sheet columns may share a member column: 계좌번호 on a
    // CMS row and 카드번호 on a card row both fill account_no.
    const struct
    {
        int column;
        bool onCard;
        QString stored; // the member column it fills
        Kind kind;
    } fields[] = {
        {6, false, u"pay_monthdefault"_s, Kind::Amount},
        {7, false, u"pay_agreement"_s, Kind::Amount},
        {9, false, u"account_no"_s, Kind::Digits},
        {11, false, u"account_jumin"_s, Kind::Digits},
        {4, false, u"payday"_s, Kind::Day},
        {17, false, u"tel"_s, Kind::AsWritten},
        {13, true, u"account_no"_s, Kind::Digits},
        {15, true, u"account_jumin"_s, Kind::Digits},
        {16, true, u"certificate_number"_s, Kind::Digits},
        {18, false, u"cash_receipt_info"_s, Kind::Digits},
        {18, true, u"cash_receipt_info"_s, Kind::Digits},
    };
    const QList<test::NumberValue> values = test::numberValues();
    QList<QStringList> rows;
    for (int f = 0; f < int(std::size(fields)); ++f) {
        // One row for each pair of field and value, in this fixed order, so the row of pair f, v
        // is found again at f * values.size() + v.
        for (int v = 0; v < values.size(); ++v) {
            // Starts from a row that passes the checks and replaces one cell, so a finding can be
            // traced to the value under test.
            QStringList row =
                fields[f].onCard
                    ? card
                    : cms(u"예금주"_s) + QStringList{QString(), QString(), QString(), QString(), u"02-555-0101"_s};
            row.resize(titles.size());
            // The name is unique for each pair, as 걷기0_3 for field 0 and value 3, and is the key
            // by which the stored member is looked up.
            row[0] = u"걷기%1_%2"_s.arg(f).arg(v);
            row[fields[f].column] = values[v].text;
            rows.append(row);
        }
    }
    SheetReading reading = read(titles, rows);
    ASSERT_TRUE(reading.message.isEmpty()) << qPrintable(reading.message);
    ASSERT_EQ(reading.rows.size(), rows.size());
    QList<QStringList> findings;
    // Copied before the run, which is handed these same rows: cell 0 is the finding of the reading
    // and cell 1 the name.
    for (const QStringList& row : std::as_const(reading.rows))
        findings.append({row[0], row[1]});
    run(reading);
    int stored = 0;
    int refused = 0;
    for (int f = 0; f < int(std::size(fields)); ++f) {
        const QString title = titles[fields[f].column];
        for (int v = 0; v < values.size(); ++v) {
            SCOPED_TRACE(title.toStdString() + " " + values[v].name);
            const QString& finding = findings[f * values.size() + v][0];
            const QString name = findings[f * values.size() + v][1];
            // Setting this variable prints the finding for each pair to stderr; it has no
            // influence on the result.
            if (qEnvironmentVariableIsSet("VELTO_WALK_DESCRIBE"))
                std::fprintf(stderr, "%s %s: %s\n", qPrintable(title), values[v].name, qPrintable(finding));
            const QString text = values[v].text;
            if (!finding.isEmpty()) {
                ++refused;
                // An empty identifier leaves the row short of what its settle method needs.
                EXPECT_TRUE(finding.contains(title + u',') || (text.isEmpty() && finding.contains(u"필수정보 오류")))
                    << finding.toStdString();
                EXPECT_TRUE(member(u"username = '"_s + name + u'\'', u"member_inx"_s).isEmpty());
                continue;
            }
            ++stored;
            QString expected = text;
            // Digits, amounts and days are stored without outer blanks, commas and hyphens, so
            // 010-1111-2222 would be expected as 01011112222. The telephone cell is stored exactly
            // as written.
            if (fields[f].kind != Kind::AsWritten)
                expected = text.trimmed().remove(u',').remove(u'-');
            if (fields[f].kind == Kind::Amount && expected.isEmpty())
                expected = u"0"_s; // an empty amount cell is 0
            EXPECT_EQ(member(u"username = '"_s + name + u'\'', fields[f].stored), QStringList{expected});
            // The amount of 매출예정액 also goes to the member's item. With a count of 1, unit price
            // and payment must both equal the amount.
            if (fields[f].column == 6) {
                EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT_WS('/', i.ui_pay, i.ui_cnt, i.ui_payment) FROM "_s + clientDb
                                              + u".user_item i JOIN "_s + clientDb
                                              + u".member_user m ON m.member_inx = i.ui_perinx WHERE m.username = ?"_s,
                                          {name})
                              .toString(),
                          expected + u"/1/"_s + expected);
            }
        }
    }
    std::fprintf(stderr, "registration sheet number walk: %d stored, %d refused\n", stored, refused);
}

// A statement that fails half-way ends the program with nothing of the run kept.
TEST_F(SheetImportTest, AFailureLeavesNothing)
{
    seed(1, u"111"_s, u"3"_s);
    QStringList end = cms(u"해지자"_s, u"111"_s);
    end[10] = u"홀더"_s;
    end[11] = u"800101"_s;
    // The termination stands first, so it is carried out before the rows that are to be registered
    // and has to be undone with them.
    QList<QStringList> rows{end + QStringList{u"해지"_s}};
    for (int i = 0; i < 40; ++i)
        rows.append(cms(u"회원"_s + QString::number(i)) + QStringList{QString()});
    SheetReading reading = read(kTitles + QStringList{u"신청구분"_s}, rows, true);
    // Dropped after the reading, so the failure falls inside the run, when items are to be stored.
    t.runScript(u"DROP TABLE "_s + clientDb + u".user_item"_s);
    EXPECT_PROGRAM_ENDS(run(reading));
    // Only the seeded member is left, and its status is 3 again: both the new members and the
    // termination above them were taken back.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(member(u"member_inx = 1"_s, u"cms_status"_s), QStringList{u"3"_s});
}
