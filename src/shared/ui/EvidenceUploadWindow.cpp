/*
 * Runs each evidence store operation while this small window is up. The operation methods build a
 * Showing guard first, then call the store on the same thread and hand back its answer where it
 * has one; leaving the method hides the window. The window only refers to the store, so the store
 * must outlive it.
 */
#include "shared/ui/EvidenceUploadWindow.h"

#include "shared/EvidenceStore.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::shared {

class EvidenceUploadWindow::Showing final
{
public:
    Showing(EvidenceUploadWindow& window, const QString& subject) : m_window(window)
    {
        // Set before the window is shown, so the one paint below already carries the new text.
        m_window.m_subject->setText(subject);
        m_window.show();
        m_window.raise();
        // The operation holds the thread: paint now, but take no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~Showing() { m_window.hide(); }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

private:
    EvidenceUploadWindow& m_window;
};

EvidenceUploadWindow::EvidenceUploadWindow(EvidenceStore& store, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_store(store)
{
    setObjectName(u"frmFTPUpload"_s);
    auto* layout = new QVBoxLayout(this);
    m_subject = new QLabel(this);
    m_subject->setObjectName(u"lblSubject"_s);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(u"prgBusy"_s);
    // Equal bounds of 0 put the bar in Qt's busy state, which shows no percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    layout->addWidget(m_subject);
    layout->addWidget(m_busy);
    setFixedWidth(320);
}

EvidenceUploadWindow::~EvidenceUploadWindow() = default;

bool EvidenceUploadWindow::upload(const QString& localFile, const QString& remoteName)
{
    Showing showing(*this, remoteName);
    // The answer is worked out before the guard is destroyed, so the window stays up for the whole
    // transfer.
    return m_store.FTPUpLoad_AgreeFile(localFile, remoteName);
}

bool EvidenceUploadWindow::check(const QString& prefix)
{
    Showing showing(*this, prefix);
    return m_store.FTPCheck_AgreeFile(prefix);
}

int EvidenceUploadWindow::remove(const QString& prefix)
{
    Showing showing(*this, prefix);
    return m_store.FTPDelete_AgreeFile(prefix);
}

void EvidenceUploadWindow::downloadAll()
{
    Showing showing(*this, m_store.localFolder());
    m_store.FTPDownLoad_AgreeFile();
}

void EvidenceUploadWindow::downloadMatching(const QString& prefix, const QString& localFolder)
{
    Showing showing(*this, prefix);
    m_store.FTPDownLoad_AgreeFile_Single(prefix, localFolder);
}

} // namespace velto::shared
