#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace velto::reports {

// The totals line of the report prints: the sum of one grid column over its
// data rows. Each non-empty cell is read as a number, thousands separators
// allowed, and only its whole part counts; a cell that reads as no number adds
// nothing. 64-bit, so a year of a large client cannot wrap.
int64_t columnTotal(const QList<QStringList>& rows, int col, int firstRow = 1);

// A whole number as "#,0" writes it: comma thousands separators, no decimals.
QString formatTotal(int64_t value);

// A cell of a print line written "#,0" when it reads as a number, else as it stands.
QString formatCellAmount(const QString& cell);

} // namespace velto::reports
