#pragma once

#include "core/ui/PopupDialog.h"

#include <QPointer>
#include <QString>

class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// The business-status window: the operator's page that looks up the registration status of a
// business number at the National Tax Service. One window per opener: its
// page is loaded when it is first shown; showing it again while it is open
// only brings it forward, so it keeps the number it was loaded with until it
// is closed.
class WebProssWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebProssWindow)

public:
    // The opener's window: the one open in slot, or a new one (kept in slot)
    // that will look up businessNumber, in digits only
    // (businessNumberDigits). An open window keeps its own number. The window
    // deletes itself when it closes.
    static WebProssWindow* openIn(QPointer<WebProssWindow>& slot, core::AppContext& context,
                                  const QString& businessNumber, QWidget* parent = nullptr);

    // Shows the window without blocking the caller.
    void showWindow();

    // The address the browser was sent to; empty before the first show.
    QString pageUrl() const { return m_pageUrl; }

private:
    WebProssWindow(core::AppContext& context, const QString& businessNumber, QWidget* parent);

    core::AppContext& m_context;

    const QString m_businessNumber;
    QWebEngineView* m_browser = nullptr;
    QString m_pageUrl;
};

} // namespace velto::members
