#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::shared {

// Addresses of the operator's web pages that the small browser windows open.
// The host is the installation's web server (InstallSettings::webBase).

// The postcode search page; after a choice it shows the elements "postcode" and "selAddress".
QString postcodePageUrl(const platform::InstallSettings& install);

// The National Tax Service status lookup for a business number (digits only).
QString businessNumberPageUrl(const platform::InstallSettings& install, const QString& comNum);

// The page that lists the legal bases of donation organisations.
QString legalBasisHelpUrl(const platform::InstallSettings& install);

// The bill preview page for the client, with the month line of today and the
// four bill lines already cleaned for sending (cleanBillText).
QString billPreviewUrl(const platform::InstallSettings& install, int32_t companyIndex, const QDate& today,
                       const QStringList& cleanedLines);

} // namespace velto::shared
