/*
 * Paints page layouts given in millimetres onto a PDF or a printer. writePdf and printDocument
 * each open a QPainter on their device and pass a PagePainter to layOut, which feeds it the pages
 * one by one. A printer has to go through preparePrinter first, because printDocument sets neither
 * the paper nor full-page mode itself. A page that cannot be started is remembered in the
 * PagePainter, and writePdf turns that into its error.
 */
#include "print/ui/PagePainter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace velto::print {

namespace {

constexpr double kMmPerInch = 25.4;

// Margins are zero in both cases, so that position 0, 0 of a page is the corner of the paper.
// Label paper brings its own width and height and stays portrait; the other forms use A4, turned
// when the paper is wider than it is high.
QPageLayout pageLayoutFor(const PrintDocument& document)
{
    const PaperSize paper = paperFor(document);
    if (document.form == TemplateForm::Labels)
        return QPageLayout(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Millimeter), QPageLayout::Portrait,
                           QMarginsF());
    return QPageLayout(QPageSize(QPageSize::A4), paper.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

Qt::Alignment qtAlign(Align align)
{
    switch (align) {
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

QString printFontFamily()
{
    return u"Noto Sans CJK KR"_s;
}

PagePainter::PagePainter(QPainter& painter, std::function<bool()> nextPage)
    : m_painter(painter), m_nextPage(std::move(nextPage)), m_font(printFontFamily())
{
    // At the 600 dpi that writePdf sets, one millimetre is 600 / 25.4, about 23.6 units. The
    // horizontal resolution scales both axes.
    m_unit = painter.device()->logicalDpiX() / kMmPerInch;
    // Shaping gives digits after Latin letters ("EB22") alternate glyphs that
    // the PDF cannot map back to characters: a search or a copy would lose them.
    m_font.setStyleStrategy(QFont::PreferNoShaping);
}

void PagePainter::addPage(const Page& page)
{
    if (m_failed)
        return;
    // Beginning the painter has already opened the first sheet, so nextPage is called only from
    // the second page on; a call for the first would leave a blank sheet in front.
    if (!m_first && !m_nextPage()) {
        m_failed = true;
        return;
    }
    m_first = false;
    const auto toDevice = [this](const QRectF& r) {
        return QRectF(r.left() * m_unit, r.top() * m_unit, r.width() * m_unit, r.height() * m_unit);
    };
    // Shading is painted first, since it would cover lines and text drawn before it.
    for (const QRectF& r : page.shaded)
        m_painter.fillRect(toDevice(r), QColor(235, 238, 244));
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * m_unit);
    m_painter.setPen(pen);
    for (const QLineF& l : page.lines)
        m_painter.drawLine(QLineF(l.p1() * m_unit, l.p2() * m_unit));
    for (const TextItem& t : page.texts) {
        m_font.setPointSizeF(t.pointSize);
        m_font.setBold(t.bold);
        m_painter.setFont(m_font);
        const QRectF rect = toDevice(t.rect);
        // Measured for the painter's device, so the width compares with the scaled cell; longer
        // text is cut with an ellipsis to stay inside it.
        const QFontMetricsF metrics(m_font, m_painter.device());
        const QString shown = metrics.horizontalAdvance(t.text) <= rect.width()
                                  ? t.text
                                  : metrics.elidedText(t.text, Qt::ElideRight, rect.width());
        m_painter.drawText(rect, static_cast<int>(qtAlign(t.align) | Qt::TextSingleLine), shown);
    }
}

core::Result<int> writePdf(const PrintDocument& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(u"VeltoCMS"_s);
    writer.setTitle(document.title.isEmpty() ? document.company : document.title);
    writer.setPageLayout(pageLayoutFor(document));
    QPainter painter;
    if (!painter.begin(&writer))
        return core::Failure{u"PDF 파일을 만들 수 없습니다: "_s + path};
    PagePainter sink(painter, [&writer] { return writer.newPage(); });
    const int pages = layOut(document, sink);
    // end() stands first in the test so that the PDF is closed even when a page failed.
    if (!painter.end() || sink.failed())
        return core::Failure{u"PDF 파일을 만들 수 없습니다: "_s + path};
    return pages;
}

void preparePrinter(QPrinter& printer, const PrintDocument& document)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(document));
    // The print dialog offers the document name as the PDF's file name: no folder separators in it.
    QString name = (document.title.trimmed().isEmpty() ? document.company : document.title).trimmed();
    name.replace(u'/', u'-');
    name.replace(u'\\', u'-');
    printer.setDocName(name);
}

void printDocument(QPrinter& printer, const PrintDocument& document)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    PagePainter sink(painter, [&printer] { return printer.newPage(); });
    layOut(document, sink);
    painter.end();
}

} // namespace velto::print
