#pragma once

#include <QObject>

namespace velto::mainwin {

class MainWindow;
struct DispatchResult;

// What the menus, the top buttons and the left panel's buttons do: almost
// every entry ends in the main window's menu-entry dispatch, a few refuse
// branch and agency logins or act directly (transfer program, card relay, the
// test account's EA12 file).
// Their rules are the screen catalogue's.
class Navigator final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigator)

public:
    explicit Navigator(MainWindow& main);

    void menuEntry(int group, int index);
    void topButton(int group);
    void leftButton(int index);
    void fileButton(int index);
    void fileTab(int n);

private:
    void fileMenuEntry(int index);
    // Shows the box of a refusal; false when r is none.
    bool refused(const DispatchResult& r);

    MainWindow& m_main;
};

} // namespace velto::mainwin
