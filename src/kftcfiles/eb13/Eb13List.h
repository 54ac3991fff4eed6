#pragma once

#include "core/Database.h"
#include "core/GridColumn.h"
#include "shared/LineFind.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/eb13/TransferStatusCodes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace velto::kftcfiles {

// The find setting of the EB13 screen (support mode).
using Eb13Find = shared::LineFind;

// The period of the file list: from and to, both ends included.
struct Eb13Period
{
    QDate from;
    QDate to;
};

// The find condition on file_ea13 columns named prefix + column (" AND ..."),
// its values appended; empty while no setting is active.
QString eb13FindCondition(const Eb13Find& find, const core::SessionState& session, const QString& prefix,
                          core::SqlValues& values);

// The files of the period ("EB13" + reg_date, from the lines of file_ea13 for
// kind "EB13", of file_ea21 for "EB21") whose lines meet the find setting;
// nullopt while no setting is active.
std::optional<QStringList> filesOfFind(core::Database& db, const QString& kind, const Eb13Period& period,
                                       const shared::LineFind& find);
// " AND e.filename IN (...)" over the names, their values appended.
QString fileNameIn(const QStringList& names, core::SqlValues& values);
// Two SELECT items over a file row "e": the stat and recvdate of its relay row
// on the relay road, NULLs on the KFTC road; their values appended.
QString relayStateColumns(const core::SessionState& s, core::SqlValues& values);

// Where a list statement reads a file's states: its name is the first field;
// pross_stat, send_stat and the two relayStateColumns stand where these say.
struct FileStateFields
{
    int prossStat = 0;
    int sendStat = 0;
    int relayStat = 0;
    int relayDate = 0;
};

// The states of a file row of a list statement.
TransferStatusCodes::FileState fileStateOf(const core::Recordset& rs, const core::SessionState& s,
                                           const FileStateFields& fields);

// The EB14 work folder made when missing and checked: misnamed and empty files
// and those whose header date cannot be read are put aside as rejected,
// answered ones go to the archive with their EB13 file. Answers the names
// left waiting, in folder order.
core::Result<QStringList> checkEb14Folder(core::Database& db, const shared::YieldTurn& yield = {});

// M: the members awaiting a registration or cancellation request.
qint64 awaitingMembers(core::Database& db);

// A column of a file screen's list as its fixed table gives it.
struct ListColumnSpec
{
    const char16_t* title;
    int width;
    int alignment;
};
QList<core::GridColumn> listColumns(std::span<const ListColumnSpec> specs);

// The columns of the EB13 file list; the success and failure counts
// stay empty until the file is applied.
namespace Eb13Column {
enum : int {
    FileName,  // 파일명
    Created,   // 신규건수
    Deleted,   // 해지건수
    Total,     // 전체건수
    CreatedOk, // 신규성공건수
    DeletedOk, // 해지성공건수
    Failed,    // 실패건수
    State,     // 처리상태
    MadeAt,    // 생성일자
    ProssStat, // hidden: the file's pross_stat
    Count,
};
// What the list's export writes, in this order: the counts, the state text and the date.
inline constexpr int kExported[] = {FileName, Created, Deleted, Total, CreatedOk, DeletedOk, Failed, State, MadeAt};
// Left out of the export: the hidden pross_stat is a code the screen's steps
// read; 처리상태 shows the file's state in words.
inline constexpr int kLeftOut[] = {ProssStat};
} // namespace Eb13Column

QList<core::GridColumn> eb13FileColumns();

// What ListEb13Files leaves for the screen.
struct Eb13List
{
    QStringList waitingFiles; // the EB14 files left in the work folder
    qint64 awaiting = 0;      // members waiting for a registration request
    qint64 listed = 0;        // files listed
    qint64 unreceived = 0;    // files without their result
    QList<QStringList> rows;  // Eb13Column::Count cells each, in list order
    QString folderError;      // what the folder check could not do; empty when all went well

    int waiting() const { return static_cast<int>(waitingFiles.size()); } // W
    // "미처리: " W "건 / 미수신: " U "건"
    QString heading() const;
    // The rows + " 건 "
    QString countText() const;
};

// The file list of the period with its status texts and EB14 marks.
Eb13List ListEb13Files(core::Database& db, const Eb13Period& period, const Eb13Find& find,
                       const shared::YieldTurn& yield = {});

// "미처리: " W "건 / 미수신: " U "건", the counters of a file screen's heading.
QString waitingHeading(qint64 waiting, qint64 unreceived);
// The rows of a list + " 건 ".
QString rowCountText(qsizetype rows);

// Marks the unapplied rows (pross_stat in prossColumn) whose result file
// waits, from the top down to the first applied row: the state cell shows the
// result file's kind and " 처리전".
void markWaitingResults(QList<QStringList>& rows, const QStringList& waitingFiles, int stateColumn, int prossColumn);

// Marks the unapplied rows whose EB14 answer waits, from the top down to the
// first applied row.
void markWaitingEb14(QList<QStringList>& rows, const QStringList& waitingFiles);

} // namespace velto::kftcfiles
