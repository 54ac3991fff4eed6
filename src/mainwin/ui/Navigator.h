#pragma once

#include <QObject>

namespace velto::mainwin {

class MainWindow;

// What the menus, the top buttons and the left panel's buttons do: almost
// every entry ends in frmShow, a few refuse branch and agency logins or act
// directly (transfer program, card relay, the test account's EA12 file).
class Navigator final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigator)

public:
    explicit Navigator(MainWindow& main);

    void menuEntry(int group, int index); // mpop01 to mpop06
    void topButton(int group);            // topmenu(g)
    void leftButton(int index);           // btnmenu(i)
    void fileButton(int index);           // dddd(i)
    void fileTab(int n);                  // ssss(n)

private:
    void fileMenuEntry(int index);

    MainWindow& m_main;
};

} // namespace velto::mainwin
