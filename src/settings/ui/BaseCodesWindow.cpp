/*
 * Shows the base code screen as two independent pages, one for code lists and one for field names
 * and member columns, inside a scrolling panel. Both pages follow the same cycle: read from the
 * database or the login settings into members, fill the tree lists from those members, act on the
 * row selected at the moment of a click, then fill the lists again. A row number in a list is
 * therefore also an index into the data behind it, which holds only as long as the two are filled
 * together. The pages load nothing in their constructors; the window calls their load methods once
 * everything is laid out. Destroying the window settles the code fragments.
 */
#include "settings/ui/BaseCodesWindow.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

// With three headers the second column is a narrow code column and gets a fixed width; with two it
// is the last one and is left to stretch over the remaining space.
QTreeWidget* makeList(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->header()->setDefaultAlignment(Qt::AlignCenter);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumHeight(150);
    list->setColumnWidth(0, 48);
    if (headers.size() > 2)
        list->setColumnWidth(1, 60);
    return list;
}

QPushButton* makeButton(QWidget* parent, int index, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(u"scrBTN_"_s + QString::number(index));
    return button;
}

// Gives the row of the current item, or -1 when the list has none, for instance just after it was
// cleared. Callers have to cope with -1.
int selectedRow(const QTreeWidget* list)
{
    QTreeWidgetItem* item = list->currentItem();
    return item ? list->indexOfTopLevelItem(item) : -1;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(u"font-weight: bold;"_s);
    return label;
}

} // namespace

// Builds both lists in one loop, where k is 0 for collection methods and 1 for receipt kinds.
// Boxes and buttons are stored in pairs: k * 2 is the code box and the add button, k * 2 + 1 the
// text box and the delete button. For k = 1 these are positions 2 and 3.
CodeListsPage::CodeListsPage(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString headings[] = {u"◈ 수금방식"_s, u"◈ 영수처리방식"_s};
    for (int k = 0; k < 2; ++k) {
        auto* column = new QVBoxLayout;
        column->addWidget(heading(headings[k], this));
        m_lists[k] = makeList(this, u"LV1_"_s + QString::number(k), {u"inx"_s, u"코드"_s, u"내용"_s});
        column->addWidget(m_lists[k], 1);
        auto* entry = new QHBoxLayout;
        for (int j = 0; j < 2; ++j) {
            // A reference to the array slot, so the assignment below stores the new box in the
            // member.
            QLineEdit*& box = m_boxes[k * 2 + j];
            box = new QLineEdit(this);
            box->setObjectName(u"indata_"_s + QString::number(k * 2 + j));
            entry->addWidget(new QLabel(j == 0 ? u"코드"_s : u"표시 내용"_s, this));
            entry->addWidget(box, j == 0 ? 1 : 3);
        }
        m_buttons[k * 2] = makeButton(this, k * 2, u"추가"_s);
        m_buttons[k * 2 + 1] = makeButton(this, k * 2 + 1, u"삭제"_s);
        entry->addWidget(m_buttons[k * 2]);
        entry->addWidget(m_buttons[k * 2 + 1]);
        column->addLayout(entry);
        if (k == 0) {
            auto* hint = new QLabel(u"※ 수금방식 추가시 10 이상의 값을 입력 하십시요."_s, this);
            hint->setObjectName(u"Label8"_s);
            column->addWidget(hint);
        } else {
            // An empty label takes the place of the hint, so that both columns have the same
            // number of rows and their lists line up.
            column->addWidget(new QLabel(QString(), this));
        }
        layout->addLayout(column, 1);
        // The handlers capture the kind by value, because the loop variables are gone by the time
        // a button is clicked.
        const auto kind = k == 0 ? CodeKind::CollectionMethod : CodeKind::ReceiptKind;
        connect(m_buttons[k * 2], &QPushButton::clicked, this, [this, kind] { addCode(kind); });
        connect(m_buttons[k * 2 + 1], &QPushButton::clicked, this, [this, kind] { deleteCode(kind); });
    }
}

// Refills m_rows and the lists together, which keeps a list row valid as an index into m_rows;
// addCode and deleteCode call it after each change for that reason.
void CodeListsPage::loadCodeLists()
{
    for (int k = 0; k < 2; ++k) {
        const auto kind = k == 0 ? CodeKind::CollectionMethod : CodeKind::ReceiptKind;
        const auto rows = readCodeRows(m_context.db(), kind);
        // A failed read counts as no rows, so the list is simply empty.
        m_rows[k] = rows.valueOr({});
        m_lists[k]->clear();
        for (const CodeRow& r : std::as_const(m_rows[k])) {
            auto* item = new QTreeWidgetItem(m_lists[k], {QString::number(r.key), r.code, r.name});
            item->setData(0, Qt::UserRole, QString(u"TM"_s + QString::number(r.key)));
        }
    }
    // Done on each load, so the fragments follow an added or deleted code at once. A failure is
    // reported, but the lists stay filled.
    if (auto rebuilt = rebuildCodeFragments(m_context.db()); !rebuilt)
        m_context.messages().show(rebuilt.error());
    // Branches may look at the codes but not change them: all four buttons go off, and nothing in
    // this page turns them on again.
    if (!m_context.session().isHeadOffice()) {
        for (QPushButton* b : m_buttons)
            b->setEnabled(false);
    }
}

// On a refusal the typed text stays in the boxes for correction; on success they are emptied and
// the lists read again.
void CodeListsPage::addCode(CodeKind kind)
{
    const int k = kind == CodeKind::CollectionMethod ? 0 : 1;
    // The qualifier is needed because the member function of the same name hides the free one. The
    // rows last loaded go along with the new code and text.
    const auto added =
        settings::addCode(m_context.db(), kind, m_boxes[k * 2]->text(), m_boxes[k * 2 + 1]->text(), m_rows[k]);
    if (!added) {
        m_context.messages().show(added.error());
        return;
    }
    m_boxes[k * 2]->clear();
    m_boxes[k * 2 + 1]->clear();
    loadCodeLists();
}

void CodeListsPage::deleteCode(CodeKind kind)
{
    const int k = kind == CodeKind::CollectionMethod ? 0 : 1;
    const int row = selectedRow(m_lists[k]);
    // Covers both no selection (-1) and a row beyond the loaded data.
    if (row < 0 || row >= m_rows[k].size())
        return;
    // Checked before the question, so the operator is not asked to confirm a deletion that would
    // be turned down.
    if (auto deletable = checkDeletable(m_context.db(), kind, m_rows[k], row); !deletable) {
        m_context.messages().show(deletable.error());
        return;
    }
    if (!m_context.messages().ask(deleteQuestion(m_rows[k][row])))
        return;
    settings::deleteCode(m_context.db(), m_rows[k][row]);
    loadCodeLists();
}

// Lays out the field names on the left and the two column lists on the right. The column buttons
// work on m_columns, which stays null until loadInfoNames has run, so that call must come before
// any click.
DisplayItemsPage::DisplayItemsPage(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* namesColumn = new QVBoxLayout;
    namesColumn->addWidget(heading(u"◈ 관리정보명(사용자정의 항목) 설정"_s, this));
    auto* names = new QGridLayout;
    // Each field has a read-only box at k with the loaded name and an editable one at k + 6. For k
    // = 2 the label ends in C and the boxes are 2 and 8.
    for (int k = 0; k < 6; ++k) {
        auto* label = new QLabel(u"관리"_s + QChar(u'A' + k), this);
        label->setObjectName(u"Label4_"_s + QString::number(k + 6));
        m_names[k] = new QLineEdit(this);
        m_names[k]->setReadOnly(true);
        m_names[k]->setStyleSheet(u"background-color: #E0E0E0;"_s);
        m_names[k + 6] = new QLineEdit(this);
        // A field's name is stored in a column of 255 characters: the box takes no more.
        m_names[k + 6]->setMaxLength(255);
        names->addWidget(label, k, 0);
        names->addWidget(m_names[k], k, 1);
        names->addWidget(m_names[k + 6], k, 2);
    }
    for (int i = 0; i < 12; ++i)
        m_names[i]->setObjectName(u"c_info_"_s + QString::number(i));
    namesColumn->addLayout(names);
    auto* nameButtons = new QHBoxLayout;
    nameButtons->addStretch();
    auto* saveNamesButton = makeButton(this, 10, u"적용"_s);
    auto* restoreButton = makeButton(this, 11, u"취소"_s);
    nameButtons->addWidget(saveNamesButton);
    nameButtons->addWidget(restoreButton);
    namesColumn->addLayout(nameButtons);
    namesColumn->addStretch();
    layout->addLayout(namesColumn, 2);

    auto* columns = new QVBoxLayout;
    columns->addWidget(heading(u"◈ 회원정보 표시 항목"_s, this));
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(u"미표시 항목"_s, this), 0, 0);
    lists->addWidget(new QLabel(u"표시 항목"_s, this), 0, 2);
    m_columnLists[0] = makeList(this, u"LV1_2"_s, {u"inx"_s, u"항목"_s});
    m_columnLists[1] = makeList(this, u"LV1_3"_s, {u"inx"_s, u"항목"_s});
    lists->addWidget(m_columnLists[0], 1, 0);
    lists->addWidget(m_columnLists[1], 1, 2);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    const QString moveCaptions[] = {u"▶"_s, u"▶▶"_s, u"◀"_s, u"◀◀"_s};
    std::array<QPushButton*, 4> moveButtons{};
    // The object names continue the numbering of the code page's buttons 0 to 3: here 6 to 9 move
    // columns, 4 and 5 change the order, 10 to 12 save or restore.
    for (int i = 0; i < 4; ++i) {
        moveButtons[i] = makeButton(this, 6 + i, moveCaptions[i]);
        moveButtons[i]->setMaximumWidth(44);
        moves->addWidget(moveButtons[i]);
    }
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    auto* order = new QHBoxLayout;
    auto* up = makeButton(this, 4, u"▲위로"_s);
    auto* down = makeButton(this, 5, u"▼아래로"_s);
    auto* saveColumnsButton = makeButton(this, 12, u"적용"_s);
    order->addStretch();
    order->addWidget(up);
    order->addWidget(down);
    order->addWidget(saveColumnsButton);
    columns->addLayout(lists, 1);
    columns->addLayout(order);
    layout->addLayout(columns, 3);

    connect(saveNamesButton, &QPushButton::clicked, this, &DisplayItemsPage::saveNames);
    connect(restoreButton, &QPushButton::clicked, this, &DisplayItemsPage::restoreNames);
    connect(saveColumnsButton, &QPushButton::clicked, this, &DisplayItemsPage::saveColumns);
    // Each button acts on the rows selected now, then the lists show the result.
    auto act = [this](void (ColumnChoice::*step)()) {
        // Both captures are by value since act itself ends with the constructor. m_columns is
        // looked up through this at each click, so a newly loaded ColumnChoice is used without
        // connecting again.
        return [this, step] {
            // The selection is handed over before the step runs, because the step works on the
            // rows ColumnChoice holds and not on the lists. Without a selected row it receives -1.
            m_columns->selectHidden(selectedRow(m_columnLists[0]));
            m_columns->selectShown(selectedRow(m_columnLists[1]));
            ((*m_columns).*step)();
            showColumns();
        };
    };
    connect(moveButtons[0], &QPushButton::clicked, this, act(&ColumnChoice::showSelected));
    connect(moveButtons[1], &QPushButton::clicked, this, act(&ColumnChoice::showAll));
    connect(moveButtons[2], &QPushButton::clicked, this, act(&ColumnChoice::hideSelected));
    connect(moveButtons[3], &QPushButton::clicked, this, act(&ColumnChoice::hideAll));
    connect(up, &QPushButton::clicked, this, act(&ColumnChoice::moveUp));
    connect(down, &QPushButton::clicked, this, act(&ColumnChoice::moveDown));
    // A double click does the same as the single-move button for that list; Qt drops the signal's
    // arguments, as the handler takes none.
    connect(m_columnLists[0], &QTreeWidget::itemDoubleClicked, this, act(&ColumnChoice::showSelected));
    connect(m_columnLists[1], &QTreeWidget::itemDoubleClicked, this, act(&ColumnChoice::hideSelected));
}

// Puts the loaded names in both halves of the boxes, a missing one as empty text, and builds the
// column choice from the stored list of shown columns. Only the head office can edit the names.
void DisplayItemsPage::loadInfoNames()
{
    m_loaded = settings::loadInfoNames(m_context.db());
    for (int k = 0; k < 6; ++k) {
        m_names[k]->setText(m_loaded[k].value_or(QString()));
        m_names[k + 6]->setText(m_loaded[k].value_or(QString()));
        m_names[k + 6]->setEnabled(m_context.session().isHeadOffice());
    }
    const QList<int> shown =
        parseViewColumns(m_context.loginIni().read(core::LoginIniKeys::View1), core::SessionState::kMemberColumns);
    m_columns = std::make_unique<ColumnChoice>(core::SessionState::kMemberColumns, shown);
    showColumns();
}

// Clears and refills both lists from m_columns, with the hidden columns first and the shown ones
// second, and then restores the selection.
void DisplayItemsPage::showColumns()
{
    const auto& titles = m_context.session().MemberColumnTitles;
    const QList<int>* ids[] = {&m_columns->hidden(), &m_columns->shown()};
    const int rows[] = {m_columns->hiddenRow(), m_columns->shownRow()};
    for (int k = 0; k < 2; ++k) {
        QTreeWidget* list = m_columnLists[k];
        list->clear();
        // Column ids start at 1 and the titles at 0, so id 6 takes titles[5].
        for (const int id : *ids[k])
            new QTreeWidgetItem(list, {QString::number(id), titles[id - 1]});
        // Clearing a list drops its current item; putting it back lets the same button be pressed
        // repeatedly to move on from there. The bounds cover -1 and an empty list.
        if (rows[k] >= 0 && rows[k] < list->topLevelItemCount())
            list->setCurrentItem(list->topLevelItem(rows[k]));
    }
}

// Refuses branches and asks before saving. The read-only boxes are left as they are, so they still
// hold the names from the last load.
void DisplayItemsPage::saveNames()
{
    if (!m_context.session().isHeadOffice()) {
        m_context.messages().show(kBranchNamesRefusal);
        return;
    }
    if (!m_context.messages().ask(u"현재내용을 적용하시겠습니까?"_s))
        return;
    std::array<QString, 6> typed;
    for (int k = 0; k < 6; ++k)
        typed[k] = m_names[k + 6]->text();
    std::array<QString, 6> saved;
    const auto result = saveInfoNames(m_context.db(), typed, m_loaded, saved);
    // The first null entry ends the loop. If entries 0 to 2 are set and 3 is null, the titles of
    // ids 6, 7 and 8 change and the rest stay. This happens before the error is shown, so names
    // reported as saved appear even when the call as a whole failed.
    for (int k = 0; k < 6 && !saved[k].isNull(); ++k)
        setColumnTitle(6 + k, saved[k]);
    if (!result)
        m_context.messages().show(result.error());
}

// Goes back to the names of the last load, on screen and through restoreInfoNames in the database,
// so it also reverts names applied since then and not just unsaved typing.
void DisplayItemsPage::restoreNames()
{
    if (!m_context.session().isHeadOffice()) {
        m_context.messages().show(kBranchNamesRefusal);
        return;
    }
    for (int k = 0; k < 6; ++k)
        m_names[k + 6]->setText(m_names[k]->text());
    restoreInfoNames(m_context.db(), m_loaded);
    for (int k = 0; k < 6; ++k)
        setColumnTitle(6 + k, m_loaded[k].value_or(QString()));
}

// Looks in both lists, since a column may be hidden or shown, and changes just the title cell. Not
// rebuilding the lists leaves their selection alone.
void DisplayItemsPage::setColumnTitle(int id, const QString& title)
{
    for (QTreeWidget* list : m_columnLists) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (list->topLevelItem(row)->text(0) == QString::number(id))
                list->topLevelItem(row)->setText(1, title);
        }
    }
}

// Writes only the shown columns, in their current order, to the login settings. The hidden ones
// need no entry: loadInfoNames builds the choice from the shown list and the full column count.
void DisplayItemsPage::saveColumns()
{
    if (!m_context.messages().ask(u"현재내용을 적용하시겠습니까?"_s))
        return;
    m_context.loginIni().write(core::LoginIniKeys::View1, buildViewColumns(m_columns->shown()));
}

// Nests the panel in a holder inside the scroll area, which takes ownership of the holder and all
// that is in it.
BaseCodesWindow::BaseCodesWindow(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc12"_s);
    setWindowTitle(u"기초코드 / 표시항목 관리"_s);
    auto* path = new QLabel(u"▶  기초환경 > 기초코드 / 표시항목 관리"_s, this);
    path->setObjectName(u"lblPath"_s);
    path->setStyleSheet(u"background-color: #466198; color: white; font-weight: bold; padding: 4px;"_s);

    auto* pan = new QWidget;
    pan->setObjectName(u"rePan"_s);
    pan->setMaximumWidth(900);
    auto* codes = new CodeListsPage(context, pan);
    auto* items = new DisplayItemsPage(context, pan);
    auto* panLayout = new QVBoxLayout(pan);
    panLayout->addWidget(codes);
    panLayout->addSpacing(12);
    panLayout->addWidget(items);
    panLayout->addStretch();

    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->addStretch();
    // The large stretch factor gives the panel the width first, up to its maximum of 900; beyond
    // that the empty stretches on both sides take the rest and keep it centred.
    centre->addWidget(pan, 100);
    centre->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path);
    layout->addWidget(scroll, 1);

    codes->loadCodeLists();
    items->loadInfoNames();
}

// Tied to the destruction of the window, not to a close event, so a window that is merely hidden
// has not settled its codes yet. The context must outlive the window for this call.
BaseCodesWindow::~BaseCodesWindow()
{
    // Failures were shown when the lists loaded; closing goes on regardless.
    (void)settleCodesOnClose(m_context.db());
}

} // namespace velto::settings
