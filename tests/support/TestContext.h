#pragma once

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramEnd.h"
#include "platform/UserSettings.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/ui/WheelHook.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedFileDialog.h"
#include "support/StartRecorder.h"

#include <QList>
#include <QString>

namespace velto::test {

// The PC's clock of a test: the real time until a test sets one.
class SettableClock final : public core::Clock
{
public:
    QDateTime pcNow() const override { return m_now.isValid() ? m_now : QDateTime::currentDateTime(); }
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
};

// The application context of one test, made with the recorders: message
// boxes are kept and answered from a script, file dialogs answer from a
// script of their own, outside programs are recorded instead of started, and the program
// end throws ProgramEnded (EXPECT_PROGRAM_ENDS). Its settings are throwaway
// ones in a fresh folder of its own: the installation's of the test server
// (VELTO_INSTALL_SETTINGS) with the data root below that folder, a per-user
// settings file and the Login.ini folder. A test changes them (and sets the
// PC's clock) through the members; the context sees the change. Its session and central connection
// are the context's own; the connection is not opened (see TestDatabase).
class TestContext
{
public:
    TestContext();
    // Fails the test when scripted answers were left unused.
    ~TestContext();
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    MessageRecorder messages;
    ScriptedFileDialog fileDialogs;
    StartRecorder starts;
    platform::ProgramEnd programEnd{platform::ProgramEnd::Mode::Throw};

    const QString folder;
    platform::InstallSettings install;
    platform::UserSettings userSettings;
    SettableClock clock;
    core::WheelHook wheelHook;

    core::AppContext ctx;
    core::SessionState& session;
    core::Database& db;
};

} // namespace velto::test
