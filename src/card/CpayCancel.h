#pragma once

#include "shared/WorkFolders.h"

#include <QList>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The cancellation marks go to the server in statements of at most this many ids.
inline constexpr int kCancelMarkBatch = 100;

// The two lists of the cancellation screen: approved sales of a file not yet
// chosen (marking sets 'Y'), and the sales chosen (marking sets 'N' again).
enum class CancelMode { Candidates = 0, Scheduled = 1 };

// MarkCancelRows: the sale lines (cdp_inx) ticked in the list get their new
// mark; only lines still in the list's state change, so a line carried by a
// file ('C') or changed on another PC meanwhile stays as it is. progress gets
// the ids done after every statement. Answers the lines changed.
qint64 MarkCancelRows(core::Database& db, CancelMode mode, const QList<qint64>& saleIds,
                      const std::function<void(int done)>& progress = {}, const shared::YieldTurn& yield = {});

} // namespace velto::card
