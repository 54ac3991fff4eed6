#pragma once

#include "bulkmembers/sheet/SheetReading.h"

#include <QList>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::bulkmembers {

// What a run did.
struct ImportOutcome
{
    int accepted = 0;         // rows registered
    int terminations = 0;     // "해지" rows that found their members
    QList<int> insertBatches; // rows of each multi-row insert, in order
};

// The run of the execute button over the grid rows in the order shown (each
// row: error list, the sheet's cells, the row number). "해지" rows (where
// "신청구분" is honoured) terminate the members on their account; every other
// row with an empty error list becomes a new member (the new members go in
// multi-row inserts as large as the query core takes, those above a termination
// row before it, so that it finds them); then the repairs run over
// the client's member table. One transaction holds the whole run: a failing
// statement ends the program with nothing of the run kept. Termination rows
// that match no member get their remark appended to their error list.
ImportOutcome ImportRegistrationSheet(core::Database& db, const SheetRules& rules, const SheetColumns& columns,
                                      QList<QStringList>& rows);

const QString& importDoneMessage(); // "처리가 완료 되었습니다."
const QString& importQuestion();

} // namespace velto::bulkmembers
