#include "session/ui/BoardWindow.h"

#include "session/Startup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace velto::session {

BoardWindow::BoardWindow(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"frmBoard"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#frmBoard { background-color: #466198; border: 1px solid black; }"
                  "QLabel#Label2, QCheckBox#Check1 { color: white; font-weight: bold; }"_s);
    setFixedSize(640, 600);

    // The title strip drags the window, as the system's own caption would.
    auto* strip = new QWidget(this);
    strip->setObjectName(u"Image1"_s);
    strip->installEventFilter(this);
    m_title = new QLabel(u"공지사항"_s, strip);
    m_title->setObjectName(u"Label2"_s);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_close = new QToolButton(strip);
    m_close->setObjectName(u"img2"_s);
    m_close->setText(u"X"_s);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 4, 4, 4);
    stripLayout->addWidget(m_title, 1);
    stripLayout->addWidget(m_close);

    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(u"WB1"_s);

    m_dontShow = new QCheckBox(u"다음에 표시 않함."_s, this);
    m_dontShow->setObjectName(u"Check1"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 6);
    layout->addWidget(strip);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_dontShow, 0, Qt::AlignRight);

    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
}

void BoardWindow::openNotice(const QString& subject, const QString& number)
{
    m_title->setText(subject);
    m_pageUrl = NoticePageUrl(number);
    m_browser->setUrl(QUrl(m_pageUrl));
    boardInx = QString(number).remove(u' ').toInt();
}

void BoardWindow::closeEvent(QCloseEvent* event)
{
    if (m_dontShow->isChecked())
        SaveBoardKey(boardInx);
    event->accept();
}

bool BoardWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        windowHandle()) {
        windowHandle()->startSystemMove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velto::session
