#pragma once

#include "core/Database.h"
#include "support/TestDatabase.h"

#include <QString>

namespace velto::test {

// A clean-up of a test's own rows in a table that other test programs use at the same time
// (dornsystem, kftc, ravo, quelo ...): the server may choose it as the victim of a deadlock
// with one of them, or let it wait out its lock time; it is tried again a few times before
// its failure takes the usual path, which prints the server's error and ends the program.
void cleanShared(TestDatabase& t, const QString& sql, const core::SqlValues& values = {});

} // namespace velto::test
