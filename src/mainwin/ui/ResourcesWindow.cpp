/*
 * Shows web pages in an embedded browser under a title bar with four navigation buttons. openPage
 * sets the title and sends the browser to an address; from then on the user moves about with the
 * buttons or the page's own links. The refresh button and F5 both end in RefreshPage(0). F5 is
 * caught by a filter on the whole application, which the constructor installs and the destructor
 * removes.
 */
#include "mainwin/ui/ResourcesWindow.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

constexpr int kTwipsPerPixel = 15;
// 495 twips at 15 to the pixel give a bar 33 pixels high.
constexpr int kBarTwips = 495;

} // namespace

ResourcesWindow::ResourcesWindow(core::AppContext& /*context*/, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmDoc60"_s);

    m_bar = new QFrame(this);
    m_bar->setObjectName(u"Picture1"_s);
    m_bar->setFixedHeight(kBarTwips / kTwipsPerPixel);
    m_bar->setStyleSheet(u"QFrame#Picture1 { background-color: #466198; }"_s);
    m_title = new QLabel(u"▶ 자료실"_s, m_bar);
    m_title->setObjectName(u"Label1"_s);
    m_title->setStyleSheet(u"color: white; font-weight: bold;"_s);

    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 2, 8, 2);
    bar->addWidget(m_title, 1);
    // Tips, marks and the connections below share one index order: 0 back, 1 forward, 2 stop, 3
    // refresh. Moving an entry means moving it in all three.
    const QString tips[] = {u"뒤로"_s, u"앞으로"_s, u"중지"_s, u"새로고침(F5)"_s};
    const QString marks[] = {u"◀"_s, u"▶"_s, u"■"_s, u"↻"_s};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(m_bar);
        button->setObjectName(u"Image1_"_s + QString::number(i));
        button->setToolTip(tips[i]);
        button->setText(marks[i]);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        bar->addWidget(button);
        m_buttons[i] = button;
    }

    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(u"WB1"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 6);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_browser, 1);

    // The browser reports its own errors on the page: a failed call adds no message.
    connect(m_buttons[0], &QToolButton::clicked, m_browser, &QWebEngineView::back);
    connect(m_buttons[1], &QToolButton::clicked, m_browser, &QWebEngineView::forward);
    connect(m_buttons[2], &QToolButton::clicked, m_browser, &QWebEngineView::stop);
    connect(m_buttons[3], &QToolButton::clicked, this, [this] { RefreshPage(0); });

    // F5 anywhere in the pane reloads, even while the page itself has the focus.
    qApp->installEventFilter(this);
}

ResourcesWindow::~ResourcesWindow()
{
    // Taken off first, so that no application event reaches this filter while the members and
    // child widgets are torn down.
    qApp->removeEventFilter(this);
}

void ResourcesWindow::openPage(const QString& title, const QUrl& page)
{
    m_title->setText(title);
    // Kept apart from the browser's own address, which changes as the user follows links.
    m_page = page;
    m_browser->setUrl(page);
}

QString ResourcesWindow::title() const
{
    return m_title->text();
}

void ResourcesWindow::RefreshPage(int mode)
{
    // Reloads the page the browser shows now, which need not be m_page.
    if (mode == 0)
        m_browser->reload();
}

bool ResourcesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release and skips auto-repeat, so a key held down reloads once, when it is let
    // go.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5
        && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        // The filter sees events of every object in the application. Those that are not widgets
        // cast to null, and widgets outside this pane fail the ancestor test, so their F5 goes on
        // untouched.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            RefreshPage(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velto::mainwin
