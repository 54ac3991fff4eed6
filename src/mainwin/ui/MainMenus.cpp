/*
 * Fills the menu bar from the menu layout, one menu for each group below the exit group, and adds
 * the exit as a bare action at the end. A chosen entry leaves as entryChosen with its group and
 * index, so that the receiver decides what opens. The object names given here are also the key by
 * which entry() finds an action again.
 */
#include "mainwin/ui/MainMenus.h"

#include "core/ScreenCatalogue.h"
#include "mainwin/MenuLayout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

QString entryName(int group, int index)
{
    // Groups count from 0 but names from 1: group 1, index 0 gives "mpop02_0".
    return u"mpop0%1_%2"_s.arg(group + 1).arg(index);
}

QKeySequence shortcutOf(int group, int index)
{
    if (group == 1 && index == 0)
        return QKeySequence(Qt::CTRL | Qt::Key_S);
    if (group == 1 && index == 1)
        return QKeySequence(Qt::CTRL | Qt::Key_N);
    if (group == 2 && index == 0)
        return QKeySequence(Qt::CTRL | Qt::Key_T);
    return {};
}

// An entry that opens nothing (a caption kept from the menu's design): shown
// greyed, so that choosing it does not seem to fail without a word.
bool opensNothing(int group, int index)
{
    const auto& all = core::ScreenCatalogue();
    return std::any_of(all.cbegin(), all.cend(), [group, index](const core::ScreenEntry& e) {
        // The catalogue numbers its groups in tens: group 2 here is 30 there.
        return e.kind == core::ScreenKind::Inert && e.group == 10 * (group + 1) && e.entry == index;
    });
}

} // namespace

MainMenus::MainMenus(QMenuBar* bar) : QObject(bar), m_bar(bar)
{
    for (int g = 0; g < kExitGroup; ++g) {
        QMenu* menu = bar->addMenu(MenuTitle(g));
        menu->setObjectName(u"expMnu%1"_s.arg(g + 1));
        const QStringList entries = MenuEntries(g);
        for (int i = 0; i < entries.size(); ++i) {
            QAction* action = menu->addAction(entries.at(i));
            action->setObjectName(entryName(g, i));
            action->setShortcut(shortcutOf(g, i));
            action->setEnabled(!opensNothing(g, i));
            connect(action, &QAction::triggered, this, [this, g, i] { Q_EMIT entryChosen(g, i); });
        }
    }
    m_exit = bar->addAction(MenuTitle(kExitGroup));
    m_exit->setObjectName(u"expMnu7"_s);
    connect(m_exit, &QAction::triggered, this, &MainMenus::exitChosen);
}

QAction* MainMenus::entry(int group, int index) const
{
    // The entries belong to the menus, not to the bar itself; findChild searches the whole tree
    // below the bar.
    return m_bar->findChild<QAction*>(entryName(group, index));
}

} // namespace velto::mainwin
