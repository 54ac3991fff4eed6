/*
 * Lets the user pick which columns a list screen shows and in what order, using a hidden list on
 * the left and a shown list on the right. preLoad must come first: it stores the form and variant
 * that save() writes under and fills both lists. After that a column sits in exactly one list,
 * since the buttons and double-clicks move rows between them through moveRow. The order of the
 * shown list, top to bottom, is the order handed to saveColumnSet.
 */
#include "export/ui/SetViewListDialog.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "export/ListColumns.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::exporting {

namespace {

// The number cell identifies a column: preLoad matches saved sets by it and save() writes it.
constexpr int kNumberCol = 0;
constexpr int kTitleCol = 1;
// The column a remove-all leaves shown (외부참조키).
const QString kKeptByHideAll = u"1"_s;

// The two columns receive the tab-separated number and title that addColumnItem puts together.
platform::CheckList* makeList(QWidget* parent, const QString& name)
{
    auto* list = new platform::CheckList(parent);
    list->setObjectName(name);
    list->AddColumn(u"inx"_s, 600, 1);
    list->AddColumn(u"항목"_s, 2700, 0);
    return list;
}

QToolButton* makeButton(QWidget* parent, int index, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(u"scrBTN_"_s + QString::number(index));
    button->setText(text);
    button->setMinimumWidth(72);
    return button;
}

} // namespace

SetViewListDialog::SetViewListDialog(core::AppContext& context, QWidget* parent)
    : PopupDialog(parent),
      m_context(context),
      m_hidden(makeList(this, u"LV1_2"_s)),
      m_shown(makeList(this, u"LV1_3"_s)),
      m_saveButton(new QPushButton(u"설정 저장(F5)"_s, this))
{
    setObjectName(u"frmSetViewList"_s);
    setModal(true);
    m_saveButton->setObjectName(u"scrmenu"_s);

    auto* hiddenCaption = new QLabel(u"미표시 항목"_s, this);
    auto* shownCaption = new QLabel(u"표시 항목"_s, this);
    auto* addOne = makeButton(this, 6, u"추가 ▶"_s);
    auto* addAll = makeButton(this, 7, u"전체 ▶▶"_s);
    auto* removeOne = makeButton(this, 8, u"◀ 제외"_s);
    auto* removeAll = makeButton(this, 9, u"◀◀ 전체"_s);
    auto* up = makeButton(this, 4, u"▲ 위로"_s);
    auto* down = makeButton(this, 5, u"▼ 아래로"_s);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QToolButton* b : {addOne, addAll, removeOne, removeAll})
        moves->addWidget(b);
    moves->addStretch();
    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(hiddenCaption, 0, 0);
    lists->addWidget(shownCaption, 0, 2);
    lists->addWidget(m_hidden, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_shown, 1, 2);
    lists->addLayout(order, 1, 3);

    auto* note1 = new QLabel(u"※ 표시 항목을 0 건으로 설정 저장 할 경우 조회 항목이 초기화 됩니다."_s, this);
    note1->setObjectName(u"Label1"_s);
    auto* note2 = new QLabel(u"※ [보고서 인쇄] 목록에 적용되지 않습니다."_s, this);
    note2->setObjectName(u"Label2"_s);
    auto* bottom = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    notes->addWidget(note1);
    notes->addWidget(note2);
    bottom->addLayout(notes, 1);
    bottom->addWidget(m_saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addLayout(lists, 1);
    body->addLayout(bottom);
    layout->addLayout(body, 1);
    resize(640, 460);

    installFrame(u"조회 항목 설정"_s)->closeImage()->setObjectName(u"img2"_s);

    connect(up, &QToolButton::clicked, this, &SetViewListDialog::moveUp);
    connect(down, &QToolButton::clicked, this, &SetViewListDialog::moveDown);
    connect(addOne, &QToolButton::clicked, this, &SetViewListDialog::showSelected);
    connect(addAll, &QToolButton::clicked, this, &SetViewListDialog::showAll);
    connect(removeOne, &QToolButton::clicked, this, &SetViewListDialog::hideSelected);
    connect(removeAll, &QToolButton::clicked, this, &SetViewListDialog::hideAll);
    connect(m_saveButton, &QPushButton::clicked, this, &SetViewListDialog::save);
    // A double-click runs the same slot as the button and so acts on the highlighted row.
    connect(m_hidden, &platform::CheckList::rowDoubleClicked, this, &SetViewListDialog::showSelected);
    connect(m_shown, &platform::CheckList::rowDoubleClicked, this, &SetViewListDialog::hideSelected);
}

// Column 5 gets the key TM5 and the text "5", a tab and its title; the tab parts the two cells.
void SetViewListDialog::addColumnItem(platform::CheckList& list, const QString& key, const QString& number,
                                      const QString& title)
{
    const int row = list.AddItem(number + u'\t' + title, key);
    // These lists choose by the highlighted row: they carry no ticks.
    QTreeWidgetItem* item = list.topLevelItem(row);
    // Removing the flag only stops the user from toggling the box. It is drawn for as long as the
    // check state role holds a value, so that is emptied as well.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    item->setData(0, Qt::CheckStateRole, QVariant());
}

// The three texts are copied out before RemoveItem, because the row can no longer be read
// afterwards. The item lands at the end of the target list, which preLoad and showAll rely on for
// their order.
void SetViewListDialog::moveRow(platform::CheckList& from, int row, platform::CheckList& to)
{
    const QString key = from.ItemKey(row);
    const QString number = from.Cell(row, kNumberCol);
    const QString title = from.Cell(row, kTitleCol);
    from.RemoveItem(row);
    addColumnItem(to, key, number, title);
}

QStringList SetViewListDialog::numbersOf(const platform::CheckList& list)
{
    QStringList out;
    for (int r = 0; r < list.ListCount(); ++r)
        out.append(list.Cell(r, kNumberCol));
    return out;
}

// Puts every allowed column into the hidden list, then moves the saved ones over in their saved
// order. A saved "3/1" therefore shows 3 above 1. A number that is no longer allowed, or that
// occurs a second time, finds no hidden row and is passed over. With nothing saved, all columns
// stay hidden. The answer is an empty string in every case.
QString SetViewListDialog::preLoad(const QString& formName, const QString& variant)
{
    m_formName = formName;
    m_variant = variant;
    m_hidden->Clear();
    m_shown->Clear();
    const std::optional<QString> saved = readColumnSet(m_context.db(), formName, variant);
    const core::SessionState& session = m_context.session();
    // Titles are taken from the session by column number, so MemberColumnTitles has to be filled
    // before this dialog is loaded.
    for (const int n : allowedListColumns(formName, variant))
        addColumnItem(*m_hidden, u"TM"_s + QString::number(n), QString::number(n), session.MemberColumnTitles[n]);
    if (saved && !saved->isEmpty()) {
        for (const QString& number : saved->split(u'/')) {
            for (int r = 0; r < m_hidden->ListCount(); ++r) {
                if (m_hidden->Cell(r, kNumberCol).trimmed() == number.trimmed()) {
                    // showSelected works on the highlighted row, so the match is highlighted
                    // first. The break is needed because the move has just shortened the list
                    // being searched.
                    m_hidden->setListIndex(r);
                    showSelected();
                    break;
                }
            }
        }
    }
    // Highlights the first row so that the buttons have something to act on; -1 means no highlight
    // in an empty list.
    m_hidden->setListIndex(m_hidden->ListCount() > 0 ? 0 : -1);
    m_shown->setListIndex(m_shown->ListCount() > 0 ? 0 : -1);
    return {};
}

// Takes the item itself out and puts it back one place higher, so its key and cells travel with
// it. Between the two calls the list does not own the item. The first row, or no highlight, does
// nothing.
void SetViewListDialog::moveUp()
{
    const int row = m_shown->ListIndex();
    if (row <= 0)
        return;
    QTreeWidgetItem* moved = m_shown->takeTopLevelItem(row);
    m_shown->insertTopLevelItem(row - 1, moved);
    m_shown->setListIndex(row - 1);
}

void SetViewListDialog::moveDown()
{
    const int row = m_shown->ListIndex();
    if (row < 0 || row >= m_shown->ListCount() - 1)
        return;
    QTreeWidgetItem* moved = m_shown->takeTopLevelItem(row);
    // The index counts in the list without the moved item: from A, B, C with A taken, inserting at
    // 1 gives B, A, C.
    m_shown->insertTopLevelItem(row + 1, moved);
    m_shown->setListIndex(row + 1);
}

void SetViewListDialog::showSelected()
{
    const int row = m_hidden->ListIndex();
    if (row < 0)
        return;
    moveRow(*m_hidden, row, *m_shown);
    // The next item has moved up into this row, so repeated clicks work down the list. After
    // moving the last of 5 rows, min(4, 3) highlights row 3; once the list is empty the result is
    // -1.
    m_hidden->setListIndex(std::min(row, m_hidden->ListCount() - 1));
}

void SetViewListDialog::showAll()
{
    // Taking row 0 each time keeps the hidden list's order at the end of the shown one.
    while (m_hidden->ListCount() > 0)
        moveRow(*m_hidden, 0, *m_shown);
    m_hidden->setListIndex(-1);
}

// The column joins the end of the hidden list, not its place by number; the highlight follows the
// same rule as in showSelected.
void SetViewListDialog::hideSelected()
{
    const int row = m_shown->ListIndex();
    if (row < 0)
        return;
    moveRow(*m_shown, row, *m_hidden);
    m_shown->setListIndex(std::min(row, m_shown->ListCount() - 1));
}

void SetViewListDialog::hideAll()
{
    // Goes from the bottom up, so removing a row does not shift those still to be visited. Shown
    // columns 1, 3, 5 leave 1 in place and append 5, then 3, to the hidden list. If column 1 is
    // not shown, the shown list ends up empty.
    for (int r = m_shown->ListCount() - 1; r >= 0; --r) {
        if (m_shown->Cell(r, kNumberCol).trimmed() == kKeptByHideAll)
            continue;
        moveRow(*m_shown, r, *m_hidden);
    }
    m_shown->setListIndex(m_shown->ListCount() > 0 ? 0 : -1);
}

// The numbers are taken before the question, whose text gives their count; an empty shown list is
// asked about and passed on like any other. Declining writes nothing, and a failed save shows its
// error. The dialog stays open in each case.
void SetViewListDialog::save()
{
    const QStringList numbers = numbersOf(*m_shown);
    if (!m_context.messages().ask(QString::number(numbers.size()) + u"건의 표시 항목을 적용하시겠습니까?"_s))
        return;
    const core::Result<void> saved = saveColumnSet(m_context.db(), m_formName, m_variant, numbers);
    if (!saved)
        m_context.messages().show(saved.error());
}

void SetViewListDialog::keyPressEvent(QKeyEvent* event)
{
    // F5 saves wherever the focus is: the lists leave the key to the dialog.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace velto::exporting
