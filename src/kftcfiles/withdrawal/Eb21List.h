#pragma once

#include "core/Database.h"
#include "core/GridColumn.h"
#include "shared/LineFind.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/eb13/Eb13List.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::kftcfiles {

// The period of the EB21 list (creation dates, both ends included).
using Eb21Period = Eb13Period;

// The columns of the EB21 file list; the result's figures stay empty
// until the file is applied.
namespace Eb21Column {
enum : int {
    FileName,       // 파일명
    Requested,      // 청구건수
    RequestedMoney, // 청구금액
    Withdrawn,      // 출금건수
    WithdrawnMoney, // 출금액
    Failed,         // 불능건수
    FailedMoney,    // 불능금액
    WithdrawnFee,   // 출금수수료
    FailedFee,      // 불능수수료
    Fees,           // 수수료합계
    PaidIn,         // 실입금액: withdrawn less the fees
    State,          // 처리상태
    MadeOn,         // 생성일자
    ProssStat,      // hidden: the file's pross_stat
    Count,
};
// What the list's export writes, in this order: the figures, the state text and the date.
inline constexpr int kExported[] = {FileName, Requested,   RequestedMoney, Withdrawn, WithdrawnMoney,
                                    Failed,   FailedMoney, WithdrawnFee,   FailedFee, Fees,
                                    PaidIn,   State,       MadeOn};
// Left out of the export: the hidden pross_stat is a code the screen's steps
// read; 처리상태 shows the file's state in words.
inline constexpr int kLeftOut[] = {ProssStat};
} // namespace Eb21Column

QList<core::GridColumn> eb21FileColumns();

// The members with an open receivable that a withdrawal request may take.
qint64 receivableMembers(core::Database& db);

// Whether the company raises the month's sales at the withdrawal request
// (month division on and character 7 of cms_set "0").
bool raisesSalesAtRequest(const core::SessionState& session, const QString& cmsSet);

// What the listing leaves for the screen.
struct Eb21List
{
    QStringList waitingFiles; // the EB22 files left in the work folder
    QString cmsSet;           // the company's flags as read by this listing
    qint64 receivable = 0;    // members with an open receivable
    qint64 unreceived = 0;    // ea21 rows of any date not applied
    QList<QStringList> rows;  // Eb21Column::Count cells each, in list order
    QString folderError;      // what the folder clean-up could not do; empty when all went well

    qint64 listed() const { return rows.size(); } // ListedFileCount
    // "미처리: " W "건 / 미수신: " U "건"
    QString heading(qint64 waitingResults) const;
    // The rows + " 건 "
    QString countText() const;
};

// The listing of the withdrawal file screen: the company's flags, the EB22
// folder's clean-up, the files of the period (within the find setting) with
// their figures, status texts and EB22 marks.
Eb21List ListEb21Files(core::Database& db, const Eb21Period& period, const shared::LineFind& find,
                       const shared::YieldTurn& yield = {});

} // namespace velto::kftcfiles
