#include "platform/SheetAnswer.h"

#include <algorithm>
#include <cstring>

namespace velto::platform {

namespace {

constexpr QByteArrayView kStart("VXLSHEET");

void put32(char* to, qsizetype value)
{
    const auto v = static_cast<uint32_t>(value);
    to[0] = static_cast<char>(v & 0xFF);
    to[1] = static_cast<char>((v >> 8) & 0xFF);
    to[2] = static_cast<char>((v >> 16) & 0xFF);
    to[3] = static_cast<char>(v >> 24);
}

// The answer's bytes from the front, each take checked against what is left.
class Frame final
{
public:
    explicit Frame(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype left() const { return m_bytes.size() - m_at; }

    bool take32(uint32_t& value)
    {
        if (left() < 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_at);
        value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
                | (static_cast<uint32_t>(p[3]) << 24);
        m_at += 4;
        return true;
    }

    // Callers check count <= left() first.
    QByteArrayView take(qsizetype count)
    {
        const QByteArrayView part = m_bytes.sliced(m_at, count);
        m_at += count;
        return part;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), static_cast<size_t>(a.size())) == 0);
}

} // namespace

SheetAnswerWriter::SheetAnswerWriter(qsizetype rows, qsizetype reserve)
{
    m_bytes.resize(std::max(reserve, kStart.size() + 4));
    std::memcpy(room(kStart.size()), kStart.data(), static_cast<size_t>(kStart.size()));
    put32(room(4), rows);
}

// Cells are many and small: they are copied into bytes made room for ahead,
// not appended one by one.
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
    put32(room(4), cells);
}

void SheetAnswerWriter::cell(QByteArrayView utf8)
{
    put32(room(4), utf8.size());
    if (!utf8.isEmpty())
        std::memcpy(room(utf8.size()), utf8.data(), static_cast<size_t>(utf8.size()));
}

QByteArray SheetAnswerWriter::take()
{
    m_bytes.truncate(m_used);
    return std::move(m_bytes);
}

qsizetype sheetAnswerFrameSize(qsizetype rows, qsizetype columns)
{
    return kStart.size() + 4 + rows * (4 + columns * 4);
}

QByteArray encodeSheetAnswer(const SheetTable& table)
{
    const bool empty = table.titles.isEmpty() && table.rows.isEmpty();
    SheetAnswerWriter answer(empty ? 0 : table.rows.size() + 1);
    if (empty)
        return answer.take();
    const auto putRow = [&answer](const QStringList& row) {
        answer.row(row.size());
        for (const QString& cell : row)
            answer.cell(cell.toUtf8());
    };
    putRow(table.titles);
    for (const QStringList& row : table.rows)
        putRow(row);
    return answer.take();
}

std::optional<SheetTable> decodeSheetAnswer(QByteArrayView answer)
{
    if (!answer.startsWith(kStart))
        return std::nullopt;
    Frame frame(answer.sliced(kStart.size()));
    uint32_t rowCount = 0;
    // Every row takes at least its cell count, every cell its length.
    if (!frame.take32(rowCount) || rowCount > frame.left() / 4)
        return std::nullopt;
    QList<QStringList> rows;
    rows.reserve(rowCount);
    // Sheets repeat the same few texts down a column (a code, a day, a
    // manager's name): a cell whose bytes are those of the cell above shares
    // its text instead of converting them again.
    QList<QByteArrayView> above;
    uint32_t width = 0;
    for (uint32_t r = 0; r < rowCount; ++r) {
        uint32_t cells = 0;
        if (!frame.take32(cells) || cells > frame.left() / 4 || (r > 0 && cells != width))
            return std::nullopt;
        if (r == 0) {
            width = cells;
            above.resize(cells);
        }
        QStringList row;
        row.reserve(cells);
        for (uint32_t c = 0; c < cells; ++c) {
            uint32_t length = 0;
            if (!frame.take32(length) || length > frame.left())
                return std::nullopt;
            const QByteArrayView text = frame.take(length);
            if (r > 0 && sameBytes(text, above[c]))
                row.append(rows.last()[c]);
            else
                row.append(text.isEmpty() ? QString() : QString::fromUtf8(text));
            above[c] = text;
        }
        rows.append(std::move(row));
    }
    if (frame.left() != 0)
        return std::nullopt;
    SheetTable table;
    if (rows.isEmpty())
        return table;
    table.titles = rows.takeFirst();
    table.rows = std::move(rows);
    return table;
}

} // namespace velto::platform
