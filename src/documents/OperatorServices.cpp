/*
 * Builds the request addresses of the bill services as plain strings; nothing is sent from here.
 * The four public builders differ in host, path and key list, and all hand these to one helper
 * that encodes the values and joins the query. The mail and preparation calls go to the mail base,
 * the bill page to the web base.
 */
#include "documents/OperatorServices.h"

#include "platform/InstallSettings.h"
#include "shared/ServerScript.h"

#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

using Keys = std::initializer_list<std::pair<QString, QString>>;

// Only the values are encoded, so keys must be plain query names. Pairs keep the order given, and
// an empty value still yields "key=". Host and path are joined as they stand, so the host must
// come without a trailing slash.
QString address(const QString& host, const QString& path, Keys keys)
{
    QStringList pairs;
    for (const auto& [key, value] : keys)
        pairs.append(key + u'=' + shared::UrlEncodeUtf8(value));
    return host + path + u'?' + pairs.join(u'&');
}

} // namespace

QString batchMailUrl(const platform::InstallSettings& install, const QString& creationStamp, const QString& client)
{
    return address(install.mailBase, u"/cashmail/cashsendmail.php"_s,
                   {{u"rxx"_s, u"0"_s}, {u"cashyymm"_s, creationStamp}, {u"dbinx"_s, client}});
}

// The bill number goes under cashcode where the batch call sends cashyymm; the script path is the
// same for both.
QString billMailUrl(const platform::InstallSettings& install, const QString& billNumber, bool resend,
                    const QString& client)
{
    return address(install.mailBase, u"/cashmail/cashsendmail.php"_s,
                   {{u"rxx"_s, resend ? u"1"_s : u"0"_s}, {u"cashcode"_s, billNumber}, {u"dbinx"_s, client}});
}

QString billPreparationUrl(const platform::InstallSettings& install, const QString& creationStamp,
                           const QString& client)
{
    return address(install.mailBase, u"/cashmail/cashenv.php"_s, {{u"crdate"_s, creationStamp}, {u"dbinx"_s, client}});
}

QString billPageUrl(const platform::InstallSettings& install, const QString& billNumber, const QString& client)
{
    return address(install.webBase, u"/dornkelt/cashmail/startopenset.php"_s,
                   {{u"cashcode"_s, billNumber}, {u"dbinx"_s, client}});
}

} // namespace velto::documents
