#pragma once

#include "core/GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// What one kind of request file needs of the rollback: where its rows lie,
// which members it moved and how they go back. The registration files (EB13,
// EI13) are two of the family; the withdrawal and card files add theirs.
struct RollbackKind
{
    QString kind;      // "EB13": the file's kind, its work folder and the prefix of its name
    QString fileTable; // ea13
    QString stillOpen; // the condition on the file row that lets it be rolled back (" AND ...")
    QString lineTable; // file_ea13
    QString listSql;   // the listed files: creation time, name, then the kind's columns
    QString countSql;  // the count that enables the rollback button
    QList<core::GridColumn> columns;
    int nameColumn = 1; // the column that holds the file name
    QString restoreSql; // member update by the line's member; "?" values: the restored value (when any), member
    // Further member updates, each on its own: "?" values the line's column 2 + i, then the member.
    QStringList moreRestoreSql;
    // A statement per line after the members ("?": the line's column lineStepColumn).
    QString lineStepSql;
    int lineStepColumn = -1;
    QString readLinesSql;  // the line's member and (where restored per line) its old state, by reg_date
    QString relayTable;    // the relay service's queue
    QString relayRollback; // where its rows go
    QStringList relayColumns;
    bool relayByCompany = false; // the relay rows are found by the company (cominx) rather than the institution code
    int relayNameFrom = 1;       // the relay name is the file name from this character (1-based)
    bool kftcStatusRows = true;  // the KFTC road's rows in kftc.filerun move too
    QStringList pairedKinds;     // further work folders whose file of the same MMDD is put aside too
    // The card files: their queue rows lie in quelo, found by the card merchant
    // id, whatever the transfer mode; there are no work files.
    bool cardRelay = false;
    QString rollbackNote = QStringLiteral("공파일전송 전"); // stat_txt of the moved rows
    int logKind = 5;                                        // the process-log kind of the rollback line
    QString windowName;                                     // the window, when not derived from the kind
    QString caption;
    // The text after "[" + file name that names a file no longer open; empty: such files are not named.
    QString skippedNote;

    static RollbackKind eb13(bool relay);
    static RollbackKind ei13();
    static RollbackKind eb21();
    static RollbackKind cmem();
    static RollbackKind cpay();
};

// One listed file.
struct RollbackFile
{
    QString fileName;
    QStringList cells;
};

// What a rollback run did.
struct RollbackRun
{
    int files = 0;                // files rolled back
    QStringList skipped;          // files no longer open, named as the kind names them
    QStringList leftAlone;        // members changed since the file was written, not restored
    QStringList workFileFailures; // work files that could not be put aside
};

// The rollback of one kind of request file.
class FileRollback final
{
public:
    FileRollback(core::Database& db, RollbackKind kind);

    const RollbackKind& kind() const { return m_kind; }

    // The files that may be rolled back, in list order.
    QList<RollbackFile> loadRollbackList();
    qint64 rollbackableCount();

    // Rolls the named files back one after the other, each in one transaction:
    // the members still in the state the file gave them go back, the file's
    // rows go, its transfer-status rows move to the rollback table with the
    // note "공파일전송 전", its work file is put aside as rejected and a
    // process-log line is written.
    RollbackRun rollBack(const QStringList& fileNames);

private:
    bool rollBackOne(const QString& name, RollbackRun& run);

    core::Database& m_db;
    RollbackKind m_kind;
};

// The closing note of a run: the files it skipped and the members it left alone (empty when none).
QString leftAloneText(const RollbackRun& run);

} // namespace velto::shared
