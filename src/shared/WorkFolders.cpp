/*
 * Decides when KFTC work files leave a login's work folder, and then archives them, deletes them
 * or puts them aside as rejected. The operations that take a file date run through withChecks, so
 * no path or query is built from an unchecked key or session. They then usually ask the client
 * database how far the file has come. The shared move is moveToArchive, which copies first and
 * deletes afterwards, so an interrupted run can be repeated. Work files that clash with an
 * archived copy, or that tidyWorkFolder finds misnamed, end in rejectWorkFile, which also writes
 * the process log.
 */
#include "shared/WorkFolders.h"

#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/FormHelpers.h"
#include "shared/KftcFile.h"
#include "shared/ProcessLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using velto::platform::joinPath;

namespace velto::shared {

namespace {

// The first date whose EB11 lines are recorded in file_ea11: files before it
// are archived without asking the database.
const QString kFirstRecordedEb11 = u"20040303"_s;

// A key becomes part of folder and file names: only eight digits may.
Result<void> checkKey(const QString& key)
{
    // Only length and digits are tested, not the calendar: "20241399" passes. That is enough for
    // the fixed cuts left(4), mid(2) and mid(4, 4) made from the key later.
    if (key.size() != 8 || !shared::IsDigits(key))
        return Failure{u"KFTC 파일의 날짜가 올바르지 않습니다: %1"_s.arg(key)};
    return {};
}

// The login becomes a folder name in both the work root and the archive, and the client database
// name is joined into SQL text, so all three values must stand before either is built.
Result<void> checkLogin(const core::SessionState& session)
{
    if (!platform::isPlainFileName(session.LoginId))
        return Failure{u"로그인 아이디로 폴더를 만들 수 없습니다."_s};
    if (session.BackupFolder.isEmpty())
        return Failure{u"백업 폴더가 정해지지 않았습니다."_s};
    if (session.clientDatabase().isEmpty())
        return Failure{u"고객 데이터베이스가 정해지지 않았습니다."_s};
    return {};
}

// QFile::remove also answers false for a file that is not there, so callers first test that the
// file exists or have just copied it.
Result<void> removeFile(const QString& path)
{
    if (QFile::remove(path))
        return {};
    return Failure{u"파일을 지울 수 없습니다: %1"_s.arg(path)};
}

// QFile::copy does not overwrite: an existing target makes it fail. A caller that wants to replace
// a file must remove the old one first.
Result<void> copyFile(const QString& from, const QString& to)
{
    if (QFile::copy(from, to))
        return {};
    return Failure{u"파일을 백업 폴더로 복사할 수 없습니다: %1"_s.arg(from)};
}

// The values are bound to the question marks in order; only database and table names are part of
// the SQL text, because identifiers cannot be bound.
qlonglong count(core::Database& db, const QString& sql, const core::SqlValues& values)
{
    return db.QueryValue(sql, values).toLongLong();
}

// Decides what a missing work file means when there is no archived copy either: Guarded treats it
// as nothing to do, Unguarded lets the copy fail and so reports an error.
enum class Guard { Guarded, Unguarded };
// ArchiveEi13File relies on the difference between these values, since the agreement images follow
// only a file that was copied in this very run.
enum class Moved { No, Copied, AlreadyArchived };

// True when both files hold the same bytes.
bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    // Comparing the sizes first settles most differences without reading, and lets the loop below
    // stop at the end of the first file alone. Two empty files count as equal.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 kChunk = 64 * 1024;
    while (!fa.atEnd()) {
        const QByteArray chunk = fa.read(kChunk);
        if (chunk.isEmpty() || chunk != fb.read(kChunk))
            return false; // a read that fails counts as a difference
    }
    return true;
}

// The move of one work file of a kind and key into its year folder. An archived
// copy is never replaced: a second work file of that name leaves the work
// folder all the same. When it is the archived file again it is dropped; one
// with other content is put aside as rejected rather than lost.
Result<Moved> moveToArchive(core::Database& db, const QString& kind, const QString& key, Guard guard,
                            const YieldTurn& yield)
{
    const core::SessionState& session = db.session();
    // For kind "EB13" and key "20240315" the year folder is "2024" and the file name "EB130315".
    // The name carries no year, so the year folder is what keeps the same day of two years apart.
    const QString yearFolder = findEntry(kftcArchiveFolder(session, kind), key.left(4));
    if (auto made = MakeFolderIfMissing(yearFolder); !made)
        return Failure{made.error()};
    const QString name = kind + key.mid(4, 4);
    const QString work = findEntry(KftcWorkFolder(db.context(), kind), name);
    const QString archive = findEntry(yearFolder, name);
    const bool workExists = QFileInfo::exists(work);
    // The archive is looked at before the guard, so an earlier completed move counts as success
    // even for an Unguarded call whose work file is gone.
    if (QFileInfo::exists(archive)) {
        if (workExists && sameContent(work, archive)) {
            if (auto r = removeFile(work); !r)
                return Failure{r.error()};
        } else if (workExists) {
            // The name is taken from the path findEntry matched, so the rejected file keeps the
            // letter case it has on disk.
            const auto aside =
                rejectWorkFile(db, kind, QFileInfo(work).fileName(), u"같은 이름의 백업 파일과 내용이 다름"_s);
            if (!aside)
                return Failure{aside.error()};
        }
        return Moved::AlreadyArchived;
    }
    if (guard == Guard::Guarded && !workExists)
        return Moved::No;
    // The work file is deleted only after the copy succeeded. If a run ends between the two steps,
    // the next one finds equal bytes in the archive and just drops the work file.
    if (auto r = copyFile(work, archive); !r)
        return Failure{r.error()};
    // Calling an empty std::function throws, so the optional callback is tested before each use.
    if (yield)
        yield();
    if (auto r = removeFile(work); !r)
        return Failure{r.error()};
    return Moved::Copied;
}

// How far the bookkeeping row of a request file has come.
struct RequestState
{
    qlonglong waiting = 0;  // '0': the result has not been applied
    qlonglong applying = 0; // '9': an apply started and did not finish
    qlonglong applied = 0;  // '1'
};

// Counts the rows of one request file by state. A value other than these three is counted nowhere,
// and a file without rows gives three zeros, which the callers must interpret for themselves.
RequestState requestState(core::Database& db, const QString& table, const QString& fileName)
{
    const QString sql =
        u"SELECT pross_stat FROM "_s + db.session().clientDatabase() + u'.' + table + u" WHERE filename = ?"_s;
    core::Recordset rs;
    db.OpenRecordset(sql, {fileName}, rs);
    RequestState state;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString stat = rs.text(0);
        if (stat == u"0"_s)
            ++state.waiting;
        else if (stat == u"9"_s)
            ++state.applying;
        else if (stat == u"1"_s)
            ++state.applied;
    }
    return state;
}

// The clearing of a request file and its result once nothing waits. A file is
// deleted only when it is applied or already archived; one of a request the
// database no longer knows is archived rather than lost, and a half-applied
// one stays for a retry.
Result<void> clearPair(core::Database& db, const QString& table, const QString& requestKind, const QString& resultKind,
                       const QString& key, const YieldTurn& yield)
{
    // The database names a file with a two-digit year: key "20240315" gives "EB13240315" here,
    // while the file on disk is "EB130315".
    const RequestState state = requestState(db, table, requestKind + key.mid(2));
    if (state.waiting > 0 || state.applying > 0)
        return {};
    // The result file goes first; if it cannot be handled, the function returns before the request
    // file is touched.
    for (const QString& kind : {resultKind, requestKind}) {
        const QString work = findEntry(KftcWorkFolder(db.context(), kind), kind + key.mid(4, 4));
        if (!QFileInfo::exists(work))
            continue;
        // At least one applied row and nothing pending means the work file is no longer needed, so
        // it is deleted without a copy. With no applied row it takes the archive path below.
        if (state.applied > 0) {
            if (auto r = removeFile(work); !r)
                return r;
            continue;
        }
        if (auto moved = moveToArchive(db, kind, key, Guard::Guarded, yield); !moved)
            return Failure{moved.error()};
    }
    return {};
}

// Runs the body only when key and session pass, so the lambdas may cut the key and join the client
// database name without testing them again.
template<typename Fn>
Result<void> withChecks(core::Database& db, const QString& key, Fn&& fn)
{
    if (auto r = checkKey(key); !r)
        return r;
    if (auto r = checkLogin(db.session()); !r)
        return r;
    return fn(db.session(), db.session().clientDatabase());
}

// Reduces a move to success or failure, for operations where a missing or already archived file is
// as good as a copied one.
Result<void> ok(const Result<Moved>& moved)
{
    if (!moved)
        return Failure{moved.error()};
    return {};
}

} // namespace

QString kftcWorkRoot(const core::AppContext& context)
{
    return joinPath(core::SystemDriveRoot(context.install()), u"morvacms"_s, context.session().LoginId);
}

QString KftcWorkFolder(const core::AppContext& context, const QString& kind)
{
    return findEntry(kftcWorkRoot(context), kind);
}

QString kftcArchiveFolder(const core::SessionState& session, const QString& kind)
{
    return findEntry(joinPath(session.BackupFolder, session.LoginId), kind);
}

// The name "rejected" cannot collide with a year folder, since those are the first four digits of
// a checked key.
QString kftcRejectedFolder(const core::SessionState& session, const QString& kind)
{
    return joinPath(kftcArchiveFolder(session, kind), u"rejected"_s);
}

QString findEntry(const QString& folder, const QString& name)
{
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    // Reached only when the exact path does not exist, as on a case-sensitive file system where
    // "eb130315" must be found for "EB130315". A missing folder lists nothing, so the exact path
    // is returned and can serve as the target for a new entry.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (platform::sameFileName(entry, name))
            return joinPath(folder, entry);
    return exact;
}

Result<QString> workFileKey(const platform::MessageBox& messages, const QString& path)
{
    const auto date = KftcFileDate(messages, path);
    if (!date)
        return Failure{date.error()};
    // A header date in 2024 and the name "EB130315" give "20240315". A name that is too short,
    // such as "EB1303", gives only "202403" and is refused by checkKey.
    const QString key = date->left(4) + QFileInfo(path).fileName().mid(4, 4);
    if (auto r = checkKey(key); !r)
        return Failure{r.error()};
    return key;
}

Result<void> ArchiveEb11File(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState& session, const QString& clientDb) -> Result<void> {
        // Both strings are eight digits, so comparing them as text orders them by date. "20040303"
        // itself already takes the database path.
        if (key < kFirstRecordedEb11) {
            // Before the lines were recorded: the work file always replaces the archived copy.
            const QString yearFolder = findEntry(kftcArchiveFolder(session, u"EB11"_s), key.left(4));
            if (auto made = MakeFolderIfMissing(yearFolder); !made)
                return made;
            const QString name = u"EB11"_s + key.mid(4, 4);
            const QString work = findEntry(KftcWorkFolder(db.context(), u"EB11"_s), name);
            if (!QFileInfo::exists(work))
                return {};
            const QString archive = findEntry(yearFolder, name);
            // The old copy is removed because copyFile will not overwrite it. This comes after the
            // test for a work file, so a repeated call without one leaves the archive as it is.
            if (QFileInfo::exists(archive)) {
                if (auto r = removeFile(archive); !r)
                    return r;
            }
            if (auto r = copyFile(work, archive); !r)
                return r;
            if (yield)
                yield();
            return removeFile(work);
        }
        const qlonglong lines =
            count(db, u"SELECT COUNT(*) FROM "_s + clientDb + u".file_ea11 WHERE reg_date = ?"_s, {key});
        // No recorded lines means the file has not been taken into the database yet, so it stays
        // in the work folder.
        if (lines == 0)
            return {};
        return ok(moveToArchive(db, u"EB11"_s, key, Guard::Guarded, yield));
    });
}

Result<void> ArchiveEb12File(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState&, const QString& clientDb) -> Result<void> {
        // The EB12 result is judged by the EB11 lines of the same date: one line still at '0'
        // holds the file back, while a date without any lines does not.
        const qlonglong waiting =
            count(db, u"SELECT COUNT(*) FROM "_s + clientDb + u".file_ea11 WHERE reg_date = ? AND pross_stat = ?"_s,
                  {key, u"0"_s});
        if (waiting > 0)
            return {};
        return ok(moveToArchive(db, u"EB12"_s, key, Guard::Guarded, yield));
    });
}

Result<void> ClearEb13WorkFiles(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState&, const QString&) {
        return clearPair(db, u"ea13"_s, u"EB13"_s, u"EB14"_s, key, yield);
    });
}

Result<void> ArchiveEb13Files(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState&, const QString&) -> Result<void> {
        const RequestState state = requestState(db, u"ea13"_s, u"EB13"_s + key.mid(2));
        if (state.waiting > 0 || state.applying > 0)
            return {};
        // The result file is required: if EB14 is neither in the work folder nor archived, this
        // fails and EB13 stays where it is. EB13 itself may be missing.
        if (auto moved = moveToArchive(db, u"EB14"_s, key, Guard::Unguarded, yield); !moved)
            return Failure{moved.error()};
        return ok(moveToArchive(db, u"EB13"_s, key, Guard::Guarded, yield));
    });
}

Result<void> ClearEb21WorkFiles(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState&, const QString&) {
        return clearPair(db, u"ea21"_s, u"EB21"_s, u"EB22"_s, key, yield);
    });
}

Result<void> ArchiveEb21Files(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState&, const QString&) -> Result<void> {
        // An applied row is needed here, so files of a request the database does not know stay in
        // place, whereas ArchiveEb13Files moves them.
        if (requestState(db, u"ea21"_s, u"EB21"_s + key.mid(2)).applied == 0)
            return {};
        if (auto moved = moveToArchive(db, u"EB22"_s, key, Guard::Unguarded, yield); !moved)
            return Failure{moved.error()};
        return ok(moveToArchive(db, u"EB21"_s, key, Guard::Guarded, yield));
    });
}

Result<void> ArchiveEi13File(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState& session, const QString& clientDb) -> Result<void> {
        // SUBSTRING counts from 1, so position 5 skips the four characters of the kind:
        // "EI13240315" is compared as "240315", the key without its century.
        const qlonglong sent = count(
            db, u"SELECT COUNT(*) FROM "_s + clientDb + u".ei13 WHERE SUBSTRING(filename, 5) = ? AND send_stat = ?"_s,
            {key.mid(2), u"5"_s});
        if (sent == 0)
            return {};
        // moveToArchive makes only the year folder, so the kind folder above it has to be there
        // first.
        if (auto made = MakeFolderIfMissing(kftcArchiveFolder(session, u"EI13"_s)); !made)
            return made;
        const auto moved = moveToArchive(db, u"EI13"_s, key, Guard::Guarded, yield);
        if (!moved)
            return Failure{moved.error()};
        // When the file was missing or already archived, the images are not looked at from here;
        // ArchiveEi13AgreeImages can be called on its own for them.
        if (*moved != Moved::Copied)
            return {};
        if (yield)
            yield();
        return ArchiveEi13AgreeImages(db, key, yield);
    });
}

Result<void> ArchiveEi13AgreeImages(core::Database& db, const QString& key, const YieldTurn& yield)
{
    return withChecks(db, key, [&](core::SessionState& session, const QString& clientDb) -> Result<void> {
        core::Recordset rs;
        db.OpenRecordset(u"SELECT user_no, LEFT(bank_code, 3), account_no, sign_date FROM "_s + clientDb
                             + u".file_ei13 WHERE reg_date = ?"_s,
                         {key.mid(2)}, rs);
        if (rs.RecordCount() == 0)
            return {};
        const QString archiveFolder = kftcArchiveFolder(session, u"EI13"_s);
        if (auto made = MakeFolderIfMissing(archiveFolder); !made)
            return made;
        const QString archived = findEntry(archiveFolder, u"agree_file"_s);
        if (auto made = MakeFolderIfMissing(archived); !made)
            return made;
        const QString work = findEntry(KftcWorkFolder(db.context(), u"EI13"_s), u"agree_file"_s);
        // A refused name does not stop the loop: the other images are still moved, and the refused
        // ones are reported together in one error at the end.
        QStringList refused;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString image = rs.text(0) + u'_' + rs.text(1) + u'_' + rs.text(2) + u'_' + rs.text(3) + u".jpg"_s;
            // The name is made of stored values: it must stay a plain name inside the folder.
            if (!platform::isPlainFileName(image)) {
                refused.append(image);
                continue;
            }
            const QString workImage = findEntry(work, image);
            const QString archivedImage = findEntry(archived, image);
            // Two rows may form the same image name; the second then finds the image archived and
            // nothing left in the work folder, and passes on.
            if (QFileInfo::exists(archivedImage)) {
                if (QFileInfo::exists(workImage)) {
                    if (auto r = removeFile(workImage); !r)
                        return r;
                }
                continue;
            }
            if (!QFileInfo::exists(workImage))
                continue;
            if (auto r = copyFile(workImage, archivedImage); !r)
                return r;
            if (yield)
                yield();
            if (auto r = removeFile(workImage); !r)
                return r;
        }
        if (!refused.isEmpty())
            return Failure{u"동의자료 이름이 올바르지 않아 옮기지 않았습니다: %1"_s.arg(refused.join(u", "_s))};
        return {};
    });
}

// "1120240315" splits into "11" and "20240315" and archives EB110315 under 2024. No bookkeeping
// row is consulted, and a file found in neither place is an error.
Result<void> ArchiveSentFile(core::Database& db, const QString& kindAndKey)
{
    const QString digits = kindAndKey.left(2);
    if (digits.size() != 2 || !shared::IsDigits(digits))
        return Failure{u"KFTC 파일 종류가 올바르지 않습니다: %1"_s.arg(kindAndKey)};
    const QString key = kindAndKey.mid(2);
    return withChecks(db, key, [&](core::SessionState&, const QString&) {
        return ok(moveToArchive(db, u"EB"_s + digits, key, Guard::Unguarded, {}));
    });
}

Result<QString> rejectWorkFile(core::Database& db, const QString& kind, const QString& fileName, const QString& reason)
{
    const core::SessionState& session = db.session();
    // Checked again because tidyWorkFolder and outside callers come here without passing through
    // withChecks.
    if (auto r = checkLogin(session); !r)
        return Failure{r.error()};
    if (!platform::isPlainFileName(fileName) || !platform::isPlainFileName(kind))
        return Failure{u"파일 이름이 올바르지 않습니다: %1"_s.arg(fileName)};
    const QString source = findEntry(KftcWorkFolder(db.context(), kind), fileName);
    const QString kindFolder = kftcArchiveFolder(session, kind);
    const QString rejected = kftcRejectedFolder(session, kind);
    // The order matters: the kind folder is the parent of the rejected folder.
    for (const QString& folder : {kindFolder, rejected}) {
        if (auto made = MakeFolderIfMissing(folder); !made)
            return Failure{made.error()};
    }
    // An earlier rejected file of the same name is kept: the new one gets a number.
    QString target = joinPath(rejected, fileName);
    // A second "EB130315" becomes "EB130315_2", the next "EB130315_3". The link test is needed
    // because exists() follows a link and answers false when its target is gone, though the name
    // is taken.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = joinPath(rejected, fileName + u'_' + QString::number(n));
    if (!QFile::rename(source, target)) {
        if (!QFile::copy(source, target))
            return Failure{u"파일을 옮길 수 없습니다: %1"_s.arg(source)};
        if (auto r = removeFile(source); !r)
            return Failure{r.error()};
    }
    // The log is written after the move, so an error returned from here means that the file has
    // already left the work folder.
    if (auto logged = WriteProcessLog(db,
                                      u"KFTC 작업 파일을 제외 폴더로 옮김: "_s + kind + u'/' + fileName + u" ("_s
                                          + reason + u") -> "_s + target,
                                      LogKftcFile);
        !logged)
        return Failure{logged.error()};
    return target;
}

Result<QStringList> tidyWorkFolder(core::Database& db, const QString& kind, bool emptyIsMalformed)
{
    const QString folder = KftcWorkFolder(db.context(), kind);
    // The list is complete before the first file is moved, so putting files aside does not disturb
    // the loop.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList kept;
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        QString reason;
        // The last four characters are not tested for digits: "EB13abcd" stays in the list and is
        // refused later by workFileKey.
        if (name.size() != 8 || !name.startsWith(kind, Qt::CaseInsensitive))
            reason = u"이름이 맞지 않음"_s;
        else if (emptyIsMalformed && file.size() == 0)
            reason = u"빈 파일"_s;
        if (reason.isEmpty()) {
            kept.append(name);
            continue;
        }
        // The first failure ends the run; files put aside before it stay aside, and a repeated
        // call carries on with the rest.
        if (auto moved = rejectWorkFile(db, kind, name, reason); !moved)
            return Failure{moved.error()};
    }
    return kept;
}

} // namespace velto::shared
