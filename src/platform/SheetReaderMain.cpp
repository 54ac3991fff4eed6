// velto-sheet-reader <workbook>: reads the worksheet "sheet1" of an Excel
// 97-2003 workbook with FreeXL and writes it to standard output as a sheet
// answer (platform/SheetAnswer.h), exit code 0. A file that is no readable
// workbook with such a sheet ends with kSheetUnreadableExit.
//
// FreeXL reads past its buffers on some malformed workbooks, and a workbook
// comes from wherever the user picked it: the library runs here, in a process
// of its own, so that such a file ends this program and never the one that
// asked (platform::readSheet1).

#include "platform/BiffFormulas.h"
#include "platform/SheetAnswer.h"
#include "platform/SheetReader.h"

#include <QFile>

#include <freexl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velto::platform;

namespace {

// The workbook's handle, closed whatever way the reading ends.
class Workbook final
{
public:
    explicit Workbook(const QString& path)
    {
        if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK)
            m_handle = nullptr;
    }
    ~Workbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    const void* handle() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

bool info(const void* handle, unsigned short what, unsigned int expected)
{
    unsigned int value = 0;
    return freexl_get_info(handle, what, &value) == FREEXL_OK && value == expected;
}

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

bool writeAll(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + at, static_cast<size_t>(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

// Writes the sheet as platform::readSheet1 describes it, row by row as FreeXL
// reads it, but for its columns: every row keeps the sheet's width, and the
// reader drops the empty columns at the end. The exit code.
int readWorkbook(const QString& path)
{
    const Workbook book(path);
    const void* h = book.handle();
    if (!h || !info(h, FREEXL_BIFF_VERSION, FREEXL_BIFF_VER_8) || !info(h, FREEXL_BIFF_PASSWORD, FREEXL_BIFF_PLAIN))
        return kSheetUnreadableExit;
    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return kSheetUnreadableExit;
    int index = -1;
    for (unsigned int i = 0; i < sheets && index < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
            && QString::fromUtf8(name).compare(u"sheet1"_s, Qt::CaseInsensitive) == 0)
            index = static_cast<int>(i);
    }
    if (index < 0 || freexl_select_active_worksheet(h, static_cast<unsigned short>(index)) != FREEXL_OK)
        return kSheetUnreadableExit;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
        return kSheetUnreadableExit;

    SheetAnswerWriter answer;
    RowCells cells(cols);
    // Empty rows are written once a row with a value follows them: those
    // after the last such row are no rows.
    unsigned int emptyRows = 0;
    std::optional<QHash<uint64_t, QString>> formulas;
    for (unsigned int r = 0; r < rows; ++r) {
        cells.clear();
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK)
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
                formulas = readFormulaResults(path);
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
            answer.row(cols);
            for (unsigned short c = 0; c < cols; ++c)
                answer.cell({});
        }
        answer.row(cols);
        for (const QByteArrayView text : cells.views())
            answer.cell(text);
        if (answer.pending().size() >= (1 << 16)) {
            if (!writeAll(answer.pending()))
                return kSheetUnreadableExit;
            answer.clear();
        }
    }
    answer.end();
    return writeAll(answer.pending()) ? 0 : kSheetUnreadableExit;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    return readWorkbook(QFile::decodeName(argv[1]));
}
