#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <source_location>

namespace velto::core {

// Inserts the same rows as Database::ExecuteBatch with the same head, row
// markers and tail (the head ends in "VALUES "), but binds each block of up to
// 5,000 rows as ONE JSON text that the server reads back as rows (JSON_TABLE):
// binding one marker costs far less than binding thousands. Integers travel as
// JSON numbers, reals too, nulls as null, everything else (dates and times in
// ExecuteBatch's text form) as text in the session's character set, each read
// back exactly; a column that mixes kinds is read as text, as a bound text
// would be. Rows keep their order. Rows with binary values, and statements of
// another form, go by ExecuteBatch. Answers the rows changed.
int64_t ExecuteJsonBatch(Database& db, const QString& head, const QString& rowMarkers, const QList<SqlValues>& rows,
                         const QString& tail = {}, std::source_location where = std::source_location::current());

// The text as a JSON string, quotes included: quotes, backslashes and control
// characters escaped, every other character as it is.
QString jsonString(QStringView text);

} // namespace velto::core
