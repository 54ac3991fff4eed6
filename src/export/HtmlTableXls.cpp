/*
 * Writes a grid or a list as an HTML table that Excel opens as a workbook, encoded as CP949.
 * write() and writeList() both put out a fixed head, an opened table, the rows and the closing
 * tags in that order, and stop at the first write the device does not take in full. Cell markup is
 * built by templates over a sink, so the same code fills a QString through TextSink or raw bytes
 * through Cp949Sink. Grid cells and list cells use different alignment codes and treat headers and
 * zeros differently, but share the steps for numbers and texts.
 */
#include "export/HtmlTableXls.h"

#include "platform/Cp949.h"

#include <QIODevice>
#include <QVarLengthArray>

#include <cstring>
#include <iterator>
#include <string_view>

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

// Breaks the build when an edit adds or loses a line of the head; entries with an empty text count
// too.
static_assert(std::size(kHead) == 174);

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

// Alignment codes other than 1, 4 and 7 follow the horizontal part of their
// code; the general alignment (9) is written as text, like a left column.
enum class CellRule { Left, Centre, Right };

// The codes run in groups by horizontal place: 3 to 5 centre, 6 to 8 right, and the rest, 0, 2 or
// a negative code included, left. So 5 is centred just as 4 is.
CellRule ruleOf(int alignment)
{
    if (alignment >= 3 && alignment <= 5)
        return CellRule::Centre;
    if (alignment >= 6 && alignment <= 8)
        return CellRule::Right;
    return CellRule::Left;
}

} // namespace

// The last head line opens the body, so whatever follows, a heading or the table, is already
// visible content. The text holds Hangul font names and declares ks_c_5601-1987, which is why it
// has to pass through Cp949::encode() on its way out.
QString HtmlTableXls::head()
{
    QString out;
    for (const HeadLine& line : kHead)
        out += QString(line.spaces, u' ') + QString::fromUtf16(line.text) + kCrLf;
    return out;
}

// x:str has Excel take the cells as text, so "0012" keeps its zeros; right cells override it with
// their own x:num value. No line end is included, so the writers add one.
QString HtmlTableXls::tableOpen()
{
    return u"<table x:str border=0 cellpadding=0 cellspacing=0 style='border-collapse: collapse;'>"_s;
}

QString HtmlTableXls::closing()
{
    return u"</TABLE>"_s + kCrLf + u"</BODY>"_s + kCrLf + u"</HTML>"_s + kCrLf;
}

namespace {

// The digits of a whole number as wholeNumber() reads it, without a text per call:
// the list writer asks this of every right cell.
using Digits = QVarLengthArray<char, 32>;

// Reads a sign, digits with commas and at most one point into bare digits, rounded to a whole
// number. Commas are skipped wherever they stand before the point, so "1,2,3" gives 123, but one
// after the point makes the text no number. *negative is written even when the answer is false,
// and stays true for "-0.4", whose digits are "0".
bool parseWhole(QStringView text, Digits& whole, bool* negative)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    *negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        *negative = t[i] == u'-';
        ++i;
    }
    whole.clear();
    QChar firstDecimal = u'0';
    bool point = false;
    bool anyDigit = false;
    bool firstDecimalSeen = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (!point) {
                whole.append(static_cast<char>(c.unicode()));
            } else if (!firstDecimalSeen) {
                // The first decimal alone decides the rounding; later ones must be digits but are
                // dropped, so "2.49" gives 2.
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
        // The carry runs left through the nines: "199.5" turns both nines to 0 and raises the 1,
        // giving 200. When no digit is left to raise, a 1 goes in front, so "99.5" gives 100 and
        // ".5", with no whole digits, gives 1.
        qsizetype k = whole.size() - 1;
        while (k >= 0 && whole[k] == '9') {
            whole[k] = '0';
            --k;
        }
        if (k < 0)
            whole.insert(whole.cbegin(), '1');
        else
            ++whole[k];
    }
    // Leading zeros go but the last digit stays, so "007" gives 7 and "000" gives 0; a text like
    // ".4", left without digits, gets its "0" below. Callers can therefore test for zero by a
    // single "0".
    qsizetype zeros = 0;
    while (whole.size() - zeros > 1 && whole[zeros] == '0')
        ++zeros;
    whole.remove(0, zeros);
    if (whole.isEmpty())
        whole.append('0');
    return true;
}

} // namespace

// *digits is set on success and otherwise keeps what it held, while *negative may have changed
// either way.
bool HtmlTableXls::wholeNumber(const QString& text, QString* digits, bool* negative)
{
    Digits whole;
    if (!parseWhole(text, whole, negative))
        return false;
    *digits = QString::fromLatin1(whole.constData(), whole.size());
    return true;
}

namespace {

// Cells are appended to their row as they are made. A row goes either into a
// text (the builders below that answer a QString) or straight into CP949
// bytes (the list writer): a large list is written row by row, and a text per
// row, converted afterwards, would cost more than building the cells.

// Appends to a text.
class TextSink
{
public:
    // Holds a reference, so the text must outlive the sink. size() counts what the text held
    // before as well, which is why appendShownText() compares sizes instead of testing for zero.
    explicit TextSink(QString& out) : m_out(out) {}
    void ascii(std::string_view part) { m_out.append(QLatin1StringView(part.data(), std::ssize(part))); }
    void put(QChar c) { m_out.append(c); }
    qsizetype size() const { return m_out.size(); }

private:
    QString& m_out;
};

// Writes CP949 bytes into a buffer the caller made large enough, giving the
// bytes Cp949::encode() gives for the same text: a character CP949 lacks is
// one "?", a surrogate pair too.
class Cp949Sink
{
public:
    explicit Cp949Sink(char* at) : m_begin(at), m_at(at) {}
    void ascii(std::string_view part)
    {
        std::memcpy(m_at, part.data(), part.size());
        m_at += part.size();
        m_afterHigh = false;
    }
    void put(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *m_at++ = static_cast<char>(u);
            m_afterHigh = false;
        } else if (const quint16 pair = platform::Cp949::unicodeToPair(u)) {
            *m_at++ = static_cast<char>(pair >> 8);
            *m_at++ = static_cast<char>(pair & 0xFF);
            m_afterHigh = false;
        } else {
            // A high surrogate writes its "?" and sets m_afterHigh, so a low one right after it
            // writes nothing and the pair costs one "?". Other output clears the mark, so a low
            // surrogate standing alone still gets its own "?".
            const bool low = u >= 0xDC00 && u < 0xE000;
            if (!(low && m_afterHigh))
                *m_at++ = '?';
            m_afterHigh = !low && u >= 0xD800 && u < 0xDC00;
        }
    }
    qsizetype size() const { return m_at - m_begin; }

private:
    char* m_begin;
    char* m_at;
    bool m_afterHigh = false;
};

// The most bytes a cell of a text of this length can take: its markup, and
// five bytes a character (an entity) for the text or the number.
constexpr qsizetype kCellMarkupBytes = 160;
// The longest entity, the one for "&", takes five bytes, and a CP949 character at most two. In a
// right cell a digit can come twice, plain and grouped: "1234567" takes 7 bytes and then 9, well
// under the 35 allowed. A longer entity added to the cell builders needs a larger value here.
constexpr qsizetype kBytesPerCharacter = 5;

// The same number format as class xl26 in the head. The backslashes that reach the file are CSS
// escapes, which leaves the Excel format "#,##0_ ", with room for a blank behind the number.
constexpr std::string_view kNumberStyle = "style='mso-number-format:\"\\#\\,\\#\\#0_ \";' ";

// A cell's text with "&", "<" and ">" as entities; a first "'" (kept by the
// lists to hold number-like text as text) dropped after any line breaks that
// are dropped; an empty result shown as one blank.
template<class Sink>
void appendShownText(Sink& out, QStringView text, bool dropApostrophe, bool dropLineBreaks)
{
    const auto isBreak = [dropLineBreaks](QChar c) { return dropLineBreaks && (c == u'\n' || c == u'\r'); };
    qsizetype i = 0;
    if (dropApostrophe) {
        // Breaks in front are passed over first because they will not be written: a line break
        // followed by '0123 shows as 0123. When breaks are kept, the apostrophe has to be the very
        // first character to be dropped.
        while (i < text.size() && isBreak(text[i]))
            ++i;
        if (i < text.size() && text[i] == u'\'')
            ++i;
    }
    const qsizetype before = out.size();
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&')
            out.ascii("&amp;");
        else if (c == u'<')
            out.ascii("&lt;");
        else if (c == u'>')
            out.ascii("&gt;");
        else if (!isBreak(c))
            out.put(c);
    }
    // Nothing written, as for an empty text, a lone apostrophe or dropped breaks alone, gets a
    // blank so that the cell is not empty.
    if (out.size() == before)
        out.put(u' ');
}

template<class Sink>
void appendTextCell(Sink& out, std::string_view classPart, QStringView text, bool dropLineBreaks)
{
    out.ascii("<TD ");
    out.ascii(classPart);
    out.ascii(" >");
    appendShownText(out, text, true, dropLineBreaks);
    out.ascii("</TD>");
}

// A right cell: a non-zero whole number with thousands separators and one
// blank after it; zero and texts that are no number as zeroText.
template<class Sink>
void appendRightCell(Sink& out, QStringView text, std::string_view zeroText)
{
    Digits digits;
    bool negative = false;
    out.ascii("<TD  class=xl26 x:num=\"");
    // Zero is tested on the rounded digits, so "0.4", "-0.4" and "000" land here together with
    // texts that are no number, and no minus sign shows. A text such as "abc" does not reach the
    // file; its cell holds 0.
    if (!parseWhole(text, digits, &negative) || (digits.size() == 1 && digits[0] == '0')) {
        out.ascii("0\" ");
        out.ascii(kNumberStyle);
        out.ascii(" >");
        out.ascii(zeroText);
    } else {
        const std::string_view shown(digits.constData(), static_cast<std::size_t>(digits.size()));
        // x:num takes the bare digits and the shown text the grouped ones: -1234567 in the
        // attribute, -1,234,567 in the cell.
        if (negative)
            out.ascii("-");
        out.ascii(shown);
        out.ascii("\" ");
        out.ascii(kNumberStyle);
        out.ascii(" >");
        if (negative)
            out.ascii("-");
        const std::size_t n = shown.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A comma goes in where the digits still to come are a multiple of three: of 7 digits,
            // before i = 1 and i = 4. The i > 0 test keeps "123" from starting with one.
            if (i > 0 && (n - i) % 3 == 0)
                out.put(u',');
            out.put(QLatin1Char(shown[i]));
        }
        out.put(u' ');
    }
    out.ascii("</TD>");
}

template<class Sink>
void appendGridCell(Sink& out, const QString& text, bool headerRow, int alignment)
{
    // Header cells skip appendShownText(): an apostrophe in front and line breaks stay, and an
    // empty header gets no blank. The alignment is not looked at, so headers are centred by class
    // xl25.
    if (headerRow) {
        out.ascii("<TD  class=xl25  >");
        for (const QChar c : text) {
            if (c == u'&')
                out.ascii("&amp;");
            else if (c == u'<')
                out.ascii("&lt;");
            else if (c == u'>')
                out.ascii("&gt;");
            else
                out.put(c);
        }
        out.ascii("</TD>");
        return;
    }
    switch (ruleOf(alignment)) {
    case CellRule::Left:
        appendTextCell(out, " class=xl24 ", text, true);
        return;
    case CellRule::Centre:
        appendTextCell(out, " class=xl25  ", text, false);
        return;
    case CellRule::Right:
        appendRightCell(out, text, "0");
        return;
    }
}

template<class Sink>
void appendListCell(Sink& out, QStringView text, int alignment)
{
    // These codes are not the grid's: 1 is centre and 2 right here, while ruleOf() takes both as
    // left. A grid code such as 7 would give a left cell, so the two kinds must not be mixed.
    switch (alignment) {
    case 1:
        appendTextCell(out, " class=xl25  ", text, false);
        return;
    case 2:
        appendRightCell(out, text, "0 ");
        return;
    default: // 0, and codes a list should not carry, are written as text
        appendTextCell(out, " class=xl24 ", text, true);
        return;
    }
}

// The cells of one list row, QString() for each cell the row lacks.
template<class Visit>
void forEachListCell(const ListTable& table, int row, const QList<int>& columns, Visit visit)
{
    // A row or column outside the table still gets a visit with an empty view, so the row keeps
    // one cell per chosen column and stays in line with the headings.
    if (row >= 0 && row < table.rows()) {
        const QStringList& cells = table.cells[row];
        for (const int col : columns)
            visit(col >= 0 && col < cells.size() ? QStringView(cells[col]) : QStringView(), table.alignment(col));
    } else {
        for (const int col : columns)
            visit(QStringView(), table.alignment(col));
    }
}

template<class Sink>
void appendListRow(Sink& out, const ListTable& table, int row, const QList<int>& columns)
{
    out.ascii("<TR>");
    forEachListCell(table, row, columns,
                    [&out](QStringView text, int alignment) { appendListCell(out, text, alignment); });
    out.ascii("</TR>");
}

// One list row and its line end as CP949 bytes in buffer, which grows as
// needed; answers the number of bytes.
qsizetype listRowBytes(QByteArray& buffer, const ListTable& table, int row, const QList<int>& columns)
{
    // Two passes: the first adds up the most bytes the row can need, the second writes. The 16
    // covers the row tags and the line end, 11 bytes together. A row of two cells with 3 and 10
    // characters asks for 16 + 175 + 210 = 401 bytes.
    qsizetype most = 16;
    forEachListCell(table, row, columns,
                    [&most](QStringView text, int) { most += kCellMarkupBytes + kBytesPerCharacter * text.size(); });
    if (buffer.size() < most)
        buffer.resize(most);
    // data() is asked for after the resize, which may move the bytes. The buffer is not cut down
    // afterwards, so the returned count alone says where the row ends; older bytes can follow it.
    Cp949Sink out(buffer.data());
    appendListRow(out, table, row, columns);
    out.ascii("\r\n");
    return out.size();
}

} // namespace

QString HtmlTableXls::cell(const QString& text, bool headerRow, int alignment)
{
    QString out;
    TextSink sink(out);
    appendGridCell(sink, text, headerRow, alignment);
    return out;
}

QString HtmlTableXls::listHeading(const QString& heading)
{
    return escaped(heading);
}

QString HtmlTableXls::listHeaderCell(const QString& heading)
{
    // The tag goes into the text before the sink is set up; an empty heading still gets its blank
    // because sizes are compared. Unlike in a grid header, a first apostrophe is dropped here.
    QString out = u"<TD  class=xl25 >"_s;
    TextSink sink(out);
    appendShownText(sink, heading, true, false);
    return out + u"</TD>"_s;
}

QString HtmlTableXls::listCell(const QString& text, int alignment)
{
    QString out;
    TextSink sink(out);
    appendListCell(sink, text, alignment);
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
    TextSink sink(out);
    appendListRow(sink, table, row, columns);
    return out;
}

// Answers how many rows went out, or no value once a write fails; what was written up to then
// stays in the device, so the caller has to deal with a partial file. An empty include takes all
// rows.
std::optional<int> HtmlTableXls::writeList(QIODevice& out, const ListTable& table, const QList<int>& columns,
                                           const QString& heading, const std::function<bool(int)>& include,
                                           const std::function<void(int)>& progress)
{
    using platform::Cp949;
    const auto put = [&out](const char* bytes, qsizetype size) { return out.write(bytes, size) == size; };
    const QByteArray start = Cp949::encode(head() + listHeading(heading) + kCrLf + tableOpen() + kCrLf
                                           + listHeaderRow(table, columns) + kCrLf);
    if (!put(start.constData(), start.size()))
        return std::nullopt;
    // Starts at the full count and loses one per row left out: 10 rows with 3 refused give 7.
    int exported = table.rows();
    QByteArray line; // one row's bytes, kept for the next row
    for (int r = 0; r < table.rows(); ++r) {
        if (include && !include(r)) {
            --exported;
            continue;
        }
        // Told before the row is written, and not at all for rows left out, so the numbers passed
        // can have gaps. write() reports after the row instead.
        if (progress)
            progress(r);
        if (!put(line.constData(), listRowBytes(line, table, r, columns)))
            return std::nullopt;
    }
    const QByteArray end = Cp949::encode(closing());
    if (!put(end.constData(), end.size()))
        return std::nullopt;
    return exported;
}

QString HtmlTableXls::row(const ExportTable& table, int row, const QList<int>& columns)
{
    QString out;
    out.reserve(8 + 96 * columns.size());
    TextSink sink(out);
    sink.ascii("<TR>");
    // The row number is not checked against the table, since text() answers an empty text for a
    // row outside it.
    const bool headerRow = row < table.fixedRows;
    for (const int col : columns)
        appendGridCell(sink, table.text(row, col), headerRow, table.alignment(col));
    sink.ascii("</TR>");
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
    // Once a put fails, ok stays false, so no further row, progress call or closing follows. A
    // false answer can leave part of the table in the device.
    bool ok = put(head()) && put(tableOpen() + kCrLf);
    for (int r = 0; ok && r < table.rows(); ++r) {
        ok = put(row(table, r, columns) + kCrLf);
        if (ok && progress)
            progress(r);
    }
    return ok && put(closing());
}

} // namespace velto::exporting
