#include "mainwin/ui/MainWindow.h"

#include "session/SessionState.h"

#include <QMdiArea>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

MainWindow::MainWindow(session::SessionState& session, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_mdi(new QMdiArea(this))
{
    setObjectName(u"frmMain"_s);
    m_mdi->setObjectName(u"mdiArea"_s);
    setCentralWidget(m_mdi);
    // The designed size, 1024 by 768 pixels (15360 by 11520 twips).
    resize(1024, 768);
}

void MainWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

QString MainWindow::caption() const
{
    return windowTitle();
}

} // namespace velto::mainwin
