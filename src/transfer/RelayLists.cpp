/*
 * Sorts the files in the bookkeeping tables into those that can still be sent through the relay
 * and those that cannot. loadRelayLists reads the server's time, then queries both kinds for ready
 * files and again for refused ones. Ready files are split by relayDeadlines, refused ones go
 * straight to the blocked list. Times are compared as yyMMddHH text, which sorts like the time
 * itself within a century.
 */
#include "transfer/RelayLists.h"

#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/ServerClock.h"

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// From 18:00 to 18:59 server time the lists stay empty and only the maintenance flag is set.
constexpr int kMaintenanceHour = 18;

QString shown(const core::Recordset& rs, int field)
{
    // A null shows as a blank cell, not as 0.
    return rs.isNull(field) ? QString() : shared::formatThousands(rs.number(field));
}

// The bookkeeping rows of one kind ("13" or "21") whose relay row is in one of
// the states: "ready" (no row, or at 0) or "refused" (3, 4 or 9); newest first.
core::Recordset bookkeepingRows(core::Database& db, const QString& kind, bool refused)
{
    const core::SessionState& s = db.session();
    const bool mem = kind == u"13";
    // Zeros stand in for the figures a kind lacks, so rowOf finds count, created, cancelled and
    // amount at columns 2 to 5 for both.
    const QString columns =
        mem ? u"e.total_cnt, e.create_cnt, e.delete_cnt, 0"_s : u"e.total_cnt, 0, 0, e.total_money"_s;
    const QString relayCondition = refused ? u"r.stat IN (3, 4, 9)"_s : u"(r.inx IS NULL OR r.stat = 0)"_s;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DISTINCT e.inx, e.filename, "_s + columns + u", r.stat, r.err_msg, e.makedate FROM "_s
                         + s.clientDatabase() + u".ea"_s + kind
                         + u" e LEFT JOIN ravo.filerun r ON r.filename = SUBSTRING(e.filename, 3, 8) AND r.id = ?"
                           u" WHERE e.pross_stat = '0' AND "_s
                         + relayCondition + u" ORDER BY e.makedate DESC, e.inx DESC"_s,
                     {s.OrgCode}, rs);
    return rs;
}

RelayListRow rowOf(const core::Recordset& rs)
{
    RelayListRow row;
    row.fileName = rs.text(1);
    row.count = shown(rs, 2);
    row.created = shown(rs, 3);
    row.cancelled = shown(rs, 4);
    row.amount = shown(rs, 5);
    return row;
}

} // namespace

QDate relayFileDate(const QString& fileName)
{
    // EB13240315 gives 2024-03-15. A month or day that is no number becomes 0, which makes the
    // date invalid.
    if (fileName.size() != 10)
        return {};
    bool ok = false;
    const int yy = fileName.mid(4, 2).toInt(&ok);
    if (!ok)
        return {};
    return QDate(2000 + yy, fileName.mid(6, 2).toInt(), fileName.mid(8, 2).toInt());
}

RelayDeadlines relayDeadlines(core::Database& db, const QString& fileName, bool supportMode)
{
    const QDate date = relayFileDate(fileName);
    // Empty deadlines make loadRelayLists list the file as blocked.
    if (!date.isValid())
        return {};
    const QString yymmdd = u"yyMMdd"_s;
    RelayDeadlines d;
    // Kind 13 may be sent until noon of its own date: EB13240315 gives 24031512. Others close on
    // the business day before, at 12, or at 17 in support mode.
    if (fileName.mid(2, 2) == u"13")
        d.send = date.toString(yymmdd) + u"12"_s;
    else
        d.send = shared::PreviousBusinessDay(db, date).toString(yymmdd) + (supportMode ? u"17"_s : u"12"_s);
    d.expected = shared::AddBusinessDays(db, date, 1).toString(yymmdd) + u"12"_s;
    return d;
}

RelayLists loadRelayLists(core::Database& db)
{
    RelayLists lists;
    // The clock is read at every listing: a reading from before the screen
    // opened could list a file past its deadline.
    shared::ServerNow(db);
    const QDateTime now = shared::lastServerTime(db.session());
    lists.now = now.toString(u"yyMMddHH"_s);
    if (now.time().hour() == kMaintenanceHour) {
        lists.maintenance = true;
        return lists;
    }
    const bool support = db.session().SupportMode;
    for (const QString& kind : {u"13"_s, u"21"_s}) {
        core::Recordset rs = bookkeepingRows(db, kind, false);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            rs.Move(i);
            RelayListRow row = rowOf(rs);
            const RelayDeadlines d = relayDeadlines(db, row.fileName, support);
            // The deadline hour itself is too late: with 24031512 a file is sendable at 11:59 and
            // blocked from 12:00.
            if (!d.send.isEmpty() && d.send > lists.now) {
                row.state = u"전송가능"_s;
                row.sendDeadline = d.send;
                row.expectedResult = d.expected;
                lists.sendable.append(row);
            } else {
                row.state = u"시간초과"_s;
                lists.blocked.append(row);
            }
        }
    }
    for (const QString& kind : {u"13"_s, u"21"_s}) {
        core::Recordset rs = bookkeepingRows(db, kind, true);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            rs.Move(i);
            RelayListRow row = rowOf(rs);
            // State 3 is shown as a send error, 4 and 9 as not sendable. The refused flag set
            // below tells these rows from those that ran out of time.
            row.state = rs.number(6) == 3 ? u"전송오류"_s : u"전송불가"_s;
            row.error = rs.text(7).trimmed();
            row.refused = true;
            lists.blocked.append(row);
        }
    }
    return lists;
}

} // namespace velto::transfer
