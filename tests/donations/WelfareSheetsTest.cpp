/*
 * Checks the rows exported for the welfare donation and sponsor sheets. The first group of tests
 * covers the pure conversions, such as payment titles to codes, manager strings to their pieces
 * and identity numbers to a kind and birth date. The second group reads whole sheets from a
 * database seeded once with five members and seven ledger lines. Those tests change nothing but
 * the branch and agency of the shared session, which SetUp puts back to the head office before
 * each one. Expected rows therefore follow directly from the seed in SetUpTestSuite.
 */
#include "donations/WelfareSheets.h"

#include "support/TestDatabase.h"
#include "donations/DonationsClient.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using donations::WelfarePeriod;

namespace {

TEST(WelfareSheetValues, DepositMethodCodes)
{
    // Titles match exactly, including case: CMS gives 04 while cms gives 99. An empty title also
    // gives 99, so a payment always has some code here.
    const std::pair<QString, QString> cases[] = {
        {u"통장입금"_s, u"01"_s},     {u"자동이체"_s, u"02"_s}, {u"지로"_s, u"03"_s},   {u"CMS"_s, u"04"_s},
        {u"신용카드결제"_s, u"05"_s}, {u"유선전화"_s, u"06"_s}, {u"휴대폰"_s, u"07"_s}, {u"일시금"_s, u"10"_s},
        {u"대체수금"_s, u"99"_s},     {u"cms"_s, u"99"_s},      {u""_s, u"99"_s},
    };
    for (const auto& [title, code] : cases)
        EXPECT_EQ(donations::depositMethodCode(title), code) << title.toStdString();
}

TEST(WelfareSheetValues, ManagerPieces)
{
    struct Case
    {
        QString manager, kind, account;
    };
    // The kind is the second piece and the account the third. When a piece is missing, the last
    // one present stands in: "A|B" gives B for both and "A" gives A for both.
    const Case cases[] = {
        {u"A|B|C"_s, u"B"_s, u"C"_s},
        {u"A|B"_s, u"B"_s, u"B"_s},
        {u"A"_s, u"A"_s, u"A"_s},
        {u""_s, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(donations::donationKind(c.manager), c.kind) << c.manager.toStdString();
        EXPECT_EQ(donations::donationAccount(c.manager), c.account) << c.manager.toStdString();
    }
}

TEST(WelfareSheetValues, SponsorIdentityFromJumin)
{
    struct Case
    {
        QString jumin, kind, number, birth;
    };
    // Hyphens are removed before the digits are counted. Thirteen digits give kind A, ten give B
    // and other lengths, including none, give C. The seventh digit picks the century of the birth
    // date: 1 and 2 give 19, 3 and 4 give 20. With a 5 there, as in 8001015234567, the kind stays
    // A but the birth date is left empty.
    const Case cases[] = {
        {u"8001011234567"_s, u"A"_s, u"8001011234567"_s, u"19800101"_s},
        {u"900101-2345678"_s, u"A"_s, u"9001012345678"_s, u"19900101"_s},
        {u"0501013234567"_s, u"A"_s, u"0501013234567"_s, u"20050101"_s},
        {u"0601014234567"_s, u"A"_s, u"0601014234567"_s, u"20060101"_s},
        {u"8001015234567"_s, u"A"_s, u"8001015234567"_s, u""_s},
        {u"214-86-12345"_s, u"B"_s, u"2148612345"_s, u""_s},
        {u""_s, u"C"_s, u""_s, u""_s},
        {u"12345"_s, u"C"_s, u"12345"_s, u""_s},
    };
    for (const Case& c : cases) {
        const donations::SponsorIdentity id = donations::sponsorIdentity(c.jumin);
        EXPECT_EQ(id.kind, c.kind) << c.jumin.toStdString();
        EXPECT_EQ(id.number, c.number) << c.jumin.toStdString();
        EXPECT_EQ(id.birthDate, c.birth) << c.jumin.toStdString();
    }
}

TEST(WelfareSheetValues, PeriodPrefixTitleAndColumns)
{
    // Month 0 stands for the whole year. The prefix has the form of the ledger's signdate,
    // '24-03-05', so "24" covers a year and "24-03" a month; 2009 has to give "09" with its zero.
    EXPECT_EQ(donations::donationSigndatePrefix(WelfarePeriod{2024, 0}), u"24"_s);
    EXPECT_EQ(donations::donationSigndatePrefix(WelfarePeriod{2024, 3}), u"24-03"_s);
    EXPECT_EQ(donations::donationSigndatePrefix(WelfarePeriod{2009, 12}), u"09-12"_s);
    EXPECT_EQ(donations::welfareSheetTitle(donations::WelfareSheet::Donation, u"2024"_s, u"Hangil"_s),
              u"2024_Donation_Hangil"_s);
    EXPECT_EQ(donations::welfareSheetTitle(donations::WelfareSheet::Sponsor, u"2024"_s, u"Hangil"_s),
              u"2024_Sponsor_Hangil"_s);

    const auto donation = donations::welfareSheetColumns(donations::WelfareSheet::Donation);
    // Fatal because the checks below index into the list; a shorter list would be read out of
    // range.
    ASSERT_EQ(donation.size(), 12);
    EXPECT_EQ(donation[8].title, u"후원금액"_s);
    EXPECT_EQ(donation[8].alignment, 7);
    EXPECT_EQ(donation[5].alignment, 4); // the codes keep their leading zero
    const auto sponsor = donations::welfareSheetColumns(donations::WelfareSheet::Sponsor);
    ASSERT_EQ(sponsor.size(), 34);
    EXPECT_EQ(sponsor[33].title, u"단체대표자명(사업구분단체일경우)"_s);
    EXPECT_EQ(sponsor[33].width, 2000);
}

// The members and ledger lines are seeded once for the suite because the tests only read them. The
// session is shared as well, so a test that changes the login affects the next one unless SetUp
// resets it.
class WelfareSheetsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // This call has to come first, as the scripts below need the schema name in client and the
        // company index in the session.
        t = test::openDonationsClient(client);
        ASSERT_TRUE(t->connected());
        // Removes any row already present for this company, so the insert below cannot collide and
        // the account code is the one the donation rows expect in their third cell.
        t->db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t->session.CompanyIndex});
        t->db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_code) VALUES (?, '1002345678901')"_s,
                         {t->session.CompanyIndex});
        // 1 head office, 2 branch 1, 3 agency 1 of branch 1, 4 deleted, 5 branch 2.
        t->runScript(
            u"INSERT INTO "_s + client
            + u".member_user (member_inx, ext_key, branch_inx, agency_inx, client_manager, username, jumin, "
              u"tel, private_tel, fax, user_email, zipcode, address, addressDetail, signdate, `remove`) VALUES "
              u"(1, 'E1', 0, 0, '정기|일반후원|후원금', '김본사', '8001011234567', '02-1', '010-1', '02-9', "
              u"'a@x.kr', '06236', '서울 강남구', '1층', 1709335800, '1'),"
              u"(2, 'E2', 1, 0, '결연', '이지사', '214-86-12345', '', '', '', '', '', '', '', 0, '1'),"
              u"(3, 'E3', 1, 1, '', '박대리', '', '', '', '', '', '', '', '', 0, '3'),"
              u"(4, 'E4', 0, 0, '', '최삭제', '', '', '', '', '', '', '', '', 0, '4'),"
              u"(5, 'E5', 2, 0, '', '정타지사', '', '', '', '', '', '', '', '', 0, '1');\n"_s
            + u"INSERT INTO "_s + client
            + u".pay_pross (pay_inx, userlink_inx, paystat, input_pay, signdate, settle_title) VALUES "
              u"(10, 2, '1', 20000, '24-03-05', 'CMS'),"
              u"(11, 1, '1', 10000, '24-03-02', '대체수금'),"
              u"(12, 1, '0', 10000, '24-03-01', 'CMS'),"
              u"(13, 4, '1', 5000, '24-03-07', 'CMS'),"
              u"(14, 1, '1', 7000, '24-04-01', '신용카드결제'),"
              u"(15, 3, '1', 3000, '23-03-01', '지로'),"
              u"(16, 5, '1', 4000, '24-12-31', '일시금');\n"_s);
    }
    static void TearDownTestSuite()
    {
        // The connection may have failed during setup, in which case t is null or unusable and
        // there is no row to remove.
        if (t && t->connected())
            t->db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t->session.CompanyIndex});
        t.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(t && t->connected());
        // Index 0 for both means the head office, which sees the members of all branches.
        t->session.BranchIndex = 0;
        t->session.AgencyIndex = 0;
    }

    // A row's cells, each of which must be a text (the export writes texts, not numbers).
    static QStringList textsOf(const QList<QVariant>& row)
    {
        QStringList out;
        for (const QVariant& cell : row) {
            // Non-fatal, so one run reports each cell with a wrong type; out.size() is the index
            // of the cell being checked.
            EXPECT_EQ(cell.typeId(), QMetaType::QString) << "cell " << out.size();
            out << cell.toString();
        }
        return out;
    }

    static QStringList columnOf(const donations::SheetRows& rows, int col)
    {
        QStringList out;
        // value(col) returns an empty string when a row is too short, so a missing column shows up
        // as a failed comparison and not as a crash.
        for (const QList<QVariant>& r : rows)
            out << textsOf(r).value(col);
        return out;
    }

    static std::unique_ptr<test::TestDatabase> t;
    static QString client;
};

std::unique_ptr<test::TestDatabase> WelfareSheetsTest::t;
QString WelfareSheetsTest::client;

TEST_F(WelfareSheetsTest, DonationSheetTakesThePeriodsCollectionsOfLiveMembers)
{
    const auto month = donations::ReadDonationSheet(t->db, WelfarePeriod{2024, 3});
    ASSERT_EQ(month.size(), 2);
    // Ledger order, not date order; the sale and the deleted member's line are left out.
    EXPECT_EQ(textsOf(month[0]), (QStringList{u"20240305"_s, u"결연"_s, u"1002345678901"_s, u"2024"_s, u"결연"_s,
                                              u"04"_s, u"E2"_s, u"202403"_s, u"20000"_s, u""_s, u""_s, u"이지사"_s}));
    // Member 1's manager string '정기|일반후원|후원금' supplies both 일반후원 and 후원금, and 대체수금 becomes 99.
    // Member 2 above has the single piece 결연, which therefore fills both cells.
    EXPECT_EQ(textsOf(month[1]), (QStringList{u"20240302"_s, u"일반후원"_s, u"1002345678901"_s, u"2024"_s, u"후원금"_s,
                                              u"99"_s, u"E1"_s, u"202403"_s, u"10000"_s, u""_s, u""_s, u"김본사"_s}));

    const auto year = donations::ReadDonationSheet(t->db, WelfarePeriod{2024, 0});
    EXPECT_EQ(columnOf(year, 0), (QStringList{u"20240305"_s, u"20240302"_s, u"20240401"_s, u"20241231"_s}));
    EXPECT_EQ(columnOf(year, 5), (QStringList{u"04"_s, u"99"_s, u"05"_s, u"10"_s}));
    // Column 6 holds ext_key. Member 3 has the remove value '3' and still appears, so among the
    // seeded values only '4' leaves a member out.
    EXPECT_EQ(columnOf(donations::ReadDonationSheet(t->db, WelfarePeriod{2023, 0}), 6), QStringList{u"E3"_s});
    EXPECT_TRUE(donations::ReadDonationSheet(t->db, WelfarePeriod{2024, 5}).isEmpty());
}

TEST_F(WelfareSheetsTest, BranchAndAgencyLoginsSeeTheirOwnMembersOnly)
{
    t->session.BranchIndex = 1;
    // A branch login without an agency sees the branch's own member 2 and also member 3 of its
    // agency.
    EXPECT_EQ(columnOf(donations::ReadSponsorSheet(t->db), 2), (QStringList{u"이지사"_s, u"박대리"_s}));
    // Member 3 is visible here too, but its one payment is from 2023, so the 2024 sheet has member
    // 2 alone.
    EXPECT_EQ(columnOf(donations::ReadDonationSheet(t->db, WelfarePeriod{2024, 0}), 6), QStringList{u"E2"_s});
    t->session.AgencyIndex = 1;
    EXPECT_EQ(columnOf(donations::ReadSponsorSheet(t->db), 2), QStringList{u"박대리"_s});
    // The agency login is narrowed to member 3, which leaves no payment in 2024.
    EXPECT_TRUE(donations::ReadDonationSheet(t->db, WelfarePeriod{2024, 0}).isEmpty());
    // No seeded member has branch 3, and the agency goes back to 0 so that the branch alone
    // decides the result.
    t->session.BranchIndex = 3;
    t->session.AgencyIndex = 0;
    EXPECT_TRUE(donations::ReadSponsorSheet(t->db).isEmpty());
}

TEST_F(WelfareSheetsTest, SponsorSheetRowsInMemberOrder)
{
    const auto rows = donations::ReadSponsorSheet(t->db);
    EXPECT_EQ(columnOf(rows, 2), (QStringList{u"김본사"_s, u"이지사"_s, u"박대리"_s, u"정타지사"_s}));
    ASSERT_EQ(rows[0].size(), 34);
    // Starts as 34 empty strings. Cells not assigned below are thereby expected to be empty, not
    // merely ignored.
    QStringList first(34);
    first[0] = u"Y"_s;
    // 2024-03-01 23:30 UTC is 2 March in Korea.
    first[1] = u"20240302"_s;
    first[2] = u"김본사"_s;
    first[9] = u"A"_s;
    first[10] = u"8001011234567"_s;
    first[11] = u"19800101"_s;
    first[13] = u"02-1"_s;
    first[14] = u"010-1"_s;
    first[15] = u"02-9"_s;
    first[17] = u"a@x.kr"_s;
    // The postcode and both address parts appear twice in the row, in cells 21 to 23 and again in
    // 24 to 26.
    first[21] = first[24] = u"06236"_s;
    first[22] = first[25] = u"서울 강남구"_s;
    first[23] = first[26] = u"1층"_s;
    EXPECT_EQ(textsOf(rows[0]), first);
    EXPECT_EQ(textsOf(rows[1])[9], u"B"_s);
    // Member 2 has a signdate of 0, which is converted like any other timestamp and gives 19700101
    // instead of an empty cell.
    EXPECT_EQ(textsOf(rows[1])[1], u"19700101"_s);
}

TEST_F(WelfareSheetsTest, NoMemberGivesAnEmptySheet)
{
    // No seeded member belongs to branch 9, so both sheets must come back without rows.
    t->session.BranchIndex = 9;
    EXPECT_TRUE(donations::ReadDonationSheet(t->db, WelfarePeriod{2024, 0}).isEmpty());
    EXPECT_TRUE(donations::ReadSponsorSheet(t->db).isEmpty());
}

} // namespace
