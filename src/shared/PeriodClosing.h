#pragma once

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// Period members of the built-in collection methods (settle_accounts below 10
// as a number) whose period ended before this month (p_seday "yy-mm" below
// RecentMonths(0)) are cancelled, or set to be cancelled through the next
// registration file when the bank holds them. A member without a readable end
// month keeps its state. The count of members closed is logged.
void CancelExpiredPeriodMembers(core::Database& db);

// KFTC clients: the members' account-holder authentication fields are emptied
// where they hold anything; the count of members emptied is logged.
void ClearMemberCertificates(core::Database& db);

} // namespace velto::shared
