#include "shared/ServerClock.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// The reading every rule starts from: today's date and the whole hour, with
// the holiday table's days around today read in the same round trip.
struct Reading
{
    QDate today;
    int hour = 0;
    QDate first; // the days from first to last were read with the clock
    QDate last;
    QSet<QDate> holidays;
};

// How many days either side of today the clock reading brings the holidays of:
// more than any rule walks.
constexpr int kHolidaySpan = 20;

void renewSession(core::SessionState& s, const QDateTime& now)
{
    s.ServerTime = now.toString(u"yy-MM-dd HH:mm:ss"_s);
    const QDate today = now.date();
    for (int i = 0; i < static_cast<int>(s.RecentMonths.size()); ++i)
        s.RecentMonths[i] = today.addMonths(-i).toString(u"yy-MM"_s);
}

Reading readClock(core::Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s'), (SELECT GROUP_CONCAT(inday SEPARATOR ',') "
                     u"FROM dornsystem.holiday WHERE inday BETWEEN DATE_FORMAT(NOW() - INTERVAL ? DAY, '%Y-%m-%d') "
                     u"AND DATE_FORMAT(NOW() + INTERVAL ? DAY, '%Y-%m-%d'))"_s,
                     {kHolidaySpan, kHolidaySpan}, rs);
    const QDateTime now = QDateTime::fromString(rs.text(0), u"yyyy-MM-dd HH:mm:ss"_s);
    renewSession(db.session(), now);
    Reading reading{
        now.date(), now.time().hour(), now.date().addDays(-kHolidaySpan), now.date().addDays(kHolidaySpan), {}};
    for (const QString& day : rs.text(1).split(u',', Qt::SkipEmptyParts))
        reading.holidays.insert(QDate::fromString(day, u"yyyy-MM-dd"_s));
    return reading;
}

bool isWeekend(const QDate& date)
{
    return date.dayOfWeek() >= Qt::Saturday;
}

// A holiday as IsHoliday answers it: from the reading's days when the date lies among them.
bool isHoliday(core::Database& db, const Reading& now, const QDate& date)
{
    if (!now.first.isValid() || date < now.first || date > now.last)
        return IsHoliday(db, date);
    return now.holidays.contains(date) || isWeekend(date);
}

QDate rollForward(core::Database& db, const Reading& now, QDate date)
{
    while (isHoliday(db, now, date))
        date = date.addDays(1);
    return date;
}

QDate rollBack(core::Database& db, const Reading& now, QDate date)
{
    while (isHoliday(db, now, date))
        date = date.addDays(-1);
    return date;
}

QDate nextBusinessDay(core::Database& db, const Reading& now, const QDate& date)
{
    return rollForward(db, now, date.addDays(1));
}

// The KFTC rule shared by the EB13 and EI13 files: a file made before the
// cut-off still carries the previous business day.
QDate kftcFileDate(core::Database& db, const Reading& now)
{
    if (isHoliday(db, now, now.today))
        return rollBack(db, now, now.today);
    const int cutOff = db.session().SupportMode ? 15 : 12;
    if (now.hour < cutOff)
        return rollBack(db, now, now.today.addDays(-1));
    return now.today;
}

// The relay rule: past the relay's last hour the file goes out the next business day.
QDate relayFileDate(core::Database& db, const Reading& now, int lastHour)
{
    if (isHoliday(db, now, now.today))
        return rollForward(db, now, now.today);
    if (now.hour > lastHour)
        return nextBusinessDay(db, now, now.today);
    return now.today;
}

// The date an EB13 or EI13 file carries on this client's link; the two
// files differ only in the relay's last hour.
QDate transferFileDate(core::Database& db, int relayLastHour)
{
    const Reading now = readClock(db);
    const core::SessionState& s = db.session();
    if (s.transfersDirectToKftc())
        return kftcFileDate(db, now);
    if (s.transfersThroughRelay())
        return relayFileDate(db, now, relayLastHour);
    return {};
}

} // namespace

QString ServerNow(core::Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')"_s, {}, rs);
    const QDateTime now = QDateTime::fromString(rs.text(0), u"yyyy-MM-dd HH:mm:ss"_s);
    renewSession(db.session(), now);
    return now.date().toString(u"yy-MM-dd"_s);
}

QDateTime lastServerTime(const core::SessionState& session)
{
    // Two-digit years are this century's.
    return QDateTime::fromString(u"20"_s + session.ServerTime, u"yyyy-MM-dd HH:mm:ss"_s);
}

bool IsHoliday(core::Database& db, const QDate& date)
{
    // The table is asked for weekend days too, as for any other day.
    const qlonglong rows =
        db.QueryValue(u"SELECT COUNT(*) FROM dornsystem.holiday WHERE inday = ?"_s, {date.toString(u"yyyy-MM-dd"_s)})
            .toLongLong();
    return rows > 0 || isWeekend(date);
}

QDate AddBusinessDays(core::Database& db, const QDate& date, int count)
{
    const Reading none{{}, 0, QDate(), QDate(), {}};
    if (count < 1)
        return rollForward(db, none, date);
    QDate day = date;
    for (int i = 0; i < count; ++i)
        day = nextBusinessDay(db, none, day);
    return day;
}

QDate PreviousBusinessDay(core::Database& db, const QDate& date)
{
    const Reading none{{}, 0, QDate(), QDate(), {}};
    return rollBack(db, none, date.addDays(-1));
}

QDate Eb13FileDate(core::Database& db)
{
    return transferFileDate(db, 11);
}

QDate Ei13FileDate(core::Database& db)
{
    return transferFileDate(db, 13);
}

QDate WithdrawRequestDate(core::Database& db)
{
    const Reading now = readClock(db);
    const core::SessionState& s = db.session();
    if (s.transfersDirectToKftc())
        return nextBusinessDay(db, now, rollForward(db, now, now.today));
    if (!s.transfersThroughRelay())
        return {};

    const int lastHour = db.session().SupportMode ? 16 : 11;
    const QDate day = rollForward(db, now, now.today.addDays(1));
    if (now.hour > lastHour)
        return nextBusinessDay(db, now, day);
    // A request made over the weekend cannot reach Monday's run: the relay
    // takes it on Tuesday.
    if (isWeekend(now.today) && day.dayOfWeek() == Qt::Monday)
        return day.addDays(1);
    return day;
}

QDate CardRegisterDate(core::Database& db)
{
    const Reading now = readClock(db);
    return relayFileDate(db, now, 11);
}

QDate CardPayDate(core::Database& db)
{
    const Reading now = readClock(db);
    const QDate day = rollForward(db, now, now.today.addDays(1));
    if (now.hour > 16)
        return nextBusinessDay(db, now, day);
    return day;
}

QDate ResultLookupDate(core::Database& db)
{
    const Reading now = readClock(db);
    const QDate yesterday = now.today.addDays(-1);
    if (isHoliday(db, now, yesterday))
        return rollBack(db, now, yesterday);
    if (now.hour < 12)
        return rollBack(db, now, yesterday.addDays(-1));
    return yesterday;
}

QDate filePeriodFrom(QDate serverDate)
{
    const QDate next = serverDate.addMonths(1);
    return QDate(next.year(), next.month(), 1).addMonths(-4);
}

QDate filePeriodTo(QDate serverDate)
{
    const QDate next = serverDate.addMonths(1);
    return QDate(next.year(), next.month(), 1).addDays(-1);
}

} // namespace velto::shared
