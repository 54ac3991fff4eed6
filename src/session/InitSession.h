#pragma once

#include <QString>

#include <functional>

namespace velto::core {
class AppContext;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::session {

// The steps that turn a filled session into a working one after sign-in. The
// window sequence that runs them, with the splash window and the main window,
// lives in session/ui/InitSessionFlow.

// Head-office logins only: the archive folders (BackupFolder, its login
// folder and the eight kind folders below it) and the login's KFTC work root.
// Each is made only when missing; a folder that cannot be made is left to the
// screens that need it.
void MakeHeadOfficeFolders(const core::AppContext& context);

// Keeps this PC's test-or-live mark (Login.ini PRGSTAT/PROGRAMSTAT) in step
// with the account. At the first live sign-in after a test period the files
// left in the login's six KFTC work folders are deleted. Never fails.
void SyncProgramStatus(const core::AppContext& context);

// "bank", or "bank" followed by the transfer mode when it is above 1.
QString bankCodeKeyFor(const QString& transferMode);

// True when the server holds a database named exactly "kelt_" + ClientNumber.
bool ClientDatabaseExists(core::Database& db);

// Brings the client's data up to this program's level (levels 58, 59, 67) and
// applies the agreement-evidence switches that run at every sign-in. progress
// gets the splash window's step line; yield lets pending window events run.
// A level that is not a number ends the program after its messages.
void UpgradeClientData(core::Database& db, const std::function<void(const QString&)>& progress = {},
                       const std::function<void()>& yield = {});

// The mouse-wheel scrolling of the screens is on only for a program file named
// exactly "dornsystem" or "DORNSystem" (without its extension).
bool wheelHookFor(const QString& programFile);

// The main window's caption: version, company, login id, transfer link and
// institution code, marked while the account is still in test.
QString mainCaption(const core::SessionState& session);

// A setting read "as a number" the way the company record's switches are:
// the leading number of the text, 0 when it does not begin with one.
double LeadingNumber(const QString& text);

} // namespace velto::session
