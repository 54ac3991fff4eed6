#pragma once

#include "print/HandOffFile.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

namespace velto::print {

// Pages are laid out here in millimetres from the paper's top left corner and
// painted by the print program's window side, which knows fonts and devices.
// Widths of texts are estimated (a Hangul syllable is one em, a Latin letter or
// digit about half of one), so a layout needs no font and is the same on every machine.

enum class Align { Left, Right, Center };

struct TextItem
{
    QRectF rect;
    QString text;
    Align align = Align::Left;
    double pointSize = 9;
    bool bold = false;
};

struct Page
{
    int number = 0; // 1-based
    int count = 0;  // pages of the document
    QList<TextItem> texts;
    QList<QLineF> lines;
    QList<QRectF> shaded; // light background of header cells
};

struct PaperSize
{
    double width = 210; // A4 portrait
    double height = 297;
    bool landscape() const { return width > height; }
};

// Receives the pages one at a time: only one page is held at once.
class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual void addPage(const Page& page) = 0;
};

// The paper the document is laid out on: A4, turned when a table is too wide
// for an upright page; the label sheet's own size for labels.
PaperSize paperFor(const PrintDocument& document);

// Lays the document out page by page into the sink; answers the page count.
int layOut(const PrintDocument& document, PageSink& sink);

// The estimated width of a text at a size, in millimetres.
double textWidth(QStringView text, double pointSize);
// A cell that holds a number ("1,234", "-5", "12.0"): right-aligned.
bool isNumberCell(QStringView text);

// Where a label position lies on its sheet (0-based position, counted across
// then down); the page is position / (columns × rows).
QRectF labelRect(const LabelSheet& sheet, int position);

} // namespace velto::print
