#pragma once

class QWidget;

namespace velto::session {

class Database;

// The post-login initialisation, run once after a successful sign-in: local
// folders and KFTC keys of a head office, the test-or-live mark, the code
// fragments, server clock and member column catalogue, the client database
// check and data upgrade (with the splash window up), the main window with
// its caption, the member-state changes of every sign-in and the SMS sender.
// Answers the main window, shown; it belongs to the caller. A missing client
// database or a fatal step ends the program here.
QWidget* InitSession(Database& db);

} // namespace velto::session
