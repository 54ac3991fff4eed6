/*
 * Turns labels into a clickable button by filtering their events: entering and leaving switches
 * the style sheet, and a left release starts remote support. When the start reports that nothing
 * is installed, a modal notice follows. Both labels share one filter, which finds the index of the
 * label and passes it to remoteClicked.
 */
#include "mainwin/ui/RemoteSupportPanel.h"

#include "platform/ui/UiYield.h"
#include "mainwin/RemoteSupport.h"
#include "mainwin/ui/RemoteNoticeWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

const QString kNormal = u"QLabel { background-color: #466198; color: white; font-weight: bold; padding: 6px; }"_s;
const QString kHighlighted = u"QLabel { background-color: #5B7BBE; color: yellow; font-weight: bold; padding: 6px; }"_s;

} // namespace

RemoteSupportPanel::RemoteSupportPanel(core::AppContext& context, QWidget* parent) : QFrame(parent), m_context(context)
{
    setObjectName(u"viewStat"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        auto* button = new QLabel(u"원격지원"_s, this);
        button->setObjectName(u"Btn_Remote_"_s + QString::number(i));
        button->setAlignment(Qt::AlignCenter);
        button->setCursor(Qt::PointingHandCursor);
        // The filter is active before m_buttons[i] is set; an event arriving in between matches no
        // entry and goes on to QFrame.
        button->installEventFilter(this);
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    // The second panel only keeps the pictures of the first one's two looks.
    m_buttons[1]->hide();
    setHighlighted(false);
}

void RemoteSupportPanel::remoteClicked(int index)
{
    if (index != 0)
        return;
    // Only NotInstalled brings up the notice; every other result passes without a message from
    // here.
    if (StartRemoteSupport(m_context) == RemoteSupportStart::NotInstalled) {
        RemoteNoticeWindow notice(m_context, u"설치된 원격지원 프로그램이 없습니다."_s,
                                  u"프로그램을 설치해주시기 바랍니다."_s, window());
        // exec() blocks until the notice is closed, so the local object outlives its use.
        notice.exec();
    }
    const platform::UiYield yield({});
    yield();
}

void RemoteSupportPanel::setHighlighted(bool on)
{
    // Only label 0 is restyled, whichever label the event came from.
    m_buttons[0]->setStyleSheet(on ? kHighlighted : kNormal);
}

bool RemoteSupportPanel::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != m_buttons[i])
            continue;
        switch (event->type()) {
        case QEvent::Enter:
            setHighlighted(true);
            break;
        case QEvent::Leave:
            setHighlighted(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                remoteClicked(i);
                // The left release is used up here; releases of other buttons go on to the base
                // class.
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace velto::mainwin
