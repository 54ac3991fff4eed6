#include "platform/SheetAnswer.h"

#include <algorithm>
#include <cstring>

namespace velto::platform {

namespace {

constexpr QByteArrayView kStart("VXLSHEET");
constexpr uint32_t kEnd = 0xFFFFFFFF;

void put32(char* to, uint32_t value)
{
    to[0] = static_cast<char>(value & 0xFF);
    to[1] = static_cast<char>((value >> 8) & 0xFF);
    to[2] = static_cast<char>((value >> 16) & 0xFF);
    to[3] = static_cast<char>(value >> 24);
}

} // namespace

SheetAnswerWriter::SheetAnswerWriter()
{
    m_bytes.resize(1 << 16);
    std::memcpy(room(kStart.size()), kStart.data(), static_cast<size_t>(kStart.size()));
}

// Cells are many and small: they are copied into room made ahead, not
// appended one by one.
char* SheetAnswerWriter::room(qsizetype count)
{
    if (m_used + count > m_bytes.size())
        m_bytes.resize(std::max(m_used + count, m_bytes.size() * 2));
    char* at = m_bytes.data() + m_used;
    m_used += count;
    return at;
}

void SheetAnswerWriter::row(qsizetype cells)
{
    put32(room(4), static_cast<uint32_t>(cells));
}

void SheetAnswerWriter::cell(QByteArrayView utf8)
{
    put32(room(4), static_cast<uint32_t>(utf8.size()));
    if (!utf8.isEmpty())
        std::memcpy(room(utf8.size()), utf8.data(), static_cast<size_t>(utf8.size()));
}

void SheetAnswerWriter::end()
{
    put32(room(4), kEnd);
}

QByteArray encodeSheetAnswer(const SheetTable& table)
{
    SheetAnswerWriter answer;
    const auto putRow = [&answer](const QStringList& row) {
        answer.row(row.size());
        for (const QString& cell : row)
            answer.cell(cell.toUtf8());
    };
    if (!table.titles.isEmpty() || !table.rows.isEmpty()) {
        putRow(table.titles);
        for (const QStringList& row : table.rows)
            putRow(row);
    }
    answer.end();
    return answer.pending().toByteArray();
}

bool SheetAnswerDecoder::feed(QByteArrayView bytes)
{
    if (m_failed)
        return false;
    m_bytes.append(bytes.data(), bytes.size());
    parse();
    dropDecoded();
    return !m_failed;
}

// Only the last row's bytes are looked at again (by the row below it): what
// stands before them goes, so that a long answer is not kept whole.
void SheetAnswerDecoder::dropDecoded()
{
    const qsizetype drop = m_lastRowAt;
    if (drop < (1 << 16) || drop < m_bytes.size() / 2)
        return;
    m_bytes.remove(0, drop);
    m_at -= drop;
    m_foundTo -= drop;
    m_lastRowAt = 0;
    for (auto& [at, size] : m_above)
        at -= drop;
}

bool SheetAnswerDecoder::peek32(qsizetype at, uint32_t& value) const
{
    if (m_bytes.size() - at < 4)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + at);
    value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
            | (static_cast<uint32_t>(p[3]) << 24);
    return true;
}

// Decodes every row whose bytes are all there; a row still coming is found
// complete up to where its bytes end, so that it is not searched again from
// its start with every piece.
void SheetAnswerDecoder::parse()
{
    if (!m_started) {
        const QByteArrayView head(m_bytes.constData(), std::min(m_bytes.size(), kStart.size()));
        if (!kStart.startsWith(head))
            m_failed = true;
        if (m_failed || head.size() < kStart.size())
            return;
        m_started = true;
        m_at = kStart.size();
        m_lastRowAt = m_at;
    }
    while (!m_failed) {
        if (m_ended) {
            m_failed = m_at != m_bytes.size();
            return;
        }
        if (m_cells < 0) {
            uint32_t count = 0;
            if (!peek32(m_at, count))
                return;
            if (count == kEnd) {
                m_ended = true;
                m_at += 4;
                continue;
            }
            if (!m_rows.isEmpty() && count != m_width) {
                m_failed = true;
                return;
            }
            m_cells = count;
            m_found = 0;
            m_foundTo = m_at + 4;
        }
        while (m_found < m_cells) {
            uint32_t length = 0;
            if (!peek32(m_foundTo, length) || length > m_bytes.size() - m_foundTo - 4)
                return;
            m_foundTo += 4 + qsizetype(length);
            ++m_found;
        }
        takeRow();
    }
}

void SheetAnswerDecoder::takeRow()
{
    const bool titles = m_rows.isEmpty();
    if (titles) {
        m_width = m_cells;
        m_above.resize(m_cells);
    }
    // Sheets repeat the same few texts down a column (a code, a day, a
    // manager's name): a cell whose bytes are those of the cell above shares
    // its text instead of converting them again.
    QStringList row;
    row.reserve(m_cells);
    qsizetype at = m_at + 4;
    for (qsizetype c = 0; c < m_cells; ++c) {
        uint32_t length = 0;
        peek32(at, length);
        const qsizetype size = length;
        const char* text = m_bytes.constData() + at + 4;
        auto& [aboveAt, aboveSize] = m_above[c];
        if (!titles && aboveSize == size
            && (size == 0 || std::memcmp(m_bytes.constData() + aboveAt, text, size_t(size)) == 0))
            row.append(m_rows.constLast().at(c));
        else
            row.append(size == 0 ? QString() : QString::fromUtf8(text, size));
        aboveAt = at + 4;
        aboveSize = size;
        at += 4 + size;
    }
    m_rows.append(std::move(row));
    m_lastRowAt = m_at;
    m_at = at;
    m_cells = -1;
}

std::optional<SheetTable> SheetAnswerDecoder::finish()
{
    if (m_failed || !m_ended || m_at != m_bytes.size())
        return std::nullopt;
    m_failed = true;
    SheetTable table;
    if (m_rows.isEmpty())
        return table;
    table.titles = m_rows.takeFirst();
    table.rows = std::move(m_rows);
    return table;
}

std::optional<SheetTable> decodeSheetAnswer(QByteArrayView answer)
{
    SheetAnswerDecoder decoder;
    decoder.feed(answer);
    return decoder.finish();
}

} // namespace velto::platform
