#pragma once

#include <QString>

#include <functional>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::shared {

// Opens a transfer screen modally and returns when the user has closed it.
using TransferScreenOpener = std::function<void(core::Database& db)>;

// The hold after the page file was handed to the browser, so that the browser
// has read the file before it goes.
using PageWait = std::function<void(int milliseconds)>;
// The program's hold: the calling thread sleeps.
void SleepWhileBrowserReads(int milliseconds);

// Where a transfer start hands over. The two screens' windows live in other
// subsystems' ui libraries, so whoever offers the transfer button fills them
// in; a screen left empty is announced as not yet available. Tests give their
// own screens and a hold that returns at once.
struct TransferLinks
{
    TransferScreenOpener kftcModule; // the KFTC module screen (link mode "1")
    TransferScreenOpener relay;      // the relay screen (transfer mode "2")
    PageWait pageWait = &SleepWhileBrowserReads;
};

// Hands over to the client's transfer link after a request file was written or
// the transfer button was pressed. The KFTC link mode and the organisation's
// transfer password are read afresh from the company record at every call, so
// a mode changed on the server takes effect without a new sign-in.
void StartTransferProgram(core::Database& db, const TransferLinks& links);

// Opens the operator's web file manager in the default browser through a page
// that posts the company index (value, decimal digits) as a form field; nothing
// of the login travels in the address. pageWait holds the page until the browser has read it.
void OpenWebFileManager(core::AppContext& context, const QString& value,
                        const PageWait& pageWait = &SleepWhileBrowserReads);

// Where the posting page is written, in the temporary folder; it lives only
// while the browser reads it. Empty when there is no temporary folder.
QString webFileManagerPagePath();
// The address the page posts to: the operator's web server of the installation
// settings and the fixed path of the file manager.
QString webFileManagerAddress(const platform::InstallSettings& install);
// The one line of the page (without its line end).
QString webFileManagerPageLine(const QString& action, const QString& value);

} // namespace velto::shared
