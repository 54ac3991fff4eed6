#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace velto::platform {

// Lets one copy of the program run per user: a lock file in the user's runtime folder.
class InstanceLock final
{
public:
    explicit InstanceLock(const QString& name = QStringLiteral("veltocms"));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock (no other copy is running),
    // waiting up to waitMs for a copy that is ending to let it go.
    bool acquire(int waitMs = 0);
    // Gives the lock up and removes its file. The program ends through the
    // program-end seam, which skips destructors: it calls this as a clean-up.
    void release();
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace velto::platform
