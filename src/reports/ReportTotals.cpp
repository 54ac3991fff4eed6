/*
 * Reads grid cells as whole numbers, adds them up and writes amounts with thousands separators.
 */
#include "reports/ReportTotals.h"

#include "shared/CodeLists.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// The whole part of a number written with or without thousands separators.
std::optional<int64_t> wholePart(const QString& cell)
{
    QString t = cell;
    t.remove(u',');
    return shared::codeNumber(t);
}

} // namespace

int64_t columnTotal(const QList<QStringList>& rows, int col, int firstRow)
{
    int64_t total = 0;
    for (qsizetype r = firstRow; r < rows.size(); ++r) {
        if (const auto n = wholePart(rows[r].value(col)))
            total += *n;
    }
    return total;
}

QString formatTotal(int64_t value)
{
    // The cast comes before the minus because the lowest int64_t has no positive counterpart in
    // its own type.
    const QString digits = QString::number(value < 0 ? -static_cast<qulonglong>(value) : value);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before 2
        // and before 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return value < 0 ? u'-' + out : out;
}

QString formatCellAmount(const QString& cell)
{
    const auto n = wholePart(cell);
    return n ? formatTotal(*n) : cell;
}

} // namespace velto::reports
