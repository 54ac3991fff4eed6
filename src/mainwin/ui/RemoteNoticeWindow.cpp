/*
 * Builds a modal notice from two lines given by the caller, two rows with a button each, a centre
 * line and a close button. The constructor lays out and connects everything. The two address
 * buttons work out their target from the install settings at the click and pass it to the default
 * program. Neither of them closes the notice, so the user can open both addresses before leaving.
 */
#include "mainwin/ui/RemoteNoticeWindow.h"

#include "platform/InstallSettings.h"
#include "platform/OutsideProgram.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"
#include "mainwin/RemoteSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

QLabel* named(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The index becomes the object name's suffix, not a position: the close button carries 0 although
// it is made last and stands below the other two.
QPushButton* button(QWidget* parent, int index, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(u"scrBTN_"_s + QString::number(index));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

RemoteNoticeWindow::RemoteNoticeWindow(core::AppContext& context, const QString& first, const QString& second,
                                       QWidget* parent)
    : PopupDialog(parent, context.wheelHook(), Wheel::FollowActivation), m_context(context)
{
    setObjectName(u"frmRemote"_s);
    setModal(true);

    auto* download = button(this, 1, u"다운로드"_s);
    auto* site = button(this, 2, u"사이트 열기"_s);
    auto* close = button(this, 0, u"닫   기"_s);

    const platform::InstallSettings& install = m_context.install();
    QString centre = u"고객센터 "_s + install.centrePhone;
    // The fax caption is added only together with a number, so an install without one shows the
    // phone alone.
    if (!install.centreFax.isEmpty())
        centre += u"  팩스 "_s + install.centreFax;

    // The grid keeps the captions in column 0 and their buttons in column 1, so both rows line up.
    auto* offers = new QGridLayout;
    offers->addWidget(named(this, u"Label6"_s, u"원격지원 설치 프로그램"_s), 0, 0);
    offers->addWidget(download, 0, 1);
    offers->addWidget(named(this, u"Label7"_s, u"원격지원 접속 사이트"_s), 1, 0);
    offers->addWidget(site, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 8);
    layout->addWidget(named(this, u"Label3"_s, first));
    layout->addWidget(named(this, u"Label4"_s, second));
    layout->addLayout(offers);
    layout->addWidget(close, 0, Qt::AlignCenter);
    layout->addWidget(named(this, u"Label5"_s, centre));
    // The notice closes by its own button only.
    core::DialogFrame* frame = installFrame(u"원격지원"_s);
    frame->titleLabel()->setObjectName(u"Label2"_s);
    frame->closeImage()->hide();

    connect(download, &QPushButton::clicked, this, &RemoteNoticeWindow::downloadInstaller);
    connect(site, &QPushButton::clicked, this, &RemoteNoticeWindow::openSite);
    // Accepting ends the caller's exec(); RemoteSupportPanel ignores the result.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void RemoteNoticeWindow::downloadInstaller()
{
    m_context.openInDefaultProgram(RemoteSupportInstallerUrl(OutsideSites::of(m_context.install())));
}

void RemoteNoticeWindow::openSite()
{
    m_context.openInDefaultProgram(RemoteSupportConnectPage(OutsideSites::of(m_context.install())));
}

} // namespace velto::mainwin
