#pragma once

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ProgramEnd.h"
#include "platform/UserSettings.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/ui/WheelHook.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velto::bench {

// What a benchmark against the server of the installation settings
// (VELTO_INSTALL_SETTINGS) needs: a context with console seams and the
// central connection, and the server's command-line client beside it with the
// same login (the password in an option file only the user reads).
struct BenchContext
{
    BenchContext();

    QTemporaryDir scratch;
    platform::ConsoleMessageSink messages;
    platform::NoFileDialogs fileDialogs;
    platform::OutsideProgram programs;
    platform::ProgramEnd programEnd;
    platform::InstallSettings install = platform::InstallSettings::load();
    platform::UserSettings userSettings{scratch.filePath(QStringLiteral("user.ini"))};
    core::SystemClock clock;
    core::WheelHook wheelHook;
    core::AppContext context{{messages, fileDialogs, programs, programEnd, userSettings, install, clock, &wheelHook},
                             scratch.path()};
    core::Database* db = &context.db();
    QString optionFile;

    // Runs every statement of a script (";" ending a line; "--" lines skipped).
    void runScript(const QString& sqlText);
    // A fresh client database with the client schema.
    void makeClientDatabase(const QString& clientDb);
    // The client's arguments for a script, with a default database when given.
    QStringList clientArguments(const QString& script, const QString& database = {}) const;
    // Runs a script through the client in batch mode; false when it failed.
    bool client(const QString& script, const QString& database = {}) const;
    // The statements this connection has sent so far.
    qlonglong questions();
    // Signs the session in to a client with the months and code lists of the
    // list benchmarks (branches 강남, agencies 역삼, two methods...).
    void useClient(const QString& clientNumber);
    // Connects and signs in as useClient does; false without a server.
    bool connectAs(const QString& clientNumber);
    // Connects and signs the session in to a client for the member screens:
    // its number and company, the bank list "bank" and transfer mode "1";
    // false without a server.
    bool connectForMemberScreens(const QString& clientNumber, int companyIndex);
};

// The offscreen application the grids need, made once.
void startOffscreenApplication();

// One fixture of type F for the whole run, made after the application.
template<typename F>
F& offscreenFixture()
{
    startOffscreenApplication();
    static F fixture;
    return fixture;
}

} // namespace velto::bench
