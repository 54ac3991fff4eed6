#include "platform/BiffFormulas.h"
#include "platform/SheetAnswer.h"
#include "platform/SheetCells.h"
#include "fuzz/FuzzTarget.h"

#include <QList>

#include <cstring>

using namespace velto::platform;

namespace {

// The input read from its start; zeros once it is spent.
class Input final
{
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    template<typename T>
    T value()
    {
        unsigned char raw[sizeof(T)] = {};
        for (unsigned char& b : raw)
            b = byte();
        T out;
        std::memcpy(&out, raw, sizeof out);
        return out;
    }
    QByteArray text()
    {
        QByteArray out;
        for (uint8_t n = byte(); n > 0 && m_at < m_size; --n)
            out.append(static_cast<char>(byte()));
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

// The sheet reader program's own cell loop, run here in-process on cells of
// the input's making (FreeXL, which gives them in that program, is left out:
// its faults are contained there). Whatever the cells, the formula results
// and the failures of reading or writing: an answer whose rows all have the
// sheet's width and are no more than its rows, or the exit code of an
// unreadable sheet.
VELTO_FUZZ_TARGET(sheet_cells)
{
    Input in(data, size);
    SheetCellSource source;
    source.rows = in.byte() % 48;
    source.cols = static_cast<unsigned short>(in.byte() % 24);
    const uint8_t failAt = in.byte(); // a write or a cell that fails, counted from 1; 0: none
    // The cells' texts live as long as the source, as FreeXL's do.
    QList<QByteArray> texts;
    int cellsRead = 0;
    source.cell = [&](unsigned int, unsigned short, FreeXL_CellValue& cell) {
        if (failAt != 0 && failAt % 2 == 1 && ++cellsRead == failAt / 2 + 1)
            return false;
        const uint8_t kind = in.byte();
        cell.type = static_cast<unsigned char>(FREEXL_CELL_NULL + kind % 9);
        switch (cell.type) {
        case FREEXL_CELL_INT:
            cell.value.int_value = kind & 0x80 ? in.value<int>() : in.byte() * 4 - 8;
            break;
        case FREEXL_CELL_DOUBLE:
            cell.value.double_value = in.value<double>();
            break;
        case FREEXL_CELL_NULL:
            break;
        default:
            if (kind & 0x40) {
                cell.value.text_value = nullptr;
            } else {
                texts.append(in.text() + (kind & 0x20 ? QByteArray(" 00:00:00") : QByteArray()));
                cell.value.text_value = texts.constLast().constData();
            }
        }
        return true;
    };
    source.formulas = [&]() -> std::optional<QHash<uint64_t, QString>> {
        const uint8_t count = in.byte();
        if (count == 0xFF)
            return std::nullopt;
        QHash<uint64_t, QString> results;
        for (uint8_t i = 0; i < count % 32; ++i) {
            const uint32_t row = in.byte() % 48;
            const uint32_t col = in.byte() % 24;
            results.insert(formulaKey(row, col), QString::fromUtf8(in.text()));
        }
        return results;
    };
    QByteArray answer;
    int writes = 0;
    source.write = [&](QByteArrayView bytes) {
        if (failAt != 0 && failAt % 2 == 0 && ++writes == failAt / 2)
            return false;
        answer.append(bytes);
        return true;
    };

    const int code = writeSheetCells(source);
    if (code != 0) {
        if (code != kSheetUnreadableExit)
            __builtin_trap();
        return;
    }
    const std::optional<SheetTable> table = decodeSheetAnswer(answer);
    if (!table)
        __builtin_trap();
    if (table->titles.isEmpty() && table->rows.isEmpty())
        return; // no row with a value: an empty sheet
    if (table->titles.size() != source.cols || table->rows.size() + 1 > static_cast<qsizetype>(source.rows))
        __builtin_trap();
    for (const QStringList& row : table->rows)
        if (row.size() != table->titles.size())
            __builtin_trap();
}
