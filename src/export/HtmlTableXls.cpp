#include "export/HtmlTableXls.h"

#include "platform/Cp949.h"

#include <QIODevice>

#include <iterator>

using namespace Qt::StringLiterals;

namespace velto::exporting {

namespace {

const QString kCrLf = u"\r\n"_s;

struct HeadLine
{
    int spaces;
    const char16_t* text;
};

// The fixed head of the file: leading spaces and text of lines 1 to 174.
constexpr HeadLine kHead[] = {
    {1, u"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""},
    {1, u"xmlns:x=\"urn:schemas-microsoft-com:office:excel\""},
    {1, u"xmlns=\"http://www.w3.org/TR/REC-html40\">"},
    {1, u""},
    {1, u"<head>"},
    {1, u"<meta http-equiv=Content-Type content=\"text/html; charset=ks_c_5601-1987\">"},
    {1, u"<meta name=ProgId content=Excel.Sheet>"},
    {1, u"<meta name=Generator content=\"Microsoft Excel 9\">"},
    {1, u"<!--[if gte mso 9]><xml>"},
    {2, u"<o:DocumentProperties>"},
    {3, u"<o:Author>VeltoCMS</o:Author>"},
    {3, u"<o:LastAuthor>VeltoCMS</o:LastAuthor>"},
    {3, u"<o:Created>2004-09-16T05:22:27Z</o:Created>"},
    {3, u"<o:LastSaved>2004-09-16T05:24:48Z</o:LastSaved>"},
    {3, u"<o:Company>workgroup</o:Company>"},
    {3, u"<o:Version>9.2720</o:Version>"},
    {2, u"</o:DocumentProperties>"},
    {2, u"<o:OfficeDocumentSettings>"},
    {3, u"<o:DownloadComponents/>"},
    {3, u"<o:LocationOfComponents HRef=\"file:E:\\msowc.cab\"/>"},
    {2, u"</o:OfficeDocumentSettings>"},
    {1, u"</xml><![endif]-->"},
    {1, u"<style>"},
    {1, u"<!--table"},
    {7, u"{mso-displayed-decimal-separator:\"\\.\";"},
    {7, u"mso-displayed-thousand-separator:\"\\,\";}"},
    {1, u"@page"},
    {7, u"{margin:1.0in .75in 1.0in .75in;"},
    {7, u"mso-header-margin:.5in;"},
    {7, u"mso-footer-margin:.5in;}"},
    {1, u"tr"},
    {7, u"{mso-height-source:auto;"},
    {7, u"mso-ruby-visibility:none;}"},
    {1, u"col"},
    {7, u"{mso-width-source:auto;"},
    {7, u"mso-ruby-visibility:none;}"},
    {1, u"br"},
    {7, u"{mso-data-placement:same-cell;}"},
    {1, u".style0"},
    {7, u"{mso-number-format:General;"},
    {7, u"text-align:general;"},
    {7, u"vertical-align:bottom;"},
    {7, u"white-space:nowrap;"},
    {7, u"mso-rotate:0;"},
    {7, u"mso-background-source:auto;"},
    {7, u"mso-pattern:auto;"},
    {7, u"color:windowtext;"},
    {7, u"font-size:9.0pt;"},
    {7, u"font-weight:400;"},
    {7, u"font-style:normal;"},
    {7, u"text-decoration:none;"},
    {7, u"font-family:굴림체;"},
    {7, u"mso-generic-font-family:auto;"},
    {7, u"mso-font-charset:129;"},
    {7, u"border:none;"},
    {7, u"mso-protection:locked visible;"},
    {7, u"mso-style-name:표준;"},
    {7, u"mso-style-id:0;}"},
    {1, u"td"},
    {7, u"{mso-style-parent:style0;"},
    {7, u"padding-top:1px;"},
    {7, u"padding-right:1px;"},
    {7, u"padding-left:1px;"},
    {7, u"mso-ignore:padding;"},
    {7, u"color:windowtext;"},
    {7, u"font-size:9.0pt;"},
    {7, u"font-weight:400;"},
    {7, u"font-style:normal;"},
    {7, u"text-decoration:none;"},
    {7, u"font-family:굴림체;"},
    {7, u"mso-generic-font-family:auto;"},
    {7, u"mso-font-charset:129;"},
    {7, u"mso-number-format:General;"},
    {7, u"text-align:general;"},
    {7, u"vertical-align:bottom;"},
    {7, u"border:none;"},
    {7, u"mso-background-source:auto;"},
    {7, u"mso-pattern:auto;"},
    {7, u"mso-protection:locked visible;"},
    {7, u"white-space:nowrap;"},
    {7, u"mso-rotate:0;}"},
    {1, u".xl24"},
    {7, u"{mso-style-parent:style0;"},
    {7, u"font-size:9.0pt;"},
    {7, u"font-family:굴림체, monospace;"},
    {7, u"mso-font-charset:129;"},
    {7, u"text-align:left;}"},
    {1, u".xl25"},
    {7, u"{mso-style-parent:style0;"},
    {7, u"font-size:9.0pt;"},
    {7, u"font-family:굴림체, monospace;"},
    {7, u"mso-font-charset:129;"},
    {7, u"text-align:center;}"},
    {1, u".xl26"},
    {7, u"{mso-style-parent:style0;"},
    {7, u"font-size:9.0pt;"},
    {7, u"font-family:굴림체, monospace;"},
    {7, u"mso-font-charset:129;"},
    {7, u"mso-number-format:\"\\#\\,\\#\\#0_ \";"},
    {7, u"text-align:right;}"},
    {1, u".xl27"},
    {7, u"{mso-style-parent:style0;"},
    {7, u"font-size:9.0pt;"},
    {7, u"font-family:굴림체, monospace;"},
    {7, u"mso-font-charset:129;}"},
    {1, u"ruby"},
    {7, u"{ruby-align:left;}"},
    {1, u"rt"},
    {7, u"{color:windowtext;"},
    {7, u"font-size:8.0pt;"},
    {7, u"font-weight:400;"},
    {7, u"font-style:normal;"},
    {7, u"text-decoration:none;"},
    {7, u"font-family:굴림체, monospace;"},
    {7, u"mso-font-charset:129;"},
    {7, u"mso-char-type:none;"},
    {7, u"display:none;}"},
    {1, u"-->"},
    {1, u"</style>"},
    {1, u"<!--[if gte mso 9]><xml>"},
    {2, u"<x:ExcelWorkbook>"},
    {3, u"<x:ExcelWorksheets>"},
    {4, u"<x:ExcelWorksheet>"},
    {5, u"<x:Name>Sheet1</x:Name>"},
    {5, u"<x:WorksheetOptions>"},
    {6, u"<x:DefaultRowHeight>225</x:DefaultRowHeight>"},
    {6, u"<x:Print>"},
    {7, u"<x:ValidPrinterInfo/>"},
    {7, u"<x:PaperSizeIndex>9</x:PaperSizeIndex>"},
    {7, u"<x:HorizontalResolution>600</x:HorizontalResolution>"},
    {7, u"<x:VerticalResolution>600</x:VerticalResolution>"},
    {6, u"</x:Print>"},
    {6, u"<x:Selected/>"},
    {6, u"<x:Panes>"},
    {7, u"<x:Pane>"},
    {8, u"<x:Number>3</x:Number>"},
    {8, u"<x:ActiveRow>3</x:ActiveRow>"},
    {7, u"</x:Pane>"},
    {6, u"</x:Panes>"},
    {6, u"<x:ProtectContents>False</x:ProtectContents>"},
    {6, u"<x:ProtectObjects>False</x:ProtectObjects>"},
    {6, u"<x:ProtectScenarios>False</x:ProtectScenarios>"},
    {5, u"</x:WorksheetOptions>"},
    {4, u"</x:ExcelWorksheet>"},
    {4, u"<x:ExcelWorksheet>"},
    {5, u"<x:Name>Sheet2</x:Name>"},
    {5, u"<x:WorksheetOptions>"},
    {6, u"<x:DefaultRowHeight>270</x:DefaultRowHeight>"},
    {6, u"<x:ProtectContents>False</x:ProtectContents>"},
    {6, u"<x:ProtectObjects>False</x:ProtectObjects>"},
    {6, u"<x:ProtectScenarios>False</x:ProtectScenarios>"},
    {5, u"</x:WorksheetOptions>"},
    {4, u"</x:ExcelWorksheet>"},
    {4, u"<x:ExcelWorksheet>"},
    {5, u"<x:Name>Sheet3</x:Name>"},
    {5, u"<x:WorksheetOptions>"},
    {6, u"<x:DefaultRowHeight>270</x:DefaultRowHeight>"},
    {6, u"<x:ProtectContents>False</x:ProtectContents>"},
    {6, u"<x:ProtectObjects>False</x:ProtectObjects>"},
    {6, u"<x:ProtectScenarios>False</x:ProtectScenarios>"},
    {5, u"</x:WorksheetOptions>"},
    {4, u"</x:ExcelWorksheet>"},
    {3, u"</x:ExcelWorksheets>"},
    {3, u"<x:WindowHeight>12825</x:WindowHeight>"},
    {3, u"<x:WindowWidth>18945</x:WindowWidth>"},
    {3, u"<x:WindowTopX>120</x:WindowTopX>"},
    {3, u"<x:WindowTopY>60</x:WindowTopY>"},
    {3, u"<x:ProtectStructure>False</x:ProtectStructure>"},
    {3, u"<x:ProtectWindows>False</x:ProtectWindows>"},
    {2, u"</x:ExcelWorkbook>"},
    {1, u"</xml><![endif]-->"},
    {1, u"</head>"},
    {1, u""},
    {1, u"<body link=blue vlink=purple class=xl27>"},
};

static_assert(std::size(kHead) == 174);

const QString kNumberStyle = u"style='mso-number-format:\"\\#\\,\\#\\#0_ \";' "_s;

// Cell texts go into HTML: markup characters are written as entities so that a
// name such as "<주>" or "A&B" shows as it stands instead of breaking the sheet.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'<')
            out += u"&lt;"_s;
        else if (c == u'>')
            out += u"&gt;"_s;
        else
            out += c;
    }
    return out;
}

QString groupedThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Alignment codes other than 1, 4 and 7 follow the horizontal part of their
// code; the general alignment (9) is written as text, like a left column.
enum class CellRule { Left, Centre, Right };

CellRule ruleOf(int alignment)
{
    if (alignment >= 3 && alignment <= 5)
        return CellRule::Centre;
    if (alignment >= 6 && alignment <= 8)
        return CellRule::Right;
    return CellRule::Left;
}

} // namespace

QString HtmlTableXls::head()
{
    QString out;
    for (const HeadLine& line : kHead)
        out += QString(line.spaces, u' ') + QString::fromUtf16(line.text) + kCrLf;
    return out;
}

QString HtmlTableXls::tableOpen()
{
    return u"<table x:str border=0 cellpadding=0 cellspacing=0 style='border-collapse: collapse;'>"_s;
}

QString HtmlTableXls::closing()
{
    return u"</TABLE>"_s + kCrLf + u"</BODY>"_s + kCrLf + u"</HTML>"_s + kCrLf;
}

bool HtmlTableXls::wholeNumber(const QString& text, QString* digits, bool* negative)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    *negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        *negative = t[i] == u'-';
        ++i;
    }
    QString whole;
    QChar firstDecimal = u'0';
    bool point = false;
    bool anyDigit = false;
    bool firstDecimalSeen = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (!point) {
                whole += c;
            } else if (!firstDecimalSeen) {
                firstDecimal = c;
                firstDecimalSeen = true;
            }
        } else if (c == u',' && !point) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!anyDigit)
        return false;
    // Round half away from zero on the digits themselves: no width limit, no binary fractions.
    if (firstDecimal >= u'5') {
        qsizetype k = whole.size() - 1;
        while (k >= 0 && whole[k] == u'9') {
            whole[k] = u'0';
            --k;
        }
        if (k < 0)
            whole.prepend(u'1');
        else
            whole[k] = QChar(whole[k].unicode() + 1);
    }
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = u"0"_s;
    *digits = whole;
    return true;
}

namespace {

// Cells are appended to their row as they are made: a large list is written
// row by row, and a temporary text per cell part would cost more than the
// conversion to CP949 itself.

// A cell's text with "&", "<" and ">" as entities; a first "'" (kept by the
// lists to hold number-like text as text) dropped after any line breaks that
// are dropped; an empty result shown as one blank.
void appendShownText(QString& out, QStringView text, bool dropApostrophe, bool dropLineBreaks)
{
    const auto isBreak = [dropLineBreaks](QChar c) { return dropLineBreaks && (c == u'\n' || c == u'\r'); };
    qsizetype i = 0;
    if (dropApostrophe) {
        while (i < text.size() && isBreak(text[i]))
            ++i;
        if (i < text.size() && text[i] == u'\'')
            ++i;
    }
    const qsizetype before = out.size();
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (!isBreak(c))
            out += c;
    }
    if (out.size() == before)
        out += u' ';
}

void appendTextCell(QString& out, QStringView classPart, QStringView text, bool dropLineBreaks)
{
    out += u"<TD ";
    out += classPart;
    out += u" >";
    appendShownText(out, text, true, dropLineBreaks);
    out += u"</TD>";
}

// A right cell: a non-zero whole number with thousands separators and one
// blank after it; zero and texts that are no number as zeroText.
void appendRightCell(QString& out, const QString& text, QStringView zeroText)
{
    QString digits;
    bool negative = false;
    out += u"<TD  class=xl26 x:num=\"";
    if (!HtmlTableXls::wholeNumber(text, &digits, &negative) || digits == u"0"_s) {
        out += u"0\" ";
        out += kNumberStyle;
        out += u" >";
        out += zeroText;
    } else {
        if (negative)
            out += u'-';
        out += digits;
        out += u"\" ";
        out += kNumberStyle;
        out += u" >";
        if (negative)
            out += u'-';
        out += groupedThousands(digits);
        out += u' ';
    }
    out += u"</TD>";
}

void appendGridCell(QString& out, const QString& text, bool headerRow, int alignment)
{
    if (headerRow) {
        out += u"<TD  class=xl25  >";
        out += escaped(text);
        out += u"</TD>";
        return;
    }
    switch (ruleOf(alignment)) {
    case CellRule::Left:
        appendTextCell(out, u" class=xl24 ", text, true);
        return;
    case CellRule::Centre:
        appendTextCell(out, u" class=xl25  ", text, false);
        return;
    case CellRule::Right:
        appendRightCell(out, text, u"0");
        return;
    }
}

void appendListCell(QString& out, const QString& text, int alignment)
{
    switch (alignment) {
    case 1:
        appendTextCell(out, u" class=xl25  ", text, false);
        return;
    case 2:
        appendRightCell(out, text, u"0 ");
        return;
    default: // 0, and codes a list should not carry, are written as text
        appendTextCell(out, u" class=xl24 ", text, true);
        return;
    }
}

} // namespace

QString HtmlTableXls::cell(const QString& text, bool headerRow, int alignment)
{
    QString out;
    appendGridCell(out, text, headerRow, alignment);
    return out;
}

QString HtmlTableXls::listHeading(const QString& heading)
{
    return escaped(heading);
}

QString HtmlTableXls::listHeaderCell(const QString& heading)
{
    QString out = u"<TD  class=xl25 >"_s;
    appendShownText(out, heading, true, false);
    return out + u"</TD>"_s;
}

QString HtmlTableXls::listCell(const QString& text, int alignment)
{
    QString out;
    appendListCell(out, text, alignment);
    return out;
}

QString HtmlTableXls::listHeaderRow(const ListTable& table, const QList<int>& columns)
{
    QString out = u"<TR>"_s;
    for (const int col : columns)
        out += listHeaderCell(table.headings.value(col));
    return out + u"</TR>"_s;
}

QString HtmlTableXls::listRow(const ListTable& table, int row, const QList<int>& columns)
{
    QString out;
    out.reserve(8 + 96 * columns.size());
    out += u"<TR>";
    if (row >= 0 && row < table.rows()) {
        const QStringList& cells = table.cells[row];
        for (const int col : columns)
            appendListCell(out, col >= 0 && col < cells.size() ? cells[col] : QString(), table.alignment(col));
    } else {
        for (const int col : columns)
            appendListCell(out, QString(), table.alignment(col));
    }
    out += u"</TR>";
    return out;
}

std::optional<int> HtmlTableXls::writeList(QIODevice& out, const ListTable& table, const QList<int>& columns,
                                           const QString& heading, const std::function<bool(int)>& include,
                                           const std::function<void(int)>& progress)
{
    using platform::Cp949;
    const auto put = [&out](const QString& text) {
        const QByteArray bytes = Cp949::encode(text);
        return out.write(bytes) == bytes.size();
    };
    if (!put(head() + listHeading(heading) + kCrLf + tableOpen() + kCrLf + listHeaderRow(table, columns) + kCrLf))
        return std::nullopt;
    int exported = table.rows();
    for (int r = 0; r < table.rows(); ++r) {
        if (include && !include(r)) {
            --exported;
            continue;
        }
        if (progress)
            progress(r);
        if (!put(listRow(table, r, columns) + kCrLf))
            return std::nullopt;
    }
    if (!put(closing()))
        return std::nullopt;
    return exported;
}

QString HtmlTableXls::row(const ExportTable& table, int row, const QList<int>& columns)
{
    QString out;
    out.reserve(8 + 96 * columns.size());
    out += u"<TR>";
    const bool headerRow = row < table.fixedRows;
    for (const int col : columns)
        appendGridCell(out, table.text(row, col), headerRow, table.alignment(col));
    out += u"</TR>";
    return out;
}

bool HtmlTableXls::write(QIODevice& out, const ExportTable& table, const QList<int>& columns,
                         const std::function<void(int)>& progress)
{
    using platform::Cp949;
    const auto put = [&out](const QString& text) {
        const QByteArray bytes = Cp949::encode(text);
        return out.write(bytes) == bytes.size();
    };
    bool ok = put(head()) && put(tableOpen() + kCrLf);
    for (int r = 0; ok && r < table.rows(); ++r) {
        ok = put(row(table, r, columns) + kCrLf);
        if (ok && progress)
            progress(r);
    }
    return ok && put(closing());
}

} // namespace velto::exporting
