/*
 * Turns an EA11 request file into an EA12 answer that refuses a chosen number of its entries, then
 * moves the request out of the work folder. LoadEa11File picks a file, and readEa11Listing fills
 * the listing that writeEa12File later takes back. There the typed counts are read, checked
 * against the listing's totals and handed to ea12Content with the records read afresh from disk.
 * The request is archived only after the EA12 file is committed, so a failed write leaves it where
 * it was.
 */
#include "kftcfiles/eb11/Ea12File.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/FormHelpers.h"
#include "shared/ProcessLog.h"
#include "shared/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

QByteArray seven(qint64 n)
{
    // A count that ZeroPad cannot give in seven digits becomes 9999999, so the trailer built in
    // ea12Content keeps its field positions.
    return shared::ZeroPad(n, 7).valueOr(QByteArray(7, '9'));
}

// The EA11 file leaves the work folder for the year folder of its archive; an
// archived copy is never replaced, a file without a date is put aside.
void archiveEa11(core::Database& db, const Ea11Listing& listing, const QByteArray& header)
{
    const QString six = shared::FieldOf(header, 27, 6);
    if (!shared::IsDigits(six) || six.size() != 6) {
        (void)shared::rejectWorkFile(db, u"EA11"_s, listing.fileName, u"일자 없음"_s);
        return;
    }
    // Header date 240315 gives the year folder 2024; the century is fixed at 20.
    const QString yearFolder = QDir(shared::kftcArchiveFolder(db.session(), u"EA11"_s)).filePath(u"20"_s + six.left(2));
    QDir().mkpath(yearFolder);
    const QString archived = shared::findEntry(yearFolder, listing.fileName);
    if (QFileInfo::exists(archived)) {
        QFile a(archived);
        QFile w(listing.path);
        // The work file is removed only when the archived copy is equal byte for byte. A file that
        // cannot be opened counts as different and is put aside. Both branches close the work file
        // first, because Windows does not remove a file that is still open.
        if (a.open(QIODevice::ReadOnly) && w.open(QIODevice::ReadOnly) && a.readAll() == w.readAll()) {
            w.close();
            QFile::remove(listing.path);
        } else {
            w.close();
            (void)shared::rejectWorkFile(db, u"EA11"_s, listing.fileName, u"같은 이름의 백업 파일과 내용이 다름"_s);
        }
        return;
    }
    if (QFile::copy(listing.path, archived))
        QFile::remove(listing.path);
}

} // namespace

QList<QByteArray> readEa11Records(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // Half a record is added before dividing: 302 bytes give 3 records and drop 2 stray bytes, 260
    // bytes give 3 with the last padded by 40 spaces, and 49 bytes give none.
    const qsizetype count = (data.size() + kEa11RecordLength / 2) / kEa11RecordLength;
    QList<QByteArray> records;
    for (qsizetype i = 0; i < count; ++i) {
        QByteArray r = data.mid(i * kEa11RecordLength, kEa11RecordLength);
        r.append(QByteArray(kEa11RecordLength - r.size(), ' '));
        records.append(r);
    }
    return records;
}

Ea11Listing readEa11Listing(const QString& path, const QString& org)
{
    Ea11Listing listing;
    listing.fileName = QFileInfo(path).fileName();
    listing.path = path;
    const QString ownName = listing.path.right(8);
    // A failed check does not stop the loop while the record kinds are known: rows are still
    // listed and counted, and a later failure replaces the message of an earlier one.
    for (const QByteArray& record : readEa11Records(listing.path)) {
        const char type = record.at(0);
        if (type == 'H') {
            if (shared::FieldOf(record, 19, 8).trimmed().compare(ownName, Qt::CaseInsensitive) != 0)
                listing.message = u"파일명과 파일일자가 맞지 않습니다."_s;
            if (shared::FieldOf(record, 9, 10).trimmed() != org)
                listing.message = u"이용기관코드가 다른파일입니다."_s;
        } else if (type == 'R') {
            if (shared::FieldOf(record, 9, 10).trimmed() != org)
                listing.message = u"이용기관코드가 다른파일입니다."_s;
            // FieldOf counts from 1, so this is the byte ea12Content reads as at(24). The totals
            // raised here are the upper limits in ea12Refusal; a row of another kind is listed but
            // not counted.
            const QString kind = shared::FieldOf(record, 25, 1);
            QString kindText;
            if (kind == u"1") {
                kindText = u"신규"_s;
                ++listing.registrations;
            } else if (kind == u"3") {
                kindText = u"해지"_s;
                ++listing.cancellations;
            }
            QString payer = shared::FieldOf(record, 26, 20).trimmed();
            if (shared::IsDigits(payer)) {
                while (payer.size() > 1 && payer.startsWith(u'0'))
                    payer.remove(0, 1);
            }
            listing.rows.append({kindText, payer, shared::FieldOf(record, 46, 6).replace(u' ', u'0'),
                                 shared::FieldOf(record, 52, 16), shared::FieldOf(record, 68, 16), u"파일 미적용"_s,
                                 shared::FieldOf(record, 19, 6), shared::FieldOf(record, 2, 7)});
        } else if (type == 'T') {
            break;
        } else {
            listing.message = u"잘못된 승인의뢰(EA11)파일 입니다."_s;
            listing.commandShown = false;
            break;
        }
    }
    return listing;
}

Ea11Listing LoadEa11File(core::Database& db)
{
    const QString folder = shared::KftcWorkFolder(db.context(), u"EA11"_s);
    QDir().mkpath(folder);
    QDir().mkpath(shared::KftcWorkFolder(db.context(), u"EA12"_s));
    QDir dir(folder);
    dir.setNameFilters({u"EA*"_s});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList names = dir.entryList();
    if (names.isEmpty())
        return {};
    return readEa11Listing(dir.filePath(names.first()), db.session().OrgCode.trimmed());
}

int ea12Count(const QString& box)
{
    bool ok = false;
    const double value = box.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    // 2.9 counts as 2 and -1.5 as -1. The caps below keep the cast in range, and even two capped
    // counts add up to 2000000000, which still fits an int in ea12Refusal.
    const double whole = std::trunc(value);
    if (whole > 1e9)
        return 1000000000;
    if (whole < -1e9)
        return -1000000000;
    return static_cast<int>(whole);
}

QString ea12Refusal(const Ea11Listing& listing, int registrations, int cancellations)
{
    // A negative count is no count: the file would be written with a negative number in its trailer.
    if (registrations + cancellations < 1 || registrations < 0 || cancellations < 0)
        return u"신규/해지 생성건수는 1건 이상이어야 합니다."_s;
    if (registrations > listing.registrations)
        return u"원본파일에 있는 신규회원수를 초과 할 수 없습니다."_s;
    if (cancellations > listing.cancellations)
        return u"원본파일에 있는 해지회원수를 초과 할 수 없습니다."_s;
    return {};
}

QByteArray ea12Content(const QList<QByteArray>& ea11, int registrations, int cancellations)
{
    if (ea11.isEmpty())
        return {};
    QByteArray out = ea11.first();
    out.replace(20, 2, "12");
    // Appends the first wanted records of one kind in file order and returns how many it found,
    // which can be fewer. The trailer uses that number, so it agrees with the records written.
    // Index 0 is skipped because the header is already in out.
    const auto take = [&ea11, &out](char kind, int wanted) {
        int written = 0;
        for (qsizetype i = 1; i < ea11.size() && written < wanted; ++i) {
            const QByteArray& r = ea11[i];
            if (r.at(0) == 'R' && r.at(24) == kind) {
                // 89 bytes of the request and 11 bytes of refusal make 100 again; another length
                // would shift every record after it.
                out += r.left(89) + "NA017      ";
                ++written;
            }
        }
        return written;
    };
    int cancelled = 0;
    int registered = 0;
    bool hasCancellations = false;
    bool hasRegistrations = false;
    for (const QByteArray& r : ea11) {
        hasCancellations = hasCancellations || (r.at(0) == 'R' && r.at(24) == '3');
        hasRegistrations = hasRegistrations || (r.at(0) == 'R' && r.at(24) == '1');
    }
    if (hasCancellations)
        cancelled = take('3', cancellations);
    if (hasRegistrations)
        registered = take('1', registrations);
    for (qsizetype i = 1; i < ea11.size(); ++i) {
        const QByteArray& r = ea11[i];
        if (r.at(0) != 'T')
            continue;
        // The first 26 bytes and five counts of seven digits take 61 bytes, and 39 spaces fill the
        // record. With 2 cancellations and 3 registrations the counts read 0000005, 0000003,
        // 0000000, 0000002, 0000000.
        QByteArray trailer = r.left(20) + "12" + r.mid(22, 4) + seven(cancelled + registered) + seven(registered)
                             + "0000000" + seven(cancelled) + "0000000";
        trailer += QByteArray(kEa11RecordLength - trailer.size(), ' ');
        out += trailer;
    }
    return out;
}

bool writeEa12File(core::Database& db, const Ea11Listing& listing, const QString& registrations,
                   const QString& cancellations)
{
    const platform::MessageBox messages = db.context().messages();
    const int wantedNew = ea12Count(registrations);
    const int wantedCancel = ea12Count(cancellations);
    if (const QString refusal = ea12Refusal(listing, wantedNew, wantedCancel); !refusal.isEmpty()) {
        messages.show(refusal);
        return false;
    }
    const QList<QByteArray> records = readEa11Records(listing.path);
    const QByteArray content = ea12Content(records, wantedNew, wantedCancel);
    const QString name = u"EA12"_s + listing.fileName.mid(4);
    const QString folder = shared::KftcWorkFolder(db.context(), u"EA12"_s);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure on the way
    // keeps an earlier EA12 file of that name intact.
    QSaveFile file(path);
    if (records.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit()) {
        messages.show(name + u" 파일을 쓸 수 없습니다."_s);
        return false;
    }
    messages.show(u"파일명 : "_s + QDir::toNativeSeparators(path) + u"으로 저장 되었습니다."_s);
    archiveEa11(db, listing, records.first());
    return true;
}

} // namespace velto::kftcfiles
