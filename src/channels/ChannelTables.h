#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::channels {

// The per-client tables of the OCR giro statements: gr15 (one row per applied
// file) and file_gr15 (one row per payment line), made when missing. The
// integer columns su_commi and lnk_inx default to 0: the server refuses an
// empty text as the default of an integer column.
void CreateGiroTables(core::Database& db);

// The phone-bill tables the operator's server fills: phn13, phn21 (one row
// per file) and file_phn13, file_phn21 (one row per line), made when missing.
void CreatePhoneBillTables(core::Database& db);

// The body of a registration file's table, one row a file with its counts of
// members asked to start and end and of those done: the phone bill's phn13
// and the card's cdmem.
QString RegistrationFileColumns();

} // namespace velto::channels
