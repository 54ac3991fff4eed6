/*
 * Shows a member's sale items in a grid with buttons to add, delete and edit them, and keeps the
 * scheduled amount box in step with their total. The picker and the row editor work directly on
 * the grid, which is the only store of the items: showRows fills it and rows reads it back. After
 * an accepted change, and whenever the current cell moves, the total is summed again and written
 * to the box. When items are not used, a notice replaces the grid and the amount can be typed by
 * hand.
 */
#include "members/registration/ui/MemberItemsArea.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "shared/FormHelpers.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/PickerTargets.h"
#include "members/search/ui/ItemPickerWindow.h"
#include "members/search/ui/ItemRowEditor.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// Must match the titles, widths and alignments in showRows and the five fields rows reads into an
// ItemRow.
constexpr int kItemColumns = 5;

} // namespace

// The amount box belongs to the caller; it is used without a null check and must outlive this
// area. saleDefaults may be null, as addItem itself passes null on in some cases.
MemberItemsArea::MemberItemsArea(core::AppContext& context, Owner owner, QLineEdit* scheduledAmount,
                                 shared::SaleDefaultsSink* saleDefaults, QWidget* parent)
    : QWidget(parent), m_context(context), m_owner(owner), m_amount(scheduledAmount), m_saleDefaults(saleDefaults)
{
    // The page order matters: setItemsUsed picks page 0 for the grid and page 1 for the notice.
    m_stack = new QStackedLayout(this);
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    m_grid = new platform::FlexGrid(page);
    m_grid->setObjectName(u"MSH1"_s);
    m_grid->setMinimumHeight(90);
    // Items keep the order they were added in: the header sorts nothing.
    m_grid->setSortOnHeaderClick(false);
    row->addWidget(m_grid, 1);
    auto* side = new QVBoxLayout;
    const QString captions[] = {owner == Owner::Card ? u"품목추가"_s : u"품목등록"_s, u"품목삭제"_s, u"품목수정"_s};
    for (int k = 0; k < 3; ++k) {
        auto* button = new QPushButton(captions[k], page);
        button->setObjectName(u"itemBTN_"_s + QString::number(k));
        shared::BoldOnHover::install(button);
        side->addWidget(button);
        m_buttons[static_cast<size_t>(k)] = button;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &MemberItemsArea::addItem);
    connect(m_buttons[1], &QPushButton::clicked, this, &MemberItemsArea::deleteItem);
    connect(m_buttons[2], &QPushButton::clicked, this, &MemberItemsArea::changeItems);
    side->addStretch(1);
    row->addLayout(side);
    m_stack->addWidget(page);
    m_notice = new QLabel(u"※ 품목명 사용 안함."_s, this);
    m_notice->setObjectName(u"NotPHM"_s);
    m_notice->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_notice);

    // Row 0 holds the titles, so a double click there opens no editor.
    connect(m_grid, &platform::FlexGrid::rowDoubleClicked, this, [this](int r) {
        if (r >= 1)
            changeItems();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MemberItemsArea::recomputeScheduledAmount);
    showRows({});
}

// With items in use the amount follows from the grid, so its box is locked; otherwise it is opened
// for typing. The amount itself is not recalculated here.
void MemberItemsArea::setItemsUsed(bool used)
{
    m_itemsUsed = used;
    m_stack->setCurrentIndex(used ? 0 : 1);
    m_amount->setReadOnly(used);
}

void MemberItemsArea::showRows(const QList<ItemRow>& rows)
{
    m_grid->Clear();
    // One title row plus the items, with a blank row when there are none: 3 items give 4 rows, 0
    // items give 2. The other methods recognise that blank row by its empty name.
    m_grid->setRows(static_cast<int>(rows.size()) + (rows.isEmpty() ? 2 : 1));
    m_grid->setCols(kItemColumns);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    const QString titles[] = {u"품목명"_s, u"규격"_s, u"공급가액"_s, u"수량"_s, u"합계금액"_s};
    const int widths[] = {3700, 1500, 1800, 1200, 1900};
    const int alignments[] = {1, 1, 7, 7, 7};
    for (int c = 0; c < kItemColumns; ++c) {
        m_grid->setTextMatrix(0, c, titles[c]);
        m_grid->setColWidth(c, widths[c]);
        m_grid->setColAlignment(c, alignments[c]);
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].cells();
        for (int c = 0; c < kItemColumns; ++c)
            m_grid->setTextMatrix(r + 1, c, cells[c]);
    }
}

// The blank row of an empty grid is returned too, as an ItemRow with empty texts, so a list of one
// entry does not prove there is an item.
QList<ItemRow> MemberItemsArea::rows() const
{
    QList<ItemRow> out;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        out.append(ItemRow{m_grid->TextMatrix(r, 0), m_grid->TextMatrix(r, 1), m_grid->TextMatrix(r, 2),
                           m_grid->TextMatrix(r, 3), m_grid->TextMatrix(r, 4)});
    }
    return out;
}

void MemberItemsArea::addItem()
{
    // A grid without items still has its blank row, so the row count alone is not enough and the
    // name in row 1 decides.
    const bool hasItems = m_grid->Rows() > 1 && !m_grid->TextMatrix(1, 0).isEmpty();
    // The first item on the registration brings its sale settings; on the card it brings none.
    shared::SaleDefaultsSink* presets = hasItems || m_owner == Owner::Card ? nullptr : m_saleDefaults;
    // The picker receives the grid as its target and places the chosen item there itself; only the
    // total is left to do here.
    ItemPickerWindow picker(m_context, hasItems ? ItemPickerKind::Plain : ItemPickerKind::WithSaleDefaults,
                            shared::ItemGridTarget{m_grid, presets}, this);
    if (picker.exec() == QDialog::Accepted)
        recomputeScheduledAmount();
}

void MemberItemsArea::deleteItem()
{
    if (deleteCurrentRow())
        recomputeScheduledAmount();
}

void MemberItemsArea::changeItems()
{
    if (ItemRowEditor::editItemRows(m_context, *m_grid, this))
        recomputeScheduledAmount();
}

// Returns false, with the grid unchanged, for the title row, a blank row or a declined question.
bool MemberItemsArea::deleteCurrentRow()
{
    const int row = m_grid->Row();
    if (row < 1 || m_grid->TextMatrix(row, 0).isEmpty())
        return false;
    if (!m_context.messages().ask(m_grid->TextMatrix(row, 0) + u"을 삭제 하시겠습니까? "_s))
        return false;
    const int last = m_grid->Rows() - 1;
    if (row == last) {
        for (int c = 0; c < kItemColumns; ++c)
            m_grid->setTextMatrix(row, c, QString());
    } else {
        // Moves each later row up by one, leaving the last one doubled for the cut below. Deleting
        // A from A, B, C gives B, C, C, and then B, C.
        for (int r = row; r < last; ++r) {
            for (int c = 0; c < kItemColumns; ++c)
                m_grid->setTextMatrix(r, c, m_grid->TextMatrix(r + 1, c));
        }
    }
    // The title row and one data row always stay, so deleting the only item just blanks its cells.
    if (m_grid->Rows() > 2)
        m_grid->setRows(m_grid->Rows() - 1);
    return true;
}

// Totals the fifth column over all data rows; a cell without a readable number counts as 0.
void MemberItemsArea::recomputeScheduledAmount()
{
    if (m_grid->Rows() < 2)
        return;
    int64_t sum = 0;
    for (int r = 1; r < m_grid->Rows(); ++r)
        sum += wholePart(m_grid->TextMatrix(r, 4)).value_or(0);
    // The amount is left alone unless the current row holds an item. Without this, the blank row
    // of an empty grid would write "0" over the amount already there.
    const int current = m_grid->Row();
    if (current < 1 || current >= m_grid->Rows() || m_grid->TextMatrix(current, 0).isEmpty())
        return;
    // A zero or negative total shows as 0. Amounts of 12000 and 3500 give 15500, written as plain
    // digits on a card that does not use items and with thousands separators otherwise.
    if (sum <= 0)
        m_amount->setText(u"0"_s);
    else if (m_owner == Owner::Card && !m_itemsUsed)
        m_amount->setText(QString::number(sum));
    else
        m_amount->setText(shared::formatThousands(sum));
}

} // namespace velto::members
