#pragma once

#include "core/ColumnLimit.h"

#include <optional>

class QLineEdit;
class QObject;
class QPlainTextEdit;

namespace velto::core {

// Gives a box the limit of the column it saves into, so that the box and the
// save's check (checkColumn) hold one length. A line box then takes at most
// as many characters as the column could hold: the column's length where it
// counts characters, so the box never holds more; where the column counts
// bytes, Hangul takes more of it than Latin letters, and the save must check.
// A multi-line box has no length of its own: its save checks in either unit.
void limitBox(QLineEdit* box, ColumnLimit limit);
void limitBox(QPlainTextEdit* box, ColumnLimit limit);

// The limit a box was given; nothing for a box that saves into no column.
std::optional<ColumnLimit> boxLimit(const QObject* box);

} // namespace velto::core
