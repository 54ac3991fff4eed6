/*
 * Checks the window that lists a company's branches in one grid and the agencies of the chosen
 * branch in another. The fixture adds two branches and four agencies under a number of its own,
 * and names() turns a grid into a sorted list so that row order does not matter. The tests cover
 * the first display, a click on another branch, logins limited to one branch and agency, and a
 * company without branches.
 */
#include "settings/ui/OrganisationWindow.h"

#include "platform/ui/FlexGrid.h"
#include "support/Find.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

class OrganisationWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        n = test::TestDatabase::uniqueClientNumber();
        t.session.CompanyIndex = n;
        t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, company) VALUES (1, ?, '강남지사'), "
                        u"(2, ?, '부산지사')"_s,
                        {n, n});
        // Agency 4 has rootbrinx 0 and so belongs to neither branch; it must not show up under
        // 강남지사 or 부산지사.
        t.db.ExecuteSql(u"INSERT INTO dornsystem.company_agency (aginx, rootinx, rootbrinx, company) VALUES "
                        u"(1, ?, 1, '역삼'), (2, ?, 2, '해운대'), (3, ?, 2, '서면'), (4, ?, 0, '직영')"_s,
                        {n, n, n, n});
    }
    void TearDown() override
    {
        // Deletes by n and not by session.CompanyIndex, which the second test changes.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx = ?"_s, {n});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.company_agency WHERE rootinx = ?"_s, {n});
    }
    // Skips the header in row 0 and reads the company name from column 1.
    static QStringList names(const platform::FlexGrid& grid)
    {
        QStringList out;
        for (int r = 1; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, 1);
        out.sort();
        return out;
    }

    test::TestDatabase t;
    int n = 0;
};

TEST_F(OrganisationWindowTest, TheClickedBranchShowsItsAgencies)
{
    settings::OrganisationWindow w(t.ctx);
    auto* branches = find<platform::FlexGrid>(w, u"MSH1"_s);
    auto* agencies = find<platform::FlexGrid>(w, u"MSH2"_s);
    EXPECT_EQ(names(*branches), (QStringList{u"강남지사"_s, u"부산지사"_s}));
    EXPECT_EQ(branches->TextMatrix(0, 3), u"주민법인번호"_s);
    EXPECT_EQ(branches->ColWidth(1), 1800);
    // The test does not assume which branch comes first; it reads the name and derives the
    // expected agencies from it.
    const QString first = branches->TextMatrix(1, 1);
    const QStringList gangnam{u"역삼"_s};
    const QStringList busan{u"서면"_s, u"해운대"_s};
    EXPECT_EQ(names(*agencies), first == u"강남지사"_s ? gangnam : busan);

    const int other = first == u"강남지사"_s ? 2 : 1;
    // The signal carries index (0, 0) whichever branch is meant, so the grid's current row must be
    // set first: that is what selects the agencies.
    branches->setRow(other);
    Q_EMIT branches->clicked(branches->model()->index(0, 0));
    EXPECT_EQ(names(*agencies), first == u"강남지사"_s ? busan : gangnam);
}

TEST_F(OrganisationWindowTest, BranchAndAgencyLoginsAndNoBranches)
{
    t.session.BranchIndex = 2;
    t.session.AgencyIndex = 3;
    {
        settings::OrganisationWindow w(t.ctx);
        EXPECT_EQ(names(*find<platform::FlexGrid>(w, u"MSH1"_s)), QStringList{u"부산지사"_s});
        EXPECT_EQ(names(*find<platform::FlexGrid>(w, u"MSH2"_s)), QStringList{u"서면"_s});
    }
    t.session.BranchIndex = 0;
    t.session.AgencyIndex = 0;
    // A fresh number has no branches, so loading stops after the single branch query and the
    // agency grid stays blank.
    t.session.CompanyIndex = test::TestDatabase::uniqueClientNumber();
    const qlonglong before = t.statementsSent();
    settings::OrganisationWindow w(t.ctx);
    EXPECT_EQ(t.statementsSent() - before, 1) << "no branch: the agency grid is not loaded";
    EXPECT_TRUE(find<platform::FlexGrid>(w, u"MSH2"_s)->TextMatrix(1, 1).isEmpty());
}

} // namespace
