#pragma once

#include "platform/ProgramEnd.h"

#include <QString>

namespace velto::test {

// Installs the scripted seams: message recorder, program end that throws,
// a throwaway per-user settings file and Login.ini folder for each test.
void installSeams();

// A fresh temporary folder that lives until the test program ends.
QString tempFolder();

// Path of a file below tests/fixtures.
QString fixture(const QString& name);

} // namespace velto::test

// Asserts that a statement ends the program (the program-end seam throws).
#define EXPECT_PROGRAM_ENDS(statement) EXPECT_THROW(statement, ::velto::platform::ProgramEnded)
