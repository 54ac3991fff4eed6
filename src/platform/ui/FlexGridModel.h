#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace velto::platform {

// The cells of a FlexGrid. Grid coordinates count the fixed (header) rows
// from 0, as screen code does; the model shows only the rows below them and
// hands the fixed rows to the view's header.
//
// A cell keeps the value it was given and shows its text (QVariant::toString,
// NULL as empty), so a recordset's rows become the grid's rows as they are.
class FlexGridModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // One grid row's cell values, one per column.
    using Row = QList<QVariant>;

    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int gridRows() const { return static_cast<int>(m_cells.size()); }
    int gridCols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setGridRows(int rows);
    void setGridCols(int cols);
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // A long fill: write(row, cells) sets the texts of count rows from
    // firstRow on, straight into each row's cells (one per column; the writer
    // assigns to them and never resizes them), and the view is told once at the
    // end. Rows past the grid's end are left out; styles stay.
    using RowWriter = std::function<void(int row, Row& cells)>;
    void writeRows(int firstRow, int count, const RowWriter& write);
    // The whole grid from firstRow down made of rows, taken as they are (each
    // with one value per column; a row of another length is cut or filled with
    // empty cells) and without their styles; the fixed rows stay as many. The
    // view is told of the change in the number of rows and of the cells once.
    void replaceRows(int firstRow, QList<Row> rows);
    // A row of cols cells holding texts in column order; a short list leaves
    // the rest of its cells empty.
    static Row rowOfTexts(const QStringList& texts, int cols);
    int alignment(int col) const;
    void setAlignment(int col, int code);

    // A cell's own text colour, background and weight; an invalid colour is the grid's.
    struct CellStyle
    {
        QColor fore;
        QColor back;
        bool bold = false;
        bool isPlain() const { return !fore.isValid() && !back.isValid() && !bold; }
    };
    CellStyle style(int row, int col) const;
    void setStyle(int row, int col, const CellStyle& style);

    // Empties every cell and its style; the numbers of rows and columns stay.
    void clearText();
    // Inserts a row from tab-separated texts at a grid row (-1: at the end).
    void addItem(const QString& tabbedText, int row = -1);
    void removeItem(int row);

    // Sorts the rows below the fixed rows by one column; numbers as numbers.
    void sortRows(int col, bool ascending);

    // Model row of a grid row and back.
    int toModelRow(int gridRow) const { return gridRow - m_fixedRows; }
    int toGridRow(int modelRow) const { return modelRow + m_fixedRows; }

    // How two cell texts compare when sorting: empty first, then numbers by value, then text.
    static int compareCells(const QString& a, const QString& b);

private:
    bool validCell(int row, int col) const;
    void resetShape(int rows, int cols);

    QList<Row> m_cells;
    // Per grid row, only the cells that carry a style of their own; moves with its row.
    QList<QHash<int, CellStyle>> m_styles;
    QList<int> m_alignments;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
};

} // namespace velto::platform
