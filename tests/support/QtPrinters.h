#pragma once

#include <QString>

#include <ostream>

// GoogleTest shows a type it does not know by its bytes, and a QString as a
// list of two-byte objects: a failing comparison of texts then says nothing.
// These show the text itself, in double quotes, as UTF-8 (a QStringList, as a
// list of QStrings, follows). Found by argument-dependent lookup, so they stand
// in the global namespace as Qt's types do; every test file has them through
// its precompiled headers.
void PrintTo(const QString& text, std::ostream* out);
