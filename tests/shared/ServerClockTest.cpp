/*
 * Checks the server clock, the holiday lookup, business-day steps and the processing-date rules
 * built on them. The fixture makes sure two weekday holidays exist and pins the clock of its own
 * connection with SET timestamp, so results don't depend on the day the tests run. Parameterised
 * cases set the session's transfer mode and support flag, pin the time, then call one rule. Each
 * case runs twice: once for the date, once to count the statements sent.
 */
#include "shared/ServerClock.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
namespace shared = velto::shared;
using velto::core::Database;

namespace {

// The calendar of these tests, March 2033 (a year no other suite uses):
//   Mon 7  Tue 8  Wed 9  Thu 10 Fri 11 | Sat 12 Sun 13
//   Mon 14 ... Fri 18 | Sat 19 Sun 20
//   Mon 21 (holiday) Tue 22 ... Tue 29, Wed 30 (holiday), Thu 31
const QStringList kHolidays{u"2033-03-21"_s, u"2033-03-30"_s};

// A day of March 2033, so the cases can be read against the calendar above.
QDate march(int day)
{
    return QDate(2033, 3, day);
}

// GoogleTest builds a new fixture for each test, so each has its own TestDatabase, and a clock
// pinned in one test doesn't carry over to the next.
class ServerClockFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        // Other test programs may run this at the same moment: add a day only
        // when it is missing, and never delete one. The check-and-insert of
        // two programs at once could deadlock on the table's gap locks, so
        // they take turns.
        const velto::core::NamedLock turn(t.db, u"velto.test.holiday"_s, 30);
        // The lock object is a named local so that it lives until SetUp returns and spans both
        // inserts; a temporary would be gone before the loop.
        ASSERT_TRUE(turn.acquired());
        for (const QString& day : kHolidays) {
            // The day is bound twice, once as the value to insert and once for the existence
            // check. When the row is already there, the SELECT yields nothing and nothing is
            // inserted.
            t.db.ExecuteSql(u"INSERT INTO dornsystem.holiday (inday) SELECT ? FROM DUAL "
                            u"WHERE NOT EXISTS (SELECT 1 FROM dornsystem.holiday WHERE inday = ?)"_s,
                            {day, day});
        }
    }

    // Moves the server clock of this connection (Korean time).
    void setServerTime(const QString& when) { t.db.ExecuteSql(u"SET timestamp = UNIX_TIMESTAMP(?)"_s, {when}); }

    velto::test::TestDatabase t;
};

TEST_F(ServerClockFixture, ServerNowReadsTheServersClockAndRecentMonths)
{
    // The 31st is a deliberate choice: February has no such day, yet the month before must still
    // be 33-02 and not slip back into March.
    setServerTime(u"2033-03-31 23:59:58"_s);
    EXPECT_EQ(shared::ServerNow(t.db), u"33-03-31"_s);
    // ServerNow returns the date alone, but also leaves the full time and the three latest months
    // in the session. lastServerTime reads that stored text and gives the two-digit year 33 back
    // as 2033.
    EXPECT_EQ(t.session.ServerTime, u"33-03-31 23:59:58"_s);
    EXPECT_EQ(t.session.RecentMonths[0], u"33-03"_s);
    EXPECT_EQ(t.session.RecentMonths[1], u"33-02"_s);
    EXPECT_EQ(t.session.RecentMonths[2], u"33-01"_s);
    EXPECT_EQ(shared::lastServerTime(t.session), QDateTime(march(31), QTime(23, 59, 58)));

    // Across the new year the months belong to the year before.
    setServerTime(u"2033-01-15 00:00:00"_s);
    EXPECT_EQ(shared::ServerNow(t.db), u"33-01-15"_s);
    EXPECT_EQ(t.session.RecentMonths[0], u"33-01"_s);
    EXPECT_EQ(t.session.RecentMonths[1], u"32-12"_s);
    EXPECT_EQ(t.session.RecentMonths[2], u"32-11"_s);
}

// The 21st is a Monday and the 30th a Wednesday, so those two are holidays by the table alone. The
// 12th and 13th are the weekend, and the 11th and 14th on either side of it are business days.
TEST_F(ServerClockFixture, HolidaysAreWeekendsAndTheTablesDays)
{
    EXPECT_FALSE(shared::IsHoliday(t.db, march(11)));
    EXPECT_TRUE(shared::IsHoliday(t.db, march(12)));
    EXPECT_TRUE(shared::IsHoliday(t.db, march(13)));
    EXPECT_FALSE(shared::IsHoliday(t.db, march(14)));
    EXPECT_TRUE(shared::IsHoliday(t.db, march(21)));
    EXPECT_TRUE(shared::IsHoliday(t.db, march(30)));
}

TEST_F(ServerClockFixture, StepsOverWeekendsAndHolidays)
{
    struct Step
    {
        QDate from;
        int count;
        QDate expected;
    };
    // The start day itself is not counted. From Friday 18, one step passes the weekend and holiday
    // Monday 21 and lands on Tuesday 22. From Thursday 17, Friday is the first step and Tuesday 22
    // the second. From Saturday 12, a count of 1 and a count of 0 both give Monday 14: the first
    // counts Monday as its step, the second just rolls forward to it.
    const Step steps[] = {
        {march(10), 1, march(11)}, {march(11), 1, march(14)},
        {march(11), 2, march(15)}, {march(18), 1, march(22)}, // over the weekend and the holiday Monday
        {march(17), 2, march(22)}, {march(12), 1, march(14)},
        {march(29), 1, march(31)}, {march(12), 0, march(14)}, // below 1: the day itself, rolled to a business day
        {march(10), 0, march(10)},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(shared::AddBusinessDays(t.db, s.from, s.count), s.expected)
            << s.from.toString(Qt::ISODate).toStdString() << " + " << s.count;
    }
    // Going back from Tuesday 22 passes the holiday and the weekend to Friday 18. The given day is
    // not an answer even when it is a business day: the 9th gives the 8th.
    EXPECT_EQ(shared::PreviousBusinessDay(t.db, march(22)), march(18));
    EXPECT_EQ(shared::PreviousBusinessDay(t.db, march(14)), march(11));
    EXPECT_EQ(shared::PreviousBusinessDay(t.db, march(31)), march(29));
    EXPECT_EQ(shared::PreviousBusinessDay(t.db, march(9)), march(8));
}

using Rule = std::function<QDate(Database&)>;

// One row of the tables below: the rule to call, the session settings and clock to call it under,
// and the date it must give. An invalid QDate as the expected value means the rule has no date for
// that mode.
struct RuleCase
{
    const char* name;
    Rule rule;
    const char* mode;
    bool support;
    QString serverTime;
    QDate expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failure would show the struct as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name << " mode " << c.mode << (c.support ? " support" : "") << " at " << c.serverTime.toStdString();
}

// Uses WithParamInterface rather than TestWithParam because the fixture already derives from
// ::testing::Test, and a second such base would be ambiguous.
class ProcessingDateTest : public ServerClockFixture, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(ProcessingDateTest, FollowsTheCutOffHours)
{
    const RuleCase& c = GetParam();
    t.session.TransferMode = QString::fromLatin1(c.mode);
    t.session.SupportMode = c.support;
    setServerTime(c.serverTime);
    // The second call runs only when the comparison fails, to show the date in readable form. It
    // repeats the first result because the clock is pinned.
    EXPECT_EQ(c.rule(t.db), c.expected) << c.rule(t.db).toString(Qt::ISODate).toStdString();
}

// A rule reads the clock and the holidays it walks over in one round trip,
// whatever it lands on.
TEST_P(ProcessingDateTest, ReadsTheClockAndItsHolidaysInOneRoundTrip)
{
    const RuleCase& c = GetParam();
    t.session.TransferMode = QString::fromLatin1(c.mode);
    t.session.SupportMode = c.support;
    setServerTime(c.serverTime);
    // Counted after setServerTime, which sends a statement of its own, so the difference belongs
    // to the rule alone.
    const qlonglong before = t.statementsSent();
    EXPECT_EQ(c.rule(t.db), c.expected);
    // Holds for modes without a date as well. A rule that asked IsHoliday day by day with a query
    // each time would fail on the cases that cross a weekend or holiday.
    EXPECT_EQ(t.statementsSent() - before, 1);
}

// Wrapping the functions in one type lets the same two test bodies run them all. The cases often
// come in pairs one second apart, which fixes that the cut-off hour itself already counts as late.
// For eb13 in mode 1, Wednesday 9 at 11:59:59 gives the 8th and at 12:00:00 the 9th. Mode 2 looks
// forward instead: Friday 11 gives itself before noon and Monday 14 from noon.
const Rule eb13 = shared::Eb13FileDate;
const Rule ei13 = shared::Ei13FileDate;
const Rule withdraw = shared::WithdrawRequestDate;
const Rule cardRegister = shared::CardRegisterDate;
const Rule cardPay = shared::CardPayDate;
const Rule lookup = shared::ResultLookupDate;

// Wednesday 9, Thursday 10, Friday 11, Saturday 12, Sunday 13 March.
INSTANTIATE_TEST_SUITE_P(Eb13, ProcessingDateTest,
                         ::testing::Values(RuleCase{"eb13", eb13, "1", false, u"2033-03-09 11:59:59"_s, march(8)},
                                           RuleCase{"eb13", eb13, "1", false, u"2033-03-09 12:00:00"_s, march(9)},
                                           RuleCase{"eb13", eb13, "1", true, u"2033-03-09 14:59:59"_s, march(8)},
                                           RuleCase{"eb13", eb13, "1", true, u"2033-03-09 15:00:00"_s, march(9)},
                                           RuleCase{"eb13", eb13, "1", false, u"2033-03-12 10:00:00"_s, march(11)},
                                           RuleCase{"eb13", eb13, "1", false, u"2033-03-12 16:00:00"_s, march(11)},
                                           RuleCase{"eb13", eb13, "1", false, u"2033-03-21 13:00:00"_s,
                                                    march(18)}, // holiday Monday
                                           RuleCase{"eb13", eb13, "1", false, u"2033-03-22 11:00:00"_s, march(18)},
                                           RuleCase{"eb13", eb13, "2", false, u"2033-03-11 11:59:59"_s, march(11)},
                                           RuleCase{"eb13", eb13, "2", false, u"2033-03-11 12:00:00"_s, march(14)},
                                           RuleCase{"eb13", eb13, "2", true, u"2033-03-11 12:00:00"_s, march(14)},
                                           RuleCase{"eb13", eb13, "2", false, u"2033-03-12 10:00:00"_s, march(14)},
                                           RuleCase{"eb13", eb13, "2", false, u"2033-03-18 12:00:00"_s, march(22)},
                                           RuleCase{"eb13", eb13, "3", false, u"2033-03-09 12:00:00"_s, QDate()},
                                           RuleCase{"eb13", eb13, "", false, u"2033-03-09 12:00:00"_s, QDate()}));

// Mode 1 gives the previous business day before noon and the day itself from noon; support mode
// moves that cut-off to 15:00. Mode 2 gives the day itself before 14:00 and the next business day
// from then on, and support mode doesn't move it. On a day off, mode 1 goes back (Sunday 13 to
// Friday 11) and mode 2 goes forward (Wednesday 30 to Thursday 31).
INSTANTIATE_TEST_SUITE_P(Ei13, ProcessingDateTest,
                         ::testing::Values(RuleCase{"ei13", ei13, "1", false, u"2033-03-09 11:59:59"_s, march(8)},
                                           RuleCase{"ei13", ei13, "1", false, u"2033-03-09 12:00:00"_s, march(9)},
                                           RuleCase{"ei13", ei13, "1", true, u"2033-03-09 14:59:59"_s, march(8)},
                                           RuleCase{"ei13", ei13, "1", true, u"2033-03-09 15:00:00"_s, march(9)},
                                           RuleCase{"ei13", ei13, "1", false, u"2033-03-13 09:00:00"_s, march(11)},
                                           RuleCase{"ei13", ei13, "2", false, u"2033-03-11 13:59:59"_s, march(11)},
                                           RuleCase{"ei13", ei13, "2", false, u"2033-03-11 14:00:00"_s, march(14)},
                                           RuleCase{"ei13", ei13, "2", true, u"2033-03-11 14:00:00"_s, march(14)},
                                           RuleCase{"ei13", ei13, "2", false, u"2033-03-30 09:00:00"_s,
                                                    march(31)}, // holiday Wednesday
                                           RuleCase{"ei13", ei13, "0", false, u"2033-03-09 12:00:00"_s, QDate()}));

// In mode 2, Thursday 10 gives the next business day before noon and the second one, Monday 14,
// from noon; support mode moves the cut-off to 17:00. Mode 1 ignores the hour: Friday 11 gives
// Monday 14 at 09:00 and at 18:00. A weekend leads to Tuesday in both modes, as Saturday 12 gives
// the 15th. Saturday 19 also gives Tuesday, the 22nd, so the holiday Monday in between doesn't add
// another day.
INSTANTIATE_TEST_SUITE_P(
    Withdraw, ProcessingDateTest,
    ::testing::Values(RuleCase{"withdraw", withdraw, "2", false, u"2033-03-10 11:00:00"_s, march(11)},
                      RuleCase{"withdraw", withdraw, "2", false, u"2033-03-10 11:59:59"_s, march(11)},
                      RuleCase{"withdraw", withdraw, "2", false, u"2033-03-10 12:00:00"_s, march(14)},
                      RuleCase{"withdraw", withdraw, "2", true, u"2033-03-10 16:59:59"_s, march(11)},
                      RuleCase{"withdraw", withdraw, "2", true, u"2033-03-10 17:00:00"_s, march(14)},
                      RuleCase{"withdraw", withdraw, "2", false, u"2033-03-12 10:00:00"_s, march(15)},
                      RuleCase{"withdraw", withdraw, "2", false, u"2033-03-13 10:00:00"_s, march(15)},
                      RuleCase{"withdraw", withdraw, "2", false, u"2033-03-12 12:00:00"_s, march(15)},
                      RuleCase{"withdraw", withdraw, "2", false, u"2033-03-11 10:00:00"_s, march(14)},
                      // The Monday after the weekend is a holiday: rolling reaches Tuesday.
                      RuleCase{"withdraw", withdraw, "2", false, u"2033-03-19 10:00:00"_s, march(22)},
                      RuleCase{"withdraw", withdraw, "1", false, u"2033-03-11 09:00:00"_s, march(14)},
                      RuleCase{"withdraw", withdraw, "1", false, u"2033-03-11 18:00:00"_s, march(14)},
                      RuleCase{"withdraw", withdraw, "1", false, u"2033-03-12 10:00:00"_s, march(15)},
                      RuleCase{"withdraw", withdraw, "1", false, u"2033-03-10 10:00:00"_s, march(11)},
                      RuleCase{"withdraw", withdraw, "1", false, u"2033-03-18 10:00:00"_s, march(22)},
                      RuleCase{"withdraw", withdraw, "9", false, u"2033-03-10 10:00:00"_s, QDate()}));

// Registration gives the day itself before noon and the next business day from noon. Payment gives
// the next business day before 17:00 and the second one from then on: Friday 11 gives Monday 14,
// then Tuesday 15. Support mode moves neither cut-off. Payment has a date even with an empty mode,
// unlike eb13.
INSTANTIATE_TEST_SUITE_P(
    Card, ProcessingDateTest,
    ::testing::Values(RuleCase{"cardRegister", cardRegister, "1", false, u"2033-03-09 11:59:59"_s, march(9)},
                      RuleCase{"cardRegister", cardRegister, "1", false, u"2033-03-09 12:00:00"_s, march(10)},
                      RuleCase{"cardRegister", cardRegister, "1", true, u"2033-03-09 12:00:00"_s, march(10)},
                      RuleCase{"cardRegister", cardRegister, "2", false, u"2033-03-12 15:00:00"_s, march(14)},
                      RuleCase{"cardRegister", cardRegister, "1", false, u"2033-03-18 12:00:00"_s, march(22)},
                      RuleCase{"cardPay", cardPay, "1", false, u"2033-03-11 16:59:59"_s, march(14)},
                      RuleCase{"cardPay", cardPay, "1", false, u"2033-03-11 17:00:00"_s, march(15)},
                      RuleCase{"cardPay", cardPay, "1", true, u"2033-03-11 17:00:00"_s, march(15)},
                      RuleCase{"cardPay", cardPay, "2", false, u"2033-03-09 16:59:59"_s, march(10)},
                      RuleCase{"cardPay", cardPay, "2", false, u"2033-03-09 17:00:00"_s, march(11)},
                      RuleCase{"cardPay", cardPay, "", false, u"2033-03-29 10:00:00"_s, march(31)}));

// The results fit going back two calendar days before noon and one from noon, then back further to
// a business day. Wednesday 9 gives the 7th, then the 8th. Monday 14 gives Friday 11 at both
// hours, because Saturday and Sunday both roll back to it; counting two business days would give
// Thursday 10 in the morning. Support mode leaves the noon cut-off in place.
INSTANTIATE_TEST_SUITE_P(Lookup, ProcessingDateTest,
                         ::testing::Values(RuleCase{"lookup", lookup, "1", false, u"2033-03-09 11:00:00"_s, march(7)},
                                           RuleCase{"lookup", lookup, "1", false, u"2033-03-09 11:59:59"_s, march(7)},
                                           RuleCase{"lookup", lookup, "1", false, u"2033-03-09 12:00:00"_s, march(8)},
                                           RuleCase{"lookup", lookup, "1", true, u"2033-03-09 14:00:00"_s, march(8)},
                                           RuleCase{"lookup", lookup, "1", false, u"2033-03-14 09:00:00"_s, march(11)},
                                           RuleCase{"lookup", lookup, "1", false, u"2033-03-14 15:00:00"_s, march(11)},
                                           RuleCase{"lookup", lookup, "2", false, u"2033-03-22 09:00:00"_s, march(18)},
                                           RuleCase{"lookup", lookup, "2", false, u"2033-03-22 15:00:00"_s, march(18)},
                                           RuleCase{"lookup", lookup, "2", false, u"2033-03-31 15:00:00"_s,
                                                    march(29)}));

} // namespace
