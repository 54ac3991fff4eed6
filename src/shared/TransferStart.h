#pragma once

#include <QString>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// The two transfer screens that open modally over the caller. Their windows
// live in other subsystems' ui libraries, so they register here at start-up
// and the logic only calls what was registered.
enum class TransferScreen {
    KftcModule, // the KFTC module screen (link mode "1")
    Relay,      // the relay screen (transfer mode "2")
};

// Opens the screen modally and returns when the user has closed it.
using TransferScreenOpener = std::function<void(core::Database& db)>;

// Registers the window of a screen; an empty opener removes it. Answers the
// opener that was registered before, so tests can put it back.
TransferScreenOpener InstallTransferScreen(TransferScreen screen, TransferScreenOpener open);

// The hold after the page file was handed to the browser, so that the browser
// has read the file before it goes. Tests put in one that returns at once.
using PageWait = std::function<void(int milliseconds)>;
PageWait InstallPageWait(PageWait wait);

// Hands over to the client's transfer link after a request file was written or
// the transfer button was pressed. The KFTC link mode and the organisation's
// transfer password are read afresh from the company record at every call, so
// a mode changed on the server takes effect without a new sign-in.
void StartTransferProgram(core::Database& db);

// Opens the operator's web file manager in the default browser through a page
// that posts the company index (value, decimal digits) as a form field; nothing
// of the login travels in the address.
void OpenWebFileManager(const QString& value);

// Where the posting page is written, in the temporary folder; it lives only
// while the browser reads it. Empty when there is no temporary folder.
QString WebFileManagerPagePath();
// The address the page posts to: the operator's web server of the installation
// settings and the fixed path of the file manager.
QString WebFileManagerAddress();
// The one line of the page (without its line end).
QString WebFileManagerPageLine(const QString& action, const QString& value);

} // namespace velto::shared
