#pragma once

#include <QString>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::documents {

// The addresses of the operator's bill services. Each builder writes its keys
// in the order the script reads them, every value percent-encoded (UTF-8).
// Hosts: the service host (web/mailbase) for the mail scripts, the script host
// (web/base) for the pages.

// cashsendmail.php for every bill of one creation batch: rxx 0, cashyymm the
// batch's creation stamp, dbinx the client number.
QString batchMailUrl(const platform::InstallSettings& install, const QString& creationStamp, const QString& client);

// cashsendmail.php for one bill: rxx 0 the first time, 1 when it was mailed
// before; cashcode the bill number, dbinx the client number.
QString billMailUrl(const platform::InstallSettings& install, const QString& billNumber, bool resend,
                    const QString& client);

// cashenv.php, which prepares the bills of a new batch for rendering: crdate
// the batch's creation stamp, dbinx the client number.
QString billPreparationUrl(const platform::InstallSettings& install, const QString& creationStamp,
                           const QString& client);

// The page that shows one bill with the client's layout for viewing and printing.
QString billPageUrl(const platform::InstallSettings& install, const QString& billNumber, const QString& client);

} // namespace velto::documents
