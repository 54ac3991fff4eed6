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
#include "platform/SheetCells.h"

#include <QFile>

#include <freexl.h>
#include <unistd.h>

#include <cerrno>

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

// Reads the sheet as platform::readSheet1 describes it and writes it as a
// sheet answer (platform/SheetCells.h). The exit code.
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

    SheetCellSource source;
    source.rows = rows;
    source.cols = cols;
    source.cell = [h](unsigned int r, unsigned short c, FreeXL_CellValue& cell) {
        return freexl_get_cell_value(h, r, c, &cell) == FREEXL_OK;
    };
    source.formulas = [&path] { return readFormulaResults(path); };
    source.write = writeAll;
    return writeSheetCells(source);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    return readWorkbook(QFile::decodeName(argv[1]));
}
