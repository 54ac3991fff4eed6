/*
 * Builds a small frameless wait window that stays on top, and blinks a black block in it while the
 * caller's slow work goes on. The constructor makes the labels, lays them out, starts the timer
 * and centres the window. Callers then change two lines through setMessage and setStep. The timer
 * calls blink, so the block moves only while the event loop gets to run. Closing stops the timer
 * and puts the default message back.
 */
#include "core/ui/SplashWindow.h"

#include "platform/InstallSettings.h"
#include "core/AppContext.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::core {

namespace {

QLabel* label(QWidget* parent, const char16_t* name, const QString& text, const QString& style)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf16(name));
    l->setStyleSheet(style);
    return l;
}

} // namespace

SplashWindow::SplashWindow(const AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmSplash"_s);
    // Keeps the focus in the window the user is working in when this one appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // 4605 by 2445 twips at 15 twips per pixel.
    setFixedSize(307, 163);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x46, 0x61, 0x98));
    setPalette(pal);

    const QString white = u"color: white;"_s;
    auto* title = label(this, u"Label2", u" VeltoCMS"_s, u"color: white; font-weight: bold;"_s);
    m_message = label(this, u"Label3", defaultMessage(), white);
    auto* wait = label(this, u"Label4", u"잠시만 기다려 주십시요."_s, white);
    m_block = new QFrame(this);
    m_block->setObjectName(u"Shape1"_s);
    m_block->setFixedSize(8, 12);
    m_block->setStyleSheet(u"background-color: black;"_s);
    m_step = label(this, u"Label6", QString(), u"color: yellow;"_s);
    const platform::InstallSettings& install = context.install();
    QString centre = u"고객센터 "_s + install.centrePhone;
    if (!install.centreFax.isEmpty())
        centre += u"  팩스 "_s + install.centreFax;
    auto* phone = label(this, u"Label5", centre, white);

    auto* waitRow = new QHBoxLayout;
    waitRow->addWidget(wait);
    waitRow->addWidget(m_block);
    waitRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(m_message);
    layout->addLayout(waitRow);
    layout->addWidget(m_step);
    layout->addStretch();
    layout->addWidget(phone);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    // The block changes state every 200 ms, so a full on and off cycle takes 400 ms.
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::blink);
    m_timer->start();

    // The available geometry leaves out task bars. For 307 by 163 pixels the window's own centre
    // is (153, 81), which is taken off the screen's centre to get the top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

SplashWindow::~SplashWindow() = default;

QString SplashWindow::defaultMessage()
{
    return u"프로그램을 읽어 들이고 있습니다."_s;
}

void SplashWindow::setMessage(const QString& text)
{
    m_message->setText(text);
}

void SplashWindow::setStep(const QString& text)
{
    m_step->setText(text);
}

QString SplashWindow::message() const
{
    return m_message->text();
}

QString SplashWindow::step() const
{
    return m_step->text();
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // The step line is not reset here and keeps its last text.
    m_timer->stop();
    m_message->setText(defaultMessage());
    event->accept();
}

void SplashWindow::blink()
{
    // isHidden reads the block's own flag, whereas isVisible would also depend on the window being
    // shown.
    m_block->setHidden(!m_block->isHidden());
}

} // namespace velto::core
