#pragma once

#include "platform/SheetReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>
#include <optional>
#include <utility>

namespace velto::platform {

// The answer of the sheet reader program (velto-sheet-reader) on its standard
// output, in a framing of our own, every number 32 bits little-endian:
//   the 8 bytes "VXLSHEET";
//   each row: its cell count, then each cell: its length in bytes and its
//   text in UTF-8;
//   the end: the count 0xFFFFFFFF.
// The first row is the titles; every row is as long as the first. The program
// writes the rows as it reads them, and the reader decodes them as they come.
QByteArray encodeSheetAnswer(const SheetTable& table);

// Writes an answer a cell at a time, for cells that are UTF-8 already.
class SheetAnswerWriter final
{
public:
    SheetAnswerWriter();
    void row(qsizetype cells);
    void cell(QByteArrayView utf8);
    void end();
    // What was written since the last clear().
    QByteArrayView pending() const { return QByteArrayView(m_bytes.constData(), m_used); }
    void clear() { m_used = 0; }

private:
    char* room(qsizetype count);

    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// Decodes an answer from its bytes as they come, in pieces of any size.
class SheetAnswerDecoder final
{
public:
    // False once the bytes so far can begin no answer: another start, a row of
    // another length than the first, bytes after the end. The rest need not
    // be read then.
    bool feed(QByteArrayView bytes);
    // The table, when the bytes fed were one whole answer; nothing when they
    // were refused or stopped short of the end (a count or a length past the
    // bytes that came). The decoder is spent after it.
    std::optional<SheetTable> finish();

private:
    void parse();
    bool peek32(qsizetype at, uint32_t& value) const;
    void takeRow();
    void dropDecoded();

    // The bytes from the start of the last row decoded on.
    QByteArray m_bytes;
    qsizetype m_at = 0; // the first byte not yet decoded
    qsizetype m_lastRowAt = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_failed = false;
    // The row begun: its cell count (-1 before its count came), how far its
    // cells were found complete.
    qint64 m_cells = -1;
    qint64 m_found = 0;
    qsizetype m_foundTo = 0;
    qint64 m_width = 0;
    // Where each text of the row above stands in m_bytes, and how long it is.
    QList<std::pair<qsizetype, qsizetype>> m_above;
    QList<QStringList> m_rows;
};

// The table of one whole answer (SheetAnswerDecoder fed it at once). Reads no
// byte outside answer and reserves no more than its bytes can hold.
std::optional<SheetTable> decodeSheetAnswer(QByteArrayView answer);

// The reader program's exit code for a file that is no readable workbook
// with a sheet1; the answer is then void, whatever was written of it.
constexpr int kSheetUnreadableExit = 3;

} // namespace velto::platform
