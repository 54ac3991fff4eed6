#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringView>

namespace velto::core {

// How much text a column holds, counted as the server counts it: a VARCHAR(n)
// holds n characters, a TEXT holds 65,535 bytes of the column's character set
// (utf8mb3, where a Hangul syllable takes three bytes). The connection is
// strict, so a longer value would be refused and end the program: a box that
// saves into a column is given its limit, and the save checks the text first.
struct ColumnLimit
{
    enum class Unit { Characters, Bytes };

    Unit unit = Unit::Characters;
    int size = 0;

    static constexpr ColumnLimit characters(int n) { return {Unit::Characters, n}; }
    static constexpr ColumnLimit bytes(int n) { return {Unit::Bytes, n}; }

    friend constexpr bool operator==(const ColumnLimit&, const ColumnLimit&) = default;
};

// A TEXT column.
inline constexpr ColumnLimit kTextColumn = ColumnLimit::bytes(65535);

// What the text takes of a column counted in the unit: characters (code
// points), or the bytes the server stores.
qsizetype columnSize(QStringView text, ColumnLimit::Unit unit);

// The most Hangul syllables the column holds.
int hangulCapacity(ColumnLimit limit);

bool fitsColumn(QStringView text, ColumnLimit limit);

// The refusal that names the field: "<field>은(는) <n>자까지 입력할 수 있습니다.",
// for a byte limit with what that is in Hangul and in Latin letters.
QString columnLimitText(const QString& field, ColumnLimit limit);

// Nothing when the text fits the column, else the refusal naming the field.
Result<void> checkColumn(const QString& field, QStringView text, ColumnLimit limit);

} // namespace velto::core
