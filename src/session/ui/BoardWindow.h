#pragma once

#include "core/ui/PopupDialog.h"

#include <cstdint>

class QCheckBox;
class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::session {

// One notice of the operator, its page shown in an embedded browser.
// Ticking "다음에 표시 않함." keeps the notice from popping up again after sign-in.
class BoardWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardWindow)

public:
    explicit BoardWindow(core::AppContext& context, QWidget* parent = nullptr);

    // The subject into its line, the notice page into the browser; the number is kept
    // for the tick. The window may show one notice after another.
    void openNotice(const QString& subject, const QString& number);
    // The number of the notice shown.
    int32_t boardInx() const { return m_boardInx; }
    // The address the browser was sent to.
    QString pageUrl() const { return m_pageUrl; }

    // Every way of closing ends here, the close image and a close by the program alike.
    void done(int result) override;

protected:
    // Escape leaves the notice open: it closes by its image or by the program.
    void keyPressEvent(QKeyEvent* event) override;

private:
    core::AppContext& m_context;
    QWebEngineView* m_browser = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QString m_pageUrl;
    int32_t m_boardInx = 0;
};

} // namespace velto::session
