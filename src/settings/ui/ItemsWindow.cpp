/*
 * Edits the item master in one window: a form on top, a search row and a list below. A double
 * click copies a list row into the form; saving checks the form, stores it, resets it and lists
 * again. Typed amounts pass through the amount rule, whose results are written back under
 * m_applying so that they do not start it again. Logins that may not write get disabled buttons,
 * and saving and removing test the right once more.
 */
#include "settings/ui/ItemsWindow.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/CodeCombo.h"
#include "settings/ItemStore.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

// The editor's boxes, in their object names' order.
constexpr int kNumber = 0;
constexpr int kName = 1;
constexpr int kSpec = 2;
constexpr int kMemo = 3;
constexpr int kSupply = 4;
constexpr int kTax = 5;
constexpr int kTotal = 6;
constexpr int kInstalment = 7;

// 2295 and 1635 twips: the instalment box's widths with and without "개월" beside it.
constexpr int kWideInstalment = 153;
// Both widths are the twips divided by 15, the twips in a pixel at 96 dpi: 2295 / 15 = 153 and
// 1635 / 15 = 109.
constexpr int kNarrowInstalment = 109;

} // namespace

ItemsWindow::ItemsWindow(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc13"_s);
    setWindowTitle(u"품목 관리"_s);

    // The order matters: placeEditor() lays out controls made here, buildSearchRow() uses two
    // buttons made here, and connectControls() needs m_list from placeScreen().
    QWidget* pan = buildEditorControls();
    placeEditor(pan);
    QHBoxLayout* searchRow = buildSearchRow();
    placeScreen(pan, searchRow);
    connectControls();

    // Comes after the connections, so that its changes reach the handlers, and before showItems(),
    // which reads the search field chosen in it.
    resetEditor();
    showItems();
    if (!mayWriteItems(m_context.session())) {
        for (QPushButton* b : {m_newButton, m_saveButton, m_removeButton})
            b->setEnabled(false);
    }
    core::WheelHook& hook = m_context.wheelHook();
    hook.followActivation(this);
    hook.follow(m_list);
}

// The editor's boxes, lists, choices and buttons, on the panel they stand on.
QWidget* ItemsWindow::buildEditorControls()
{
    auto* pan = new QWidget(this);
    pan->setObjectName(u"rePan"_s);
    pan->setMaximumWidth(900);

    // One limit for each box, from kNumber to kInstalment. setMaxLength() also cuts text set by
    // code, so a loaded spec keeps 14 characters at most.
    const int lengths[] = {32, 32, 14, 30, 32, 32, 30, 30};
    for (int i = 0; i < 8; ++i) {
        auto* box = new QLineEdit(pan);
        box->setObjectName(u"indata_"_s + QString::number(i));
        box->setMaxLength(lengths[i]);
        box->installEventFilter(this);
        if (i == kNumber || i >= kSupply)
            box->setAlignment(Qt::AlignRight);
        m_boxes[static_cast<size_t>(i)] = box;
    }
    m_boxes[kNumber]->setReadOnly(true);
    m_boxes[kNumber]->setFocusPolicy(Qt::ClickFocus);
    m_boxes[kTax]->setReadOnly(true);
    // Matches the unit-price mode checked below; modeSwitched() later swaps the read-only state
    // between total and supply.
    m_boxes[kTotal]->setReadOnly(true);
    auto list = [pan](int index) {
        auto* combo = new QComboBox(pan);
        combo->setObjectName(u"cbo1_"_s + QString::number(index));
        return combo;
    };
    m_receiptKind = list(0);
    m_collectionMethod = list(1);
    m_salesKind = list(2);
    m_saleDay = list(3);
    m_collectionDay = list(4);
    // The position is the sales kind: form() passes the index on and salesKindSwitched() compares
    // it with InstalmentSales and PeriodSales, so these entries must keep the order of those
    // values.
    m_salesKind->addItems({u"월매출"_s, u"수시매출"_s, u"할부매출"_s, u"기간매출"_s});

    auto radioPair = [pan](std::array<QRadioButton*, 2>& pair, const QString& name, const QString& a,
                           const QString& b) {
        // Each pair gets its own group, since radio buttons under one parent would otherwise all
        // exclude one another.
        auto* group = new QButtonGroup(pan);
        pair[0] = new QRadioButton(a, pan);
        pair[1] = new QRadioButton(b, pan);
        for (int i = 0; i < 2; ++i) {
            pair[static_cast<size_t>(i)]->setObjectName(name + QString::number(i));
            group->addButton(pair[static_cast<size_t>(i)]);
        }
        pair[0]->setChecked(true);
    };
    radioPair(m_amountMode, u"Option2_"_s, u"단가"_s, u"합계금액"_s);
    radioPair(m_vat, u"Option1_"_s, u"있음"_s, u"없음"_s);

    auto button = [](int index, const QString& caption, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(u"scrBTN_"_s + QString::number(index));
        b->setAutoDefault(false);
        shared::BoldOnHover::install(b);
        return b;
    };
    m_newButton = button(0, u"신규"_s, pan);
    m_saveButton = button(1, u"추가"_s, pan);
    m_searchButton = button(3, u"조회"_s, this);
    m_removeButton = button(4, u"삭제"_s, this);
    m_instalmentLabel = new QLabel(pan);
    m_instalmentLabel->setObjectName(u"Label4_11"_s);
    m_monthsLabel = new QLabel(u"개월"_s, pan);
    m_monthsLabel->setObjectName(u"Label4_13"_s);

    return pan;
}

// The editor's captions and controls in their grid, its heading and its two buttons.
void ItemsWindow::placeEditor(QWidget* pan)
{
    auto* grid = new QGridLayout;
    auto label = [pan](const QString& text) { return new QLabel(text, pan); };
    auto pairLine = [pan](QWidget* a, QWidget* b) {
        auto* w = new QWidget(pan);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a);
        l->addWidget(b);
        l->addStretch();
        return w;
    };
    grid->addWidget(label(u"입 력 금 액"_s), 0, 0);
    grid->addWidget(pairLine(m_amountMode[0], m_amountMode[1]), 0, 1);
    grid->addWidget(label(u"부가가치세"_s), 0, 2);
    grid->addWidget(pairLine(m_vat[0], m_vat[1]), 0, 3);
    grid->addWidget(label(u"일 련 번 호"_s), 0, 4);
    grid->addWidget(m_boxes[kNumber], 0, 5);
    grid->addWidget(label(u"품  목  명"_s), 1, 0);
    grid->addWidget(m_boxes[kName], 1, 1);
    grid->addWidget(label(u"규      격"_s), 1, 2);
    grid->addWidget(m_boxes[kSpec], 1, 3);
    grid->addWidget(label(u"비       고"_s), 1, 4);
    grid->addWidget(m_boxes[kMemo], 1, 5);
    grid->addWidget(label(u"공 급 가 액"_s), 2, 0);
    grid->addWidget(m_boxes[kSupply], 2, 1);
    grid->addWidget(label(u"부  가  세"_s), 2, 2);
    grid->addWidget(m_boxes[kTax], 2, 3);
    grid->addWidget(label(u"합 계 금 액"_s), 2, 4);
    grid->addWidget(m_boxes[kTotal], 2, 5);
    grid->addWidget(label(u"매 출 구 분"_s), 3, 0);
    grid->addWidget(m_salesKind, 3, 1);
    grid->addWidget(label(u"이체예정일"_s), 3, 2);
    grid->addWidget(pairLine(m_saleDay, m_collectionDay), 3, 3);
    grid->addWidget(m_instalmentLabel, 3, 4);
    {
        auto* w = new QWidget(pan);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_boxes[kInstalment]);
        l->addWidget(m_monthsLabel);
        l->addStretch();
        grid->addWidget(w, 3, 5);
    }
    grid->addWidget(label(u"수 금 방 식"_s), 4, 0);
    grid->addWidget(m_collectionMethod, 4, 1);
    grid->addWidget(label(u"영 수 처 리"_s), 4, 2);
    grid->addWidget(m_receiptKind, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    auto* heading = new QLabel(u"품목 (신규/변경)"_s, pan);
    heading->setStyleSheet(u"font-weight: bold;"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_newButton);
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    auto* panLayout = new QVBoxLayout(pan);
    panLayout->addWidget(heading);
    panLayout->addLayout(grid);
    panLayout->addLayout(buttons);
}

QHBoxLayout* ItemsWindow::buildSearchRow()
{
    m_field = new QComboBox(this);
    m_field->setObjectName(u"Combo1"_s);
    // showItems() hands listItems() only the position of the chosen field, so the order of these
    // entries carries the meaning.
    m_field->addItems(itemSearchFields());
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"search"_s);
    m_search->setMaxLength(30);
    m_search->installEventFilter(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_field);
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_searchButton);
    searchRow->addWidget(m_removeButton);
    searchRow->addStretch();
    searchRow->addWidget(new QLabel(u"※ 변경시 더블클릭  "_s, this));

    return searchRow;
}

void ItemsWindow::placeScreen(QWidget* pan, QHBoxLayout* searchRow)
{
    m_list = new platform::FlexGrid(this);
    m_list->setObjectName(u"MSH1"_s);

    auto* path = new QLabel(u"▶  기초환경 > 품목 관리"_s, this);
    path->setObjectName(u"lblPath"_s);
    path->setStyleSheet(u"background-color: #466198; color: white; font-weight: bold; padding: 4px;"_s);
    auto* centre = new QHBoxLayout;
    centre->addStretch();
    // A stretch of 100 against 0 gives the panel the width first; past its maximum of 900 the rest
    // falls to both sides and centres it.
    centre->addWidget(pan, 100);
    centre->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(path);
    layout->addLayout(centre);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 1);
}

void ItemsWindow::connectControls()
{
    connect(m_boxes[kSupply], &QLineEdit::textChanged, this, [this] { amountChanged(kSupply); });
    connect(m_boxes[kTotal], &QLineEdit::textChanged, this, [this] { amountChanged(kTotal); });
    for (QRadioButton* o : m_vat)
        connect(o, &QRadioButton::clicked, this, &ItemsWindow::vatSwitched);
    // clicked comes from the user and not from setChecked(), which is why loadItem() calls the two
    // handlers itself.
    for (QRadioButton* o : m_amountMode)
        connect(o, &QRadioButton::clicked, this, &ItemsWindow::modeSwitched);
    connect(m_salesKind, &QComboBox::currentIndexChanged, this, &ItemsWindow::salesKindSwitched);
    // Both lists hold 1 to 31, so the same position is the same day. It works one way: choosing a
    // collection day leaves the sale day alone.
    connect(m_saleDay, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_collectionDay->setCurrentIndex(index); });
    connect(m_newButton, &QPushButton::clicked, this, &ItemsWindow::newItem);
    connect(m_saveButton, &QPushButton::clicked, this, &ItemsWindow::saveItem);
    connect(m_searchButton, &QPushButton::clicked, this, &ItemsWindow::showItems);
    connect(m_removeButton, &QPushButton::clicked, this, &ItemsWindow::removeItem);
    connect(m_list, &platform::FlexGrid::rowDoubleClicked, this, &ItemsWindow::loadItem);
}

AmountMode ItemsWindow::mode() const
{
    return m_amountMode[1]->isChecked() ? AmountMode::Total : AmountMode::UnitPrice;
}

AmountBoxes ItemsWindow::amounts() const
{
    return {m_boxes[kSupply]->text(), m_boxes[kTax]->text(), m_boxes[kTotal]->text()};
}

void ItemsWindow::setAmounts(const AmountBoxes& boxes)
{
    // The boxes the rule fills do not start it again.
    m_applying = true;
    m_boxes[kSupply]->setText(boxes.supply);
    m_boxes[kTax]->setText(boxes.tax);
    m_boxes[kTotal]->setText(boxes.total);
    m_applying = false;
}

void ItemsWindow::amountChanged(int index)
{
    if (m_applying)
        return;
    // The supply leads in unit-price mode and the total in total mode; the other box starts
    // nothing. For kTotal in total mode both comparisons are false, so drives is true; for kSupply
    // in that mode it is true against false, so drives is false.
    const bool drives = (index == kSupply) == (mode() == AmountMode::UnitPrice);
    if (drives)
        setAmounts(applyAmountRule(mode(), m_vat[0]->isChecked(), amounts()));
}

void ItemsWindow::vatSwitched()
{
    setAmounts(applyVatSwitch(mode(), m_vat[0]->isChecked(), amounts()));
}

void ItemsWindow::modeSwitched()
{
    const bool total = mode() == AmountMode::Total;
    m_boxes[kSupply]->setReadOnly(total);
    m_boxes[kTotal]->setReadOnly(!total);
    // The figure that led before is now a result, so all three are emptied. loadItem() therefore
    // has to switch the mode before it sets the total.
    setAmounts({});
    m_boxes[total ? kTotal : kSupply]->setFocus();
}

void ItemsWindow::salesKindSwitched()
{
    QLineEdit* box = m_boxes[kInstalment];
    // The instalment and period kinds leave the text of the box alone, which lets loadItem() fill
    // it before it chooses the kind. The other kinds clear and disable it.
    switch (m_salesKind->currentIndex()) {
    case InstalmentSales:
        m_instalmentLabel->setText(u"할 부 총 액"_s);
        box->setFixedWidth(kWideInstalment);
        box->setEnabled(true);
        break;
    case PeriodSales:
        m_instalmentLabel->setText(u"할 부 기 간"_s);
        box->setFixedWidth(kNarrowInstalment);
        box->setEnabled(true);
        break;
    default:
        m_instalmentLabel->clear();
        box->clear();
        box->setEnabled(false);
        break;
    }
    // setFixedWidth() resizes at once, so width() already reads 109 for period sales, which shows
    // 개월, or 153 for instalment sales, which hides it.
    m_monthsLabel->setVisible(box->width() < kWideInstalment);
}

void ItemsWindow::resetEditor()
{
    (void)shared::FillClientCodeCombo(m_context.db(), m_collectionMethod, u"settleacnt"_s, false);
    (void)shared::FillClientCodeCombo(m_context.db(), m_receiptKind, u"tallysheet"_s, false);
    m_field->setCurrentIndex(1);
    // A code list without entries stays at -1, and form() then gives an empty code.
    for (QComboBox* codes : {m_receiptKind, m_collectionMethod})
        codes->setCurrentIndex(codes->count() > 0 ? 0 : -1);
    // setCurrentIndex(0) emits nothing when the index is already 0, as on the first run, so the
    // handler is called directly.
    if (m_salesKind->currentIndex() == 0)
        salesKindSwitched();
    else
        m_salesKind->setCurrentIndex(0);
    // Refilling m_saleDay also moves m_collectionDay through their connection, so the defaults are
    // set only once both lists are full.
    for (QComboBox* days : {m_saleDay, m_collectionDay}) {
        days->clear();
        for (int day = 1; day <= 31; ++day)
            days->addItem(QString::number(day));
    }
    // Position 4 is day 5, as the list starts at 1.
    m_saleDay->setCurrentIndex(4);
    m_collectionDay->setCurrentIndex(4);
    for (QLineEdit* box : m_boxes)
        box->clear();
}

void ItemsWindow::showItems()
{
    const members::ItemList items = listItems(m_context.db(), m_field->currentIndex(), m_search->text());
    core::fillGrid(*m_list, items.rows, itemColumns());
    m_list->setRow(1);
    // Columns 0 and 1 are the number and name that removeItem() reads; an empty list fixes only
    // the first.
    m_list->setFixedCols(items.count > 0 ? 2 : 1);
}

void ItemsWindow::newItem()
{
    resetEditor();
    m_boxes[kNumber]->clear();
    m_saveButton->setText(u"추가"_s);
    m_boxes[kName]->setFocus();
}

ItemForm ItemsWindow::form() const
{
    ItemForm f;
    f.number = m_boxes[kNumber]->text();
    f.name = m_boxes[kName]->text();
    f.spec = m_boxes[kSpec]->text();
    f.memo = m_boxes[kMemo]->text();
    f.amounts = amounts();
    f.instalment = m_boxes[kInstalment]->text();
    f.vat = m_vat[0]->isChecked();
    f.salesKind = m_salesKind->currentIndex();
    f.saleDay = m_saleDay->currentText();
    f.collectionDay = m_collectionDay->currentText();
    f.settleCode = m_collectionMethod->currentIndex() >= 0 ? m_collectionMethod->currentData().toString() : QString();
    f.receiptCode = m_receiptKind->currentIndex() >= 0 ? m_receiptKind->currentData().toString() : QString();
    return f;
}

void ItemsWindow::saveItem()
{
    if (!mayWriteItems(m_context.session()))
        return;
    const ItemCheck check = checkItem(form());
    // Done before the refusal below, so the tax box is emptied on screen even when the save is
    // then turned down.
    if (check.taxEmptied) {
        m_applying = true;
        m_boxes[kTax]->clear();
        m_applying = false;
    }
    if (check.box >= 0) {
        refuseAt(check.message, check.box);
        return;
    }
    // The prefix reaches the free function, not this method. The reset that follows puts the
    // search field back to position 1 but keeps the search text, so the new listing is filtered by
    // that pair.
    settings::saveItem(m_context.db(), check.values);
    resetEditor();
    m_saveButton->setText(u"추가"_s);
    showItems();
}

void ItemsWindow::removeItem()
{
    if (!mayWriteItems(m_context.session()))
        return;
    const int row = m_list->Row();
    bool numeric = false;
    // numeric turns false for an empty cell or one that is no number, so such a row ends here
    // before the question is asked.
    const qlonglong number = m_list->TextMatrix(row, 0).trimmed().toLongLong(&numeric);
    if (row < 1 || !numeric)
        return;
    if (!m_context.messages().ask(u"품목 ["_s + m_list->TextMatrix(row, 1) + u"] 을 삭제 하시겠습니까?"_s))
        return;
    settings::removeItem(m_context.db(), number);
    showItems();
}

void ItemsWindow::loadItem(int row)
{
    if (row < 1)
        return;
    // The item is rebuilt from the texts in the row, without a query, so the columns of the list
    // must stay in the order itemFromListRow() reads.
    QStringList cells;
    for (int c = 0; c < m_list->Cols(); ++c)
        cells << m_list->TextMatrix(row, c);
    const std::optional<LoadedItem> item = itemFromListRow(cells);
    if (!item)
        return;
    const ItemForm& f = item->form;
    // Has to come first, as it empties the boxes and puts the kind and the days back to their
    // defaults.
    resetEditor();
    m_saveButton->setText(u"변경"_s);
    // The mode and the VAT choice are settled before the total is set: switching the mode empties
    // the amounts, and the rule that the total starts reads both choices.
    m_amountMode[1]->setChecked(true);
    modeSwitched();
    m_boxes[kNumber]->setText(f.number);
    m_boxes[kName]->setText(f.name);
    m_boxes[kSpec]->setText(f.spec);
    m_boxes[kMemo]->setText(f.memo);
    m_vat[f.vat ? 0 : 1]->setChecked(true);
    vatSwitched();
    // The total as a plain whole number; the total-mode rule fills the tax and the supply.
    m_boxes[kTotal]->setText(f.amounts.total);
    // The kind is still the reset one and the box disabled, but setText() works all the same;
    // choosing the kind below enables the box and keeps its text.
    if (item->salesKind == InstalmentSales || item->salesKind == PeriodSales)
        m_boxes[kInstalment]->setText(f.instalment);
    m_boxes[kName]->setFocus();
    shared::SelectComboByData(m_collectionMethod, f.settleCode);
    shared::SelectComboByData(m_receiptKind, f.receiptCode);
    if (item->salesKind)
        m_salesKind->setCurrentIndex(*item->salesKind);
    // toInt() drops a leading zero, so 05 becomes 5 and is found at position 4. Empty text becomes
    // 0, which is not in the list, and the day stays as it was. The sale day goes first because
    // changing it moves the collection day too.
    if (const int sale = m_saleDay->findText(QString::number(f.saleDay.trimmed().toInt())); sale >= 0)
        m_saleDay->setCurrentIndex(sale);
    if (const int coll = m_collectionDay->findText(QString::number(f.collectionDay.trimmed().toInt())); coll >= 0)
        m_collectionDay->setCurrentIndex(coll);
}

void ItemsWindow::refuseAt(const QString& message, int box)
{
    m_context.messages().show(message);
    m_boxes[static_cast<size_t>(box)]->setFocus();
}

bool ItemsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // Enter on an empty search is swallowed without a new listing; the search button does list
    // with an empty text.
    if (watched == m_search) {
        if (!m_search->text().isEmpty())
            showItems();
        return true;
    }
    const auto at = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (at == m_boxes.end())
        return QWidget::eventFilter(watched, event);
    const int index = static_cast<int>(at - m_boxes.begin());
    if (index == kInstalment) {
        m_boxes[kName]->setFocus();
        return true;
    }
    // The tab order of the boxes: name, standard (규격), remark, supply, tax, total, instalment.
    for (int next = index + 1; next <= kInstalment; ++next) {
        // Read-only and disabled boxes are passed over. In unit-price mode with the instalment box
        // disabled, Enter in supply (4) skips 5, 6 and 7 and ends on the name; in total mode Enter
        // in memo (3) skips 4 and 5 and lands on the total (6).
        QLineEdit* box = m_boxes[static_cast<size_t>(next)];
        if (box->isEnabled() && !box->isReadOnly()) {
            box->setFocus();
            return true;
        }
    }
    m_boxes[kName]->setFocus();
    return true;
}

} // namespace velto::settings
