#pragma once

#include <QString>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::mainwin {

// The outside web sites the menus lead to. Each address is scheme and host
// without a trailing slash; the paths below them are fixed by the callers.
struct OutsideSites
{
    QString supportBoard = QStringLiteral("https://127.0.0.1"); // the maker's board pages
    QString productSite = QStringLiteral("https://127.0.0.1");  // the product's web site
    QString makerSite = QStringLiteral("https://127.0.0.1");    // the maker's home page (MakerSiteUrl)
    QString webEdition = QStringLiteral("https://127.0.0.1");   // the web edition
    QString taxService = QStringLiteral("https://www.hometax.go.kr");
    QString kftcCms = QStringLiteral("https://www.kftc.or.kr");
    QString hyosungEdi = QStringLiteral("https://www.hyosungcms.co.kr");
    QString remoteVendor = QStringLiteral("https://127.0.0.1"); // the remote-support vendor's site

    // The addresses of the installation settings.
    static OutsideSites of(const platform::InstallSettings& install);
};

} // namespace velto::mainwin
