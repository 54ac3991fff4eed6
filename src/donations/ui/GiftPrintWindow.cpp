/*
 * Shows a web page in a window of its own and prints it through the print dialog. The constructor
 * posts the given form body to the address, and the answer becomes the page. When that page opens
 * a new window, PrintPage builds another GiftPrintWindow with no address on the same profile, so
 * the new window shares the cookies of the first.
 */
#include "donations/ui/GiftPrintWindow.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

// A page whose new windows open as print windows of their own, in the same profile.
class PrintPage final : public QWebEnginePage
{
public:
    PrintPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    QWebEnginePage* createWindow(WebWindowType) override
    {
        // An empty address makes the constructor skip the posting; the browser engine itself loads
        // the wanted page into the page returned here.
        auto* window = new GiftPrintWindow({}, {}, profile());
        window->show();
        return window->browser()->page();
    }
};

} // namespace

GiftPrintWindow::GiftPrintWindow(const QString& url, const QByteArray& body, QWebEngineProfile* profile)
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(u"frmGiftPrint"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"기부금영수증 인쇄"_s);
    resize(900, 700);
    if (!profile) {
        // Kept in memory only and gone with the last window of this print.
        m_profile = new QWebEngineProfile();
        profile = m_profile;
    }
    m_view = new QWebEngineView(this);
    m_view->setObjectName(u"WB1"_s);
    m_view->setPage(new PrintPage(profile, m_view));
    if (m_profile)
        connect(m_view, &QObject::destroyed, m_profile, &QObject::deleteLater);

    auto* print = new QPushButton(u"인쇄"_s, this);
    print->setObjectName(u"btnPrint"_s);
    connect(print, &QPushButton::clicked, this, &GiftPrintWindow::printPage);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(print);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    if (!url.isEmpty()) {
        QWebEngineHttpRequest request{QUrl(url), QWebEngineHttpRequest::Post};
        // Without this type a server might not read the body as form fields.
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        request.setPostData(body);
        m_view->load(request);
    }
}

GiftPrintWindow::~GiftPrintWindow() = default;

void GiftPrintWindow::printPage()
{
    // Made on the heap because print() returns before the page is done; a stack printer would be
    // gone by then. A cancelled dialog starts no print, so the printer is freed right there.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    // The printer lives until the page has been printed.
    connect(
        m_view, &QWebEngineView::printFinished, m_view, [printer](bool) { delete printer; }, Qt::SingleShotConnection);
    m_view->print(printer);
}

} // namespace velto::donations
