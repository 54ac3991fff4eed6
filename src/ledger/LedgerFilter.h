#pragma once

#include "core/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::ledger {

// The kinds of the ledger's filter chooser (cbowon), in its order.
enum class FilterKind : int { All = 0, Kind = 1, Year = 2, Month = 3, Day = 4, Method = 5, Memo = 6 };

// "전체", "구분", "처리년도", "처리월", "처리일", "수금방식", "비고".
QStringList filterKindNames();

// The value control a kind needs.
enum class FilterControl { None, ValueList, DatePicker, MemoText };

// What choosing a kind prepares: the control to show and, for a value list,
// its entries and the one selected (-1 for none).
struct FilterChoices
{
    FilterControl control = FilterControl::None;
    QStringList values;
    int selected = -1;
};

// The years and months offered come from the postings of the whole client,
// newest first, read as distinct date prefixes only; the methods from the
// client's "settleacnt" list (the first selected when it has two or more).
FilterChoices prepareFilter(core::Database& db, FilterKind kind);

// The filter in force: the kind and what its control holds.
struct LedgerFilter
{
    FilterKind kind = FilterKind::All;
    int listIndex = -1; // the value list's selected entry
    QString listText;   // its text
    QDate day;          // the day picker
    QString memoText;   // the memo box (trimmed here)
};

// A condition on pay_pross with its bound values; empty for "전체".
struct FilterCondition
{
    QString sql; // " AND ..." or empty
    core::SqlValues values;
};
FilterCondition filterCondition(const LedgerFilter& filter);

// A posting date as the ledger stores it: "yy-mm-dd".
QString signdateText(const QDate& date);

} // namespace velto::ledger
