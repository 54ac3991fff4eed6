/*
 * Builds the rows of the send and received lists from the work folders and decodes the application
 * records of an EB11 file. Both lists end in listKinds, which tidies each folder and reads each
 * remaining file's date and totals. loadSendList first runs a step per kind on its files, so the
 * listing afterwards shows only what those steps left. Failures in building a list go back to the
 * caller, while readEb11Detail reports none and returns what it could read.
 */
#include "transfer/KftcWorkLists.h"

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "shared/ByteString.h"
#include "shared/FileOps.h"
#include "shared/FormHelpers.h"
#include "shared/KftcFile.h"
#include "shared/PayerNumbers.h"
#include "shared/WorkFolders.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

using Step = core::Result<void> (*)(core::Database&, const QString&, const shared::YieldTurn&);

// Rows follow the order of kinds, then the order in which tidyWorkFolder gives the names. One
// failure discards the rows gathered so far.
core::Result<QList<WorkFileRow>> listKinds(core::Database& db, const QStringList& kinds)
{
    QList<WorkFileRow> rows;
    for (const QString& kind : kinds) {
        const auto names = shared::tidyWorkFolder(db, kind, true);
        if (!names)
            return core::Failure{names.error()};
        const QString folder = shared::KftcWorkFolder(db.context(), kind);
        for (const QString& name : *names) {
            const QString path = platform::joinPath(folder, name);
            const auto key = shared::workFileKey(db.context().messages(), path);
            if (!key)
                return core::Failure{key.error()};
            const auto totals = shared::KftcFileTotals(path);
            if (!totals)
                return core::Failure{totals.error()};
            // The key starts with the date as eight digits: 20240315 becomes 2024-03-15.
            WorkFileRow row{name, key->left(4) + u'-' + key->mid(4, 2) + u'-' + key->mid(6, 2), {}};
            for (const QString& t : totals->split(u','))
                row.totals.append(kftcNumber(t));
            // Short totals are padded with blanks, so a row has at least five cells to index.
            while (row.totals.size() < 5)
                row.totals.append(QString());
            rows.append(row);
        }
    }
    return rows;
}

} // namespace

QString kftcNumber(const QString& text)
{
    // Leading zeros and outer blanks vanish from a number (" 0012000" gives 12,000), while text
    // that is no number comes back untrimmed.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? shared::formatThousands(n) : text;
}

core::Result<QList<WorkFileRow>> loadSendList(core::Database& db)
{
    for (const QString& kind : {u"EB11"_s, u"EB12"_s, u"EB13"_s, u"EB14"_s, u"EB21"_s, u"EB22"_s, u"EI13"_s})
        if (const auto made = shared::MakeFolderIfMissing(shared::KftcWorkFolder(db.context(), kind)); !made)
            return core::Failure{made.error()};
    const QList<std::pair<QString, Step>> steps{{u"EB12"_s, &shared::ArchiveEb12File},
                                                {u"EB13"_s, &shared::ClearEb13WorkFiles},
                                                {u"EB21"_s, &shared::ClearEb21WorkFiles},
                                                {u"EI13"_s, &shared::ArchiveEi13File}};
    for (const auto& [kind, step] : steps) {
        const auto names = shared::tidyWorkFolder(db, kind, true);
        if (!names)
            return core::Failure{names.error()};
        const QString folder = shared::KftcWorkFolder(db.context(), kind);
        for (const QString& name : *names) {
            const auto key = shared::workFileKey(db.context().messages(), platform::joinPath(folder, name));
            if (!key) {
                // A header without a date cannot be filed: it is put aside, not lost.
                if (const auto put = shared::rejectWorkFile(db, kind, name, key.error()); !put)
                    return core::Failure{put.error()};
                continue;
            }
            // Unlike a file without a readable key, which is skipped, a failing step ends the
            // whole load.
            if (const auto done = step(db, *key, {}); !done)
                return core::Failure{done.error()};
        }
    }
    // listKinds reads the folders again, because the names read above are out of date once the
    // steps have run.
    return listKinds(db, {u"EB12"_s, u"EB13"_s, u"EB21"_s, u"EI13"_s});
}

core::Result<QList<WorkFileRow>> loadRecvList(core::Database& db)
{
    return listKinds(db, {u"EB11"_s, u"EB14"_s, u"EB22"_s});
}

QString eb11DetailChannel(const QString& channel, const QString& marker, const QString& kind)
{
    const QString kindText = kind == u"1"_s   ? u"신규"_s
                             : kind == u"3"_s ? u"해지"_s
                             : kind == u"7"_s ? u"임의해지"_s
                                              : QString();
    if (channel.trimmed().isEmpty())
        return u"접수채널 정보없음"_s;
    // Only ok matters here, not the value: "0001" counts as a number, "CHNG" or a blank marker
    // does not.
    bool number = false;
    marker.toInt(&number);
    if (channel == u"1"_s) {
        if (marker == u"CHNG"_s)
            return u"참가기관 계좌변경"_s;
        return number ? u"참가기관 "_s + kindText : u"참가기관 접수처리"_s;
    }
    if (channel == u"4"_s) {
        if (marker == u"CHNG"_s)
            return u"통합관리서비스 계좌변경"_s;
        // The kind shows only with the CNCL marker: kind 3 then gives "통합관리서비스 해지".
        return marker == u"CNCL"_s ? u"통합관리서비스 "_s + kindText : u"통합관리서비스 접수처리"_s;
    }
    return {};
}

Eb11Detail readEb11Detail(core::Database& db, const QString& path)
{
    Eb11Detail out;
    QFile file(path);
    // A file that cannot be opened gives no rows and leaves damaged false.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QByteArray data = file.readAll();
    // A file of 1250 bytes leaves 50 over after ten records of 120, so it is marked damaged, yet
    // its whole R records are still listed.
    out.damaged = data.size() % shared::kEb11RecordLength != 0;
    for (const QByteArray& bytes : shared::eb11RecordsOf(data)) {
        // A last record cut short is no record here.
        const shared::Eb11Record record(bytes);
        if (bytes.size() != shared::kEb11RecordLength || record.type() != 'R')
            continue;
        Eb11DetailRow row;
        row.seq = record.seq();
        row.date = record.requestDate();
        row.payerOriginal = record.payer().trimmed();
        const auto converted = shared::ConvertPayerNumber(db, row.payerOriginal, u"apply"_s);
        // A payer number that fails to convert leaves this cell blank; the row stays, with the
        // original number beside it.
        row.payerDorn = converted ? *converted : QString();
        row.bank = record.bank().replace(u' ', u'0');
        row.account = record.account().trimmed();
        row.holder = record.holder().trimmed();
        // Has to be set before the channel text below, which reads it as the marker.
        row.branch = record.marker();
        row.channel = eb11DetailChannel(record.channel(), row.branch, record.kind());
        out.rows.append(row);
    }
    return out;
}

} // namespace velto::transfer
