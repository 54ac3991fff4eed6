#pragma once

#include <QString>

namespace velto::platform {

// The per-user settings area: text values addressed by application, section
// and key, kept in a file under the user's config folder that only the user
// can read. It also holds the keys written for outside programs, under the
// same key path they would have had, so they stay visible and testable.
class UserSettings final
{
public:
    // The store in filePath; the program's is defaultPath(), each test has a throwaway one.
    explicit UserSettings(QString filePath);

    static QString defaultPath();

    QString get(const QString& app, const QString& section, const QString& key, const QString& def = {}) const;
    bool save(const QString& app, const QString& section, const QString& key, const QString& value);
    bool remove(const QString& app, const QString& section, const QString& key);

    // Registry-style access: a key path such as "Software\CMSPro\CMSPro\Config".
    bool keyExists(const QString& keyPath) const;
    bool createKey(const QString& keyPath);
    QString value(const QString& keyPath, const QString& name, bool* found = nullptr) const;
    bool setValue(const QString& keyPath, const QString& name, const QString& value);

    QString filePath() const { return m_path; }

private:
    QString m_path;
};

} // namespace velto::platform
