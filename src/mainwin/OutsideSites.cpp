#include "mainwin/OutsideSites.h"

#include "platform/InstallSettings.h"

#include <QFile>

#include <functional>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

QString withoutTrailingSlash(QString address)
{
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

// The keys of one section of the installation file, read the way the file is
// written: "key=value" below "[section]", one pair of enclosing quotes dropped.
void readSection(const QString& path, const QString& wanted, const std::function<void(QString, QString)>& take)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        if (section.compare(wanted, Qt::CaseInsensitive) != 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        take(line.left(eq).trimmed().toLower(), value);
    }
}

} // namespace

OutsideSites OutsideSites::load(const QString& installSettingsPath)
{
    OutsideSites out;
    const platform::InstallSettings install = platform::InstallSettings::load(installSettingsPath);
    out.supportBoard = withoutTrailingSlash(install.supportBoardSite);
    out.makerSite = install.makerSiteUrl;
    readSection(installSettingsPath, u"sites"_s, [&out](const QString& key, const QString& value) {
        if (value.isEmpty())
            return;
        QString* field = key == u"productsite"_s    ? &out.productSite
                         : key == u"webedition"_s   ? &out.webEdition
                         : key == u"taxservice"_s   ? &out.taxService
                         : key == u"kftccms"_s      ? &out.kftcCms
                         : key == u"hyosungedi"_s   ? &out.hyosungEdi
                         : key == u"remotevendor"_s ? &out.remoteVendor
                                                    : nullptr;
        if (field)
            *field = withoutTrailingSlash(value);
    });
    return out;
}

OutsideSites OutsideSites::current()
{
    OutsideSites out = load(platform::InstallSettings::defaultPath());
    // The running program may carry settings other than the file's (tests set them).
    const platform::InstallSettings& install = platform::InstallSettings::current();
    out.supportBoard = withoutTrailingSlash(install.supportBoardSite);
    out.makerSite = install.makerSiteUrl;
    return out;
}

} // namespace velto::mainwin
