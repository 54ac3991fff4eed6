/*
 * Keeps a column's limit on the input box itself as a dynamic property whose name tells the unit,
 * so boxLimit can rebuild it from a plain QObject.
 */
#include "core/ui/BoxLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

#include <algorithm>

namespace velto::core {

namespace {

constexpr char kCharactersProperty[] = "columnCharacters";
constexpr char kBytesProperty[] = "columnBytes";

void keepLimit(QObject* box, ColumnLimit limit)
{
    const bool bytes = limit.unit == ColumnLimit::Unit::Bytes;
    box->setProperty(bytes ? kBytesProperty : kCharactersProperty, limit.size);
    // An invalid QVariant removes a dynamic property; a box changed from characters to bytes would
    // otherwise still answer characters, which boxLimit looks up first.
    box->setProperty(bytes ? kCharactersProperty : kBytesProperty, QVariant());
}

} // namespace

// The smaller length wins: a box at 20 given 50 stays at 20.
void limitBox(QLineEdit* box, ColumnLimit limit)
{
    // A character takes at least a byte, so a byte limit bounds the characters too.
    box->setMaxLength(std::min(box->maxLength(), limit.size));
    keepLimit(box, limit);
}

void limitBox(QPlainTextEdit* box, ColumnLimit limit)
{
    keepLimit(box, limit);
}

std::optional<ColumnLimit> boxLimit(const QObject* box)
{
    if (const QVariant n = box->property(kCharactersProperty); n.isValid())
        return ColumnLimit::characters(n.toInt());
    if (const QVariant n = box->property(kBytesProperty); n.isValid())
        return ColumnLimit::bytes(n.toInt());
    return std::nullopt;
}

} // namespace velto::core
