/*
 * Checks how panel settings turn into member selections, totals and status changes, mostly against
 * a database filled through a shared fixture. Panel and session login go into a filter that comes
 * out in two forms: conditions with separately bound values, and a complete text clause. The
 * settings test runs both forms and expects the same members from each; the login test runs the
 * bound form, and the totals test hands the filter on to be summed. Expiry is judged by reading
 * the member table back, and the payday move needs no database.
 */
#include "bulkpost/TargetFilter.h"

#include "BulkFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkpost;
using test::BulkFixture;

namespace {

class TargetFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members differ in just the fields the cases ask about: 5 is the one with another
        // remove value, 3 has a NULL info1, 2 has payday 0. Changing a value here shifts the
        // expected lists below.
        f.member({.inx = 1, .manager = u"O'Brien\\x"_s, .info1 = u"a'b\\c"_s, .payday = 5});
        f.member({.inx = 2, .branch = 1, .agency = 11, .payday = 0, .divide = u"3"_s});
        f.member({.inx = 3, .branch = 1, .manager = u"김"_s, .info1 = QVariant(), .payday = 25, .divide = u"2"_s});
        f.member({.inx = 4, .manager = u"김"_s, .info1 = u"A"_s});
        f.member({.inx = 5, .remove = u"2"_s});
        f.member({.inx = 6, .branch = 2, .info1 = u"A"_s, .settle = u"12"_s});
        // A sale takes member 4 out of the unbilled lists, while member 3 can still come back
        // through its divide of 2.
        f.sale(3, 10000);
        f.sale(4, 10000);
    }
    // The members the bound conditions select and those the text form selects.
    std::pair<QString, QString> selected(const TargetFilter& filter)
    {
        // The bound form gets its WHERE here and its values as parameters; the text form brings
        // its own leading " where " and is appended straight to the table name. Sorting by member
        // number lets both results be compared as plain strings.
        return {f.list(u"SELECT member_user.member_inx FROM @C.member_user member_user WHERE "_s + filter.where
                           + u" ORDER BY 1"_s,
                       filter.values),
                f.list(u"SELECT member_inx FROM @C.member_user"_s + filter.realWhere + u" ORDER BY 1"_s)};
    }

    BulkFixture f;
};

TEST_F(TargetFilterTest, PanelSettingsGiveBoundConditionsAndTheSameTextForm)
{
    // The expected text is built from the session's own sales expression, so the test stops here
    // if that is empty.
    const QString sales = f.t.session.MemberColumnRawSql[48];
    ASSERT_FALSE(sales.isEmpty());
    const QString head = u" where member_user.remove='1'"_s;
    // The trailing space counts, as the text form is compared character by character.
    const QString unbilled = u" and "_s + sales + u"<1 "_s;
    struct Case
    {
        const char* name;
        // Settings a case does not name keep their defaults, which is why {} already asks for
        // unbilled members.
        TargetPanel panel;
        QString text;
        QString members;
    };
    // A field left unset adds no condition, but one set to an empty string asks for members where
    // it is NULL or empty. In the text form quotes and backslashes are doubled: O'Brien\x becomes
    // 'O''Brien\\x'.
    const std::vector<Case> cases{
        {"sales default", {}, head + unbilled, u"1,2,6"_s},
        {"occasional members whatever their sales",
         {.unbilledOnly = false},
         head + u" and (account_divide='2' or (account_divide<>2 and "_s + sales + u"<1)) "_s,
         u"1,2,3,6"_s},
        {"collections", {.kind = BulkKind::Collections}, head, u"1,2,3,4,6"_s},
        {"head office and its own members",
         {.kind = BulkKind::Collections, .branch = 0, .agency = 0},
         head + u" and member_user.branch_inx = '0' and member_user.agency_inx = '0'"_s,
         u"1,4"_s},
        {"manager with a quote and a backslash",
         {.kind = BulkKind::Collections, .manager = u"O'Brien\\x"_s},
         head + u" and member_user.client_manager = 'O''Brien\\\\x' "_s,
         u"1"_s},
        {"no manager",
         {.kind = BulkKind::Collections, .manager = QString()},
         head + u" and (isnull(member_user.client_manager) or member_user.client_manager='')"_s,
         u"2,6"_s},
        {"field value with a quote and a backslash",
         {.kind = BulkKind::Collections, .info = {u"a'b\\c"_s, std::nullopt, std::nullopt}},
         head + u" and member_user.client_info1='a''b\\\\c'"_s,
         u"1"_s},
        {"field empty or missing",
         {.kind = BulkKind::Collections, .info = {QString(), std::nullopt, std::nullopt}},
         head + u" and (isnull(member_user.client_info1) or member_user.client_info1='')"_s,
         u"2,3"_s},
        {"empty payday",
         {.kind = BulkKind::Collections, .payday = QString()},
         head + u" and (isnull(member_user.payday) or member_user.payday=0)"_s,
         u"2"_s},
        {"payday, method and kind",
         {.kind = BulkKind::Collections, .settle = u"1"_s, .divide = 1, .payday = u"10"_s},
         head
             + u" and member_user.settle_accounts='1' and member_user.account_divide='1' and member_user.payday='10'"_s,
         u"4"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetFilter filter = buildTargetFilter(f.t.session, c.panel);
        EXPECT_EQ(filter.realWhere, c.text);
        const auto [bound, text] = selected(filter);
        // Running both forms catches an escaping mistake that a comparison of the text alone could
        // not show.
        EXPECT_EQ(bound, c.members);
        EXPECT_EQ(text, c.members);
    }
}

TEST_F(TargetFilterTest, ABranchLoginIsHeldToItsOwnMembers)
{
    f.t.session.BranchIndex = 1;
    const TargetFilter filter = buildTargetFilter(f.t.session, {.kind = BulkKind::Collections, .branch = 2});
    // The panel asks for branch 2, where member 6 is, yet the login's branch 1 decides.
    EXPECT_EQ(selected(filter).first, u"2,3"_s);
    f.t.session.AgencyIndex = 11;
    EXPECT_EQ(selected(buildTargetFilter(f.t.session, {.kind = BulkKind::Collections})).first, u"2"_s);
}

TEST_F(TargetFilterTest, TotalsCapTheInstalmentLeft)
{
    // 300,000 agreed, 280,000 paid: 20,000 left of a 50,000 month; a monthly member of 50,000.
    f.t.runScript(u"UPDATE "_s + f.client
                  + u".member_user SET pay_agreement = 300000, pay_prossagreement = 280000, pay_monthdefault = 50000 "
                    u"WHERE member_inx = 2"_s);
    f.t.runScript(u"UPDATE "_s + f.client + u".member_user SET pay_monthdefault = 50000 WHERE member_inx = 1"_s);
    const TargetTotals sales = readTargetTotals(f.t.db, buildTargetFilter(f.t.session, {.unbilledOnly = false}));
    EXPECT_EQ(sales.count, 4);
    // Members 1, 2, 3 and 6 in that order, 130000 together. Member 4 is left out for its sale and
    // 5 for its remove value.
    EXPECT_EQ(sales.scheduled, 50000 + 20000 + 30000 + 30000);
    EXPECT_EQ(sales.unbilled, 50000 + 20000 + 30000) << "member 3 has a sale this month";
}

TEST_F(TargetFilterTest, PeriodExpiryAndCertificates)
{
    struct Case
    {
        qlonglong inx;
        QString seday;
        QString status;
        QString settle;
        QString removeAfter;
        QString statusAfter;
    };
    // Member 11 lapses and goes from status 3 to 11, member 12 from 0 to 13. The others each
    // differ from 11 in one thing that keeps them as they are: a later month, no period, settle
    // 12, status 5, or a month written without its dash.
    const std::vector<Case> cases{
        {11, u"26-03"_s, u"3"_s, u"1"_s, u"2"_s, u"11"_s}, {12, u"26-03"_s, u"0"_s, u"1"_s, u"2"_s, u"13"_s},
        {13, u"26-04"_s, u"3"_s, u"1"_s, u"1"_s, u"3"_s},  {14, u""_s, u"3"_s, u"1"_s, u"1"_s, u"3"_s},
        {15, u"26-03"_s, u"3"_s, u"12"_s, u"1"_s, u"3"_s}, {16, u"26-03"_s, u"5"_s, u"1"_s, u"1"_s, u"5"_s},
        {17, u"2603"_s, u"3"_s, u"1"_s, u"1"_s, u"3"_s},
    };
    for (const Case& c : cases) {
        f.member({.inx = c.inx, .divide = u"4"_s, .settle = c.settle});
        f.t.db.ExecuteSql(u"UPDATE "_s + f.client
                              + u".member_user SET p_seday = ?, cms_status = ?, certificate_kind = '1', "
                                u"certificate_error = 'E' WHERE member_inx = ?"_s,
                          {c.seday, c.status, c.inx});
    }
    // Mode 2 comes first because mode 1 clears the certificate fields that the next check counts.
    f.t.session.TransferMode = u"2"_s;
    expirePeriodsAndCertificates(f.t.db);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.member_user WHERE certificate_kind = '1'"_s), 7)
        << "the relay keeps the certificate fields";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inx);
        EXPECT_EQ(
            f.list(u"SELECT CONCAT(`remove`, '/', cms_status) FROM @C.member_user WHERE member_inx = ?"_s, {c.inx}),
            c.removeAfter + u'/' + c.statusAfter);
    }
    f.t.session.TransferMode = u"1"_s;
    expirePeriodsAndCertificates(f.t.db);
    // A NULL field passes as cleared too, since NULL <> '' is not true in SQL.
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.member_user WHERE certificate_kind <> '' OR certificate_error <> '' "
                      u"OR certificate_status <> ''"_s),
              0);
}

TEST(PaydayDateTest, MovesWithinTheShownMonth)
{
    struct Case
    {
        QDate shown;
        QString payday;
        QDate moved;
    };
    // A day past the month's end falls back to the last day, so 31 in April gives the 30th and 29
    // in February 2026 the 28th. Text that is no number also gives the last day.
    for (const Case& c : std::vector<Case>{{{2026, 4, 10}, u"31"_s, {2026, 4, 30}},
                                           {{2026, 2, 3}, u"29"_s, {2026, 2, 28}},
                                           {{2026, 4, 10}, u"05"_s, {2026, 4, 5}},
                                           {{2026, 4, 10}, u"없음"_s, {2026, 4, 30}}})
        EXPECT_EQ(paydayDate(c.shown, c.payday), c.moved) << c.payday.toStdString();
}

} // namespace
