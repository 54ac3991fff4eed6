#include "platform/SheetReader.h"

#include "platform/BiffFormulas.h"

#include <QFile>

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace velto::platform {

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

QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return sheetNumberText(cell.value.double_value);
    case FREEXL_CELL_DATETIME: {
        // A date typed without a time reads as its date.
        QString text = cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
        if (text.endsWith(u" 00:00:00"_s))
            text.chop(9);
        return text;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return {};
    }
}

bool info(const void* handle, unsigned short what, unsigned int expected)
{
    unsigned int value = 0;
    return freexl_get_info(handle, what, &value) == FREEXL_OK && value == expected;
}

} // namespace

QString sheetNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    const double magnitude = std::fabs(value);
    if (value == std::floor(value) && magnitude < 1e15)
        return QString::number(static_cast<qint64>(value));
    if (magnitude >= 1e15)
        return QString::number(value, 'g', 15);
    const int whole = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    QString text = QString::number(value, 'f', std::clamp(15 - whole, 0, 330));
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

std::optional<SheetTable> readSheet1(const QString& path)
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

    // Every row as read; the empty rows and columns at the end go afterwards.
    QList<QStringList> all(rows, QStringList(cols));
    bool anyNull = false;
    // A shared string reads through the same pointer wherever it stands: a
    // column that repeats the one above converts it once and shares its text.
    QList<std::pair<const char*, QString>> above(cols, {nullptr, QString()});
    QList<QString> small(1000);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList& line = all[r];
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK)
                return std::nullopt;
            if (cell.type == FREEXL_CELL_NULL) {
                anyNull = true;
            } else if (cell.type == FREEXL_CELL_SST_TEXT && cell.value.text_value) {
                auto& [pointer, text] = above[c];
                if (pointer != cell.value.text_value) {
                    pointer = cell.value.text_value;
                    text = QString::fromUtf8(pointer);
                }
                line[c] = text;
            } else if (cell.type == FREEXL_CELL_INT && cell.value.int_value >= 0 && cell.value.int_value < 1000) {
                // Days, codes and counts: the same few numbers over and over.
                QString& text = small[cell.value.int_value];
                if (text.isNull())
                    text = QString::number(cell.value.int_value);
                line[c] = text;
            } else {
                line[c] = cellText(cell);
            }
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
                all[r][c] = it.value();
        }
    }

    qsizetype lastRow = -1;
    qsizetype lastCol = -1;
    for (qsizetype r = 0; r < all.size(); ++r) {
        for (qsizetype c = all[r].size() - 1; c >= 0; --c) {
            if (!all[r][c].isEmpty()) {
                lastRow = r;
                lastCol = std::max(lastCol, c);
                break;
            }
        }
    }
    SheetTable table;
    if (lastRow < 0)
        return table;
    all.resize(lastRow + 1);
    for (QStringList& line : all)
        line.resize(lastCol + 1);
    table.titles = all.takeFirst();
    table.rows = std::move(all);
    return table;
}

} // namespace velto::platform
