#include "core/ui/GridColumns.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"
#include "core/Recordset.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using core::GridColumn;

namespace {

QStringList rowOf(const platform::FlexGrid& grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid.Cols(); ++c)
        out.append(grid.TextMatrix(row, c));
    return out;
}

GridColumn column(const QString& title, int width, int alignment, int field = -1, GridColumn::Format format = {})
{
    GridColumn c;
    c.title = title;
    c.width = width;
    c.alignment = alignment;
    c.field = field;
    c.format = std::move(format);
    return c;
}

// Two members: a number, a name with a NULL beside it, and a code the grid spells out.
core::Recordset members()
{
    core::Recordset rs;
    rs.reset({u"inx"_s, u"name"_s, u"memo"_s, u"kind"_s},
             {{qlonglong{12}, u"홍길동"_s, QVariant(), u"1"_s}, {qlonglong{7}, u"김철수"_s, u"메모"_s, u"3"_s}});
    return rs;
}

const QList<GridColumn> kColumns = {
    column(u"번호"_s, 1200, 7),
    column(u"고객명"_s, 2000, 1),
    column(u"비고"_s, 0, 1),
    // The fourth column shows the code with the member's number.
    column(u"구분"_s, 900, 4, 3,
           [](const QVariant& v, const QList<QVariant>& row) -> QString {
               return (v.toString() == u"1"_s ? u"신규"_s : u"해지"_s) + u'/' + row.value(0).toString();
           }),
    // A field taken out of turn.
    column(u"이름"_s, 1500, 1, 1),
};

} // namespace

TEST(GridColumns, FillsHeaderWidthsAlignmentsAndEveryCell)
{
    platform::FlexGrid grid;
    // What a previous fill left behind goes: more rows, a frozen column, other texts.
    grid.setRows(6);
    grid.setCols(2);
    grid.setFixedCols(1);
    grid.setTextMatrix(5, 1, u"이전 값"_s);

    core::fillGrid(grid, members(), kColumns);

    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(rowOf(grid, 0), (QStringList{u"번호"_s, u"고객명"_s, u"비고"_s, u"구분"_s, u"이름"_s}));
    EXPECT_EQ(rowOf(grid, 1), (QStringList{u"12"_s, u"홍길동"_s, u""_s, u"신규/12"_s, u"홍길동"_s}));
    EXPECT_EQ(rowOf(grid, 2), (QStringList{u"7"_s, u"김철수"_s, u"메모"_s, u"해지/7"_s, u"김철수"_s}));
    const int widths[] = {1200, 2000, 0, 900, 1500};
    const int alignments[] = {7, 1, 1, 4, 1};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
        EXPECT_EQ(grid.ColAlignment(c), alignments[c]) << c;
    }
    EXPECT_TRUE(grid.isColumnHidden(2)) << "width 0 hides the column";
    EXPECT_TRUE(grid.updatesEnabled());

    // The texts a logic test compares are the cells the grid shows.
    EXPECT_EQ(core::gridTexts(members(), kColumns), (QList<QStringList>{rowOf(grid, 1), rowOf(grid, 2)}));
}

TEST(GridColumns, AnEmptyResultLeavesTheHeaderAndOneEmptyRow)
{
    platform::FlexGrid grid;
    core::fillGrid(grid, members(), kColumns);
    core::Recordset none;
    none.reset({u"inx"_s, u"name"_s, u"memo"_s, u"kind"_s}, {});

    core::fillGrid(grid, none, kColumns);

    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(rowOf(grid, 0).value(1), u"고객명"_s);
    EXPECT_EQ(rowOf(grid, 1), QStringList(5, QString()));
    EXPECT_TRUE(core::gridTexts(none, kColumns).isEmpty());
}

TEST(GridColumns, AFillTellsTheViewOnceNotCellByCell)
{
    platform::FlexGrid grid;
    core::fillGrid(grid, members(), kColumns);
    QSignalSpy changed(grid.gridModel(), &QAbstractItemModel::dataChanged);

    // Rows shorter than the columns leave the rest empty; longer ones are cut.
    QList<QStringList> rows = {{u"1"_s, u"가"_s}, {u"2"_s, u"나"_s, u"다"_s, u"라"_s, u"마"_s, u"넘침"_s}, {}};
    for (int r = 3; r < 40; ++r)
        rows.append({QString::number(r), u"회원"_s + QString::number(r), u"-"_s, u"-"_s, u"-"_s});
    core::fillGrid(grid, kColumns, rows);

    // The clearing, each column's alignment and the rows: not a signal per cell.
    EXPECT_LE(changed.count(), kColumns.size() + 2);
    EXPECT_EQ(grid.Rows(), 41);
    EXPECT_EQ(rowOf(grid, 1), (QStringList{u"1"_s, u"가"_s, QString(), QString(), QString()}));
    EXPECT_EQ(rowOf(grid, 2), (QStringList{u"2"_s, u"나"_s, u"다"_s, u"라"_s, u"마"_s}));
    EXPECT_EQ(rowOf(grid, 3), QStringList(5, QString()));
    EXPECT_EQ(rowOf(grid, 40).value(1), u"회원39"_s);
}

TEST(GridColumns, RecordsMatchingTheColumnsBecomeTheRowsAsTheyAre)
{
    core::Recordset rs;
    rs.reset({u"inx"_s, u"name"_s, u"amount"_s},
             {{qlonglong{12}, u"홍길동"_s, QVariant()}, {qlonglong{7}, u"김철수"_s, 2.5}});
    const QList<GridColumn> plain = {column(u"번호"_s, 1200, 7), column(u"고객명"_s, 2000, 1),
                                     column(u"금액"_s, 900, 7)};
    platform::FlexGrid grid;
    grid.setRows(9);
    grid.setCols(7);

    core::fillGrid(grid, rs, plain);

    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(rowOf(grid, 0), (QStringList{u"번호"_s, u"고객명"_s, u"금액"_s}));
    EXPECT_EQ(QList<QStringList>({rowOf(grid, 1), rowOf(grid, 2)}), core::gridTexts(rs, plain));
    // A cell written afterwards is the grid's own.
    grid.setTextMatrix(1, 1, u"바뀜"_s);
    EXPECT_EQ(rs.row(0).at(1), QVariant(u"홍길동"_s));

    // Let go before a reload: the header and one empty row stay.
    core::releaseRows(grid);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(rowOf(grid, 0).value(1), u"고객명"_s);
}
