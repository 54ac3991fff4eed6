/*
 * Runs the statements behind the tax-invoice upload sheets against a seeded test database and
 * compares the resulting grid texts cell by cell. The fixture holds one set of filters and one
 * session, and the cases change these between calls. Its helpers rebuild statement, supplier and
 * columns from that state on each call, so a change of login, basis or service takes effect at the
 * next call and lasts until it is reset. The statements fall into three kinds: postings of one
 * day, planned amounts per member, and a summary per day and method, whose posting counts are
 * checked against a separate count statement.
 */
#include "documents/etax/EtaxUploadRows.h"

#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "export/MemberColumns.h"
#include "EtaxSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::documents;
using test::EtaxSeed;

namespace {

// Hometax columns read by the cases (counted from 0).
constexpr int kHtSupplierNumber = 2, kHtSupplierName = 4, kHtSupplierEmail = 9, kHtBuyer = 10, kHtSupply = 19,
              kHtTax = 20, kHtDay = 22, kHtItem = 23, kHtSpec = 24, kHtCount = 25, kHtSupply1 = 27, kHtTax1 = 28,
              kHtKind = 58;
// Hiworks columns.
constexpr int kHwYear = 1, kHwMonth = 2, kHwDay = 3, kHwBuyer = 4, kHwKind = 22, kHwMonth1 = 23, kHwDay1 = 24;

class EtaxUploadRowsTest : public ::testing::Test
{
protected:
    // The body runs after the seed member is built, so the tax code can be read back from the
    // database. The period is the whole of March 2026 with an issue date inside it; cases that
    // need a date outside the period post one themselves.
    EtaxUploadRowsTest()
    {
        f.taxCode = readTaxInvoiceCode(t.db);
        f.issueDate = QDate(2026, 3, 20);
        f.from = QDate(2026, 3, 1);
        f.to = QDate(2026, 3, 31);
    }

    // Executes the statement with its bound values and formats the result through the column
    // layout. The field names must equal the column titles in the same order, so a field moved in
    // the SELECT is caught even when its value would look plausible under the wrong heading.
    QList<QStringList> rows(const EtaxStatement& st, const QList<core::GridColumn>& columns)
    {
        core::Recordset rs;
        t.db.OpenRecordset(st.sql, st.values, rs);
        EXPECT_EQ(rs.fieldCount(), columns.size());
        // Stops at the shorter of the two lists, so a wrong field count is reported above without
        // an index running past the end.
        for (int i = 0; i < rs.fieldCount() && i < columns.size(); ++i)
            EXPECT_EQ(rs.fieldName(i), columns[i].title);
        return core::gridTexts(rs, columns);
    }
    // Lists one day's postings for one method code. The supplier is looked up again on each call
    // because the login may have changed. After a failed lookup an empty supplier stands in, so
    // the case reports the failure and goes on instead of throwing.
    QList<QStringList> paid(const QString& day, const QString& code = u"0"_s)
    {
        const std::optional<EtaxSupplier> supplier = lookupSupplier(t.db);
        EXPECT_TRUE(supplier.has_value());
        return rows(issuePaidStatement(t.session, f, supplier.value_or(EtaxSupplier{}), day, code),
                    etaxUploadColumns(f.service));
    }
    // The item text comes from entry 64 of the session's member column SQL, so a case must call
    // BuildMemberColumns on the session before it uses this helper.
    QList<QStringList> planned()
    {
        const std::optional<EtaxSupplier> supplier = lookupSupplier(t.db);
        EXPECT_TRUE(supplier.has_value());
        return rows(
            issuePlannedStatement(t.session, f, supplier.value_or(EtaxSupplier{}), t.session.MemberColumnSql[64]),
            etaxUploadColumns(f.service));
    }
    // Runs the count statement and the summary statement on the same filters and fails if they
    // disagree, so each call to this helper also checks the pair. With five collections in the
    // period, for example, the summary's count cells 1, 1, 2 and 1 must add up to 5.
    QList<QStringList> summary()
    {
        const EtaxStatement count = etaxPostingCountStatement(t.session, f);
        const qlonglong n = t.db.QueryValue(count.sql, count.values).toLongLong();
        const QList<QStringList> out =
            rows(etaxSummaryStatement(t.session, f, shared::settleMethodCaseSql(t.db, u"pay_pross.settle_code"_s)),
                 etaxSummaryColumns());
        qlonglong listed = 0;
        // Cells 6 and 7 are the numbers of sales and collections. They are formatted texts, and
        // toLongLong gives 0 for a text with a thousands comma, so the commas are removed first.
        for (const QStringList& r : out)
            listed += QString(r[6]).remove(u',').toLongLong() + QString(r[7]).remove(u',').toLongLong();
        EXPECT_EQ(n, listed) << "the count and the summary take the same postings";
        return out;
    }

    test::TestDatabase t;
    EtaxSeed seed{t};
    EtaxFilters f;
};

// Both sheets have 59 columns, but their item blocks differ. Hometax repeats eight columns from
// index 22, so its fourth item starts at 22 + 3 * 8 = 46. Hiworks repeats nine from index 23,
// because it splits month and day, so its fourth item starts at 23 + 3 * 9 = 50. The ranges below
// cover the first block, the start of the second and the last block, where a shift by one column
// would show.
TEST(EtaxLayouts, TitlesAndWidthsOfBothSheets)
{
    const QList<core::GridColumn> ht = etaxUploadColumns(EtaxService::Hometax);
    const QList<core::GridColumn> hw = etaxUploadColumns(EtaxService::Hiworks);
    ASSERT_EQ(ht.size(), 59);
    ASSERT_EQ(hw.size(), 59);
    EXPECT_TRUE(etaxUploadColumns(EtaxService::TrusBill).isEmpty());
    // Both ends of the range are included, and each column is written as title:width, so one
    // comparison covers order, titles and widths.
    const auto titles = [](const QList<core::GridColumn>& cols, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out.append(cols[i].title + u':' + QString::number(cols[i].width));
        return out.join(u' ');
    };
    EXPECT_EQ(titles(ht, 0, 11),
              u"전자세금계산서종류:1700 작성일자:1000 공급자등록번호:1400 공급자종사업장번호:1700 "
              u"공급자상호:1700 공급자성명:1200 공급자사업장주소:2400 공급자업태:1200 "
              u"공급자종목:1200 공급자이메일:1500 공급받는자등록번호:1700 공급받는자종사업장번호:2100"_s);
    EXPECT_EQ(titles(ht, 17, 30), u"공급받는자이메일1:1900 공급받는자이메일2:1900 공급가액:1400 세액:1400 비고:800 "
                                  u"일자1:800 품목1:1500 규격1:800 수량1:800 단가1:1400 공급가액1:1400 세액1:1200 "
                                  u"품목비고1:1000 일자2:800"_s);
    EXPECT_EQ(titles(ht, 44, 58),
              u"세액3:1200 품목비고3:1000 일자4:800 품목4:1500 규격4:800 수량4:800 단가4:1400 "
              u"공급가액4:1400 세액4:1200 품목비고4:1000 현금:800 수표:800 어음:800 외상미수금:1000 "
              u"영수청구구분:1200"_s);
    EXPECT_EQ(titles(hw, 0, 5), u"과세유형:800 작성일자_년:1100 작성일자_월:1100 작성일자_일:1100 "
                                u"공급받는자_등록번호:1800 공급받는자_종사업장번호:2100"_s);
    EXPECT_EQ(titles(hw, 11, 32),
              u"공급받는자_담당자명:1800 공급받는자_연락처:1600 공급받는자_휴대폰:1600 "
              u"공급받는자_이메일:1600 공급가액:1200 세액:1100 비고:600 현금:500 수표:500 어음:500 "
              u"외상미수금:1000 청구영수:800 거래월1:800 거래일1:800 품목1:1500 규격1:800 수량1:800 "
              u"단가1:1400 공급가액1:1400 세액1:1200 비고1:1000 거래월2:800"_s);
    EXPECT_EQ(titles(hw, 50, 58), u"거래월4:800 거래일4:800 품목4:1500 규격4:800 수량4:800 단가4:1400 공급가액4:1400 "
                                  u"세액4:1200 비고4:1000"_s);
    for (const core::GridColumn& c : ht + hw)
        EXPECT_EQ(c.alignment, 1) << c.title.toStdString();
}

// Tax = FLOOR(x - x / 1.1) and supply = x - tax, by the server's exact
// decimals; the buyer number is the 10-digit business number, else the
// resident number, hyphens gone.
TEST_F(EtaxUploadRowsTest, AmountsAndBuyerNumbersOfPostings)
{
    struct Case
    {
        qlonglong amount;
        QString supply;
        QString tax;
        QString companyNumber;
        QString jumin;
        QString buyer;
    };
    // Flooring goes towards minus infinity, which matters for negative amounts: 10000 - 10000 /
    // 1.1 is 909.09 and gives tax 909, while -10000 gives -909.09 and so -910, leaving a supply of
    // -9090. The company numbers vary in digit count: nine or eleven digits fall back to the
    // resident number, while ten digits are taken wherever the hyphens stand.
    const Case cases[] = {
        {11000, u"10000"_s, u"1000"_s, u"123-45-67890"_s, u"800101-1234567"_s, u"1234567890"_s},
        {10000, u"9091"_s, u"909"_s, u"1234567890"_s, {}, u"1234567890"_s},
        {100, u"91"_s, u"9"_s, u"123-45-6789"_s, u"800101-1234567"_s, u"8001011234567"_s},
        {10, u"10"_s, u"0"_s, u"123-45-678901"_s, u"8001011234567"_s, u"8001011234567"_s},
        {1, u"1"_s, u"0"_s, {}, u"800101-1234567"_s, u"8001011234567"_s},
        {0, u"0"_s, u"0"_s, {}, {}, {}},
        {-10000, u"-9090"_s, u"-910"_s, u"12-345-67890"_s, {}, u"1234567890"_s},
    };
    qlonglong inx = 100;
    // Members are numbered upwards from 100 in the order of the cases, and the comparison further
    // down pairs result row i with case i, so it relies on the statement returning them in that
    // order.
    for (const Case& c : cases) {
        seed.member({.inx = inx, .companyNumber = c.companyNumber, .jumin = c.jumin});
        seed.posting(inx++, u"0"_s, c.amount, u"26-03-05"_s);
    }
    const QList<QStringList> got = paid(u"26-03-05"_s);
    // The posting of 0 must be listed too; the amount above 0 is a condition of planned rows, not
    // of postings.
    ASSERT_EQ(got.size(), std::size(cases));
    for (qsizetype i = 0; i < got.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(got[i][kHtSupply], c.supply) << c.amount;
        EXPECT_EQ(got[i][kHtTax], c.tax) << c.amount;
        // The first item carries the whole posting, so its supply and tax equal the totals of the
        // row.
        EXPECT_EQ(got[i][kHtSupply1], c.supply) << c.amount;
        EXPECT_EQ(got[i][kHtTax1], c.tax) << c.amount;
        EXPECT_EQ(got[i][kHtBuyer], c.buyer) << c.amount;
    }
}

// The supplier is the login's own organisation, read only under the
// session's own client; the e-mail falls back to admin_email.
TEST_F(EtaxUploadRowsTest, SupplierOfHeadOfficeBranchAndAgencyLogins)
{
    struct Case
    {
        // A pointer to a member function lets each table row choose the login that is applied to
        // the seed before the lookup.
        void (EtaxSeed::*login)();
        QString number, name, representative, address, email;
    };
    const Case cases[] = {
        {&EtaxSeed::loginHeadOffice, u"2148600001"_s, u"벨토상사"_s, u"김대표"_s, u"서울 중구 1층"_s,
         u"admin@velto.kr"_s},
        {&EtaxSeed::loginBranch, u"6058100002"_s, u"부산지사"_s, u"박지사"_s, u"부산 중구 2층"_s, u"busan@velto.kr"_s},
        {&EtaxSeed::loginAgency, u"6170100003"_s, u"해운대점"_s, u"최점장"_s, u"부산 해운대 "_s, QString()},
    };
    // lookupSupplier receives only the database, so the login has to be set before it is called.
    // The branch row is the sensitive one: the second client has a branch with the same number and
    // login id, and a lookup by login id alone could return that organisation.
    for (const Case& c : cases) {
        (seed.*c.login)();
        const std::optional<EtaxSupplier> s = lookupSupplier(t.db);
        ASSERT_TRUE(s.has_value()) << c.name.toStdString();
        EXPECT_EQ(s->number, c.number);
        EXPECT_EQ(s->name, c.name);
        EXPECT_EQ(s->representative, c.representative);
        // The comparison is exact, so the space at the end of the agency's address belongs to the
        // expected value.
        EXPECT_EQ(s->address, c.address);
        EXPECT_EQ(s->email, c.email);
    }
    // Every row goes to the grid with the supplier's values, bound.
    seed.loginBranch();
    // The member is placed under branch 1 because the session is now that branch's login and would
    // not see a head-office member.
    seed.member({.inx = 5, .branch = 1});
    seed.posting(5, u"0"_s, 11000, u"26-03-05"_s);
    const QList<QStringList> got = paid(u"26-03-05"_s);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][kHtSupplierNumber], u"6058100002"_s);
    EXPECT_EQ(got[0][kHtSupplierName], u"부산지사"_s);
    EXPECT_EQ(got[0][kHtSupplierEmail], u"busan@velto.kr"_s);
    const EtaxStatement st = issuePaidStatement(t.session, f, *lookupSupplier(t.db), u"26-03-05"_s, u"0"_s);
    EXPECT_FALSE(st.sql.contains(u"부산지사"_s)) << "the statement shown carries placeholders, never values";
    EXPECT_FALSE(st.sql.contains(u"26-03-05"_s));

    // A login id without a supplier row must give an empty optional, not a supplier with blank
    // fields.
    t.session.LoginId = u"nobody"_s + t.session.ClientNumber;
    EXPECT_FALSE(lookupSupplier(t.db).has_value());
}

// Issue kind and dates: "01"/"02" and "R"/"C"; the issue date from the
// picker; the item's day (and month) from the posting.
TEST_F(EtaxUploadRowsTest, IssueKindAndDatesInBothLayouts)
{
    seed.member({.inx = 1});
    // The posting lies in February while the filter period is March. It is listed all the same,
    // because the rows of one day are chosen by the day passed in and not by the period.
    seed.posting(1, u"0"_s, 11000, u"26-02-27"_s);
    for (const bool receipt : {true, false}) {
        f.receipt = receipt;
        f.service = EtaxService::Hometax;
        QList<QStringList> got = paid(u"26-02-27"_s);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0][0], u"01"_s);
        // The issue date is 20 March and the posting's day 27 February, so no part of one date can
        // be mistaken for the same part of the other.
        EXPECT_EQ(got[0][1], u"20260320"_s);
        EXPECT_EQ(got[0][kHtDay], u"27"_s);
        EXPECT_EQ(got[0][kHtItem], u"관리비"_s);
        EXPECT_EQ(got[0][kHtSpec], u"월"_s);
        EXPECT_EQ(got[0][kHtCount], u"1"_s);
        EXPECT_EQ(got[0][54], u"0"_s);
        EXPECT_EQ(got[0][kHtKind], receipt ? u"01"_s : u"02"_s);

        f.service = EtaxService::Hiworks;
        got = paid(u"26-02-27"_s);
        ASSERT_EQ(got.size(), 1);
        // Hiworks takes the issue date in three cells where Hometax has one. Further down, the
        // item's month must be 02 while the issue month here is 03.
        EXPECT_EQ(got[0][kHwYear], u"2026"_s);
        EXPECT_EQ(got[0][kHwMonth], u"03"_s);
        EXPECT_EQ(got[0][kHwDay], u"20"_s);
        EXPECT_EQ(got[0][kHwBuyer], u"1234567890"_s);
        EXPECT_EQ(got[0][11], u"대표"_s) << "the contact is the representative";
        EXPECT_EQ(got[0][12], u"02-111-2222"_s);
        EXPECT_EQ(got[0][13], u"010-1111-2222"_s);
        EXPECT_EQ(got[0][kHwKind], receipt ? u"R"_s : u"C"_s);
        EXPECT_EQ(got[0][kHwMonth1], u"02"_s);
        EXPECT_EQ(got[0][kHwDay1], u"27"_s);
    }
}

// Which postings of a day a summary row lists: its method (when above 0),
// its basis, the Hiworks conditions, the lists and the login's scope.
TEST_F(EtaxUploadRowsTest, PostingsOfASummaryRow)
{
    // Each member differs from the first in what one condition looks at: number, e-mail, company
    // name, tax code or organisation. Member 4's e-mail and member 5's company are blanks rather
    // than empty strings, so the conditions have to trim before they compare.
    seed.member({.inx = 1});
    seed.member({.inx = 2, .companyNumber = u""_s, .jumin = u"800101-1234567"_s});
    seed.member({.inx = 3, .companyNumber = u""_s, .jumin = u""_s});
    seed.member({.inx = 4, .email = u"  "_s});
    seed.member({.inx = 5, .company = u" "_s});
    seed.member({.inx = 6, .pTax = u"6"_s});
    seed.member({.inx = 7, .branch = 1, .agency = 1, .manager = u"이담당"_s});
    for (qlonglong m = 1; m <= 7; ++m)
        seed.posting(m, u"0"_s, 1000, u"26-03-05"_s, m == 2 ? u"3"_s : u"1"_s);
    // Two postings that must stay out of the day's sales: a collection on the same day and a sale
    // on the next.
    seed.posting(1, u"1"_s, 1000, u"26-03-05"_s);
    seed.posting(1, u"0"_s, 1000, u"26-03-06"_s);

    // Joins buyer number and company name per row, so one text comparison covers which members are
    // listed and in which order. Members 4 and 7 keep the default number and name and therefore
    // read like member 1.
    const auto members = [&](const QString& code = u"0"_s) {
        QStringList out;
        for (const QStringList& r : paid(u"26-03-05"_s, code))
            out.append(r[kHtBuyer] + u'/' + r[12]);
        return out.join(u',').toStdString();
    };
    const QString m1 = u"1234567890/상회"_s, m2 = u"8001011234567/상회"_s, m3 = u"/상회"_s, m5 = u"1234567890/ "_s;
    const std::string all = QStringList({m1, m2, m3, m1, m5, m1}).join(u',').toStdString();
    EXPECT_EQ(members(), all) << "Hometax: every member of the code";
    EXPECT_EQ(members(u"3"_s), m2.toStdString());
    // An empty method code filters nothing, just like "0".
    EXPECT_EQ(members(u""_s), all);
    f.service = EtaxService::Hiworks;
    // Members 1, 2 and 7 remain. Member 3 has no number, member 4 a blank e-mail, member 5 a blank
    // company name, and member 6 another tax code.
    EXPECT_EQ(paid(u"26-03-05"_s).size(), 3) << "sales: a 10-digit business number or 13-digit resident number, "
                                                "a company name and an e-mail";
    f.basis = EtaxBasis::Collections;
    EXPECT_EQ(paid(u"26-03-05"_s).size(), 1) << "collections: only the e-mail, and only collections";
    f.service = EtaxService::Hometax;
    f.basis = EtaxBasis::Sales;
    f.org.branch = 1;
    EXPECT_EQ(members(), m1.toStdString());
    // In the organisation filter -1 means any, while 0 selects members directly under the head
    // office or without an agency. For the manager, no value means any and an empty string means
    // members without one. Both filters here drop member 7 and leave members 1 to 5.
    f.org = {0, -1, std::nullopt};
    EXPECT_EQ(paid(u"26-03-05"_s).size(), 5) << "본사";
    f.org = {-1, 0, u""_s};
    EXPECT_EQ(paid(u"26-03-05"_s).size(), 5) << "없음 agency, no manager";
    f.org = {};
    seed.loginAgency();
    EXPECT_EQ(paid(u"26-03-05"_s).size(), 1) << "an agency login sees its own members whatever the lists say";
    // Agency 1's number under branch 2 and directly under the head office: an
    // agency of the head office sees its own member only.
    seed.member({.inx = 8, .branch = 2, .agency = 1});
    seed.member({.inx = 9, .branch = 0, .agency = 1});
    for (qlonglong m = 8; m <= 9; ++m)
        seed.posting(m, u"0"_s, 1000, u"26-03-05"_s);
    EXPECT_EQ(paid(u"26-03-05"_s).size(), 1);
    // Only the session's branch changes, which turns the login into agency 1 of the head office.
    // The single row is now member 9's, no longer member 7's.
    t.session.BranchIndex = 0;
    EXPECT_EQ(paid(u"26-03-05"_s).size(), 1) << "an agency directly under the head office sees its own members only";

    // The filter is back to the head office's full scope, so the empty result can only come from
    // the missing code.
    f.taxCode.clear();
    seed.loginHeadOffice();
    EXPECT_TRUE(paid(u"26-03-05"_s).isEmpty()) << "without the code no member takes part";
}

// The summary: per day and method, collections by their title, unknown
// methods, the basis, the period bounds and the Hiworks conditions.
TEST_F(EtaxUploadRowsTest, SummaryByDayAndMethod)
{
    seed.member({.inx = 1});
    seed.member({.inx = 2, .companyNumber = u""_s, .email = u"b@x.kr"_s});
    seed.member({.inx = 3, .email = u""_s});
    seed.member({.inx = 4, .branch = 1, .agency = 1, .manager = u"이담당"_s});
    // The first and last day of March both carry postings, and two more lie one day outside each
    // end, so the case shows that both bounds of the period are included.
    seed.posting(1, u"1"_s, 10000, u"26-03-01"_s, u"1"_s, u"CMS"_s);
    seed.posting(1, u"1"_s, 2000, u"26-03-01"_s, u"1"_s, u"현금"_s);
    seed.posting(2, u"1"_s, 300, u"26-03-01"_s, u"3"_s, u"카드"_s);
    seed.posting(3, u"1"_s, 40, u"26-03-31"_s, u"9"_s, u"기타"_s);
    seed.posting(4, u"1"_s, 5, u"26-03-31"_s, u"1"_s, u"CMS"_s);
    seed.posting(1, u"1"_s, 7, u"26-02-28"_s);
    seed.posting(1, u"1"_s, 7, u"26-04-01"_s);
    seed.posting(1, u"0"_s, 1234000, u"26-03-01"_s);

    f.basis = EtaxBasis::Collections;
    QList<QStringList> got = summary();
    ASSERT_EQ(got.size(), 4);
    // Orders the rows by day, newest first, then by method code in cell 8, so the checks below do
    // not depend on the order in which the statement returns them.
    std::sort(got.begin(), got.end(),
              [](const QStringList& a, const QStringList& b) { return a[0] != b[0] ? a[0] > b[0] : a[8] < b[8]; });
    EXPECT_EQ(got[0], (QStringList{u"26-03-31"_s, u"CMS"_s, u"0"_s, u"5"_s, u"0"_s, u"5"_s, u"0"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(got[1], (QStringList{u"26-03-31"_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u"40"_s, u"0"_s, u"1"_s, u"9"_s}))
        << "an unknown method counts only in the total";
    // The postings of 10,000 and 2,000 share method 1, but the second is titled 현금 instead of CMS.
    // It moves to the substitute column, while the total of 12,000 and the count of 2 take in
    // both.
    EXPECT_EQ(got[2], (QStringList{u"26-03-01"_s, u"CMS"_s, u"0"_s, u"10,000"_s, u"2,000"_s, u"12,000"_s, u"0"_s,
                                   u"2"_s, u"1"_s}))
        << "a substitute title counts as 대체수금";
    EXPECT_EQ(got[3],
              (QStringList{u"26-03-01"_s, u"카드"_s, u"0"_s, u"300"_s, u"0"_s, u"300"_s, u"0"_s, u"1"_s, u"3"_s}));

    f.basis = EtaxBasis::Sales;
    got = summary();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0],
              (QStringList{u"26-03-01"_s, u"CMS"_s, u"1,234,000"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s, u"1"_s}));

    f.basis = EtaxBasis::Collections;
    f.service = EtaxService::Hiworks;
    // Only member 3 lacks an e-mail, so the row of method 9 disappears. Member 2 stays without a
    // business number, since collections do not ask for one.
    EXPECT_EQ(summary().size(), 3) << "collections: members with an e-mail";
    f.basis = EtaxBasis::Sales;
    f.service = EtaxService::Hiworks;
    EXPECT_EQ(summary().size(), 1);
    seed.posting(2, u"0"_s, 1, u"26-03-02"_s);
    EXPECT_EQ(summary().size(), 1) << "sales: no business number, no row";

    f.service = EtaxService::Hometax;
    f.basis = EtaxBasis::Collections;
    // Here -1 stands for any method, and it has to be restored before the organisation filters are
    // tried.
    f.settleCode = 3;
    EXPECT_EQ(summary().size(), 1);
    f.settleCode = -1;
    f.org.branch = 0;
    EXPECT_EQ(summary().size(), 3) << "본사";
    f.org = {-1, 1, std::nullopt};
    EXPECT_EQ(summary().size(), 1);
    f.org = {-1, -1, u""_s};
    EXPECT_EQ(summary().size(), 3) << "없음 manager";
    f.org = {};
    f.taxCode.clear();
    EXPECT_TRUE(summary().isEmpty());
}

// Scheduled amounts: one row per member of the code with an amount above 0,
// never a deleted one, dated by the issue date, with the bankbook text.
TEST_F(EtaxUploadRowsTest, PlannedRowsOfTheMembers)
{
    // The title set here is the source of the item text expected further down, and planned()
    // cannot be called before these columns are built.
    exporting::MemberColumnSources src;
    src.accountTitle = u"벨토관리비"_s;
    ASSERT_TRUE(exporting::BuildMemberColumns(t.session, src).ok());
    // Members 1, 2, 6 and 8 qualify. Member 3 is deleted, member 4 has nothing to bill, member 5 a
    // negative amount and member 7 another tax code. Members 6 and 8 keep the default of 11000,
    // which gives 10000+1000 twice.
    seed.member({.inx = 1, .monthDefault = 10000});
    seed.member({.inx = 2, .remove = u"3"_s, .monthDefault = 100});
    seed.member({.inx = 3, .remove = u"4"_s});
    seed.member({.inx = 4, .monthDefault = 0});
    seed.member({.inx = 5, .monthDefault = -10000});
    seed.member({.inx = 6, .remove = u"2"_s, .settle = u"3"_s});
    seed.member({.inx = 7, .pTax = u"6"_s});
    seed.member({.inx = 8, .email = u""_s});

    f.basis = EtaxBasis::Planned;
    const auto amounts = [&] {
        QStringList out;
        for (const QStringList& r : planned())
            out.append(r[kHtSupply] + u'+' + r[kHtTax]);
        return out.join(u',');
    };
    f.memberState.clear();
    EXPECT_EQ(amounts(), u"9091+909,91+9,10000+1000,10000+1000"_s);
    f.memberState = shared::MemberState::OnHold;
    EXPECT_EQ(amounts(), u"91+9"_s);
    // Member 6 has remove "2" and is missing here as well as under on hold; it appears only while
    // the state filter is empty.
    f.memberState = shared::MemberState::Normal;
    EXPECT_EQ(amounts(), u"9091+909,10000+1000"_s);
    f.memberState.clear();
    f.settleCode = 3;
    EXPECT_EQ(amounts(), u"10000+1000"_s);
    f.settleCode = -1;

    const QList<QStringList> got = planned();
    ASSERT_FALSE(got.isEmpty());
    // There is no posting to take a day from, so the item is dated by the issue date, 20 March.
    EXPECT_EQ(got[0][kHtDay], u"20"_s);
    EXPECT_EQ(got[0][kHtItem], exporting::normalisePassbookTitle(u"벨토관리비"_s));
    EXPECT_EQ(got[0][kHtSpec], u""_s);
    EXPECT_EQ(got[0][kHtCount], u"1"_s);
    f.service = EtaxService::Hiworks;
    const QList<QStringList> hw = planned();
    // Of the four qualifying members only number 8 has no e-mail.
    ASSERT_EQ(hw.size(), 3) << "Hiworks: members with an e-mail";
    EXPECT_EQ(hw[0][kHwMonth1], u"03"_s);
    EXPECT_EQ(hw[0][kHwDay1], u"20"_s);
    EXPECT_EQ(hw[0][kHwMonth], u"03"_s);
}

} // namespace
