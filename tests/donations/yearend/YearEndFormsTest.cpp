/*
 * Seeds a receipt run in a test database, builds the year-end sheets from it and compares them
 * cell by cell. Each test first stores run 21 and its donors, then passes the row numbers it got
 * back as the ticked donors. The year-end form works through the scratch table giftbill_l01, so
 * several tests read that table directly to see the rows before they are merged and sorted. A
 * named lock guards the table, and the last test holds that lock from a second connection.
 */
#include "donations/yearend/YearEndForms.h"

#include "core/Recordset.h"
#include "YearEndSeed.h"
#include "donations/yearend/YearEndRun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::donations;

namespace {

using Gifts = QList<QPair<QString, qlonglong>>;

class YearEndFormsTest : public ::testing::Test
{
protected:
    // ticked takes the row numbers that donor() returns, not member keys. The run number is the
    // zero-padded text of 21, the run donor() files its rows under, so the two must change
    // together.
    YearEndSettings settings(const QList<qlonglong>& ticked, int filter = 0, int incentive = 0)
    {
        YearEndSettings s;
        s.runNumber = u"0000000021"_s;
        s.legalCode = u"AAA"_s;
        s.numberFilter = filter;
        s.incentive = incentive;
        s.fileDate = QDate(2024, 12, 31);
        s.tickedDonors = ticked;
        return s;
    }
    // Fills in what the tests do not vary: the company is the name behind a fixed prefix, so 홍길동
    // gives 상호홍길동, and the business number is the same for every donor. A subinx of 0 leaves the
    // number to the table.
    qlonglong donor(qlonglong key, const QString& name, const QString& jumin, const Gifts& gifts, qlonglong subinx = 0)
    {
        test::YearEndSeed::Donor d;
        d.memberKey = key;
        d.name = name;
        d.company = u"상호"_s + name;
        d.jumin = jumin;
        d.businessNo = u"1234567890"_s;
        d.gifts = gifts;
        d.subinx = subinx;
        return seed.donor(21, d);
    }
    QStringList scratchRows()
    {
        QStringList rows;
        core::Recordset rs;
        // Sorting by gl_inx makes the order of the rows part of every comparison.
        t.db.OpenRecordset(u"SELECT gl_jumin, gl_name, gl_date, gl_pay FROM "_s + seed.clientDb
                               + u".giftbill_l01 ORDER BY gl_inx"_s,
                           {}, rs);
        for (; !rs.EOF_(); rs.MoveNext())
            rows << rs.text(0) + u'|' + rs.text(1) + u'|' + rs.text(2) + u'|' + rs.text(3);
        return rows;
    }
    static QStringList joined(const QList<QStringList>& rows)
    {
        QStringList out;
        for (const QStringList& r : rows)
            out << r.join(u'|');
        return out;
    }

    // Must stay declared before seed: members are built in this order, and the seed's constructor
    // already uses the database.
    test::TestDatabase t;
    test::YearEndSeed seed{t};
};

TEST_F(YearEndFormsTest, YearEndFormMergesNumberedDonationsAndKeepsTheOthersApart)
{
    seed.run(21, u"20241231"_s, u"40"_s);
    // The empty third pair tests where reading stops: 1000 and 2000 reach the scratch table, while
    // 4000 does not, although it is stored as the fourth pair.
    const qlonglong gap = donor(9, u"나중"_s, u"8001011234567"_s,
                                {{u"24-01-05"_s, 1000}, {u"24-02-05"_s, 2000}, {QString(), 0}, {u"24-04-05"_s, 4000}});
    // Same number and first date as the donor above but a smaller name, so 1000 and 500 merge into
    // 1,500 under 가나. The 2,000 of February has no partner and stays under 나중.
    const qlonglong same = donor(8, u"가나"_s, u"8001011234567"_s, {{u"24-01-05"_s, 500}});
    // March is stored before January, so the scratch rows keep that order and the sheet has to
    // sort them. The 300 shares its date with the next donor's 700, yet the two must not merge,
    // because a blank number does not show that both are the same person.
    const qlonglong blank1 = donor(7, u"하늘"_s, QString(), {{u"24-03-01"_s, 300}, {u"24-01-01"_s, 100}});
    const qlonglong blank2 = donor(6, u"가람"_s, u""_s, {{u"24-03-01"_s, 700}});
    const qlonglong unticked = donor(5, u"제외됨"_s, u"9001011234567"_s, {{u"24-06-01"_s, 9000}});
    (void)unticked;

    const YearEndSheet sheet = BuildYearEndForm(t.db, settings({gap, same, blank1, blank2}));
    ASSERT_EQ(sheet.outcome, SheetOutcome::Built);
    EXPECT_EQ(sheet.title, u"20241231_연말정산공제엑셀서식"_s);
    EXPECT_EQ(sheet.columns.size(), 8);
    EXPECT_EQ(scratchRows(),
              (QStringList{u"8001011234567|나중|2024-01-05|1000"_s, u"8001011234567|나중|2024-02-05|2000"_s,
                           u"8001011234567|가나|2024-01-05|500"_s, u"|하늘|2024-03-01|300"_s, u"|하늘|2024-01-01|100"_s,
                           u"|가람|2024-03-01|700"_s}))
        << "pair 4 after an empty pair 3 is not written; in reading order";
    EXPECT_EQ(
        joined(sheet.rows),
        (QStringList{u"|가람|1|AAA|2024-03-01|700|700|0"_s, u"|하늘|1|AAA|2024-01-01|100|100|0"_s,
                     u"|하늘|1|AAA|2024-03-01|300|300|0"_s, u"8001011234567|가나|1|AAA|2024-01-05|1,500|1,500|0"_s,
                     u"8001011234567|나중|1|AAA|2024-02-05|2,000|2,000|0"_s}))
        << "empty numbers one by one by name and date, then merged by number and date under the smaller name";
}

TEST_F(YearEndFormsTest, OneHundredFiftyDonationsBecomeOneHundredFiftyScratchRowsInOrder)
{
    seed.run(21, u"20241231"_s, u"10"_s);
    QList<qlonglong> ticked;
    QStringList expected;
    for (int d = 0; d < 13; ++d) {
        Gifts gifts;
        // Twelve donors with 12 gifts and a last one with 6 make 144 + 6 = 150 rows.
        const int n = d < 12 ? 12 : 6;
        // The month comes from k and the day from d, and no amount repeats, so a misplaced row
        // shows up: d = 2 and k = 4 give 24-05-03 and 204. The very first amount is 0, and its row
        // is still expected because it has a date.
        for (int k = 0; k < n; ++k)
            gifts.append({u"24-%1-%2"_s.arg(k + 1, 2, 10, QChar(u'0')).arg(d + 1, 2, 10, QChar(u'0')), d * 100 + k});
        // Member keys fall from 100 while the donors are inserted, so a build that read them by
        // ascending key would fail the order check.
        ticked << donor(100 - d, u"이름"_s + QString::number(d), u"J"_s + QString::number(d), gifts);
        for (const auto& g : gifts)
            expected << u"J"_s + QString::number(d) + u"|이름"_s + QString::number(d) + u"|20"_s + g.first + u'|'
                            + QString::number(g.second);
    }
    ASSERT_EQ(expected.size(), 150);
    // Read after the seeding, so the difference covers just the build and the one query of
    // scratchRows(). One insert per donation would already take 150.
    const qlonglong before = t.statementsSent();
    ASSERT_EQ(BuildYearEndForm(t.db, settings(ticked)).outcome, SheetOutcome::Built);
    EXPECT_EQ(scratchRows(), expected);
    EXPECT_LT(t.statementsSent() - before, 20) << "multi-row inserts, no statement per donation";
}

TEST_F(YearEndFormsTest, NumberFilterAndIncentiveColumns)
{
    seed.run(21, u"20241231"_s, u"40"_s);
    const QList<qlonglong> all = {donor(3, u"온전"_s, u"8001011234567"_s, {{u"24-05-01"_s, 12345}}),
                                  donor(2, u"하이픈"_s, u"800101-1234567"_s, {{u"24-05-02"_s, 10}}),
                                  donor(1, u"없음"_s, QString(), {{u"24-05-03"_s, 20}})};
    struct Case
    {
        int filter;
        int incentive;
        QStringList names;
        QStringList incentives; // of the first row
    };
    // Filter 0 keeps all three donors, 1 drops the one without a number, and 2 also drops the
    // hyphenated one. Rows follow the number as text: blank first, then 800101- before 8001011,
    // since a hyphen sorts below the digit 1. The incentive decides which of the last two cells
    // holds the amount: 0 the first, 1 the second, 2 neither.
    const QList<Case> cases = {
        {0, 0, {u"없음"_s, u"하이픈"_s, u"온전"_s}, {u"20"_s, u"0"_s}},
        {1, 1, {u"하이픈"_s, u"온전"_s}, {u"0"_s, u"10"_s}},
        {2, 2, {u"온전"_s}, {QString(), QString()}},
    };
    for (const Case& c : cases) {
        const YearEndSheet sheet = BuildYearEndForm(t.db, settings(all, c.filter, c.incentive));
        QStringList names;
        for (const QStringList& row : sheet.rows)
            names << row[1];
        EXPECT_EQ(names, c.names) << c.filter;
        ASSERT_FALSE(sheet.rows.isEmpty());
        EXPECT_EQ(sheet.rows[0].mid(6), c.incentives) << c.incentive;
    }
    // Filter 2 leaves only 온전. Its last three cells are the amount and the two incentive cells,
    // here without the thousands comma that the year-end form uses.
    const YearEndSheet receipts = BuildEReceiptForm(t.db, settings(all, 2, 1));
    ASSERT_EQ(receipts.rows.size(), 1);
    EXPECT_EQ(receipts.rows[0].mid(7), (QStringList{u"12345"_s, u"0"_s, u"12345"_s})) << "digits only";
}

TEST_F(YearEndFormsTest, EReceiptAndKeepCopyTakeOnlyTheTickedDonors)
{
    seed.run(21, u"20241231"_s, u"40"_s);
    // The fixed subinx makes the receipt number predictable: 123 becomes 2024-0000000123, padded
    // to ten digits.
    const qlonglong first =
        donor(9, u"홍길동"_s, u"8001011234567"_s, {{u"24-01-05"_s, 1000}, {u"24-02-05"_s, 2500}}, 123);
    const qlonglong empty = donor(8, u"빈날짜"_s, u"8001011234568"_s, {});
    const qlonglong out = donor(7, u"제외됨"_s, u"8001011234569"_s, {{u"24-03-05"_s, 700}});
    (void)out;

    YearEndSettings s = settings({first, empty});
    // With both choices at 1, the expected rows carry the company name and business number rather
    // than the donor's own.
    s.nameChoice = 1;
    s.numberChoice = 1;
    const YearEndSheet receipts = BuildEReceiptForm(t.db, s);
    ASSERT_EQ(receipts.outcome, SheetOutcome::Built);
    EXPECT_EQ(joined(receipts.rows),
              (QStringList{u"01|1234567890|상호홍길동|1|2024-0000000123|AAA|2024-01-05|1000|1000|0"_s,
                           u"01|1234567890|상호홍길동|1|2024-0000000123|AAA|2024-02-05|2500|2500|0"_s}));

    const YearEndSheet keep = BuildKeepCopyList(t.db, settings({first, empty}));
    EXPECT_EQ(keep.title, u"20241231_연말정산공제파일내역"_s);
    ASSERT_EQ(keep.columns.size(), 31);
    ASSERT_EQ(keep.rows.size(), 2);
    // Seven fixed cells come first, among them the count 2 and the sum 1000 + 2500 = 3,500, then
    // the date and amount pairs. Dates keep their stored form here, while the receipt rows spell
    // out 2024.
    EXPECT_EQ(keep.rows[0].mid(0, 11),
              (QStringList{u"9"_s, u"상호홍길동"_s, u"2"_s, u"3,500"_s, u"1234567890"_s, u"8001011234567"_s,
                           u"홍길동"_s, u"24-01-05"_s, u"1,000"_s, u"24-02-05"_s, u"2,500"_s}));
    EXPECT_EQ(keep.rows[1][6], u"빈날짜"_s) << "a donor without donations still has its keep-copy row";
    for (const YearEndSheet& sheet : {receipts, keep, BuildYearEndForm(t.db, settings({first, empty}))}) {
        for (const QStringList& row : sheet.rows)
            EXPECT_FALSE(row.join(u'|').contains(u"제외됨"_s));
    }

    // No ticks means no target; it does not fall back to all donors of the run.
    EXPECT_EQ(BuildKeepCopyList(t.db, settings({})).outcome, SheetOutcome::NoTarget);
    // The donor left out above gives a row once ticked, so it was the missing tick that kept it
    // out.
    EXPECT_EQ(BuildYearEndForm(t.db, settings({out}, 0)).rows.size(), 1);
    EXPECT_EQ(BuildEReceiptForm(t.db, settings({empty}, 2)).outcome, SheetOutcome::Built)
        << "a ticked donor without donations passes the count and gives no row";
}

TEST_F(YearEndFormsTest, AnotherPcHoldingTheScratchLockEmptiesNothing)
{
    seed.run(21, u"20241231"_s, u"40"_s);
    const qlonglong one = donor(1, u"첫째"_s, u"8001011234567"_s, {{u"24-01-05"_s, 1000}});
    ASSERT_EQ(BuildYearEndForm(t.db, settings({one})).outcome, SheetOutcome::Built);
    const QStringList before = scratchRows();
    ASSERT_EQ(before.size(), 1);

    test::TestDatabase other;
    ASSERT_TRUE(other.connected());
    {
        // The lock is taken on the other connection but named after t's client number, since it
        // has to be the lock that a build for t asks for.
        core::NamedLock held(other.db, yearEndScratchLock(t.session.ClientNumber));
        ASSERT_TRUE(held.acquired());
        // Makes a rewrite visible: a build that got past the lock would leave two scratch rows
        // instead of the one in before.
        const qlonglong two = donor(2, u"둘째"_s, u"8001011234568"_s, {{u"24-01-06"_s, 2000}});
        EXPECT_EQ(BuildYearEndForm(t.db, settings({one, two})).outcome, SheetOutcome::Busy);
        EXPECT_EQ(scratchRows(), before);
    }
    // The lock went with held at the end of the block, so the build works again with no other
    // clean-up.
    EXPECT_EQ(BuildYearEndForm(t.db, settings({one})).outcome, SheetOutcome::Built) << "free again";
}

} // namespace
