#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::mainwin {

// frmRemote: the notice shown when the remote-support client cannot be
// started here, with the vendor's installer and connection site.
class RemoteNoticeWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteNoticeWindow)

public:
    explicit RemoteNoticeWindow(core::AppContext& context, QWidget* parent = nullptr);

    // Label3 and Label4, set by the remote-support button before it shows the notice.
    void setMessage(const QString& first, const QString& second);

    // scrBTN(1): the installer, offered by the browser for download.
    void downloadInstaller();
    // scrBTN(2): the vendor's connection page.
    void openSite();

private:
    core::AppContext& m_context;
    QLabel* m_first = nullptr;
    QLabel* m_second = nullptr;
};

} // namespace velto::mainwin
