/*
 * Shows the business-status page in a browser window that stays open beside its opener. openIn()
 * returns the window in the caller's slot or makes one, and showWindow() loads the page on its
 * first call and later only brings the window forward.
 */
#include "members/registration/ui/WebProssWindow.h"

#include "core/AppContext.h"
#include "shared/OperatorPages.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace velto::members {

WebProssWindow* WebProssWindow::openIn(QPointer<WebProssWindow>& slot, core::AppContext& context,
                                       const QString& businessNumber, QWidget* parent)
{
    // The window deletes itself on close, which makes the QPointer null, so the next call builds a
    // fresh one with the new number.
    if (!slot)
        slot = new WebProssWindow(context, businessNumber, parent);
    return slot;
}

WebProssWindow::WebProssWindow(core::AppContext& context, const QString& businessNumber, QWidget* parent)
    : PopupDialog(parent), m_context(context), m_businessNumber(businessNumber)
{
    setObjectName(u"frmWebPross"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(640, 520);

    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(u"WB1"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_browser, 1);
    installFrame(u"국세청 사업자등록상태조회"_s);
}

void WebProssWindow::showWindow()
{
    if (m_pageUrl.isEmpty()) {
        m_pageUrl = shared::businessNumberPageUrl(m_context.install(), m_businessNumber);
        m_browser->setUrl(QUrl(m_pageUrl));
    }
    show();
    raise();
    activateWindow();
}

} // namespace velto::members
