#pragma once

#include "platform/ProgramEnd.h"

#include <QString>

namespace velto::test {

// Pins the locale and gives each test a throwaway per-user settings file and
// Login.ini folder. The seams a test's code reaches come with its TestContext.
void installSeams();

// A fresh temporary folder that lives until the test program ends.
QString tempFolder();

// Path of a file below tests/fixtures.
QString fixture(const QString& name);

} // namespace velto::test

// Asserts that a statement ends the program (the program-end seam throws).
#define EXPECT_PROGRAM_ENDS(statement) EXPECT_THROW(statement, ::velto::platform::ProgramEnded)
