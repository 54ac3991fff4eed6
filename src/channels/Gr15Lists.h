#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::channels {

// A list as a screen fills its grid: the rows and how each column shows them.
struct Listing
{
    core::Recordset rs;
    QList<core::GridColumn> columns;

    int count() const { return rs.RecordCount(); }
    // " 건 " after the number of rows.
    QString countText() const;
};

// Columns from their titles and the comma lists of widths (twips) and
// alignments; lists longer than the titles are used as far as there are columns.
QList<core::GridColumn> gridColumns(const QStringList& titles, const QString& widths, const QString& alignments);

// The columns of the giro file list, each the field of its statement at the same place.
namespace Gr15FileColumn {
enum : int {
    ProcessedOn, // 처리일자
    FileName,    // 파일명
    Collected,   // 수금건수
    Amount,      // 수금액
    Fee,         // 수수료
    Net,         // 차감이체액
    Total,       // 합계
    Count,
};
// What the list's export writes, in this order: every column.
inline constexpr int kExported[] = {ProcessedOn, FileName, Collected, Amount, Fee, Net, Total};
// Left out of the export: none.
inline constexpr std::span<const int> kLeftOut{};
} // namespace Gr15FileColumn

// The applied statements whose processing day (yy-mm-dd of makedate) lies in
// the period, both ends included, newest first.
Listing ListGr15Files(core::Database& db, const QDate& from, const QDate& to);

// The status options of the statement's lines: 전체, 정상, Reject, A장표, 처리불능.
enum class Gr15Filter { All = 0, Normal = 1, Reject = 2, ASlip = 3, Unmatched = 4 };

struct Gr15Detail
{
    Listing lines;     // under the filter, by the member's name (lines of no member first)
    qint64 total = 0;  // every line of the file, whatever its status
    QString heading;   // "[" + file name + "] 파일 상세 내역"
    QString unmatched; // the caption of 처리불능: "처리불능 (5,000원)"
};

// The lines of the statement fileName ("GR15" + YYMMDD) under the filter.
Gr15Detail ListGr15Detail(core::Database& db, const QString& fileName, Gr15Filter filter);

} // namespace velto::channels
