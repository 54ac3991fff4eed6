#pragma once

#include "core/Result.h"

#include <QString>

class QComboBox;

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// Code combos: each entry shows a code list's text and carries its code as
// item data. A combo with two entries or more starts on its first entry (the
// only selection change a fill announces); one with a single entry starts
// with none selected.

// From the client's list: with withAll, "전체" (item data 0) comes first.
// Without a usable client number the combo is left as it was and the failure answered.
core::Result<void> FillClientCodeCombo(core::Database& db, QComboBox* combo, const QString& combodivide, bool withAll);

// From the central list (a bank list: pass BankCodeKey); a non-empty
// firstItem comes first with item data 0.
void FillCentralCodeCombo(core::Database& db, QComboBox* combo, const QString& combodivide, const QString& firstItem);

// Selects the entry whose item data is the code (its whole part); with several,
// the last one. An empty code selects the first entry. The code is kept in the
// combo's "Tag" property; a code that no entry carries, or that is not a
// number, leaves the selection as it was.
void SelectComboByData(QComboBox* combo, const QString& code);

// The same by the entry's text (exact, case-sensitive).
void SelectComboByText(QComboBox* combo, const QString& text);

} // namespace velto::shared
