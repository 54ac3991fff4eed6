#pragma once

#include "core/Result.h"
#include "shared/ServerScript.h"
#include "bulkmembers/bulkfile/VlxBulkFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::bulkmembers {

// What the bulk-file screen knows of the loaded file, set by the reading and
// read by the apply.
struct BulkFileState
{
    QString path;
    VlxKind kind = VlxKind::NotVlx;
    qint64 recordCount = 0; // 0: no file loaded
    qint64 errorCount = 0;
    QString stagingId;
    qint64 baseMemberNumber = 0;
    bool keyByPayerNumber = false;
    qint64 runKey = 0;
    bool editTableReady = false;
    RegistrationSwitches switches;
    QString commonSettle; // the registration file's common settle method
    QStringList preamble; // lines 1 to 2 or 3 as read, for the write-back
};

// The company and login values the reading and the apply use.
struct BulkFileSession
{
    QString clientNumber;
    int32_t companyIndex = 0;
    int32_t branchIndex = 0;
    int32_t agencyIndex = 0;
    QString companyName;
    QString transferMode; // core::TransferModes
    RegistrationSwitches switches;

    static BulkFileSession of(const core::SessionState& session);
    QString clientDatabase() const { return QStringLiteral("kelt_") + clientNumber; }
};

// The rows of the result grid: titles, widths (twips), alignments (1, 4, 7).
struct BulkGrid
{
    QStringList titles;
    QList<int> widths;
    QList<int> alignments;
    QList<QStringList> rows;
    int checkColumn = -1;
    bool sortByCheck = false; // descending on 검증결과: findings first
};

// How a reading ended.
struct BulkReading
{
    enum class Status {
        Loaded,  // the grid shows the file
        Refused, // the message alone; the screen keeps its previous grid (no file loaded)
        Failed,  // the reading failed: the message, the grid cleared, staging dropped
        Ignored, // a virtual-account file: nothing shown, nothing staged
    };
    Status status = Status::Failed;
    QString message;
    BulkGrid grid;
};

// The server-script call of the reading and the apply, so that tests can
// answer it; the program passes shared::HttpGetText with its clock.
using ServerCall = std::function<shared::ServerAnswer(const QString& url)>;
// Progress: records done, the bar's maximum, and the text of the counter.
using BulkProgress = std::function<void(qint64 value, qint64 maximum, const QString& text)>;

// A registration file is read and staged this many records at a time: one
// insert each, its records bound as one JSON text.
inline constexpr int kRegistrationBatch = 1000;
inline constexpr int kChangeBatch = 100;
inline constexpr int kCustomerInfoLookupBatch = 50;

// The quantity and scheduled amount of a customer-information record, read by
// the one rule the reader and the apply share: whole numbers (blanks around and
// thousands separators taken) that their columns hold: the quantity ui_cnt, the
// amount ui_pay, and quantity × amount pay_monthdefault and ui_payment. An
// empty quantity beside an amount counts 1; an empty amount changes nothing.
struct InfoAmounts
{
    std::optional<qint64> amount; // nothing: the record leaves the amounts alone
    qint64 count = 1;
    qint64 total = 0;
    QString finding; // the reader's findings naming the field; empty when both can be stored
};
InfoAmounts readInfoAmounts(const QString& quantity, const QString& amount);

// A failed reading's text: the named failure, two line breaks and the
// common tail, or the tail alone.
QString readingFailure(const QString& named);
QString virtualAccountRefusal(); // "가상계좌를 사용 하실 수 없습니다."
QString editTableBusyMessage();

// "yyyy-mm" of a value that reads as a date (year and month, a day
// optional, "-", "/" or "." between them); other values unchanged.
QString monthText(const QString& value);

// Reads the file of state.path and stages it: kind 2 in back_<id> (kind 1),
// kinds 3 and 4 in back_<id> (kind 2), kind 6 in the client's edit_meminfo.
// virtualFileAllowed: the customer-information button is shown. webBase: the
// server-script host. The state's staging id and run key are set as the rows
// are staged, so the caller drops or purges them on any path.
// The client's largest member number (every row counts, 0 when there is none).
// The staged records take the numbers after it, in file order: the reader
// writes each staged row's number itself, so the staging table's counter
// continues above them without a statement of its own.
qint64 ResetStagingAutoIncrement(core::Database& db, const BulkFileSession& session);

// A registration record's staged values (the staging columns in file order,
// the scheduled amount after ui_pay) and its findings (at most 255 characters).
struct StagedRegistration
{
    QList<QVariant> values; // as bound to the insert
    QString findings;
};
// Checks one record line of a registration file as the reading does, under
// the state's switches; the first record with a common settle method sets
// the state's. A named failure ends the reading.
core::Result<StagedRegistration> checkRegistrationRecord(const BulkFileSession& session, BulkFileState& state,
                                                         const QString& line);

BulkReading ReadBulkFile(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                         bool virtualFileAllowed, const QString& webBase, const ServerCall& call,
                         const BulkProgress& progress);

// edit_meminfo with every column, older tables gaining the two columns of
// the instalment amounts.
void EnsureEditMemInfoTable(core::Database& db, const BulkFileSession& session);
// Deletes this run's pending rows (em_status "0" or NULL); another PC's run
// stays. Without a run key nothing is deleted.
void PurgePendingEdits(core::Database& db, const BulkFileSession& session, const BulkFileState& state);

// The code list n of BuildImportCodeLists (element n of its "[S]" split).
QString FormatCodeList(const QStringList& codeLists, int n);
// The staging check's address with its eight values.
QString stagingCheckUrl(const QString& webBase, const BulkFileState& state, const QStringList& codeLists);

} // namespace velto::bulkmembers
