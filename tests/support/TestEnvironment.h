#pragma once

#include "platform/ProgramEnd.h"

#include <QString>

namespace velto::test {

// Pins the locale. The seams and settings a test's code reaches come with its
// TestContext, fresh for each one.
void prepareTestProgram();

// A fresh temporary folder that lives until the test program ends.
QString tempFolder();

// Path of a file below tests/fixtures.
QString fixture(const QString& name);

} // namespace velto::test

// Asserts that a statement ends the program (the program-end seam throws).
#define EXPECT_PROGRAM_ENDS(statement) EXPECT_THROW(statement, ::velto::platform::ProgramEnded)
