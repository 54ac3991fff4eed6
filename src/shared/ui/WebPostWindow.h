#pragma once

#include "core/ui/PopupDialog.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::shared {

// The operator's postcode search page in an embedded browser.
// When a document of the page (or of one of its frames) carries a postcode or
// an address, both are written into the caller's boxes and the window closes.
class WebPostWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPostWindow)

public:
    explicit WebPostWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~WebPostWindow() override;

    // Keeps the caller's postcode, address and detail-address boxes, opens the
    // page afresh and returns when the window has closed. The detail box is
    // only kept; the caller moves the focus there itself.
    void setPost(QLineEdit* postcodeBox, QLineEdit* addressBox, QLineEdit* addressDetailBox);

    // The address the browser was sent to.
    QString pageUrl() const { return m_pageUrl; }

Q_SIGNALS:
    // A completed document was read (one with an empty body is not).
    void documentRead(const QString& postcode, const QString& address);

private:
    class Page;

    void readDocument(const QString& report);

    core::AppContext& m_context;
    QWebEngineView* m_browser = nullptr;
    Page* m_page = nullptr;
    QPointer<QLineEdit> m_postcodeBox;
    QPointer<QLineEdit> m_addressBox;
    QPointer<QLineEdit> m_addressDetailBox;
    QString m_pageUrl;
    QString m_token;
    bool m_written = false;
};

} // namespace velto::shared
