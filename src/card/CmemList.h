#pragma once

#include "core/Database.h"
#include "channels/Gr15Lists.h"
#include "kftcfiles/eb13/TransferStatusCodes.h"

#include <QDate>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// What the card file lists share: the period condition on a card file table
// (aliased c, its makedate as yy-mm-dd, both ends included) with its values,
// and the state text of a row from its relay stat and the hidden fields
// pross_stat and recvdate.
QString cardFilePeriod(core::Database& db, const QString& table, const QDate& from, const QDate& to,
                       core::SqlValues& values);
core::GridColumn::Format cardFileState(kftcfiles::TransferStatusCodes::StatusList list, int prossField,
                                       int recvdateField);

// The columns of the registration file list, each the field of its
// statement at the same place; the result counts stay empty until the result
// is applied.
namespace CmemColumn {
enum : int {
    FileName,  // 파일명
    Created,   // 신규건수
    Deleted,   // 해지건수
    Total,     // 전체건수
    CreatedOk, // 신규성공건수
    DeletedOk, // 해지성공건수
    Failed,    // 실패건수
    State,     // 처리상태, from the relay row's stat
    MadeAt,    // 생성일자
    ProssStat, // hidden: the file's pross_stat
    Count,
};
// What the list's export writes, in this order: the counts, the state text and the date.
inline constexpr int kExported[] = {FileName, Created, Deleted, Total, CreatedOk, DeletedOk, Failed, State, MadeAt};
// Left out of the export: the hidden pross_stat is a code the screen's steps
// read; 처리상태 shows the file's state in words.
inline constexpr int kLeftOut[] = {ProssStat};
} // namespace CmemColumn
// The statement's field after the columns: the relay row's recvdate, which
// the state's text reads.
inline constexpr int kCmemRecvdateField = CmemColumn::Count;

// The CMEM files made in the period (the server's local date of makedate,
// both ends included), newest first, with their counts, the result counts
// once the result is applied and the state text of their card relay row.
channels::Listing ListCmemFiles(core::Database& db, const QDate& from, const QDate& to);
qint64 cmemFileCount(core::Database& db, const QDate& from, const QDate& to);

// The line filter of the detail: 전체, 정상 (result '' — pending lines too), 불능 (result 'N').
enum class CmemLineFilter { All = 0, Normal = 1, Refused = 2 };

// The lines of one file, the highest line number first; a line whose member is gone still shows.
channels::Listing ListCmemDetail(core::Database& db, const QString& fileName, CmemLineFilter filter);

// "[" + file name + "] 상세 내역"
QString cmemDetailHeading(const QString& fileName);

} // namespace velto::card
