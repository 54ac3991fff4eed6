#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::test {

// The intake and both passes statement by statement, as the rules read: every
// row stored at once, every member read afresh and changed where the rule says.
// The reference that the in-memory apply is held against; no archive, no answer.
void applyRowByRow(core::Database& db, const QString& path, const QString& fileName, const QString& fileDate);

} // namespace velto::test
