#pragma once

#include "core/ui/PopupDialog.h"

#include <QString>

class QWebEngineView;

namespace velto::shared {

// frmWebPross: the operator's page that looks up the registration status of a
// business number at the National Tax Service. One window: its page is loaded
// when it is first shown; showing it again while it is open only brings it
// forward, so it keeps the number it was loaded with until it is closed.
class WebProssWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebProssWindow)

public:
    // The open window, or a new one that will look up comNum, the business
    // number in digits only (BusinessNumberDigits). An open window keeps its own number.
    static WebProssWindow* instance(const QString& comNum, QWidget* parent = nullptr);

    // Shows the window without blocking the caller.
    void showWindow();

    // The address the browser was sent to; empty before the first show.
    QString pageUrl() const { return m_pageUrl; }

private:
    WebProssWindow(const QString& comNum, QWidget* parent);

    const QString m_comNum;
    QWebEngineView* m_browser = nullptr;
    QString m_pageUrl;
};

} // namespace velto::shared
