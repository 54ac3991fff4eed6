/*
 * Tests the code lists that are read from the server and turned into session values: SQL fragments
 * that translate a member's codes into names, the two receipt codes, and the packed lists for the
 * import. The fixture makes a client database and fills the code, branch, agency and member
 * tables. A test then calls a build function and either runs the fragments over the member rows or
 * splits the packed text. Rows must be added before the build, since the lists are read at that
 * moment and later changes show only after a rebuild.
 */
#include "shared/CodeLists.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
namespace shared = velto::shared;
using velto::core::SqlValues;

namespace {

// Backslashes are doubled as well as quotes, because MySQL by default reads a backslash inside a
// literal as an escape and a trailing one would swallow the closing quote. A null text becomes an
// empty literal, not NULL.
TEST(quoteSqlText, DoublesQuotesAndBackslashes)
{
    const std::pair<QString, QString> cases[] = {
        {u"abc"_s, u"'abc'"_s},     {QString(), u"''"_s},      {u"O'Neil"_s, u"'O''Neil'"_s},
        {u"a\\b"_s, u"'a\\\\b'"_s}, {u"\\'"_s, u"'\\\\'''"_s}, {u"지점'"_s, u"'지점'''"_s},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(shared::quoteSqlText(text), quoted) << text.toStdString();
}

TEST(codeNumber, ReadsWholeNumbersRoundedDown)
{
    const std::pair<QString, std::optional<int64_t>> cases[] = {
        {u"4"_s, 4},
        {u"004"_s, 4},
        {u" 12 "_s, 12},
        {u"-1"_s, -1},
        {u"12.9"_s, 12},
        {u"9000000000"_s, 9000000000LL},
        {QString(), std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"1'"_s, std::nullopt},
        {u"nan"_s, std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(shared::codeNumber(text), number) << text.toStdString();
}

// Stands for SQL NULL in evaluated rows, so that a code without a name can be told from one whose
// name is an empty text.
const QString kNull = u"<NULL>"_s;

class CodeListsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // connection.
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        client = t.createClientDatabase();
        clientDb = u"kelt_"_s + client;
        t.session.BankCodeKey = u"banktest"_s + client; // a central list of this test alone
        // Mode 1 leaves merged banks out of the import list; the relay test switches to 2 to keep
        // them.
        t.session.TransferMode = u"1"_s;
    }

    // The database name is joined into the statement because an identifier cannot be bound as a
    // parameter; the values are bound.
    void addClientCode(const QString& divide, const QString& code, const QString& text)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                            + u".comboload (combodivide, combodata, combotext) VALUES (?, ?, ?)"_s,
                        {divide, code, text});
    }

    // Central lists are shared with other test programs running at once: add
    // rows only when missing, one program at a time (the check-then-insert
    // would otherwise deadlock between them).
    void addCentralCode(const QString& divide, const QString& code, const QString& text)
    {
        // Held until the function returns, so the check and the insert run as one step for every
        // program using this lock name.
        velto::core::NamedLock lock(t.db, u"velto.test.comboload"_s, 30);
        ASSERT_TRUE(lock.acquired());
        t.db.ExecuteSql(
            u"INSERT INTO dornsystem.comboload (combodivide, combodata, combotext) SELECT ?, ?, ? FROM DUAL "
            u"WHERE NOT EXISTS (SELECT 1 FROM dornsystem.comboload WHERE combodivide = ? AND combodata = ?)"_s,
            {divide, code, text, divide, code});
    }

    // Returns the generated row key, which is not the branch number brinx: the import lists give
    // out the key, while the session and the member rows hold the number. LAST_INSERT_ID is kept
    // per connection, so inserts by other programs do not disturb it.
    qlonglong addBranch(int brinx, int perinx, const QString& name)
    {
        t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, company) VALUES (?, ?, ?)"_s,
                        {brinx, perinx, name});
        return t.db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
    }

    qlonglong addAgency(int aginx, int rootinx, const QString& name)
    {
        t.db.ExecuteSql(u"INSERT INTO dornsystem.company_agency (aginx, rootinx, company) VALUES (?, ?, ?)"_s,
                        {aginx, rootinx, name});
        return t.db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
    }

    // Evaluates fragments on the server over the client's members.
    QList<QStringList> evaluate(const QList<int>& fragments)
    {
        // Each fragment is a select expression over the columns of member_user and becomes one
        // result column. member_inx comes first for the sorting, which is why the reading below
        // starts at column 1.
        QString sql = u"SELECT member_inx"_s;
        for (int f : fragments)
            sql += u", "_s + t.session.CodeCaseSql[f];
        sql += u" FROM "_s + clientDb + u".member_user ORDER BY member_inx"_s;
        velto::core::Recordset rs;
        t.db.OpenRecordset(sql, {}, rs);
        QList<QStringList> rows;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            QStringList row;
            for (int i = 1; i <= fragments.size(); ++i)
                row << (rs.isNull(i) ? kNull : rs.text(i));
            rows << row;
        }
        return rows;
    }

    void addMember(qint64 inx, int branch, int agency, const QString& settle, const QString& status,
                   const QString& divide, const QString& pTax, const QString& bank)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                            + u".member_user (member_inx, branch_inx, agency_inx, settle_accounts, cms_status, "
                              u"account_divide, p_tax, bank_code) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        {inx, branch, agency, settle, status, divide, pTax, bank});
    }

    velto::test::TestDatabase t;
    QString client;
    QString clientDb;
};

// The texts include ones that close the literal early or end in a backslash; all must come back as
// plain data. The null QString also passes, because Qt compares null and empty texts as equal.
TEST_F(CodeListsFixture, QuotedTextsReadBackUnchangedFromTheServer)
{
    const QString texts[] = {u"O'Neil"_s, u"a\\b"_s, u"끝\\"_s, u"\\'; DROP TABLE x; --"_s,
                             u"''"_s,     u"\\\\"_s, u"%_"_s,   u"탭\t줄\n바꿈"_s,
                             u"\\0\\n"_s, QString()};
    for (const QString& text : texts) {
        EXPECT_EQ(t.db.QueryValue(u"SELECT "_s + shared::quoteSqlText(text)).toString(), text) << text.toStdString();
    }
}

TEST_F(CodeListsFixture, FragmentsNameTheCodesOnTheServer)
{
    const int company = t.session.CompanyIndex;
    addBranch(3, company, u"서울'지점"_s);
    addBranch(5, company, u"부산\\지점"_s);
    // Member 104 carries branch 4 and must get no name from this row, which shows that the branch
    // list is limited to the client's own company.
    addBranch(4, -company, u"남의지점"_s); // another client's branch
    addAgency(2, company, u"강남 대리점"_s);
    addAgency(2, company, u"중복 대리점"_s); // a repeated key: the first entry wins
    addClientCode(u"settleacnt"_s, u"1"_s, u"CMS"_s);
    addClientCode(u"settleacnt"_s, u"4"_s, u"휴대폰"_s);
    addClientCode(u"settleacnt"_s, u"10"_s, u"카드"_s);
    addClientCode(u"tallysheet"_s, u"3"_s, u"현금영수증"_s);
    addClientCode(u"tallysheet"_s, u"1"_s, u"세금계산서"_s);
    addClientCode(u"settleacnt"_s, u"x"_s, u"숫자아님"_s); // not a number: left out
    // Status codes of this test only (cms_status holds two characters).
    addCentralCode(u"cmsstat"_s, u"91"_s, u"출금완료"_s);
    addCentralCode(u"cmsstat"_s, u"92"_s, u"출금실패 재출금"_s);
    addCentralCode(u"cmsstat"_s, u"93"_s, u"등록완료"_s);
    // Codes are compared by number, so this 4 names the bank of 004. The member value 0040001
    // finds it too, through its first three digits.
    addCentralCode(t.session.BankCodeKey, u"4"_s, u"국민"_s);
    addCentralCode(t.session.BankCodeKey, u"019"_s, u"옛'국민\\"_s);

    addMember(101, 0, 0, u"4"_s, u"91"_s, u"1"_s, u"3"_s, u"004"_s);
    addMember(102, 3, 2, u"1"_s, u"91"_s, u"3"_s, u"1"_s, u"0040001"_s);
    addMember(103, 5, 9, u"10"_s, u"-1"_s, u"4"_s, u"9"_s, QString());
    addMember(104, 4, 0, u"2"_s, u"92"_s, u"5"_s, u"0"_s, u"019"_s);
    addMember(105, 7, 0, u"4"_s, u"-1"_s, u"2"_s, u"1"_s, u"099"_s);
    addMember(106, 0, 0, u"4"_s, u"92"_s, u"1"_s, u"1"_s, u"19"_s);

    // Runs after all rows are in, because the names are written into the fragments as literals
    // when they are built.
    ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
    for (const QString& f : t.session.CodeCaseSql)
        EXPECT_FALSE(f.isEmpty());

    const QList<QStringList> rows = evaluate({0, 1, 2, 3, 4, 5, 6});
    // Number 0 has fixed names, 본사 for the branch and 지사 for the agency, while an unknown number
    // gives NULL. The status text depends on the settlement code: for code 4 every 출금 becomes
    // 출금승인, so status 92 reads 출금승인실패 재출금승인 for member 106 but stays unchanged for member 104, who
    // has code 2. Status -1 gives an empty text, not NULL.
    const QList<QStringList> expected = {
        {u"본사"_s, u"지사"_s, u"휴대폰"_s, u"출금승인완료"_s, u"월매출"_s, u"현금영수증"_s, u"국민"_s},
        {u"서울'지점"_s, u"강남 대리점"_s, u"CMS"_s, u"출금완료"_s, u"할부매출"_s, u"세금계산서"_s, u"국민"_s},
        {u"부산\\지점"_s, kNull, u"카드"_s, QString(), u"기간매출"_s, kNull, kNull},
        {kNull, u"지사"_s, kNull, u"출금실패 재출금"_s, kNull, kNull, u"옛'국민\\"_s},
        {kNull, u"지사"_s, u"휴대폰"_s, QString(), u"수시매출"_s, u"세금계산서"_s, kNull},
        {u"본사"_s, u"지사"_s, u"휴대폰"_s, u"출금승인실패 재출금승인"_s, u"월매출"_s, u"세금계산서"_s, u"옛'국민\\"_s},
    };
    // Stops the test on a different row count, so the loop below cannot index past the expected
    // list.
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "member " << 101 + i << ": " << rows[i].join(u'|').toStdString();
}

TEST_F(CodeListsFixture, WithoutAUsableClientNumberNothingRunsAndTheSessionStays)
{
    addClientCode(u"settleacnt"_s, u"1"_s, u"CMS"_s);
    t.session.CashReceiptCode = u"7"_s;
    const QString own = t.session.ClientNumber;
    // The five functions return different result types, so each is wrapped to hand back only its
    // error text and one loop can check them all.
    const struct
    {
        const char* name;
        std::function<QString()> run; // the failure's text
    } steps[] = {
        {"BuildCodeCaseSql", [this] { return shared::BuildCodeCaseSql(t.db).error(); }},
        {"RebuildClientCodeCases", [this] { return shared::RebuildClientCodeCases(t.db).error(); }},
        {"RefreshCashReceiptCode", [this] { return shared::RefreshCashReceiptCode(t.db).error(); }},
        {"BuildImportCodeLists", [this] { return shared::BuildImportCodeLists(t.db, 0).error(); }},
        {"ReadClientCodeList", [this] { return shared::ReadClientCodeList(t.db, u"settleacnt"_s).error(); }},
    };
    // The client number becomes part of a database name and cannot be bound, so anything but
    // digits has to be refused before a statement is sent. The statement counter proves that
    // nothing reached the server.
    for (const QString& unusable : {QString(), u"12a"_s, u"1 OR 1"_s}) {
        t.session.ClientNumber = unusable;
        for (const auto& step : steps) {
            const qlonglong before = t.statementsSent();
            EXPECT_EQ(step.run(), u"고객 데이터베이스가 정해지지 않았습니다."_s) << step.name;
            EXPECT_EQ(t.statementsSent(), before) << step.name << " " << unusable.toStdString();
        }
    }
    // With the real number back the same read succeeds, so the refusals above came from the number
    // alone. The fragments are still empty and the receipt code is still 7: a refused call changes
    // nothing in the session.
    t.session.ClientNumber = own;
    for (const QString& fragment : t.session.CodeCaseSql)
        EXPECT_TRUE(fragment.isEmpty());
    EXPECT_EQ(t.session.CashReceiptCode, u"7"_s);
    const velto::core::Result<QList<shared::CodeEntry>> list = shared::ReadClientCodeList(t.db, u"settleacnt"_s);
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list->size(), 1);
}

// A MySQL CASE without a WHEN does not parse, so an empty list needs a valid fragment that gives
// NULL. With no receipt entries the codes fall back to 999 and 998.
TEST_F(CodeListsFixture, EmptyClientListsStillGiveValidFragments)
{
    addMember(101, 0, 0, u"1"_s, u"0"_s, u"1"_s, u"0"_s, u"004"_s);
    ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
    EXPECT_EQ(evaluate({2, 5}), (QList<QStringList>{{kNull, kNull}}));
    EXPECT_EQ(t.session.CashReceiptCode, u"999"_s);
    EXPECT_EQ(t.session.ReceiptCode, u"998"_s);

    // After the base-code screen edits the list, fragment 2 is rebuilt; the receipt codes stay.
    addClientCode(u"settleacnt"_s, u"1"_s, u"자동이체"_s);
    addClientCode(u"tallysheet"_s, u"0"_s, u"현금영수증"_s);
    ASSERT_TRUE(shared::RebuildClientCodeCases(t.db).ok());
    EXPECT_EQ(evaluate({2, 5}), (QList<QStringList>{{u"자동이체"_s, u"현금영수증"_s}}));
    EXPECT_EQ(t.session.CashReceiptCode, u"999"_s);
    // Only this call renews the cash receipt code: it moves from 999 to 0, so 0 counts as a real
    // code. The other receipt code is left alone.
    ASSERT_TRUE(shared::RefreshCashReceiptCode(t.db).ok());
    EXPECT_EQ(t.session.CashReceiptCode, u"0"_s);
    EXPECT_EQ(t.session.ReceiptCode, u"998"_s);
}

// One list of tallysheet rows with the two receipt codes that the build must leave in the session.
struct ReceiptCase
{
    QList<std::pair<QString, QString>> rows; // code, text
    QString cash;
    QString receipt;
};

class ReceiptCodeTest : public CodeListsFixture, public ::testing::WithParamInterface<ReceiptCase>
{
};

TEST_P(ReceiptCodeTest, OnlyCodesBelowTenOverrideTheDefaults)
{
    for (const auto& [code, text] : GetParam().rows)
        addClientCode(u"tallysheet"_s, code, text);
    ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
    EXPECT_EQ(t.session.CashReceiptCode, GetParam().cash);
    EXPECT_EQ(t.session.ReceiptCode, GetParam().receipt);
}

// Code 12 is not below ten, so the cash code stays at 999 in the third case while 영수증 gives 5.
// When two rows carry the same text, as with 2 and 4, the second is taken. The text must match
// exactly: with a trailing blank the row is passed over and the default stays.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReceiptCodeTest,
    ::testing::Values(ReceiptCase{{}, u"999"_s, u"998"_s},
                      ReceiptCase{{{u"3"_s, u"현금영수증"_s}, {u"998"_s, u"영수증"_s}}, u"3"_s, u"998"_s},
                      ReceiptCase{{{u"5"_s, u"영수증"_s}, {u"12"_s, u"현금영수증"_s}}, u"999"_s, u"5"_s},
                      ReceiptCase{{{u"2"_s, u"현금영수증"_s}, {u"4"_s, u"현금영수증"_s}}, u"4"_s, u"998"_s},
                      ReceiptCase{{{u"3"_s, u"현금영수증 "_s}, {u"1"_s, u"세금계산서"_s}}, u"999"_s, u"998"_s}));

TEST_F(CodeListsFixture, BankReceiptModeKeepsOneReservedMember)
{
    ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
    const QString countSql = u"SELECT COUNT(*) FROM "_s + clientDb + u".member_user WHERE member_inx = 9000000000"_s;
    EXPECT_EQ(t.db.QueryValue(countSql).toLongLong(), 0);

    t.session.BankReceiptMode = true;
    ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
    // The second build finds the reserved member already there and must not add another, so the
    // count stays at 1.
    ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
    EXPECT_EQ(t.db.QueryValue(countSql).toLongLong(), 1);
    velto::core::Recordset rs;
    t.db.OpenRecordset(
        u"SELECT `remove`, username FROM "_s + clientDb + u".member_user WHERE member_inx = 9000000000"_s, {}, rs);
    EXPECT_EQ(rs.text(0), u"4"_s);
    EXPECT_EQ(rs.text(1), u"은행접수용키"_s);
}

// Adds branches, agencies, banks and settlement codes to the base fixture, including rows of
// another client, so that each list can be checked for what it leaves out as well as for its
// order.
class ImportListsTest : public CodeListsFixture
{
protected:
    void SetUp() override
    {
        CodeListsFixture::SetUp();
        const int company = t.session.CompanyIndex;
        seoul = addBranch(3, company, u"서울"_s);
        busan = addBranch(5, company, u"부산"_s);
        addBranch(3, -company, u"남의지점"_s); // another client's rows, a number no test uses
        // Agency numbers count within one client: another client's agency
        // carries the same number as ours, and was made first.
        gangnamKey = company * 10 + 2;
        // The keys are derived from the company number, so clients do not share them by chance:
        // company 57 would get 572 and 574. Only the foreign agency below repeats one on purpose,
        // and a lookup by number alone could find that row first.
        mapoKey = company * 10 + 4;
        addAgency(mapoKey, -company, u"남의대리점"_s);
        gangnam = addAgency(gangnamKey, company, u"강남"_s);
        mapo = addAgency(mapoKey, company, u"마포"_s);
        addCentralCode(t.session.BankCodeKey, u"4"_s, u"국민"_s);
        addCentralCode(t.session.BankCodeKey, u"019"_s, u"옛국민"_s);
        // The leading blank is deliberate: the code is read as a number and written with three
        // digits, so it comes out as 003.
        addCentralCode(t.session.BankCodeKey, u" 3"_s, u"기업"_s);
        for (const auto& [code, text] : {std::pair{u"1"_s, u"CMS"_s},
                                         {u"2"_s, u"무통장"_s},
                                         {u"3"_s, u"지로"_s},
                                         {u"4"_s, u"휴대폰"_s},
                                         {u"10"_s, u"카드"_s},
                                         {u"11"_s, u"가상"_s}})
            addClientCode(u"settleacnt"_s, code, text);
        addClientCode(u"tallysheet"_s, u"3"_s, u"현금영수증"_s);
        addClientCode(u"tallysheet"_s, u"1"_s, u"영수증"_s);
    }

    // The packed text ends each list with [S], so twelve lists split into thirteen pieces, the
    // last of them empty and removed here. The lists come in pairs, names at an even index and
    // their codes at the next one, matched by position.
    QStringList pieces(int16_t filter)
    {
        const velto::core::Result<QString> built = shared::BuildImportCodeLists(t.db, filter);
        EXPECT_TRUE(built.ok()) << built.error().toStdString();
        const QString text = built.valueOr(QString());
        EXPECT_TRUE(text.endsWith(u"[S]"_s));
        QStringList out = text.split(u"[S]"_s);
        EXPECT_EQ(out.size(), 13);
        out.removeLast();
        return out;
    }

    QString n(qlonglong v) { return QString::number(v); }

    qlonglong seoul = 0, busan = 0, gangnam = 0, mapo = 0;
    int gangnamKey = 0, mapoKey = 0;
};

// Without a branch or agency login the lists start with the fixed entries 본사 and 없음 under code 0.
// The other branch and agency codes are row keys, not the numbers 3 and 5. The cash receipt code
// is set to 3 on the way, but the other receipt code keeps its old value although the list has an
// entry for it.
TEST_F(ImportListsTest, HeadOfficeListsEverythingOfItsOwn)
{
    t.session.ReceiptCode = u"untouched"_s;
    const QStringList p = pieces(0);
    ASSERT_EQ(p.size(), 12);
    EXPECT_EQ(p[0], u"본사,서울,부산"_s);
    EXPECT_EQ(p[1], u"0,"_s + n(seoul) + u","_s + n(busan));
    EXPECT_EQ(p[2], u"국민,기업"_s); // KFTC refuses the merged bank 019
    EXPECT_EQ(p[3], u"004,003"_s);
    EXPECT_EQ(p[4], u"CMS,무통장,지로,휴대폰,카드,가상"_s);
    EXPECT_EQ(p[5], u"1,2,3,4,10,11"_s);
    EXPECT_EQ(p[6], u"월매출,수시매출,할부매출,기간매출"_s);
    EXPECT_EQ(p[7], u"1,2,3,4"_s);
    EXPECT_EQ(p[8], u"현금영수증,영수증"_s);
    EXPECT_EQ(p[9], u"3,1"_s);
    EXPECT_EQ(p[10], u"없음,강남,마포"_s);
    EXPECT_EQ(p[11], u"0,"_s + n(gangnam) + u","_s + n(mapo));
    EXPECT_EQ(t.session.CashReceiptCode, u"3"_s);
    EXPECT_EQ(t.session.ReceiptCode, u"untouched"_s);
}

TEST_F(ImportListsTest, RelayClientsKeepMergedBanks)
{
    t.session.TransferMode = u"2"_s;
    const QStringList p = pieces(0);
    EXPECT_EQ(p[2], u"국민,옛국민,기업"_s);
    EXPECT_EQ(p[3], u"004,019,003"_s);
}

TEST_F(ImportListsTest, FilterKeepsItsMethodCodeTwoAndCodesFromTen)
{
    // Filter 4 keeps 4 itself, adds 2, and lets 10 and 11 through, while 1 and 3 drop out. Filter
    // 0 means no filter and lists all six.
    const std::pair<int16_t, QString> cases[] = {
        {4, u"2,4,10,11"_s}, {1, u"1,2,10,11"_s}, {3, u"2,3,10,11"_s}, {0, u"1,2,3,4,10,11"_s}};
    for (const auto& [filter, codes] : cases)
        EXPECT_EQ(pieces(filter)[5], codes) << filter;
}

TEST_F(ImportListsTest, BranchAndAgencyLoginsSeeTheirOwnRow)
{
    // The session holds the branch number 5, but the list gives the row key of that branch. The
    // fixed 본사 entry is gone, so a branch login can pick only itself.
    t.session.BranchIndex = 5;
    QStringList p = pieces(0);
    EXPECT_EQ(p[0], u"부산"_s);
    EXPECT_EQ(p[1], n(busan));
    EXPECT_EQ(p[10], u"없음,강남,마포"_s); // a branch still lists all the client's agencies

    t.session.BranchIndex = 3;
    // Another client's agency has the same number and was inserted first, so 마포 appears only if
    // the lookup also checks the owning client.
    t.session.AgencyIndex = mapoKey;
    p = pieces(0);
    EXPECT_EQ(p[0], u"서울"_s);
    EXPECT_EQ(p[10], u"마포"_s);
    EXPECT_EQ(p[11], n(mapo));
}

} // namespace
