#include "shared/ServerClock.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// The reading every rule starts from: today's date and the whole hour.
struct Reading
{
    QDate today;
    int hour = 0;
};

Reading readClock(core::Database& db)
{
    ServerNow(db);
    const QDateTime now = lastServerTime(db.session());
    return {now.date(), now.time().hour()};
}

bool isWeekend(const QDate& date)
{
    return date.dayOfWeek() >= Qt::Saturday;
}

QDate rollForward(core::Database& db, QDate date)
{
    while (IsHoliday(db, date))
        date = date.addDays(1);
    return date;
}

QDate rollBack(core::Database& db, QDate date)
{
    while (IsHoliday(db, date))
        date = date.addDays(-1);
    return date;
}

QDate nextBusinessDay(core::Database& db, const QDate& date)
{
    return rollForward(db, date.addDays(1));
}

// The KFTC rule shared by the EB13 and EI13 files: a file made before the
// cut-off still carries the previous business day.
QDate kftcFileDate(core::Database& db, const Reading& now)
{
    if (IsHoliday(db, now.today))
        return rollBack(db, now.today);
    const int cutOff = db.session().SupportMode ? 15 : 12;
    if (now.hour < cutOff)
        return PreviousBusinessDay(db, now.today);
    return now.today;
}

// The relay rule: past the relay's last hour the file goes out the next business day.
QDate relayFileDate(core::Database& db, const Reading& now, int lastHour)
{
    if (IsHoliday(db, now.today))
        return rollForward(db, now.today);
    if (now.hour > lastHour)
        return nextBusinessDay(db, now.today);
    return now.today;
}

// The date an EB13 or EI13 file carries on this client's link; the two
// files differ only in the relay's last hour.
QDate transferFileDate(core::Database& db, int relayLastHour)
{
    const Reading now = readClock(db);
    const QString& mode = db.session().TransferMode;
    if (mode == u"1"_s)
        return kftcFileDate(db, now);
    if (mode == u"2"_s)
        return relayFileDate(db, now, relayLastHour);
    return {};
}

} // namespace

QString ServerNow(core::Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')"_s, {}, rs);
    const QDateTime now = QDateTime::fromString(rs.text(0), u"yyyy-MM-dd HH:mm:ss"_s);

    core::SessionState& s = db.session();
    s.ServerTime = now.toString(u"yy-MM-dd HH:mm:ss"_s);
    const QDate today = now.date();
    for (int i = 0; i < static_cast<int>(s.RecentMonths.size()); ++i)
        s.RecentMonths[i] = today.addMonths(-i).toString(u"yy-MM"_s);
    return today.toString(u"yy-MM-dd"_s);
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
    if (count < 1)
        return rollForward(db, date);
    QDate day = date;
    for (int i = 0; i < count; ++i)
        day = nextBusinessDay(db, day);
    return day;
}

QDate PreviousBusinessDay(core::Database& db, const QDate& date)
{
    return rollBack(db, date.addDays(-1));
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
    const QString& mode = db.session().TransferMode;
    if (mode == u"1"_s)
        return nextBusinessDay(db, rollForward(db, now.today));
    if (mode != u"2"_s)
        return {};

    const int lastHour = db.session().SupportMode ? 16 : 11;
    const QDate day = rollForward(db, now.today.addDays(1));
    if (now.hour > lastHour)
        return nextBusinessDay(db, day);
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
    const QDate day = rollForward(db, now.today.addDays(1));
    if (now.hour > 16)
        return nextBusinessDay(db, day);
    return day;
}

QDate ResultLookupDate(core::Database& db)
{
    const Reading now = readClock(db);
    const QDate yesterday = now.today.addDays(-1);
    if (IsHoliday(db, yesterday))
        return rollBack(db, yesterday);
    if (now.hour < 12)
        return PreviousBusinessDay(db, yesterday);
    return yesterday;
}

} // namespace velto::shared
