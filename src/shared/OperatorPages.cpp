/*
 * Builds the addresses of the operator's web pages from the installation's web base and a fixed
 * path, adding URL-encoded parameters where a page takes them.
 */
#include "shared/OperatorPages.h"

#include "platform/InstallSettings.h"
#include "shared/ServerScript.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

QString webPage(const platform::InstallSettings& install, const QString& pathAndQuery)
{
    // No separator is added, so each path must begin with its own slash.
    return install.webBase + pathAndQuery;
}

} // namespace

QString postcodePageUrl(const platform::InstallSettings& install)
{
    return webPage(install, u"/dornkelt/etc_load/daum_postcode_iframe.php"_s);
}

QString legalBasisHelpUrl(const platform::InstallSettings& install)
{
    return webPage(install, u"/dornkelt/etc_load/gifttax_ordinance_all.htm"_s);
}

QString businessNumberPageUrl(const platform::InstallSettings& install, const QString& comNum)
{
    return webPage(install, u"/dornkelt/cs_load/hometaxapi_chkcomnum_get.php?comnum="_s + UrlEncodeUtf8(comNum));
}

QString billPreviewUrl(const platform::InstallSettings& install, int32_t companyIndex, const QDate& today,
                       const QStringList& cleanedLines)
{
    // Year and month are padded with zeros: March 2024 gives "2024년 03월".
    const QString month = QString::number(today.year()).rightJustified(4, u'0') + u"년 "_s
                          + QString::number(today.month()).rightJustified(2, u'0') + u"월"_s;
    // UTF-8 keeps every character of the lines; the page decodes what it receives.
    QString query = u"mycode="_s + UrlEncodeUtf8(QString::number(companyIndex)) + u"&msg1="_s + UrlEncodeUtf8(month);
    for (int i = 0; i < 4; ++i)
        query += u"&msg"_s + QString::number(i + 2) + u'=' + UrlEncodeUtf8(cleanedLines.value(i));
    return webPage(install, u"/dornkelt/cashmail/startopenset.php?"_s + query);
}

} // namespace velto::shared
