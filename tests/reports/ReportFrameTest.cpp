/*
 * Rules shared by the reports are checked without a database: the default period, the conditions
 * built from login and filters, and the adding and formatting of printed amounts. The first two
 * are table-driven, with inputs and expected results side by side, so a new case is one more
 * entry.
 */
#include "reports/ReportFrame.h"

#include "core/SessionState.h"
#include "reports/ReportTotals.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

TEST(ReportFrameRules, DefaultPeriodIsTheServersCalendarMonth)
{
    // An ordinary February, a leap-year February and a month whose last day is also the year's
    // last.
    const struct
    {
        QDate server, from, to;
    } cases[] = {
        {QDate(2026, 2, 14), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {QDate(2028, 2, 10), QDate(2028, 2, 1), QDate(2028, 2, 29)},
        {QDate(2026, 12, 31), QDate(2026, 12, 1), QDate(2026, 12, 31)},
    };
    for (const auto& c : cases) {
        const reports::ReportPeriod p = reports::defaultPeriod(c.server);
        EXPECT_EQ(p.from, c.from) << c.server.toString().toStdString();
        EXPECT_EQ(p.to, c.to) << c.server.toString().toStdString();
    }
}

TEST(ReportFrameRules, ConditionsInTheirOrderWithValuesBoundAndTheLoginsOwnScope)
{
    const auto session = [](int branch, int agency) {
        core::SessionState s;
        s.BranchIndex = branch;
        s.AgencyIndex = agency;
        return s;
    };
    // Nothing set, so no condition may come from the filters.
    reports::ReportFilters all;
    reports::ReportFilters headOffice;
    // Zero and an empty name count as set and must each produce a condition; an unset field
    // produces none.
    headOffice.branch = 0;
    headOffice.agency = 0;
    headOffice.manager = QString();
    headOffice.settle = u"2"_s;
    reports::ReportFilters named;
    // The apostrophe has to arrive in the values unescaped, since the term holds just a
    // placeholder.
    named.manager = u"O'Brien"_s;
    const QString settle = QString::fromUtf16(reports::kPostingSettle);
    const struct
    {
        // The filters' conditions come first and the login's own follow, as the case with branch 3
        // and a manager shows. A zero branch or agency in the login adds nothing.
        core::SessionState login;
        reports::ReportFilters filters;
        // An empty column name suppresses the settle condition even when the filter has a code.
        // Naming a column adds none while the filter's code is unset.
        QString settleColumn;
        QStringList terms;
        core::SqlValues values;
    } cases[] = {
        {session(0, 0), all, settle, {}, {}},
        {session(0, 0),
         headOffice,
         settle,
         {u"member_user.branch_inx = ?"_s, u"member_user.agency_inx = ?"_s, u"member_user.client_manager = ?"_s,
          u"pay_pross.settle_code = ?"_s},
         {0, 0, QString(), u"2"_s}},
        // The day detail takes no settle condition from the list.
        {session(0, 0),
         headOffice,
         QString(),
         {u"member_user.branch_inx = ?"_s, u"member_user.agency_inx = ?"_s, u"member_user.client_manager = ?"_s},
         {0, 0, QString()}},
        {session(3, 0),
         named,
         settle,
         {u"member_user.client_manager = ?"_s, u"member_user.branch_inx = ?"_s},
         {u"O'Brien"_s, 3}},
        {session(3, 7),
         all,
         QString::fromUtf16(reports::kMemberSettle),
         {u"member_user.branch_inx = ?"_s, u"member_user.agency_inx = ?"_s},
         {3, 7}},
    };
    for (const auto& c : cases) {
        const shared::MemberConditions where = reports::reportConditions(c.login, c.filters, c.settleColumn);
        EXPECT_EQ(where.terms, c.terms);
        // Values are matched to the question marks by position, so their order matters as much as
        // their content.
        EXPECT_EQ(where.values, c.values);
    }
}

TEST(ReportFrameRules, PrintTotalsAreSixtyFourBitAndWrittenWithSeparators)
{
    const QList<QStringList> rows{{u"t"_s}, {u"1,000"_s}, {u"2,500"_s}, {u"0"_s}, {QString()}, {u"x"_s}};
    // 1,000 + 2,500 + 0; the null cell and the two texts add nothing and do not stop the sum.
    EXPECT_EQ(reports::columnTotal(rows, 0), 3500);
    EXPECT_EQ(reports::formatTotal(3500), u"3,500"_s);
    EXPECT_EQ(reports::formatTotal(1234500), u"1,234,500"_s);
    EXPECT_EQ(reports::formatTotal(0), u"0"_s);
    EXPECT_EQ(reports::formatTotal(-1234), u"-1,234"_s);
    // Each amount is already beyond a signed 32-bit integer, and their sum is beyond an unsigned
    // one.
    const QList<QStringList> big{{u"t"_s}, {u"3,000,000,000"_s}, {u"3,000,000,000"_s}};
    EXPECT_EQ(reports::formatTotal(reports::columnTotal(big, 0)), u"6,000,000,000"_s);
    // The fraction is cut off, not rounded to 1,235.
    EXPECT_EQ(reports::formatCellAmount(u"1234.7"_s), u"1,234"_s);
    // Text that is no number passes through unchanged.
    EXPECT_EQ(reports::formatCellAmount(u"현금"_s), u"현금"_s);
}

} // namespace
