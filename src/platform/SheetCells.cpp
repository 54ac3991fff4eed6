#include "platform/SheetCells.h"

#include "platform/BiffFormulas.h"
#include "platform/SheetAnswer.h"
#include "platform/SheetReader.h"

#include <QList>

#include <algorithm>
#include <utility>
#include <vector>

namespace velto::platform {

namespace {

// One row's cells as UTF-8: FreeXL's own texts where it has them (they live
// as long as the workbook is open), else texts made here.
class RowCells final
{
public:
    explicit RowCells(unsigned short cols) : m_views(cols), m_small(1000) {}

    void clear()
    {
        std::fill(m_views.begin(), m_views.end(), QByteArrayView());
        m_made.clear();
    }

    const std::vector<QByteArrayView>& views() const { return m_views; }

    bool empty() const
    {
        return std::all_of(m_views.begin(), m_views.end(), [](QByteArrayView text) { return text.isEmpty(); });
    }

    void set(unsigned short col, QByteArray text)
    {
        m_made.append(std::move(text));
        m_views[col] = m_made.constLast();
    }

    void set(unsigned short col, const FreeXL_CellValue& cell)
    {
        switch (cell.type) {
        case FREEXL_CELL_INT:
            if (cell.value.int_value >= 0 && cell.value.int_value < m_small.size()) {
                // Days, codes and counts: the same few numbers over and over.
                QByteArray& text = m_small[cell.value.int_value];
                if (text.isNull())
                    text = QByteArray::number(cell.value.int_value);
                m_views[col] = text;
            } else {
                set(col, QByteArray::number(cell.value.int_value));
            }
            return;
        case FREEXL_CELL_DOUBLE:
            set(col, sheetNumberText(cell.value.double_value).toUtf8());
            return;
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_TIME: {
            if (!cell.value.text_value)
                return;
            QByteArrayView text(cell.value.text_value, qstrlen(cell.value.text_value));
            // A date typed without a time reads as its date.
            if (cell.type == FREEXL_CELL_DATETIME && text.endsWith(" 00:00:00"))
                text.chop(9);
            m_views[col] = text;
            return;
        }
        default:
            return;
        }
    }

private:
    std::vector<QByteArrayView> m_views;
    QList<QByteArray> m_made;
    QList<QByteArray> m_small;
};

} // namespace

int writeSheetCells(const SheetCellSource& source)
{
    SheetAnswerWriter answer;
    RowCells cells(source.cols);
    // Empty rows are written once a row with a value follows them: those
    // after the last such row are no rows.
    unsigned int emptyRows = 0;
    std::optional<QHash<uint64_t, QString>> formulas;
    for (unsigned int r = 0; r < source.rows; ++r) {
        cells.clear();
        for (unsigned short c = 0; c < source.cols; ++c) {
            FreeXL_CellValue cell{};
            if (!source.cell(r, c, cell))
                return kSheetUnreadableExit;
            if (cell.type != FREEXL_CELL_NULL) {
                cells.set(c, cell);
                continue;
            }
            // FreeXL reads a formula cell as empty: its cached result comes
            // from the workbook stream. A workbook whose stream cannot be
            // read that way is refused rather than read with such cells
            // silently empty.
            if (!formulas) {
                formulas = source.formulas();
                if (!formulas)
                    return kSheetUnreadableExit;
            }
            const auto result = formulas->constFind(formulaKey(r, c));
            if (result != formulas->cend())
                cells.set(c, result->toUtf8());
        }
        if (cells.empty()) {
            ++emptyRows;
            continue;
        }
        for (; emptyRows > 0; --emptyRows) {
            answer.row(source.cols);
            for (unsigned short c = 0; c < source.cols; ++c)
                answer.cell({});
        }
        answer.row(source.cols);
        for (const QByteArrayView text : cells.views())
            answer.cell(text);
        if (answer.pending().size() >= (1 << 16)) {
            if (!source.write(answer.pending()))
                return kSheetUnreadableExit;
            answer.clear();
        }
    }
    answer.end();
    return source.write(answer.pending()) ? 0 : kSheetUnreadableExit;
}

} // namespace velto::platform
