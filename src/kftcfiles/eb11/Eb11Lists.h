#pragma once

#include "shared/LineFind.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/eb11/Eb11Records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The EB11 screen's search setting with its period; in force while active.
struct Eb11Search : shared::LineFind
{
    QDate from;
    QDate to;
};

// The list loader's folder work and the pending list: misnamed EB11 and EB12
// files and empty EB12 files are put aside as rejected, answered EB12 and
// applied EB11 files go to the archive, and every EB11 file left is listed
// (an empty one too) with its date "yyyy-mm-dd". Statuses are not yet set.
// The bank-receipt screen puts an empty EB11 file aside too: it has no date.
core::Result<QList<PendingFile>> loadPendingFiles(core::Database& db, const shared::YieldTurn& yield = {},
                                                  Eb11Variant variant = Eb11Variant::Standard);

// chkEB11Apply over the listed files.
void chkEB11Apply(core::Database& db, QList<PendingFile>& files, Eb11Variant variant = Eb11Variant::Standard);

// The years of applied dates, newest first, and the dates ("yyyymmdd",
// newest first) of one year, from file_ea11 or, on the relay road, from the
// relay's account status rows.
// The bank-receipt screen reads file_ea11 only, whatever the transfer road.
QStringList appliedYears(core::Database& db, const Eb11Search& search, Eb11Variant variant = Eb11Variant::Standard);
QStringList appliedDates(core::Database& db, const QString& year, const Eb11Search& search,
                         Eb11Variant variant = Eb11Variant::Standard);

// The columns of the EB11 detail grid; the file name only in the
// one-screen view.
namespace Eb11Column {
enum : int {
    Kind,        // 신청구분
    Payer,       // 납부자번호
    Holder,      // 예금주명
    Bank,        // 은행코드
    Account,     // 계좌번호
    HolderId,    // 예금주번호
    Result,      // 처리결과
    RequestDate, // 신청일자, hidden
    Number,      // 번호, hidden: the line's number in a file, the kind code once applied
    Branch,      // 취급점코드
    Channel,     // 접수채널
    FileName,    // 파일명
    Count,
};
} // namespace Eb11Column

// The columns of the bank-receipt screen's grid.
namespace Eb11ReceiptColumn {
enum : int {
    Kind,        // 신청구분
    Payer,       // 납부자번호
    Bank,        // 은행코드
    Account,     // 계좌번호
    HolderId,    // 주민/법인번호
    Result,      // 처리결과
    RequestDate, // 신청일자, hidden
    Number,      // 번호, hidden
    Count,
};
} // namespace Eb11ReceiptColumn

// What the viewer puts on the screen for one pending file or applied date.
struct Eb11View
{
    QString caption;         // the title panel's text; a refusal when refused
    bool refused = false;    // the detail is cleared, the counters untouched
    QList<QStringList> rows; // up to Eb11Column::FileName, with it in the one-screen view
    bool twelfthColumn = false;
    qint64 registrations = 0;
    qint64 cancellations = 0;
    qint64 arbitrary = 0;
    bool note = false;          // the waiting note shows under the counts
    bool answerButtons = false; // EB12생성 (and EB12완료 in support mode)

    qint64 total() const { return registrations + cancellations + arbitrary; }
};

QString eb11WaitingNote();

// The bank-receipt screen's own viewer shows Eb11ReceiptColumn's cells.
Eb11View viewPendingFile(core::Database& db, const QString& path, const PendingFile& file,
                         Eb11Variant variant = Eb11Variant::Standard);
Eb11View viewReceiptDate(core::Database& db, const QString& date);
Eb11View viewAppliedDate(core::Database& db, const QString& date, const Eb11Search& search);

} // namespace velto::kftcfiles
