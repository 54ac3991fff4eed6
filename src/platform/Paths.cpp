/*
 * Builds and checks path text, with "/" as the separator that joined paths and folders end up
 * with. dataRoot falls back on the home folder and passes either choice through
 * withTrailingSeparator, so callers can append a name directly.
 */
#include "platform/Paths.h"

#include "platform/InstallSettings.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace velto::platform {

QString joinPath(const QStringList& pieces)
{
    QString out;
    for (QString p : pieces) {
        p.replace(u'\\', u'/');
        if (p.isEmpty())
            continue;
        // The first non-empty piece keeps its leading "/", so an absolute path stays absolute:
        // "/srv/" and "\a" give "/srv/a".
        if (out.isEmpty()) {
            out = p;
            continue;
        }
        while (out.endsWith(u'/') && out.size() > 1)
            out.chop(1);
        while (p.startsWith(u'/'))
            p.remove(0, 1);
        if (p.isEmpty())
            continue;
        // A root ("/") keeps its one separator.
        if (!out.endsWith(u'/'))
            out += u'/';
        out += p;
    }
    return out;
}

QString withTrailingSeparator(const QString& folder)
{
    QString out = folder;
    out.replace(u'\\', u'/');
    // Every trailing "/" goes before one is added, so "a//" gives "a/", and both "/" and an empty
    // folder give "/".
    while (out.endsWith(u'/'))
        out.chop(1);
    return out + u'/';
}

QString dataRoot(const InstallSettings& install)
{
    QString root = install.dataRoot;
    if (root.isEmpty())
        root = joinPath(QDir::homePath(), u"VeltoCMS"_s);
    return withTrailingSeparator(root);
}

bool sameFileName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    if (name.contains(u'/') || name.contains(u'\\'))
        return false;
    // Control characters (a line break, a carriage return, NUL) make names
    // that look like another file in every listing.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // Stricter than a path needs: two dots anywhere refuse the name, so "a..b" fails too.
    return !name.contains(u".."_s);
}

} // namespace velto::platform
