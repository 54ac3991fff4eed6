/*
 * Checks what decides whether a card withdrawal file may be created: the company's limits, the
 * month's card total, the waiting cancellations and the selected amounts, which meet in
 * SumSelectedTargets. The fixture keeps one admin_company row for the session's company, and
 * limits() rewrites it before a test loads the limits. The defaults picked from cms_set are
 * checked apart from this, without a database.
 */
#include "card/CardLimits.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "CardFileSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::CardFileSeed;

namespace {

class CardLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx) VALUES (?)"_s, {t.session.CompanyIndex});
    }
    void TearDown() override
    {
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
    }

    // This is an UPDATE, so it relies on the row inserted by SetUp. The limits are QVariants so
    // that a test can also pass a null one.
    void limits(const QVariant& one, const QVariant& month, const QString& cmsSet = u"123000709"_s)
    {
        t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET credit_one_out_limit = ?, credit_month_out_limit = ?, "
                        u"cms_set = ? WHERE inx = ?"_s,
                        {one, month, cmsSet, t.session.CompanyIndex});
    }

    test::TestDatabase t;
    // Declared after t, which it holds by reference: it is built second and destroyed first, so
    // its destructor still finds the database.
    CardFileSeed seed{t};
};

TEST_F(CardLimitsTest, LimitsAreReadAndAMissingOneRefusesTheFile)
{
    struct Case
    {
        QVariant one;
        QVariant month;
        bool set;
        qint64 oneLimit;
        qint64 monthLimit;
        QString text;
    };
    // Thousands separators are accepted and "0" is a limit like any other. A null, empty or
    // non-numeric value on either side leaves the pair unset and both numbers at 0, while the
    // monthly text is still shown when the month itself can be read.
    const Case cases[] = {
        {u"1000000"_s, u"30000000"_s, true, 1000000, 30000000, u"30,000,000"_s},
        {u"1,000,000"_s, u"0"_s, true, 1000000, 0, u"0"_s},
        {QVariant(QMetaType(QMetaType::QString)), u"30000000"_s, false, 0, 0, u"30,000,000"_s},
        {u"1000000"_s, QVariant(QMetaType(QMetaType::QString)), false, 0, 0, u""_s},
        {u""_s, u"30000000"_s, false, 0, 0, u"30,000,000"_s},
        {u"abc"_s, u"30000000"_s, false, 0, 0, u"30,000,000"_s},
    };
    for (const Case& c : cases) {
        limits(c.one, c.month);
        const card::CardLimits read = card::LoadCardLimits(t.db, u"2024-06-14"_s);
        SCOPED_TRACE(c.one.toString().toStdString() + " / " + c.month.toString().toStdString());
        EXPECT_EQ(read.limitsSet, c.set);
        EXPECT_EQ(read.oneLimit, c.oneLimit);
        EXPECT_EQ(read.monthLimit, c.monthLimit);
        EXPECT_EQ(read.monthLimitText, c.text);
        EXPECT_EQ(read.payDate, QDate(2024, 6, 14));
        // Without limits nothing can be created, even an empty selection.
        EXPECT_EQ(card::SumSelectedTargets({}, 0, read, {}).creatable(), c.set);
    }
}

TEST(CardSettingDefaults, DigitsOfCmsSetPickTheEntriesAndAnythingElseTheFirst)
{
    struct Case
    {
        QString cmsSet;
        int claim0, claim1, claim2, statement;
    };
    // The first, second, third and ninth characters are used, and the second has 5 added. For
    // 912000007 the 9 names no entry and gives 0, 1 + 5 gives 6, 2 stays 2, and the final 7 again
    // gives 0.
    const Case cases[] = {
        {u"123000002"_s, 1, 0, 3, 2}, // 정기분: digit 2 + 5 = 7 names no entry
        {u"401000001"_s, 4, 5, 1, 1}, // digit 2 of 0 → 5
        {u"3x"_s, 3, 0, 0, 0},        // too short, a letter where a digit is read
        {u""_s, 0, 0, 0, 0},          // nothing set
        {u"912000007"_s, 0, 6, 2, 0}, // 9 and 7 name no entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmsSet.toStdString());
        EXPECT_EQ(card::cardClaimDefault(c.cmsSet, 0), c.claim0);
        EXPECT_EQ(card::cardClaimDefault(c.cmsSet, 1), c.claim1);
        EXPECT_EQ(card::cardClaimDefault(c.cmsSet, 2), c.claim2);
        EXPECT_EQ(card::cardStatementDefault(c.cmsSet), c.statement);
    }
}

TEST_F(CardLimitsTest, MonthTotalsCountPendingCardFilesAndPostedCardCollections)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".cdpay (filename, total_money, rtnok_money, pross_stat) VALUES "
                      u"('CPAY240603', 100000, 0, '0'), ('CPAY240610', 50000, 20000, '0'), "
                      u"('CPAY240611', 70000, 0, '1'), ('CPAY240528', 40000, 0, '0')"_s);
    t.db.ExecuteSql(
        u"INSERT INTO "_s + seed.client
        + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_title, settle_code) VALUES "
          u"(1, '1', 60000, '24-06-07', '신용카드결제', '5'), (1, '1', 7000, '24-06-07', 'CMS', '1'), "
          u"(1, '0', 9000, '24-06-07', '신용카드결제', '5'), (1, '1', 8000, '24-05-30', '신용카드결제', '5')"_s);
    // For June the first file counts in full and the second for 50,000 - 20,000 = 30,000. The file
    // with pross_stat 1 is left out, and so are the CMS posting and the one with paystat 0. The
    // day in the argument does not matter, just its month.
    EXPECT_EQ(card::LoadMonthCardTotals(t.db, QDate(2024, 6, 14)), 100000 + 30000 + 60000);
    EXPECT_EQ(card::LoadMonthCardTotals(t.db, QDate(2024, 5, 2)), 40000 + 8000);
    EXPECT_EQ(card::LoadMonthCardTotals(t.db, QDate(2024, 7, 1)), 0);
}

TEST_F(CardLimitsTest, SumsAgainstTheMonthlyLimitWithTheWaitingCancellations)
{
    limits(u"1000000"_s, u"100000"_s);
    const card::CardLimits read = card::LoadCardLimits(t.db, {});
    // Two of the six rows are waiting cancellations, 5,000 + 7,000 = 12,000. The others each miss
    // one condition: cancel_status is N, a result is already there, the approval number is empty,
    // or purchase_kind is 1.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".cdpay_detail (reg_date, amount, purchase_kind, result, approval_no, cancel_status) VALUES "
                      u"('240603', 5000, '0', '', '111', 'Y'), ('240603', 7000, '0', '', '222', 'Y'), "
                      u"('240603', 9000, '0', '', '333', 'N'), ('240603', 9000, '0', 'N', '444', 'Y'), "
                      u"('240603', 9000, '0', '', '', 'Y'), ('240603', 9000, '1', '', '555', 'Y')"_s);
    const card::CardCancellations cancels = card::LoadWaitingCancellations(t.db);
    EXPECT_EQ(cancels.money, 12000);
    EXPECT_EQ(cancels.count, 2);

    // Reaching the limit exactly is allowed; one won more is not, cancellations or not.
    const card::CardSelection equal = card::SumSelectedTargets({30000, 40000}, 30000, read, cancels);
    // 30,000 + 40,000 selected and 30,000 from earlier make exactly 100,000. The text nets the
    // cancellations, 70,000 - 12,000 = 58,000, and counts two sales and two cancellations.
    EXPECT_TRUE(equal.creatable());
    EXPECT_EQ(equal.over, 0);
    EXPECT_EQ(card::cardSelectionText(equal), u"신청금액 : ( 58,000 원)  / 신청건수 : ( 4 건)"_s);
    // The 12,000 of waiting cancellations does not make room under the limit: 100,001 is over by
    // 1.
    const card::CardSelection over = card::SumSelectedTargets({30000, 40001}, 30000, read, cancels);
    EXPECT_FALSE(over.creatable());
    EXPECT_EQ(over.over, 1);
    // Nothing ticked: the cancellations alone, their money negative.
    EXPECT_EQ(card::cardSelectionText(card::SumSelectedTargets({}, 0, read, cancels)),
              u"신청금액 : ( -12,000 원)  / 신청건수 : ( 2 건)"_s);

    // A monthly limit of 0 with an earlier file: even an empty selection is over.
    limits(u"1000000"_s, u"0"_s);
    const card::CardLimits none = card::LoadCardLimits(t.db, {});
    EXPECT_FALSE(card::SumSelectedTargets({}, 5000, none, {}).creatable());
}

} // namespace
