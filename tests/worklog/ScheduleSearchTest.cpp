/*
 * Runs the SQL built for the schedule search against a seeded test database and compares the
 * listed rows with written-out expectations. One test walks a table of cases: each puts a login's
 * branch and agency into the session, builds a list and a count statement from session and filter,
 * and runs both. The cases share one set of seeded rows, so an added member or entry can change
 * the expectations of several cases at once. The other test needs no database and checks the
 * functions around the search: state coupling, the period handed on, grid columns and search
 * fields.
 */
#include "worklog/ScheduleSearch.h"

#include "core/Recordset.h"
#include "support/TestDatabase.h"
#include "WorkLogSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::worklog;

namespace {

// The member numbers (member view) or entry dates (schedule view) a search lists.
QStringList run(test::TestDatabase& t, const ScheduleFilter& f)
{
    // The statements depend on the session as well as the filter, so the login's branch and agency
    // must be set before this call.
    const SearchStatements s = buildScheduleSearch(t.session, f);
    core::Recordset rs;
    t.db.OpenRecordset(s.list.sql, s.list.values, rs);
    // Count and list are separate statements with their own bound values; running both here makes
    // each case also check that their conditions match.
    EXPECT_EQ(t.db.QueryValue(s.count.sql, s.count.values).toInt(), rs.RecordCount()) << "count and list agree";
    QStringList out;
    // Rows are kept in result order, so the expectations also fix the sorting: highest member
    // number first, or latest entry first.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        out.append(f.view == SearchView::Members ? QString::number(rs.number(2)) : rs.text(0));
    return out;
}

ScheduleFilter members()
{
    ScheduleFilter f;
    f.view = SearchView::Members;
    return f;
}

// The four dates form two pairs: 0 and 1 belong to the day range, 2 and 3 to the month range. The
// day pair stays null here because dayUnits is off.
ScheduleFilter months(const QDate& from, const QDate& to, bool until)
{
    ScheduleFilter f;
    f.dates = {QDate(), QDate(), from, to};
    f.untilSecond = until;
    return f;
}

TEST(ScheduleSearch, ViewsFiltersAndTheLoginsScope)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    // Member 4 carries the deleted mark and must not appear in either view. Member 5 has branch 2
    // but agency 0, which tells a branch login (5 and 3) from an agency login (3).
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".member_user (member_inx, username, `remove`, branch_inx, agency_inx) VALUES"
                      u" (4, '삭제됨', 4, 0, 0), (5, '최하늘_', 1, 2, 0)"_s);
    // Member 1 has a choice, member 3 a stored empty one, members 2 and 5 no row at all. The
    // empty-choice case needs this difference: it lists 3 but neither 2 nor 5.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".iltable_ext (extlinkinx, extcbo1, ext1) VALUES (1, 'VIP', '서울'), (3, '', '부산')"_s);
    seed.entry(1, u"2024-11-30 09:00"_s, u"1"_s, u"방문"_s, u"11월"_s);
    seed.entry(1, u"2024-12-15 09:00"_s, u"2"_s, u"전화"_s, u"12월"_s);
    // The last hour of January and the first minute of February stand on either side of a month
    // range that ends in January.
    seed.entry(3, u"2025-01-31 23:00"_s, u"3"_s, u"방문"_s, u"1월"_s);
    seed.entry(1, u"2025-02-01 00:00"_s, u"1"_s, u"방문"_s, u"2월"_s);
    // The entries of deleted member 4 and of unknown member 9 lie inside November to January, yet
    // the expected rows of that range leave them out.
    seed.entry(4, u"2024-12-01 00:00"_s, u"1"_s, u"방문"_s, u"삭제된 회원"_s);
    seed.entry(9, u"2024-12-01 00:00"_s, u"1"_s, u"방문"_s, u"없는 회원"_s);

    struct Case
    {
        const char* name;
        int32_t branch, agency; // the login
        ScheduleFilter filter;
        QStringList rows;
    };
    ScheduleFilter headOffice = members();
    headOffice.branch = 0;
    ScheduleFilter none = members();
    none.agency = 0;
    ScheduleFilter normal = members();
    normal.memberState = 1;
    ScheduleFilter cms = members();
    cms.cmsState = 13;
    ScheduleFilter settle = members();
    settle.settle = 2;
    ScheduleFilter vip = members();
    vip.choices[0] = u"VIP"_s;
    // An assigned empty string is a real filter value, unlike the untouched choice in members(),
    // which leaves the extra fields out of the search.
    ScheduleFilter emptyChoice = members();
    emptyChoice.choices[0] = QString();
    // Trimmed to a single underscore, which LIKE matches with any one character, so each member
    // with a name is found and not just 최하늘_.
    ScheduleFilter nameLike = members();
    nameLike.text = u"  _ "_s;
    ScheduleFilter number = members();
    number.field = 1;
    number.text = u"3"_s;
    ScheduleFilter notNumber = members();
    notNumber.field = 1;
    notNumber.text = u"삼"_s;
    ScheduleFilter ext1 = members();
    ext1.field = 2;
    ext1.text = u"부"_s;
    // The combo value -1 is combined with branch logins below, where the login's own branch has to
    // decide.
    ScheduleFilter otherBranch = members();
    otherBranch.branch = -1;
    // "2월" is also part of "12월". The entry of 2025-02-01 holds the text too but lies past
    // January, so one row is left, and that proves text and period are applied together.
    ScheduleFilter detail = months(QDate(2024, 11, 1), QDate(2025, 1, 1), true);
    detail.field = 2;
    detail.text = u"2월"_s;
    ScheduleFilter stateKind = months(QDate(2024, 11, 1), QDate(2025, 2, 1), true);
    stateKind.state = 1;
    stateKind.kind = u"방문"_s;
    // The entries expected here belong to member 1, whose state is 1 and settle value '1';
    // applying either member filter would empty the list.
    stateKind.memberState = 2; // takes no part in this view
    stateKind.settle = 9;
    ScheduleFilter day = months(QDate(), QDate(), false);
    day.dayUnits = true;
    // The first pair is filled and the month pair left null, the reverse of months(). With
    // untilSecond off the second day is ignored.
    day.dates = {QDate(2024, 12, 15), QDate(2025, 1, 31), QDate(), QDate()};
    ScheduleFilter days = day;
    days.untilSecond = true;
    ScheduleFilter extInSchedule = months(QDate(2024, 11, 1), QDate(2025, 2, 1), true);
    extInSchedule.choices[0] = QString();

    const QList<Case> cases = {
        {"member view, head office: all but the deleted", 0, 0, members(), {u"5"_s, u"3"_s, u"2"_s, u"1"_s}},
        {"본사 lists branch 0", 0, 0, headOffice, {u"2"_s, u"1"_s}},
        {"없음 lists agency 0", 0, 0, none, {u"5"_s, u"2"_s, u"1"_s}},
        {"member state 정상", 0, 0, normal, {u"5"_s, u"3"_s, u"1"_s}},
        {"CMS state", 0, 0, cms, {u"2"_s}},
        {"collection method", 0, 0, settle, {u"2"_s}},
        {"extra choice", 0, 0, vip, {u"1"_s}},
        {"the empty choice finds stored empty values, not missing rows", 0, 0, emptyChoice, {u"3"_s}},
        {"_ keeps its LIKE meaning", 0, 0, nameLike, {u"5"_s, u"3"_s, u"2"_s, u"1"_s}},
        {"payer number", 0, 0, number, {u"3"_s}},
        {"a payer number that is no number lists nothing", 0, 0, notNumber, {}},
        {"text field 1", 0, 0, ext1, {u"3"_s}},
        {"a branch login sees its branch only, whatever the combo", 2, 0, otherBranch, {u"5"_s, u"3"_s}},
        {"an agency login sees its agency only", 2, 5, otherBranch, {u"3"_s}},
        {"a branch login whose branch row is missing still sees its own", 7, 0, members(), {}},
        {"months ticked: November to January",
         0,
         0,
         months(QDate(2024, 11, 1), QDate(2025, 1, 1), true),
         {u"2025-01-31 23:00"_s, u"2024-12-15 09:00"_s, u"2024-11-30 09:00"_s}},
        {"months unticked: November only",
         0,
         0,
         months(QDate(2024, 11, 1), QDate(2025, 1, 1), false),
         {u"2024-11-30 09:00"_s}},
        {"day range unticked: exactly the first day", 0, 0, day, {u"2024-12-15 09:00"_s}},
        {"day range ticked", 0, 0, days, {u"2025-01-31 23:00"_s, u"2024-12-15 09:00"_s}},
        {"detail text within the period: 12월 but not 2월", 0, 0, detail, {u"2024-12-15 09:00"_s}},
        {"state and kind; member filters take no part",
         0,
         0,
         stateKind,
         {u"2025-02-01 00:00"_s, u"2024-11-30 09:00"_s}},
        {"no extra row matches no extra filter", 0, 0, extInSchedule, {u"2025-01-31 23:00"_s}},
    };
    for (const Case& c : cases) {
        // Both numbers are set for each case, so no login carries over from the case before.
        t.session.BranchIndex = c.branch;
        t.session.AgencyIndex = c.agency;
        EXPECT_EQ(run(t, c.filter), c.rows) << c.name;
    }
}

TEST(ScheduleSearch, CouplingHandOverAndColumns)
{
    struct Coupling
    {
        int before;
        qlonglong code;
        int after;
    };
    // Code 13 turns 1 into 2, code 3 turns 2 back into 1, and 15 keeps either. A state of 0 stays
    // 0 even with 13, so a combo that filters by no state is not narrowed behind the user's back.
    for (const Coupling& c : QList<Coupling>{{1, 13, 2}, {2, 3, 1}, {2, 15, 2}, {1, 15, 1}, {0, 13, 0}, {3, 11, 2}})
        EXPECT_EQ(coupledMemberState(c.before, c.code), c.after) << c.before << " " << c.code;

    // In month mode the second pair is used and its end is stretched to the last day of the month:
    // 2024-02-01 becomes 02-29, and 2023-02-10 becomes 02-28. In day mode the first pair passes
    // unchanged.
    const std::array<QDate, 4> d{QDate(2024, 1, 5), QDate(2024, 1, 9), QDate(2024, 1, 1), QDate(2024, 2, 1)};
    EXPECT_EQ(handedPeriod(false, d), std::make_pair(QDate(2024, 1, 1), QDate(2024, 2, 29)));
    std::array<QDate, 4> d2023 = d;
    d2023[3] = QDate(2023, 2, 10);
    EXPECT_EQ(handedPeriod(false, d2023).second, QDate(2023, 2, 28));
    EXPECT_EQ(handedPeriod(true, d), std::make_pair(QDate(2024, 1, 5), QDate(2024, 1, 9)));

    std::array<QString, 16> titles;
    titles[4] = u"주소,상세"_s;
    EXPECT_EQ(searchColumns(SearchView::Members, titles).size(), 22);
    const QList<core::GridColumn> schedule = searchColumns(SearchView::Schedule, titles);
    ASSERT_EQ(schedule.size(), 24);
    EXPECT_EQ(schedule[11].title, u"주소,상세"_s) << "a title with a comma stays one caption";
    // Column 23 holds the entry's key; its zero width hides it while code can still read it.
    EXPECT_EQ(schedule[23].width, 0);
    // The result is an index, not a count: 22 means columns 0 to 22. The member view has no hidden
    // key, so its last index 21 is offered too.
    EXPECT_EQ(exportLastColumn(SearchView::Schedule, 24), 22) << "23 columns offered, the key left out";
    EXPECT_EQ(exportLastColumn(SearchView::Members, 22), 21);
    EXPECT_EQ(scheduleSearchFields(titles)[3], u"주소,상세"_s);
    EXPECT_EQ(memberSearchFields(titles).size(), 14);
    // The member number sits in different columns per view, so code that reads it from a row must
    // know which view filled the grid.
    EXPECT_EQ(memberColumn(SearchView::Members), 2);
    EXPECT_EQ(memberColumn(SearchView::Schedule), 3);
}

} // namespace
