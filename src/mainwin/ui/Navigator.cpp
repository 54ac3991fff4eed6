/*
 * Turns clicks on the menus, the top bar and the left panel into an opened screen and a matching
 * panel with the right button lit. Entries are opened through the main window, which also changes
 * the panel. The ways into the file group from the menu and the top bar ask enterFileGroup first
 * and stop if it refuses. The current group is read from the session, where BuildSubMenu writes
 * it.
 */
#include "mainwin/ui/Navigator.h"

#include "core/ScreenCatalogue.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRoles.h"
#include "mainwin/MenuLayout.h"
#include "mainwin/ScreenDispatch.h"
#include "mainwin/ui/LeftPanel.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/ScreenHost.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

int dispatchGroup(int group)
{
    // Group 2 becomes 30, the catalogue's number for the file group.
    return 10 * (group + 1);
}

// A file screen that was open already lists its work folders again, as its load
// does: a file received since then enables its apply button.
void relistFileScreen(QWidget* screen)
{
    if (auto* bankReceipt = dynamic_cast<core::BankReceiptFilesRole*>(screen))
        bankReceipt->reloadFileLists();
    else if (auto* registration = dynamic_cast<core::RegistrationFilesRole*>(screen))
        registration->reloadList();
    else if (auto* withdrawal = dynamic_cast<core::WithdrawalFilesRole*>(screen))
        withdrawal->reloadList();
    else if (auto* agreement = dynamic_cast<core::AgreementFilesRole*>(screen))
        agreement->reloadList();
}

} // namespace

Navigator::Navigator(MainWindow& main) : QObject(&main), m_main(main) {}

void Navigator::menuEntry(int group, int index)
{
    if (group == kFileGroup) {
        fileMenuEntry(index);
        return;
    }
    // The panel follows the menu even when the dispatcher refused the entry.
    m_main.openMenuEntry(dispatchGroup(group), index);
    // Rebuilding would lay the panel out again, so it is done just when the group changes. The
    // button is lit afterwards, because BuildSubMenu lights button 0.
    if (m_main.session().MenuGroup != group)
        m_main.BuildSubMenu(group);
    m_main.HighlightMenuButton(index);
}

bool Navigator::refused(const DispatchResult& r)
{
    if (r.kind != DispatchKind::Refuse)
        return false;
    m_main.screens()->carryOut(r);
    return true;
}

void Navigator::fileMenuEntry(int index)
{
    if (refused(enterFileGroup(m_main.session())))
        return;
    // Sections count from 1, menu entries from 0. fileButton then acts as a press of the section's
    // first button, and OpenFileSection moves the tab.
    const int section = index + 1;
    fileButton(FirstFileButton(section));
    if (m_main.session().MenuGroup != kFileGroup)
        m_main.BuildSubMenu(kFileGroup);
    m_main.OpenFileSection(section);
}

void Navigator::topButton(int group)
{
    switch (group) {
    case 0:
        m_main.openMenuEntry(10, 0);
        m_main.BuildSubMenu(0);
        break;
    case 1:
        m_main.openMenuEntry(20, 0);
        m_main.BuildSubMenu(1);
        break;
    case 2:
        if (refused(enterFileGroup(m_main.session())))
            return;
        m_main.openMenuEntry(30, 0);
        m_main.BuildSubMenu(kFileGroup);
        break;
    case 3:
        m_main.openMenuEntry(40, 1);
        m_main.BuildSubMenu(3);
        // BuildSubMenu has lit button 0, but the screen opened is entry 1, so the light is moved;
        // groups 4 and 5 do the same with 6 and 3.
        m_main.HighlightMenuButton(1);
        m_main.leftPanel()->button(0)->hide();
        break;
    case 4:
        m_main.openMenuEntry(50, 6);
        m_main.BuildSubMenu(4);
        m_main.HighlightMenuButton(6);
        break;
    case 5:
        m_main.openMenuEntry(60, 3);
        m_main.BuildSubMenu(5);
        m_main.HighlightMenuButton(3);
        break;
    case kExitGroup:
        m_main.close();
        break;
    default:
        break;
    }
}

void Navigator::leftButton(int index)
{
    const core::SessionState& s = m_main.session();
    // The file group has its own panel and the exit group none.
    if (s.MenuGroup < 0 || s.MenuGroup == kFileGroup || s.MenuGroup >= kExitGroup)
        return;
    const int group = dispatchGroup(s.MenuGroup);
    if (refused(pressPanelButton(group, index, s)))
        return;
    m_main.openMenuEntry(group, index);
    // A notice leaves the lit button as it was.
    const core::ScreenEntry* entry = core::screenAt(group, index, s);
    if (entry && entry->kind == core::ScreenKind::Notice)
        return;
    m_main.HighlightMenuButton(index);
}

void Navigator::fileButton(int index)
{
    m_main.HighlightFileTab(index);
    const core::SessionState& s = m_main.session();
    const DispatchResult action = dispatchFileAction(index, s);
    // Stay means that the button has no direct action and opens the screen at its place in the
    // catalogue.
    if (action.kind != DispatchKind::Stay) {
        m_main.screens()->carryOut(action);
        return;
    }
    const core::ScreenEntry* entry = core::screenAt(30, index, s);
    if (!entry)
        return;
    // Looked up before and after: the same pointer both times means that the screen was already
    // open and must list its files again, while a new one has just loaded them.
    QWidget* before = m_main.screens()->findOpen(entry->id);
    m_main.openMenuEntry(30, index);
    if (before && m_main.screens()->findOpen(entry->id) == before)
        relistFileScreen(before);
}

void Navigator::fileTab(int n)
{
    if (n == m_main.activeFileSection())
        return;
    // A tab without a first button presses none and just becomes the active section.
    if (const int first = FirstFileButton(n); first >= 0)
        fileButton(first);
    m_main.OpenFileSection(n);
}

} // namespace velto::mainwin
