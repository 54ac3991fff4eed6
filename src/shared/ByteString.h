#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace velto::shared {

using core::Failure;
using core::Result;

// Byte-exact text over CP949, where ASCII takes one byte and Hangul or Hanja two.
// Positions are 1-based byte positions, as the fixed-width formats count them.
//
// A window that cuts a two-byte character in half gives a space for the half
// byte. The text then keeps the width of the window: a cut name still fills its
// column, and the text re-encodes to exactly the bytes that were taken, so a
// body cut to a byte limit stays within it. A dropped half would shift every
// column after it; U+FFFD would show a stray mark and come back as "?".
// NUL bytes come back as spaces too: callers show and store these texts.

// The bytes start .. start+length-1 of the CP949 form of text, as text. Fewer
// when the bytes end first; empty when start lies past the end.
// Fails when start < 1 or length < 0.
Result<QString> ByteMid(const QString& text, int start, int length);

// The CP949 byte count of text. Fails past 32767 bytes, which the 16-bit
// count the formats were designed around cannot hold; ByteLength has no limit.
Result<qint16> ByteLen(const QString& text);
qsizetype ByteLength(QStringView text);

// The same cut straight from raw CP949 bytes (a record of a file), decoding only
// the field: the readers cut every field of files of ten thousand records.
// A start below 1 or a negative length gives an empty text (field positions
// are constants of the formats, not input).
QString FieldOf(QByteArrayView record, int start, int length);

// Exactly width bytes: text left-aligned and padded with spaces, or cut at
// width (a two-byte character split by the cut leaves a space). Callers that
// must refuse a long value rather than cut it check ByteLength first.
QByteArray ByteLeft(const QString& text, int width);

// Exactly width digits: number right-aligned, padded with zeros. Fails when
// the number is negative or has more digits than width: a count or amount is
// never cut.
Result<QByteArray> ZeroPad(qint64 number, int width);

} // namespace velto::shared
