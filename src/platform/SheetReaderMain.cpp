// velto-sheet-reader <workbook>: reads the worksheet "sheet1" of an Excel
// 97-2003 workbook with FreeXL and writes it to standard output as a sheet
// answer (platform/SheetAnswer.h), exit code 0. A file that is no readable
// workbook with such a sheet ends with kSheetUnreadableExit and writes nothing.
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

// The cells of the sheet as UTF-8: FreeXL's own texts where it has them (they
// live as long as the workbook is open), else texts made here and kept.
class Cells final
{
public:
    Cells(unsigned int rows, unsigned short cols)
        : m_cols(cols), m_views(static_cast<size_t>(rows) * cols), m_small(1000)
    {
    }

    QByteArrayView& at(unsigned int row, unsigned short col) { return m_views[size_t(row) * m_cols + col]; }

    void set(unsigned int row, unsigned short col, QByteArray text)
    {
        m_made.append(std::move(text));
        at(row, col) = m_made.last();
    }

    // Days, codes and counts: the same few numbers over and over.
    bool setSmall(unsigned int row, unsigned short col, int value)
    {
        if (value < 0 || value >= m_small.size())
            return false;
        QByteArray& text = m_small[value];
        if (text.isNull())
            text = QByteArray::number(value);
        at(row, col) = text;
        return true;
    }

    void set(unsigned int row, unsigned short col, const FreeXL_CellValue& cell)
    {
        switch (cell.type) {
        case FREEXL_CELL_INT:
            if (!setSmall(row, col, cell.value.int_value))
                set(row, col, QByteArray::number(cell.value.int_value));
            return;
        case FREEXL_CELL_DOUBLE:
            set(row, col, sheetNumberText(cell.value.double_value).toUtf8());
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
            at(row, col) = text;
            return;
        }
        default:
            return;
        }
    }

private:
    qsizetype m_cols;
    std::vector<QByteArrayView> m_views;
    QList<QByteArray> m_made;
    QList<QByteArray> m_small;
};

// The sheet as platform::readSheet1 describes it, as a sheet answer.
std::optional<QByteArray> readWorkbook(const QString& path)
{
    const Workbook book(path);
    const void* h = book.handle();
    if (!h || !info(h, FREEXL_BIFF_VERSION, FREEXL_BIFF_VER_8) || !info(h, FREEXL_BIFF_PASSWORD, FREEXL_BIFF_PLAIN))
        return std::nullopt;
    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return std::nullopt;
    int index = -1;
    for (unsigned int i = 0; i < sheets && index < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
            && QString::fromUtf8(name).compare(u"sheet1"_s, Qt::CaseInsensitive) == 0)
            index = static_cast<int>(i);
    }
    if (index < 0 || freexl_select_active_worksheet(h, static_cast<unsigned short>(index)) != FREEXL_OK)
        return std::nullopt;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
        return std::nullopt;

    // Every cell as read; the empty rows and columns at the end go afterwards.
    Cells cells(rows, cols);
    bool anyNull = false;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK)
                return std::nullopt;
            if (cell.type == FREEXL_CELL_NULL)
                anyNull = true;
            else
                cells.set(r, c, cell);
        }
    }
    // FreeXL reads a formula cell as empty: its cached result comes from the
    // workbook stream. A workbook whose stream cannot be read that way is
    // refused rather than read with such cells silently empty.
    if (anyNull) {
        const std::optional<QHash<uint64_t, QString>> formulas = readFormulaResults(path);
        if (!formulas)
            return std::nullopt;
        for (auto it = formulas->cbegin(); it != formulas->cend(); ++it) {
            const auto r = static_cast<unsigned int>(it.key() >> 16);
            const auto c = static_cast<unsigned short>(it.key() & 0xFFFF);
            if (r < rows && c < cols)
                cells.set(r, c, it.value().toUtf8());
        }
    }

    qsizetype lastRow = -1;
    qsizetype lastCol = -1;
    qsizetype textBytes = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        for (int c = cols - 1; c >= 0; --c) {
            if (!cells.at(r, static_cast<unsigned short>(c)).isEmpty()) {
                lastRow = r;
                lastCol = std::max<qsizetype>(lastCol, c);
                break;
            }
        }
    }
    for (qsizetype r = 0; r <= lastRow; ++r)
        for (qsizetype c = 0; c <= lastCol; ++c)
            textBytes += cells.at(static_cast<unsigned int>(r), static_cast<unsigned short>(c)).size();
    SheetAnswerWriter answer(lastRow + 1, sheetAnswerFrameSize(lastRow + 1, lastCol + 1) + textBytes);
    for (qsizetype r = 0; r <= lastRow; ++r) {
        answer.row(lastCol + 1);
        for (qsizetype c = 0; c <= lastCol; ++c)
            answer.cell(cells.at(static_cast<unsigned int>(r), static_cast<unsigned short>(c)));
    }
    return answer.take();
}

bool writeAll(const QByteArray& bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::optional<QByteArray> answer = readWorkbook(QFile::decodeName(argv[1]));
    if (!answer)
        return kSheetUnreadableExit;
    return writeAll(*answer) ? 0 : 4;
}
