#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::exporting {

// A screen's saved list columns: one kelt_<n>.comboload row per screen and
// list variant, combodivide = form name + "_" + variant, combotext the chosen
// catalogue numbers joined by "/", combodata their count. The screens add these
// columns after their own fixed ones; an empty set leaves the fixed ones alone.

// What savedColumnsText gives: SELECT items, titles, widths or alignments.
inline const QString kListSql = QStringLiteral("L_sql");
inline const QString kListTitles = QStringLiteral("L_ttl");
inline const QString kListWidths = QStringLiteral("L_wth");
inline const QString kListAlignments = QStringLiteral("L_aln");

QString columnSetKey(const QString& formName, const QString& variant);

// The catalogue columns a screen lets the user add, in the order offered.
// The collection-file status screen also goes by its variant ("CMS", "VIR", "CD";
// any other gets the card list).
QList<int> allowedListColumns(const QString& formName, const QString& variant);

// The saved set's text (combotext of the screen's last row), or nothing when
// no row is saved or no client is signed in.
std::optional<QString> readColumnSet(core::Database& db, const QString& formName, const QString& variant);

// The numbers of a saved text in order. A piece that is not a number, or
// names no catalogue column (0 to 73), is skipped: the catalogue may have
// been shorter when the set was saved, and an index past it would read nothing.
QList<int> columnSetNumbers(const QString& savedText);

// The saved columns as one of the four texts, every element led by a comma so
// that the caller appends it to its own list. Empty for no columns and any
// other listDiv. Titles are quoted as SQL string literals, so a client's own
// caption holding "'" or "\" names its column like any other.
QString listColumnsText(const core::SessionState& session, const QList<int>& columns, const QString& listDiv);

// The screen's saved set turned into one of the four texts: "" when nothing
// or an empty set is saved.
QString savedColumnsText(core::Database& db, const QString& formName, const QString& listDiv, const QString& variant);

// Stores a set: every row of the screen is updated, or one row inserted when
// there is none. numbers are the shown column numbers as text, in order.
core::Result<void> saveColumnSet(core::Database& db, const QString& formName, const QString& variant,
                                 const QStringList& numbers);

} // namespace velto::exporting
