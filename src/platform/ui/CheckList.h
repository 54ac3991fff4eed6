#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <cstdint>

namespace velto::platform {

// The check-box list of the screens: rows with a tick in front, one or more
// columns, a key and a number kept with each row. Without AddColumn it is a
// plain one-column list without a header. Widths are in twips (15 to a pixel);
// column alignment codes are 0 left, 1 centre, 2 right.
class CheckList final : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int kTwipsPerPixel = 15;

    explicit CheckList(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CheckList)

    // Removes every row; the columns stay.
    void Clear();

    // Columns
    int AddColumn(const QString& title, int widthTwips = 1200, int alignment = 0);
    int Cols() const;
    QString ColTitle(int col) const;
    void setColTitle(int col, const QString& title);
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);

    // Rows: tab-separated texts, one per column. Answers the new row's index.
    int AddItem(const QString& tabbedText, const QString& key = {}, int64_t itemData = 0);
    // A row of the cells as they are, one per column: a tab in a cell stays in that cell.
    int AddRow(const QStringList& texts, const QString& key = {}, int64_t itemData = 0);
    void RemoveItem(int row);
    int ListCount() const;
    // The text of a row's first column.
    QString List(int row) const;
    void setList(int row, const QString& text);
    QString Cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    // The tick of a row.
    bool Selected(int row) const;
    void setSelected(int row, bool ticked);
    void setAllSelected(bool ticked);

    int64_t ItemData(int row) const;
    void setItemData(int row, int64_t value);
    QString ItemKey(int row) const;

    // The highlighted row, -1 when none.
    int ListIndex() const;
    void setListIndex(int row);

Q_SIGNALS:
    void rowTicked(int row, bool ticked);
    void rowDoubleClicked(int row);

private:
    QTreeWidgetItem* rowItem(int row) const;
    void applyAlignment(QTreeWidgetItem* item, int col) const;

    QList<int> m_alignments;
    bool m_columnsAdded = false;
};

} // namespace velto::platform
