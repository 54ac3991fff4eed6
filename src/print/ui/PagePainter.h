#pragma once

#include "core/Result.h"
#include "print/PageLayout.h"

#include <QFont>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

namespace velto::print {

// Paints laid-out pages on a device whose origin is the paper's top left
// corner (a PDF writer, or a printer in full-page mode).
class PagePainter final : public PageSink
{
public:
    // nextPage starts a new sheet on the device; false stops the painting.
    PagePainter(QPainter& painter, std::function<bool()> nextPage);
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    void addPage(const Page& page) override;
    bool failed() const { return m_failed; }

private:
    QPainter& m_painter;
    std::function<bool()> m_nextPage;
    double m_unit = 1; // device units per millimetre
    QFont m_font;
    bool m_first = true;
    bool m_failed = false;
};

// The system's CJK font, which holds Hangul.
QString printFontFamily();

// Writes the document as a PDF; answers the page count.
core::Result<int> writePdf(const PrintDocument& document, const QString& path);

// Sets the printer to the document's paper, and paints the document on it.
void preparePrinter(QPrinter& printer, const PrintDocument& document);
void printDocument(QPrinter& printer, const PrintDocument& document);

} // namespace velto::print
