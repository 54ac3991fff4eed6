/*
 * Lists the files that still wait to be handled, one section per kind. Each loader tidies its work
 * folders first, so that the archive steps have run before the remaining names are read.
 * loadEb11Pending takes its rows from the files themselves. The EB14 and EB22 loaders share
 * loadRequests, which takes its rows from the request table of the client database and, unless the
 * relay is used, compares them with the result files left in the folder. Folder and archive
 * failures are not reported; they only change which files are listed.
 */
#include "transfer/PendingFiles.h"

#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/FormHelpers.h"
#include "shared/KftcFile.h"
#include "shared/ServerClock.h"
#include "shared/TransferStatusCodes.h"
#include "shared/WorkFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

namespace Status = shared::TransferStatusCodes;

using Step = core::Result<void> (*)(core::Database&, const QString&, const shared::YieldTurn&);

// Tidies a kind's work folder: empty or misnamed files are put aside, the
// others go to the kind's archive step. Answers what is left.
QStringList tidy(core::Database& db, const QString& kind, Step step)
{
    const QString folder = shared::KftcWorkFolder(db.context(), kind);
    (void)shared::MakeFolderIfMissing(folder);
    const auto names = shared::tidyWorkFolder(db, kind, true);
    // To the callers a folder that cannot be read looks like an empty one.
    if (!names)
        return {};
    for (const QString& name : *names) {
        const auto key = shared::workFileKey(db.context().messages(), platform::joinPath(folder, name));
        if (!key) {
            (void)shared::rejectWorkFile(db, kind, name, key.error());
            continue;
        }
        (void)step(db, *key, {});
    }
    // The folder is read a second time because the steps above may have taken files out of it.
    const auto left = shared::tidyWorkFolder(db, kind, true);
    return left ? *left : QStringList();
}

QString wholeOrZero(const QString& field)
{
    // Counts lose their padding ("0012" gives "12"), and a blank or non-numeric field counts as
    // "0".
    bool ok = false;
    const qlonglong n = field.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : u"0"_s;
}

QString stamp(qlonglong unixTime)
{
    // The text is in the local time zone of this machine.
    return QDateTime::fromSecsSinceEpoch(unixTime).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// What differs between the EB13/EB14 and EB21/EB22 pairs. Both loaders at the end fill it by
// position, so a field added or moved here must be changed there too.
struct RequestKind
{
    QString table;    // ea13 or ea21
    QString request;  // EB13 or EB21
    QString result;   // EB14 or EB22
    Step clear;       // the request folder's step
    Step archive;     // the result folder's step
    int businessDays; // to the expected receipt
    QString notYet;   // the remark of a file not yet overdue
    bool eb13;
};

PendingSection loadRequests(core::Database& db, const QDate& today, const RequestKind& k)
{
    const core::SessionState& s = db.session();
    // Both folders are tidied even when there is no client database and the section stays empty.
    // The names left in the result folder are kept for the matching below.
    tidy(db, k.request, k.clear);
    const QStringList results = tidy(db, k.result, k.archive);
    const QString client = s.clientDatabase();
    PendingSection out;
    if (client.isEmpty())
        return out;
    const bool relay = s.transfersThroughRelay();
    // Either pair fills columns 2 and 3, so the later columns keep their numbers for both kinds: 4
    // pross_stat, 5 send_stat and, with the relay, 6 stat and 7 recvdate.
    const QString counts = k.eb13 ? u"t.create_cnt, t.delete_cnt"_s : u"t.total_cnt, t.total_money"_s;
    const QString nameCondition = k.eb13 ? u" AND t.filename LIKE 'EB13%'"_s : QString();
    QString sql;
    core::SqlValues values;
    if (relay) {
        // The relay stores names without the leading "EB": EB13240315 is joined as 13240315. The
        // left join keeps requests that have no relay row yet.
        sql = u"SELECT t.makedate, t.filename, "_s + counts + u", t.pross_stat, t.send_stat, r.stat, r.recvdate FROM "_s
              + client + u'.' + k.table
              + u" t LEFT JOIN ravo.filerun r ON r.filename = SUBSTRING(t.filename, 3, 8) AND r.id = ? "_s
                u"WHERE t.pross_stat = '0'"_s
              + nameCondition + u" ORDER BY t.pross_stat, t.makedate DESC"_s;
        values = {s.OrgCode};
    } else {
        // With direct transfer, requests at '9' are listed besides those at '0'.
        const QString stats = s.transfersDirectToKftc() ? u"('0', '9')"_s : u"('0')"_s;
        sql = u"SELECT t.makedate, t.filename, "_s + counts + u", t.pross_stat, t.send_stat FROM "_s + client + u'.'
              + k.table + u" t WHERE t.pross_stat IN "_s + stats + nameCondition
              + u" ORDER BY t.pross_stat, t.makedate DESC"_s;
    }
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    const Status::StatusList list = k.eb13 ? Status::StatusList::PendingEb13 : Status::StatusList::PendingEb21;
    int waiting = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString name = rs.text(1);
        QString second = rs.text(3);
        if (!k.eb13)
            second = shared::formatThousands(second.toLongLong());
        QStringList row{stamp(rs.value(0).toLongLong()), name, QString(), rs.text(2), second, QString()};
        if (relay) {
            const QString recv = rs.text(7);
            // The first six digits, yymmdd, are shown: 240315 becomes 24-03-15.
            if (!recv.isEmpty())
                row[2] = recv.mid(0, 2) + u'-' + recv.mid(2, 2) + u'-' + recv.mid(4, 2);
            // A null, as from a missing relay row, is kept apart from state 0; toInt() alone would
            // turn both into 0.
            const std::optional<int> stat = rs.value(6).isNull() ? std::nullopt : std::optional(rs.value(6).toInt());
            row[5] = Status::relayStatText(list, stat, recv);
        } else {
            row[5] = Status::statusText(list, {s.TransferMode, rs.text(4), rs.value(5).toInt(), {}, {}, name});
            // Characters 5 to 10 of the name hold yymmdd: EB13240315 gives 2024-03-15. Without a
            // valid date the row keeps its status text and is not matched with a result file.
            const QDate fileDate = QDate::fromString(u"20"_s + name.mid(4, 6), u"yyyyMMdd"_s);
            if (fileDate.isValid()) {
                QDate expected;
                if (s.transfersDirectToKftc()) {
                    expected = shared::AddBusinessDays(db, fileDate, k.businessDays);
                    row[2] = expected.toString(u"yyyy-MM-dd"_s);
                }
                for (const QString& result : results) {
                    // Only the last four characters, month and day, are compared: EB13240315
                    // matches a result name ending in 0315. The match replaces the status text,
                    // and the break counts the row once.
                    if (result.right(4) == name.right(4)) {
                        row[5] = kPendingRemark;
                        ++waiting;
                        break;
                    }
                }
                // Reached without a status text or a matching result. A file expected on the 15th
                // gets the ordinary remark up to the 19th and the warning from the 20th, when the
                // 15th lies before today less four days.
                if (row[5].isEmpty() && s.transfersDirectToKftc())
                    row[5] = expected < today.addDays(-4) ? u"경고 : 금융결제원에서 파일이 삭제 될 수 있습니다."_s
                                                          : k.notYet;
            }
        }
        out.rows.append(row);
    }
    // The button needs direct transfer and at least one row whose result file is already in the
    // folder.
    out.applyVisible = !relay && s.transfersDirectToKftc() && waiting > 0;
    return out;
}

} // namespace

PendingSection loadEb11Pending(core::Database& db)
{
    const QStringList names = tidy(db, u"EB11"_s, &shared::ArchiveEb11File);
    const QString folder = shared::KftcWorkFolder(db.context(), u"EB11"_s);
    const QString org = db.session().OrgCode.trimmed();
    PendingSection out;
    QStringList sorted = names;
    sorted.sort();
    for (const QString& name : sorted) {
        const QString path = platform::joinPath(folder, name);
        const auto records = shared::readEb11Records(path);
        // A file that cannot be read is left out of the list.
        if (!records)
            continue;
        QString remark;
        QString fresh = u"0"_s, cancelled = u"0"_s, arbitrary = u"0"_s;
        // Set by a trailer or by a faulty record, so a file holding neither is listed but does not
        // bring up the apply button by itself.
        bool counted = false;
        for (const QByteArray& bytes : *records) {
            const shared::Eb11Record record(bytes);
            const char type = record.type();
            // The first faulty record ends the reading. Its remark replaces the usual one, and the
            // three counts stay "0" unless a trailer came before it.
            if (type != 'H' && type != 'R' && type != 'T') {
                remark = u"잘못된 승인의뢰(EB11)파일 입니다.(처리불가능)"_s;
                counted = true;
                break;
            }
            if (record.org().trimmed() != org) {
                remark = u"이용기관코드가 다른파일입니다.(처리불가능)"_s;
                counted = true;
                break;
            }
            if (type == 'T') {
                fresh = wholeOrZero(record.registrations());
                cancelled = wholeOrZero(record.cancellations());
                arbitrary = wholeOrZero(record.arbitrary());
                counted = true;
            }
        }
        const QDateTime modified = QFileInfo(path).lastModified();
        const QString created = modified.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        // The name gives only month and day, so the year comes from the file's modification time:
        // EB110315 last changed in 2024 shows 2024-03-15.
        const QString fileDate = modified.toString(u"yyyy"_s) + u'-' + name.mid(4, 2) + u'-' + name.mid(6, 2);
        out.rows.append(
            {created, name, fileDate, fresh, cancelled, arbitrary, remark.isEmpty() ? kPendingRemark : remark});
        out.applyVisible = out.applyVisible || counted;
    }
    return out;
}

PendingSection loadEb14Pending(core::Database& db, const QDate& today)
{
    (void)shared::MakeFolderIfMissing(shared::KftcWorkFolder(db.context(), u"EB12"_s));
    // The result is expected two business days after the file date. The closing true selects the
    // create and delete counts, the EB13 name filter and the EB13 status texts.
    return loadRequests(db, today,
                        {u"ea13"_s, u"EB13"_s, u"EB14"_s, &shared::ClearEb13WorkFiles, &shared::ArchiveEb13Files, 2,
                         u"오후 2시 이후 파일을 수신하여 주십시오."_s, true});
}

PendingSection loadEb22Pending(core::Database& db, const QDate& today)
{
    // Here the result is expected after one business day, and the second figure is an amount,
    // shown with thousands separators.
    return loadRequests(db, today,
                        {u"ea21"_s, u"EB21"_s, u"EB22"_s, &shared::ClearEb21WorkFiles, &shared::ArchiveEb21Files, 1,
                         u"오전 10시 이후 파일을 수신하여 주십시오."_s, false});
}

} // namespace velto::transfer
