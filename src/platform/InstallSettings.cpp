#include "platform/InstallSettings.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {

std::optional<InstallSettings>& currentSettings()
{
    static std::optional<InstallSettings> s;
    return s;
}

struct Field
{
    const char16_t* key;
    QString InstallSettings::*text = nullptr;
    int InstallSettings::*number = nullptr;
};

const Field kFields[] = {
    {u"database/server", &InstallSettings::dbServer},
    {u"database/port", nullptr, &InstallSettings::dbPort},
    {u"database/user", &InstallSettings::dbUser},
    {u"database/password", &InstallSettings::dbPassword},
    {u"update/host", &InstallSettings::updateHost},
    {u"update/port", nullptr, &InstallSettings::updatePort},
    {u"update/user", &InstallSettings::updateUser},
    {u"update/password", &InstallSettings::updatePassword},
    {u"update/folder", &InstallSettings::updateFolder},
    {u"evidence/host", &InstallSettings::evidenceHost},
    {u"evidence/port", nullptr, &InstallSettings::evidencePort},
    {u"evidence/user", &InstallSettings::evidenceUser},
    {u"evidence/password", &InstallSettings::evidencePassword},
    {u"web/base", &InstallSettings::webBase},
    {u"web/mailbase", &InstallSettings::mailBase},
    {u"web/supportboard", &InstallSettings::supportBoardSite},
    {u"web/makersite", &InstallSettings::makerSiteUrl},
    {u"web/publicip", &InstallSettings::publicIpUrl},
    {u"support/accesscode", &InstallSettings::supportAccessCode},
    {u"support/rollbackpassword", &InstallSettings::rollbackPassword},
    {u"centre/phone", &InstallSettings::centrePhone},
    {u"centre/fax", &InstallSettings::centreFax},
    {u"paths/dataroot", &InstallSettings::dataRoot},
};

} // namespace

QString InstallSettings::defaultPath()
{
    const QString env = qEnvironmentVariable("VELTO_INSTALL_SETTINGS");
    if (!env.isEmpty())
        return env;
    return joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), u"VeltoCMS"_s,
                    u"install.ini"_s);
}

InstallSettings InstallSettings::load(const QString& path)
{
    InstallSettings out;
    if (!QFileInfo::exists(path))
        return out;
    QSettings s(path, QSettings::IniFormat);
    for (const Field& f : kFields) {
        const QString key = QString::fromUtf16(f.key);
        if (!s.contains(key))
            continue;
        if (f.text)
            out.*f.text = s.value(key).toString();
        else
            out.*f.number = s.value(key).toInt();
    }
    return out;
}

bool InstallSettings::save(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile touch(path);
        if (!touch.open(QIODevice::Append))
            return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings s(path, QSettings::IniFormat);
    for (const Field& f : kFields) {
        const QString key = QString::fromUtf16(f.key);
        if (f.text)
            s.setValue(key, this->*f.text);
        else
            s.setValue(key, this->*f.number);
    }
    s.sync();
    return s.status() == QSettings::NoError;
}

const InstallSettings& InstallSettings::current()
{
    auto& s = currentSettings();
    if (!s)
        s = load();
    return *s;
}

void InstallSettings::setCurrent(const InstallSettings& settings)
{
    currentSettings() = settings;
}

} // namespace velto::platform
