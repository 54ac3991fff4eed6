#include "shared/ui/WebProssWindow.h"

#include "shared/OperatorPages.h"
#include "core/ui/DialogFrame.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {
QPointer<WebProssWindow> g_open;
}

WebProssWindow* WebProssWindow::instance(QWidget* parent)
{
    if (!g_open)
        g_open = new WebProssWindow(parent);
    return g_open;
}

WebProssWindow::WebProssWindow(QWidget* parent) : QDialog(parent)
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
    m_frame = core::DialogFrame::install(u"국세청 사업자등록상태조회"_s, this);
}

void WebProssWindow::showWindow()
{
    if (m_pageUrl.isEmpty()) {
        m_pageUrl = BusinessNumberPageUrl(comNum);
        m_browser->setUrl(QUrl(m_pageUrl));
    }
    show();
    raise();
    activateWindow();
}

} // namespace velto::shared
