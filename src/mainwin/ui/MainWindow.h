#pragma once

#include <QMainWindow>

class QMdiArea;

namespace velto::session {
struct SessionState;
}

namespace velto::mainwin {

// The one MDI parent window of the program: every child screen opens inside
// its client area, one at a time.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(session::SessionState& session, QWidget* parent = nullptr);

    // The caption the post-login initialisation composes.
    void setCaption(const QString& caption);
    QString caption() const;

    QMdiArea* mdiArea() const { return m_mdi; }
    session::SessionState& session() const { return m_session; }

private:
    session::SessionState& m_session;
    QMdiArea* m_mdi = nullptr;
};

} // namespace velto::mainwin
