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

// The columns of the registration file list that other steps read.
inline constexpr int kCmemFileName = 0;
inline constexpr int kCmemCreatedOk = 4;
inline constexpr int kCmemDeletedOk = 5;
inline constexpr int kCmemState = 7;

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
