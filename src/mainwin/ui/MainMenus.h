#pragma once

#include <QObject>

class QAction;
class QMenuBar;

namespace velto::mainwin {

// The menu bar: expMnu1 to expMnu6 with their entries mpop01 to mpop06, and
// expMnu7, which closes the program.
class MainMenus final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainMenus)

public:
    explicit MainMenus(QMenuBar* bar);

    // Entry i of the menu of group g (mpop0<g+1>(i)); nullptr when there is none.
    QAction* entry(int group, int index) const;
    QAction* exitAction() const { return m_exit; }

Q_SIGNALS:
    void entryChosen(int group, int index);
    void exitChosen();

private:
    QMenuBar* m_bar = nullptr;
    QAction* m_exit = nullptr;
};

} // namespace velto::mainwin
