/*
 * Places texts, lines and shading on one open page at a cursor, m_y, that moves down in
 * millimetres with each block. The drawing calls don't break pages themselves: a caller asks
 * fits() first and calls newPage() when the answer is no. newPage() hands the filled page to the
 * sink before opening the next, and finish() hands on the last one. Without a sink the cursor and
 * the page number move just the same while nothing is recorded, so a counting pass breaks where
 * the drawing pass will.
 */
#include "print/PageComposer.h"

using namespace Qt::StringLiterals;

namespace velto::print {

namespace {
constexpr double kFooterHeight = 10;
constexpr double kCaptionWidth = 27;

// A form's amounts ("30,000", "0") stand right; numbers that name things
// (account holder numbers, months) stay left.
bool isFormAmount(const QString& value)
{
    // The length limit parts short counts from keys: "12" goes right, while "202405", a number
    // without a comma, stays left.
    return isNumberCell(value) && (value.contains(u',') || value.trimmed().size() <= 3);
}
} // namespace

// Keeps a reference to the document and a plain pointer to the sink, owning neither; both must
// outlive the composer.
PageComposer::PageComposer(const PrintDocument& document, PaperSize paper, PageSink* sink, int pageCount)
    : m_doc(document), m_paper(paper), m_sink(sink), m_pageCount(pageCount)
{
}

void PageComposer::text(const QRectF& rect, const QString& text, Align align, double pointSize, bool bold)
{
    // With a sink this writes into the open page, so newPage() has to come before any drawing.
    if (m_sink && !text.isEmpty())
        m_page->texts.append({rect, text, align, pointSize, bold});
}

void PageComposer::flush()
{
    if (m_page && m_sink)
        m_sink->addPage(*m_page);
    // With the page gone, a second flush() hands on nothing.
    m_page.reset();
}

void PageComposer::newPage()
{
    flush();
    ++m_number;
    m_page = Page{m_number, m_pageCount, {}, {}, {}};
    const double width = contentWidth();
    m_y = kMargin;
    // The body starts at 28 mm on a report page with a title, at 22.5 mm without one, and at 30 mm
    // under a heading.
    if (m_heading.isEmpty()) {
        text({kMargin, m_y, width, 7}, m_doc.company, Align::Left, 13, true);
        m_y += 7.5;
        if (!m_doc.title.isEmpty()) {
            text({kMargin, m_y, width, 5}, m_doc.title, Align::Left, 9, false);
            m_y += 5.5;
        }
    } else {
        text({kMargin, m_y, width, 5}, m_doc.company, Align::Left, 9, false);
        m_y += 5;
        text({kMargin, m_y, width, 9}, m_heading, Align::Center, 15, true);
        m_y += 10;
    }
    if (m_sink)
        m_page->lines.append(QLineF(kMargin, m_y, kMargin + width, m_y));
    m_y += 3;
    // On upright A4 the body ends at 297 - 12 - 10 = 275 mm. The footer's room is kept in the
    // counting pass too, or the two passes would break differently.
    m_bottom = m_paper.height - kMargin - kFooterHeight;
    if (m_pageCount > 0)
        text({kMargin, m_paper.height - kMargin - 5, width, 5},
             QString::number(m_number) + u" / "_s + QString::number(m_pageCount), Align::Center, 8, false);
}

void PageComposer::sectionTitle(const QString& title, double height)
{
    text({kMargin, m_y, contentWidth(), height - 1}, title, Align::Left, 10, true);
    m_y += height;
}

void PageComposer::tableRow(const QStringList& cells, const QList<double>& widths, double height, double pointSize,
                            bool header)
{
    if (m_sink) {
        double x = kMargin;
        const double right = kMargin + contentWidth();
        if (header)
            m_page->shaded.append(QRectF(kMargin, m_y, contentWidth(), height));
        m_page->lines.append(QLineF(kMargin, m_y, right, m_y));
        m_page->lines.append(QLineF(kMargin, m_y + height, right, m_y + height));
        m_page->lines.append(QLineF(kMargin, m_y, kMargin, m_y + height));
        // The widths decide the number of columns: a short row gets empty cells with their lines,
        // and cells beyond the widths are not drawn.
        for (qsizetype c = 0; c < widths.size(); ++c) {
            const QString cell = cells.value(c);
            const Align align = header ? Align::Center : (isNumberCell(cell) ? Align::Right : Align::Left);
            text({x + 1.2, m_y, widths.at(c) - 2.4, height}, cell, align, pointSize, header);
            x += widths.at(c);
            m_page->lines.append(QLineF(x, m_y, x, m_y + height));
        }
    }
    m_y += height;
}

void PageComposer::formRow(const QList<std::pair<QString, QString>>& pairs, double height, double pointSize,
                           int perLine)
{
    if (m_sink) {
        // On upright A4 two pairs share 186 mm, so each has 93 mm, of which the caption takes 27.
        const double pairWidth = contentWidth() / perLine;
        const double right = kMargin + contentWidth();
        m_page->lines.append(QLineF(kMargin, m_y, right, m_y));
        m_page->lines.append(QLineF(kMargin, m_y + height, right, m_y + height));
        m_page->lines.append(QLineF(kMargin, m_y, kMargin, m_y + height));
        // A place without a pair still gets its shading and lines, so the grid stays whole when
        // one pair stands in a row for two.
        for (int i = 0; i < perLine; ++i) {
            const double x = kMargin + i * pairWidth;
            m_page->shaded.append(QRectF(x, m_y, kCaptionWidth, height));
            m_page->lines.append(QLineF(x + kCaptionWidth, m_y, x + kCaptionWidth, m_y + height));
            m_page->lines.append(QLineF(x + pairWidth, m_y, x + pairWidth, m_y + height));
            if (i < pairs.size()) {
                text({x + 1.2, m_y, kCaptionWidth - 2.4, height}, pairs.at(i).first, Align::Center, pointSize, true);
                const QString& value = pairs.at(i).second;
                text({x + kCaptionWidth + 1.5, m_y, pairWidth - kCaptionWidth - 3, height}, value,
                     isFormAmount(value) ? Align::Right : Align::Left, pointSize, false);
            }
        }
    }
    // The cursor moves outside the sink check, as the counting pass depends on it.
    m_y += height;
}

int PageComposer::finish()
{
    // If no page was opened, an empty one is made, so the count is at least 1.
    if (!m_page)
        newPage();
    flush();
    return m_number;
}

} // namespace velto::print
