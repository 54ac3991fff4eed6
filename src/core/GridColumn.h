#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace velto::core {

class Recordset;

// One column of a list grid as a logic function describes it and a screen
// shows it: the header, the width in twips (15 to a pixel; 0 hides the
// column), the alignment code (1 left, 4 centre, 7 right), the recordset field
// whose value the cell shows and, where the cell is not simply that value's
// text, how its text is made.
struct GridColumn
{
    // The cell text from the field's value; row holds the whole record, for a
    // cell that also reads another field.
    using Format = std::function<QString(const QVariant& value, const QList<QVariant>& row)>;

    QString title;
    int width = 0;
    int alignment = 1;
    int field = -1; // -1: the field at the column's own position
    Format format;
};

// The text of the cell of column (at position) for one record: the format's
// answer, or the value's text with NULL as empty text.
QString cellText(const QList<QVariant>& row, const GridColumn& column, int position);

// Every record's cell texts in grid order, as a grid filled from rs shows them.
QList<QStringList> gridTexts(const Recordset& rs, const QList<GridColumn>& columns);

} // namespace velto::core
