#pragma once

#include "print/PageLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velto::print {

// Fills pages from the top down and hands each to the sink when the next one
// starts. Without a sink it only counts: the first pass of a layout learns the
// page count that every page's footer names.
class PageComposer final
{
public:
    static constexpr double kMargin = 12;

    PageComposer(const PrintDocument& document, PaperSize paper, PageSink* sink, int pageCount);
    PageComposer(const PageComposer&) = delete;
    PageComposer& operator=(const PageComposer&) = delete;

    // A report page starts with the company and the title line; a form page
    // (heading given) with the heading over the company.
    void newPage();
    // Form pages (the card, the work log) carry this heading; report pages none.
    void setHeading(const QString& heading) { m_heading = heading; }
    bool fits(double height) const { return m_y + height <= m_bottom + 1e-9; }
    double contentWidth() const { return m_paper.width - 2 * kMargin; }

    void sectionTitle(const QString& title, double height);
    void tableRow(const QStringList& cells, const QList<double>& widths, double height, double pointSize, bool header);
    // Caption and value pairs side by side, `perLine` of them over the width.
    void formRow(const QList<std::pair<QString, QString>>& pairs, double height, double pointSize, int perLine);
    void skip(double height) { m_y += height; }

    // Hands on the last page; answers the number of pages.
    int finish();

private:
    void text(const QRectF& rect, const QString& text, Align align, double pointSize, bool bold);
    void flush();

    const PrintDocument& m_doc;
    PaperSize m_paper;
    PageSink* m_sink;
    int m_pageCount;
    int m_number = 0;
    std::optional<Page> m_page;
    double m_y = 0;
    double m_bottom = 0;
    QString m_heading;
};

} // namespace velto::print
