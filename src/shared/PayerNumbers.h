#pragma once

#include "shared/ByteString.h"

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// Translates between member numbers and the payer numbers of the KFTC files.
// direction "make": value is a member number, the answer the payer number to
// write into a file. direction "apply": value is a payer number read from a
// file (trimmed by the caller), the answer the member number to look up. Any
// other direction only pads or cuts. The answer has exactly PayerNumberLength
// characters.
//
// With the style "N-10" the payer number is the member number itself; any other
// style looks the value up in the client's cmsinx_list and keeps it unchanged
// when no row maps it. An empty value is never looked up (it would match every
// row without a code) and gives PayerNumberLength zeros.
//
// Fails, with a message for the user, when the value holds more significant
// characters than PayerNumberLength: cutting them off would name another member;
// and, without running anything, when the map must be read but no usable
// client number is signed in.
Result<QString> ConvertPayerNumber(core::Database& db, const QString& value, const QString& direction);

} // namespace velto::shared
