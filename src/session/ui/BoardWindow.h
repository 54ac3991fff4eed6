#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QWebEngineView;

namespace velto::core {
class AppContext;
class DialogFrame;
} // namespace velto::core

namespace velto::session {

// frmBoard: one notice of the operator, its page shown in an embedded browser.
// Ticking "다음에 표시 않함." keeps the notice from popping up again after sign-in.
class BoardWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardWindow)

public:
    explicit BoardWindow(core::AppContext& context, QWidget* parent = nullptr);

    // Number of the notice shown; set by the caller before the window is shown.
    int32_t boardInx = 0;

    // Label2 gets the subject, WB1 opens the notice page, boardInx the number.
    void openNotice(const QString& subject, const QString& number);
    // The address WB1 was sent to.
    QString pageUrl() const { return m_pageUrl; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    core::AppContext& m_context;
    core::DialogFrame* m_frame = nullptr;
    QWebEngineView* m_browser = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QString m_pageUrl;
};

} // namespace velto::session
