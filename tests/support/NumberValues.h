#pragma once

#include <QList>
#include <QString>

namespace velto::test {

// The number walk's values: numbers at and past the limits of the columns and
// of the number types, identifiers of every length, and the texts a number
// box meets (separators, a fraction, full-width digits, blanks, nothing).
struct NumberValue
{
    const char* name;
    QString text;
};
QList<NumberValue> numberValues();

} // namespace velto::test
