#pragma once

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The card files live in the client database as rows, never on disk: cdmem
// and cdmem_detail hold the registration files (CMEM), cdpay and cdpay_detail
// the withdrawal files (CPAY). A file's lines are the detail rows whose
// reg_date is the file name from its fifth character. Both operations are
// harmless on every later opening of the card screens.
void CreateCardMemberTables(core::Database& db);
void CreateCardPayTables(core::Database& db);

} // namespace velto::card
