#include "platform/SheetAnswer.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>

using velto::platform::SheetTable;

namespace {

bool same(const std::optional<SheetTable>& a, const std::optional<SheetTable>& b)
{
    return a.has_value() == b.has_value() && (!a || (a->titles == b->titles && a->rows == b->rows));
}

} // namespace

// The sheet reader program's answer is decoded by the program that started
// it, from whatever that program wrote before it ended. Whatever the bytes:
// a table whose rows are as long as its titles, or nothing; the same when the
// bytes come in pieces (their size taken from the first byte); and the table
// written again reads back as itself.
VELTO_FUZZ_TARGET(sheet_answer)
{
    const QByteArrayView answer(data, static_cast<qsizetype>(size));
    const std::optional<SheetTable> whole = velto::platform::decodeSheetAnswer(answer);

    velto::platform::SheetAnswerDecoder decoder;
    const qsizetype piece = size > 0 ? data[0] % 13 + 1 : 1;
    for (qsizetype at = 0; at < answer.size(); at += piece)
        if (!decoder.feed(answer.sliced(at, std::min(piece, answer.size() - at))))
            break;
    if (!same(whole, decoder.finish()))
        __builtin_trap();
    if (!whole)
        return;
    for (const QStringList& row : whole->rows)
        if (row.size() != whole->titles.size())
            __builtin_trap();
    if (!same(whole, velto::platform::decodeSheetAnswer(velto::platform::encodeSheetAnswer(*whole))))
        __builtin_trap();
}
