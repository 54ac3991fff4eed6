/*
 * Moves rows and ticks between the card check lists and plain Qt lists, and runs the tool that
 * unticks rows by a rule. An exclusion reads cells and ticks out, changes the ticks and writes
 * them back, all matched by row number, so the list must not change in between. The tool's widgets
 * belong to the screen, while the tool holds only pointers to them.
 */
#include "card/ui/CardListParts.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "shared/ui/TargetScreenParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velto::card {

void fillCardList(platform::CheckList& list, const QList<QStringList>& rows)
{
    // The list stays hidden while it is refilled, so it is not redrawn for each row. It ends up
    // visible and fully ticked, whatever its state before.
    list.hide();
    list.Clear();
    // The first cell is also passed as the row's second argument; value(0) gives an empty string
    // for a row without cells.
    for (const QStringList& row : rows)
        list.AddRow(row, row.value(0));
    list.setAllSelected(true);
    list.show();
}

QList<QStringList> cardListCells(const platform::CheckList& list)
{
    QList<QStringList> rows;
    rows.reserve(list.ListCount());
    for (int r = 0; r < list.ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.Cols(); ++c)
            cells.append(list.Cell(r, c));
        rows.append(cells);
    }
    return rows;
}

QList<bool> cardListTicks(const platform::CheckList& list)
{
    QList<bool> ticks;
    ticks.reserve(list.ListCount());
    for (int r = 0; r < list.ListCount(); ++r)
        ticks.append(list.Selected(r));
    return ticks;
}

void setCardListTicks(platform::CheckList& list, const QList<bool>& ticks)
{
    // Stops at the shorter of the two, so rows without a tick value keep their state. Only rows
    // that differ are set, which avoids needless changes on the widget.
    for (int r = 0; r < ticks.size() && r < list.ListCount(); ++r) {
        if (list.Selected(r) != ticks[r])
            list.setSelected(r, ticks[r]);
    }
}

CardExclusionTool::CardExclusionTool(core::AppContext& context, QWidget* screen, QHBoxLayout* row, CardList list,
                                     const QString& name)
    : m_context(context), m_list(list)
{
    m_rule = new QComboBox(screen);
    m_rule->setObjectName(name + u"_0"_s);
    m_rule->addItems(cardExclusionCriteria(list));
    m_choice = new QComboBox(screen);
    m_choice->setObjectName(name + u"_1"_s);
    m_search = new QLineEdit(screen);
    m_search->setObjectName(u"search"_s);
    m_won = new QLabel(u"원"_s, screen);
    m_won->setObjectName(u"spp3"_s);
    m_button = new QPushButton(u"제외"_s, screen);
    m_button->setObjectName(u"btnUnCheck"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{m_rule, m_choice, m_search, m_won, m_button})
        row->addWidget(w);
    // No rule has been chosen yet, so no value control is shown.
    m_choice->hide();
    m_search->hide();
    m_won->hide();
    // Connected after the items were added, so the first item becoming current does not call
    // ruleChosen. The handler captures this and is tied to the life of screen, so the tool must
    // exist as long as screen can send the signal.
    QObject::connect(m_rule, &QComboBox::currentIndexChanged, screen, [this](int c) { ruleChosen(c); });
}

void CardExclusionTool::ruleChosen(int criterion)
{
    // The card's rules end before 지정개월수외, the one rule the bank list has beyond them.
    shared::showExclusionValue(m_context.db(), criterion, m_choice, m_search, m_won);
}

bool CardExclusionTool::exclude(platform::CheckList& list)
{
    using namespace kftcfiles;
    Exclusion e;
    e.criterion = m_rule->currentIndex();
    e.typed = m_search->text();
    // Rules by day, branch or agency take their value from the combo; the rest take typed text,
    // which is checked first.
    switch (e.criterion) {
    case shared::ExcludeByInday:
    case shared::ExcludeByBranch:
    case shared::ExcludeByAgency:
        // An empty or disabled combo has nothing to compare with, and the call ends without a
        // message.
        if (!m_choice->isEnabled() || m_choice->currentIndex() < 0)
            return false;
        break;
    case shared::ExcludeNothing:
        return false;
    default:
        if (const QString refusal = exclusionRefusal(e.criterion, e.typed); !refusal.isEmpty()) {
            m_context.messages().show(refusal);
            return false;
        }
        break;
    }
    // Filled for typed rules as well; a combo without a current entry gives an empty text and 0.
    e.choice = {m_choice->currentText(), m_choice->currentData().toLongLong()};
    // ticks is a working copy, and the widget changes only in setCardListTicks. The result is true
    // even if no row matched, since the rule did run.
    QList<bool> ticks = cardListTicks(list);
    ExcludeCardRows(cardListCells(list), ticks, e, m_list);
    setCardListTicks(list, ticks);
    return true;
}

} // namespace velto::card
