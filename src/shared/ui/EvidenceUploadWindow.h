#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace velto::shared {

class EvidenceStore;

// The evidence store has no window of its own; this small one stands on top
// while one of its operations blocks the program, naming the file or member
// being worked on, so the still screen does not look hung. Each call shows the
// window, runs the operation and hides it again.
class EvidenceUploadWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvidenceUploadWindow)

public:
    explicit EvidenceUploadWindow(EvidenceStore& store, QWidget* parent = nullptr);
    ~EvidenceUploadWindow() override;

    EvidenceStore& store() { return m_store; }

    bool upload(const QString& localFile, const QString& remoteName);
    bool check(const QString& prefix);
    int remove(const QString& prefix);
    void downloadAll();
    void downloadMatching(const QString& prefix, const QString& localFolder);

private:
    // Shows the window with the subject, lets it paint once, and hides it when the guard goes.
    class Showing;

    EvidenceStore& m_store;
    QLabel* m_subject = nullptr;
    QProgressBar* m_busy = nullptr;
};

} // namespace velto::shared
