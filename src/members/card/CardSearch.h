#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::members {

// The customer card's member search box and its cancellation completion.

// The search text without tabs, line breaks, double quotes and apostrophes.
QString cleanSearchText(const QString& text);

// The refusal of an empty search text.
QString emptySearchMessage();

// Whether the cancellation completion may run: support mode, a relay client
// (TransferMode "2"), a CMS member whose stored cms_status is none of 1, 6, 12, 15
// (requested, withdrawal requested, cancellation requested, superseded).
bool cancellationCompletionAllowed(bool supportMode, const QString& transferMode, const QString& settleTag,
                                   const QString& cmsStatusTag);

// Records that the member's cancellation was completed at the bank: remove 2,
// cms_status 13 and cms_error "[yy-mm-dd] 은행해지" by the server's date, then
// the process-log line with the name as loaded and the ten-digit number.
// Answers false, writing nothing, when the key names no member.
bool completeCancellation(core::Database& db, const QString& memberKey, const QString& memberName);

} // namespace velto::members
