/*
 * Tests the logic beneath the year-end screen without any widget. The exclusion, filter and
 * summary cases work on a small fixed table of rows and a parallel list of ticks, where row and
 * tick share their index. The loading cases seed a database and follow rows, progress and yields
 * through hooks, then check which choices a login is offered. The rule common to the tick
 * functions is that they can take a tick away but do not give one back.
 */
#include "donations/yearend/YearEndDonors.h"

#include "YearEndSeed.h"
#include "donations/yearend/YearEndRun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::donations;

namespace {

// A donor row of the list: the columns the criteria read, the rest empty.
QStringList donorRow(const QString& sum, const QString& jumin, const QString& name, const QString& branch = {},
                     const QString& agency = {}, const QString& manager = {}, const QString& state = {})
{
    // Creates the full number of empty cells at once, so the columns can be assigned by index in
    // any order and the unset ones stay empty.
    QStringList cells(DonorColumnCount);
    cells[DonorSum] = sum;
    cells[DonorJumin] = jumin;
    cells[DonorName] = name;
    cells[DonorBranch] = branch;
    cells[DonorAgency] = agency;
    cells[DonorManager] = manager;
    cells[DonorState] = state;
    return cells;
}

// Row 4 has no member row any more: the member criteria never meet it.
const QList<QStringList> kRows = {
    donorRow(u"100"_s, u"8001011234567"_s, u"Kim 철수"_s, u"0"_s, u"0"_s, u"박담당"_s, u"1"_s),
    donorRow(u"1,500"_s, u"800101-1234567"_s, u"kim 영희"_s, u"3"_s, u"7"_s, u" 박담당 "_s, u"2"_s),
    donorRow(u"99"_s, u""_s, u"이순신"_s, u"3"_s, u"0"_s, u""_s, u"3"_s),
    donorRow(u"101"_s, u"123"_s, u"홍길동"_s, u"0"_s, u"7"_s, u"최담당"_s, u"1"_s),
    donorRow(u"0"_s, u"8001011234568"_s, u"Kim 없음"_s),
};

TEST(YearEndExclusionTest, CriteriaOnlyUntickTheRowsThatMeetThem)
{
    struct Case
    {
        const char* what;
        YearEndExclusion exclusion;
        QList<bool> left; // the ticks after, all ticked before
    };
    // Amounts are compared as numbers, so 1,500 counts with its comma. At least 100 therefore
    // unticks rows 0, 1 and 3, while at most 100.9 becomes 100 and spares the 101 of row 3. Branch
    // 0 meets rows 0 and 3 but not row 4, whose empty branch is not read as 0. An empty manager
    // meets row 2, a member without one, and again not row 4.
    const QList<Case> cases = {
        {"amount at least 100", {YearEndAmountAtLeast, {}, u"100"_s}, {false, false, true, false, true}},
        {"amount at most 100.9 floors to 100",
         {YearEndAmountAtMost, {}, u" 100.9 "_s},
         {false, true, false, true, false}},
        {"member state 정상", {YearEndMemberState, {u"정상"_s, 1}, {}}, {false, true, true, false, true}},
        {"member state 해지", {YearEndMemberState, {u"해지"_s, 2}, {}}, {true, false, true, true, true}},
        {"member state 보류", {YearEndMemberState, {u"보류"_s, 3}, {}}, {true, true, false, true, true}},
        {"본점 is branch 0", {YearEndBranch, {u"본점"_s, 0}, {}}, {false, true, true, false, true}},
        {"branch 3", {YearEndBranch, {u"강북"_s, 3}, {}}, {true, false, false, true, true}},
        {"agency 7", {YearEndAgency, {u"대리"_s, 7}, {}}, {true, false, true, false, true}},
        {"manager trimmed", {YearEndManager, {u"박담당 "_s, 0}, {}}, {false, false, true, true, true}},
        {"empty manager never meets a donor without member",
         {YearEndManager, {u""_s, 0}, {}},
         {true, true, false, true, true}},
        {"name containment keeps letter case", {YearEndName, {}, u" Kim"_s}, {false, true, true, true, false}},
        {"nothing", {YearEndNothing, {}, {}}, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Starts each case with everything ticked, so the result shows the effect of one criterion
        // alone.
        QList<bool> ticks(kRows.size(), true);
        ExcludeYearEndDonors(kRows, ticks, c.exclusion);
        EXPECT_EQ(ticks, c.left) << c.what;
    }

    // An unticked row is never ticked again by a criterion that misses it.
    QList<bool> ticks = {false, false, false, false, false};
    // No row reaches this amount, so the count of rows unticked is 0.
    EXPECT_EQ(ExcludeYearEndDonors(kRows, ticks, {YearEndAmountAtLeast, {}, u"1000000"_s}), 0);
    EXPECT_EQ(ticks, QList<bool>(5, false));
}

TEST(YearEndExclusionTest, TypedValuesAreCheckedFirst)
{
    struct Case
    {
        int criterion;
        QString typed;
        QString refusal;
    };
    // An empty refusal means the value may be used. A comma between thousands is accepted, blanks
    // alone count as nothing typed, and a criterion that is picked from a list does not look at
    // the typed text.
    const QList<Case> cases = {
        {YearEndAmountAtLeast, u"  "_s, u"제외금액을 입력하십시오."_s},
        {YearEndAmountAtMost, u"1만"_s, u"잘못된 제외금액입니다."_s},
        {YearEndAmountAtLeast, u"1,000"_s, {}},
        {YearEndName, u" "_s, u"제외할 고객명을 입력하십시오."_s},
        {YearEndName, u"김"_s, {}},
        {YearEndMemberState, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yearEndExclusionRefusal(c.criterion, c.typed), c.refusal) << c.typed.toStdString();
}

TEST(YearEndExclusionTest, NumberFilterOnlyUnticksAndTheSummaryCountsTheTicked)
{
    QList<bool> ticks = {true, true, true, false, true};
    // Filter 1 unticks the row without a number and keeps both the plain and the hyphenated ones;
    // row 3 was unticked before the call.
    FilterYearEndNumbers(kRows, ticks, 1);
    EXPECT_EQ(ticks, (QList<bool>{true, true, false, false, true}));
    // Filter 2 goes further and also drops the hyphenated number of row 1.
    FilterYearEndNumbers(kRows, ticks, 2);
    EXPECT_EQ(ticks, (QList<bool>{true, false, false, false, true}));
    FilterYearEndNumbers(kRows, ticks, 0);
    EXPECT_EQ(ticks, (QList<bool>{true, false, false, false, true})) << "전체 ticks nothing again";

    // Rows 0 and 1 give 100 + 1,500 = 1,600; unticked rows add neither amount nor count.
    const YearEndSelection s = SumYearEndSelection(kRows, QList<bool>{true, true, false, false, false});
    EXPECT_EQ(s.total, 1600);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(yearEndSelectionText({1234567, 1200}), u"신청금액 : ( 1,234,567 원)  / 신청건수 : ( 1,200 건)"_s);
    EXPECT_EQ(yearEndSelectionText({}), u"신청금액 : ( 0 원)  / 신청건수 : ( 0 건)"_s);
}

TEST(YearEndRunTest, CodesAndConfirmation)
{
    // Codes are compared exactly: a trailing blank makes 10 unacceptable, and an empty code is
    // refused as well.
    const QList<QPair<QString, bool>> codes = {{u"10"_s, true},   {u"20"_s, true}, {u"30"_s, true}, {u"31"_s, true},
                                               {u"40"_s, true},   {u"41"_s, true}, {u"42"_s, true}, {u"50"_s, false},
                                               {u"10 "_s, false}, {u""_s, false}};
    for (const auto& [code, accepted] : codes)
        EXPECT_EQ(yearEndCodeAccepted(code), accepted) << code.toStdString();
    EXPECT_EQ(yearEndFileDate(u"20241231"_s), QDate(2024, 12, 31));
    EXPECT_EQ(yearEndConfirmText(YearEndFileKind::KeepCopy, 3),
              u"총 '3' 건의 기부금영수증 엑셀보관용 파일을 생성합니다.\r\n\r\n진행하시겠습니까?"_s);
    // The confirmation shows the count without a thousands comma, unlike the summary, which writes
    // 1,200.
    EXPECT_EQ(yearEndConfirmText(YearEndFileKind::YearEndForm, 1200),
              u"총 '1200' 건의 연말정산간소화 소득공제 엑셀서식 파일을 생성합니다.\r\n\r\n진행하시겠습니까?"_s);
}

class YearEndLoadTest : public ::testing::Test
{
protected:
    test::TestDatabase t;
    test::YearEndSeed seed{t};
};

TEST_F(YearEndLoadTest, DonorListCountsFirstAndReportsEveryHundredRows)
{
    seed.run(7, u"20241231"_s, u"40"_s);
    // Deliberately not a multiple of a hundred, so the last 45 rows show what happens to an
    // incomplete hundred.
    seed.manyDonors(7, 2345);
    seed.manyDonors(8, 3); // another run
    // Gives a member row to the donor with the highest payer number, the first one listed. The
    // next donor has none, which covers both cases in two rows.
    seed.member(2345, 2, 5, u" 김담당"_s, u"3"_s);

    QList<QStringList> rows;
    QStringList progress;
    int yields = 0;
    DonorLoadHooks hooks;
    hooks.append = [&rows](const QStringList& cells) { rows.append(cells); };
    hooks.progress = [&progress](qint64 done, qint64 total) {
        progress << QString::number(done) + u'/' + QString::number(total);
    };
    hooks.yield = [&yields] { ++yields; };
    EXPECT_EQ(LoadYearEndDonors(t.db, u"0000000007"_s, hooks), 2345);

    // The total is known before any row is delivered, so the first report is 0/2345. It goes on at
    // each full hundred up to 2300, and the last 45 rows bring no further report.
    QStringList expected = {u"0/2345"_s};
    for (int k = 100; k <= 2300; k += 100)
        expected << QString::number(k) + u"/2345"_s;
    EXPECT_EQ(progress, expected);
    // One yield for each full hundred, 2300 / 100 = 23; the opening report at 0 does not yield.
    EXPECT_EQ(yields, 23);
    ASSERT_EQ(rows.size(), 2345);
    EXPECT_EQ(rows[0].size(), DonorColumnCount);
    EXPECT_EQ(rows[0][DonorPayer], u"2345"_s) << "by payer number descending";
    EXPECT_EQ(rows[0][DonorSum], u"3,344"_s);
    EXPECT_EQ(rows[0][DonorFirstDate], u"24-03-01"_s);
    // The first gift's amount equals the donor's sum, so there is no other gift, and an unused
    // amount cell holds 0 rather than staying empty.
    EXPECT_EQ(rows[0][DonorFirstDate + 1], u"3,344"_s);
    EXPECT_EQ(rows[0][DonorFirstDate + 3], u"0"_s);
    EXPECT_EQ(rows[0][DonorManager], u"김담당"_s) << "trimmed";
    EXPECT_EQ(rows[0][DonorState], u"3"_s);
    EXPECT_EQ(rows[1][DonorBranch], QString()) << "a donor without a member row";
    EXPECT_EQ(rows[1][DonorState], QString());

    progress.clear();
    rows.clear();
    // A run without donors returns before the opening report, so progress code never gets a total
    // of 0 to divide by.
    EXPECT_EQ(LoadYearEndDonors(t.db, u"9"_s, hooks), 0);
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(YearEndLoadTest, ChoicesOfTheMemberCriteria)
{
    seed.member(1, 0, 0, u"박담당"_s, u"1"_s);
    // State 4 marks a deleted member. 최담당 looks after no one else and so drops out, whereas a
    // member in state 2 still counts.
    seed.member(2, 0, 0, u"최담당"_s, u"4"_s);
    seed.member(3, 0, 0, u"박담당"_s, u"2"_s);
    const QList<YearEndChoice> managers = yearEndChoices(t.db, YearEndManager);
    ASSERT_EQ(managers.size(), 1) << "deleted members' managers are left out, each name once";
    EXPECT_EQ(managers[0].text, u"박담당"_s);
    const QList<YearEndChoice> branches = yearEndChoices(t.db, YearEndBranch);
    // No branch has been seeded, and the head office is offered all the same under key 0.
    ASSERT_EQ(branches.size(), 1);
    EXPECT_EQ(branches[0].text, u"본점"_s);
    EXPECT_EQ(branches[0].key, 0);
    const QList<YearEndChoice> states = yearEndChoices(t.db, YearEndMemberState);
    ASSERT_EQ(states.size(), 3);
    // Position and key do not run together: the second entry has key 3, so a choice must be passed
    // on by its key and not by its index.
    EXPECT_EQ(states[1].text, u"보류"_s);
    EXPECT_EQ(states[1].key, 3);
}

// The manager choices of a branch or agency login, an agency directly under
// the head office among them, are those of its own members.
TEST_F(YearEndLoadTest, ManagerChoicesFollowTheLogin)
{
    // The second and third arguments are branch and agency. Members 1 and 5 are under the head
    // office, 2 and 3 under branch 1, and 4 under branch 2.
    seed.member(1, 0, 0, u"본사담당"_s, u"1"_s);
    seed.member(2, 1, 0, u"일지사담당"_s, u"1"_s);
    seed.member(3, 1, 11, u"일대리담당"_s, u"1"_s);
    seed.member(4, 2, 0, u"이지사담당"_s, u"1"_s);
    seed.member(5, 0, 5, u"본사대리담당"_s, u"1"_s);
    struct Case
    {
        int branch, agency;
        QStringList managers;
    };
    // A login of 0 and 0 sees everyone. Branch 1 sees members 2 and 3, its agency's included, and
    // agency 11 sees member 3 alone. Agency 5 has branch 0 but must not be taken for the head
    // office, so it gets just member 5.
    const Case cases[] = {
        {0, 0, {u"본사담당"_s, u"본사대리담당"_s, u"이지사담당"_s, u"일대리담당"_s, u"일지사담당"_s}},
        {1, 0, {u"일대리담당"_s, u"일지사담당"_s}},
        {1, 11, {u"일대리담당"_s}},
        {0, 5, {u"본사대리담당"_s}},
    };
    for (const Case& c : cases) {
        // The login is not an argument of yearEndChoices; it takes effect through the session and
        // has to be set before the call.
        t.session.BranchIndex = c.branch;
        t.session.AgencyIndex = c.agency;
        QStringList managers;
        for (const YearEndChoice& choice : yearEndChoices(t.db, YearEndManager))
            managers.append(choice.text);
        // The expected lists are written in sorted order, so the comparison does not depend on the
        // order of the query.
        managers.sort();
        EXPECT_EQ(managers, c.managers) << c.branch << " " << c.agency;
    }
}

} // namespace
