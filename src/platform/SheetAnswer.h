#pragma once

#include "platform/SheetReader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace velto::platform {

// The answer of the sheet reader program (velto-sheet-reader) on its standard
// output, in a framing of our own, every count little-endian:
//   the 8 bytes "VXLSHEET", the row count (32 bits; 0 for a sheet without a
//   value), then each row: its cell count (32 bits) and each cell: its length
//   in bytes (32 bits) and its text in UTF-8.
// The first row is the titles; every row is as long as the first.
QByteArray encodeSheetAnswer(const SheetTable& table);

// Writes an answer a cell at a time, for cells that are UTF-8 already: the
// row count first, then each row's cell count followed by its cells.
class SheetAnswerWriter final
{
public:
    // reserve: the bytes the whole answer is expected to take.
    explicit SheetAnswerWriter(qsizetype rows, qsizetype reserve = 0);
    void row(qsizetype cells);
    void cell(QByteArrayView utf8);
    // The answer; the writer is done with it.
    QByteArray take();

private:
    char* room(qsizetype count);

    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// The bytes an answer takes besides its texts, for SheetAnswerWriter's reserve.
qsizetype sheetAnswerFrameSize(qsizetype rows, qsizetype columns);

// The table of an answer, or nothing when the bytes are no complete answer:
// another start, a count or a length past the bytes that follow, a row of
// another length than the first, bytes after the last cell. Reads no byte
// outside answer, and reserves no more than the bytes can hold.
std::optional<SheetTable> decodeSheetAnswer(QByteArrayView answer);

// The reader program's exit code for a file that is no readable workbook
// with a sheet1 (it writes no answer then).
constexpr int kSheetUnreadableExit = 3;

} // namespace velto::platform
