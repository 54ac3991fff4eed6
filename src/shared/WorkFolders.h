#pragma once

#include "shared/ByteString.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace velto::platform {
class MessageBox;
} // namespace velto::platform

namespace velto::core {
class AppContext;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {

// One turn of the message loop, given by the listing screen (its UiYield);
// empty for none.
using YieldTurn = std::function<void()>;

// The KFTC work folders of the signed-in login, below the data root:
// morvacms/<LoginId>/<kind>, with the work files named kind + MMDD.
QString kftcWorkRoot(const core::AppContext& context);
QString KftcWorkFolder(const core::AppContext& context, const QString& kind);
// The archive of a kind: BackupFolder/<LoginId>/<kind>, one folder per year below it.
QString kftcArchiveFolder(const core::SessionState& session, const QString& kind);
// Where a malformed or misnamed work file of a kind is put aside: beside the
// year folders of its archive.
QString kftcRejectedFolder(const core::SessionState& session, const QString& kind);

// The path of an entry of a folder, matched without regard to letter case as
// Windows matches file names; the path of the name as given when there is none.
QString findEntry(const QString& folder, const QString& name);

// The archive key of a listed work file: the year of its header date followed
// by the MMDD of its name, "yyyymmdd". Fails when the file cannot be read or
// the result is not eight digits (the file is then malformed).
Result<QString> workFileKey(const platform::MessageBox& messages, const QString& path);

// The nine archive operations. Each decides for one file date ("yyyymmdd")
// from the client database whether the work files of that date leave the work
// folder, and moves them into the archive (or, for the clearing operations,
// deletes what is safe to delete). A file whose result is being applied, or
// failed half-way ('9'), stays where it is for a retry. An archived copy is
// never replaced (old EB11 dates aside): a later work file of that name is
// dropped when it holds the same bytes, else put aside as rejected. A copy,
// deletion or folder that fails is returned as an error; a key that is not
// eight digits is refused before anything is touched.
Result<void> ArchiveEb11File(core::Database& db, const QString& key, const YieldTurn& yield = {});
Result<void> ArchiveEb12File(core::Database& db, const QString& key, const YieldTurn& yield = {});
Result<void> ClearEb13WorkFiles(core::Database& db, const QString& key, const YieldTurn& yield = {});
Result<void> ArchiveEb13Files(core::Database& db, const QString& key, const YieldTurn& yield = {});
Result<void> ClearEb21WorkFiles(core::Database& db, const QString& key, const YieldTurn& yield = {});
Result<void> ArchiveEb21Files(core::Database& db, const QString& key, const YieldTurn& yield = {});
Result<void> ArchiveEi13File(core::Database& db, const QString& key, const YieldTurn& yield = {});
Result<void> ArchiveEi13AgreeImages(core::Database& db, const QString& key, const YieldTurn& yield = {});
// kindAndKey: the two digits of the kind followed by the key, such as "11" + "yyyymmdd".
Result<void> ArchiveSentFile(core::Database& db, const QString& kindAndKey);

// Puts a work file of a kind aside into its rejected folder (never over an
// earlier one of the same name) and writes the process log. Answers where it went.
Result<QString> rejectWorkFile(core::Database& db, const QString& kind, const QString& fileName, const QString& reason);

// Before a screen hands its listed files to the operations: every file of the
// kind's work folder that is not named kind + four characters (eight in all),
// and every empty file when emptyIsMalformed, is put aside as rejected. Answers
// the names that remain, in folder order. A missing work folder lists nothing.
Result<QStringList> tidyWorkFolder(core::Database& db, const QString& kind, bool emptyIsMalformed);

} // namespace velto::shared
