#pragma once

#include "platform/MessageBox.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"

#include <QSet>

namespace velto::platform {
class FileDialogSink;
class ProgramEnd;
class ProgramStarter;
class UserSettings;
struct InstallSettings;
} // namespace velto::platform

namespace velto::core {

class Clock;
class WheelHook;

// The desktop facilities a context is made with. The composition root hands
// in the program's own; tests hand in recorders (tests/support/TestContext).
// They must outlive the context.
struct Seams
{
    platform::MessageSink& messages;
    platform::FileDialogSink& fileDialogs;
    platform::ProgramStarter& programs;
    platform::ProgramEnd& programEnd;
    platform::UserSettings& userSettings;
    const platform::InstallSettings& install;
    const Clock& clock;
    // The wheel hook of a program with windows (core/ui); none for one
    // without. This library only hands it on.
    WheelHook* wheelHook = nullptr;
};

// What every window and flow of the running program works with: the session
// record, the central connection, the settings (the installation's, the
// user's and the program folder's INI files), the PC's clock and the seams to
// the desktop. The program makes one in its composition root; tests make
// their own. Nothing of this is reached any other way: there is no
// process-wide state beside it.
class AppContext final
{
public:
    // programFolder: where Login.ini lives until the start-up names AppFolder.
    AppContext(const Seams& seams, const QString& programFolder);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    SessionState& session() { return m_session; }
    const SessionState& session() const { return m_session; }
    // The central connection; it reaches this context for its failure path.
    Database& db() { return m_db; }

    platform::MessageBox messages() const { return platform::MessageBox(m_seams.messages); }
    platform::FileDialogSink& fileDialogs() const { return m_seams.fileDialogs; }
    platform::ProgramStarter& programs() const { return m_seams.programs; }
    platform::ProgramEnd& programEnd() const { return m_seams.programEnd; }
    // Opens a file or page with the desktop's default program; when none takes
    // it the user is told so, with the file or page named. False then.
    bool openInDefaultProgram(const QString& fileOrUrl) const;

    // Holds the installation's secrets: never logged, never shown.
    const platform::InstallSettings& install() const { return m_seams.install; }
    platform::UserSettings& userSettings() const { return m_seams.userSettings; }
    LoginIni& loginIni() { return m_loginIni; }
    const LoginIni& loginIni() const { return m_loginIni; }
    // The PC's clock; the server's is the database's (shared/ServerClock).
    const Clock& clock() const { return m_seams.clock; }
    // Only a context with windows has one; asking another ends the program.
    WheelHook& wheelHook() const;

    // For a reader that logs a faulty setting it reads at every use: true the
    // first time this text of the setting is reported in this context, false
    // after, so one line per faulty text and session is written.
    bool firstReportOf(const QString& settingText);

private:
    Seams m_seams;
    SessionState m_session;
    LoginIni m_loginIni;
    QSet<QString> m_reported;
    Database m_db; // last: made with the rest of the context in place
};

} // namespace velto::core
