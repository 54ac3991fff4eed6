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

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velto::bench {

// Makes the tables of db/schema/kelt.sql (below sourceDir) in the client database clientDb.
void loadClientSchema(core::Database& db, const QString& clientDb, const QString& sourceDir);

// A program without windows on the server of the installation settings
// (VELTO_INSTALL_SETTINGS), with a scratch folder as its data root and a
// fresh client database of the schema in the checkout.
struct BenchDatabase
{
    QTemporaryDir scratch;
    platform::ConsoleMessageSink messages;
    platform::NoFileDialogs fileDialogs;
    platform::OutsideProgram programs;
    platform::ProgramEnd programEnd;
    platform::InstallSettings install = platform::InstallSettings::load();
    platform::UserSettings userSettings{scratch.filePath(QStringLiteral("user.ini"))};
    core::SystemClock clock;
    core::AppContext context{{messages, fileDialogs, programs, programEnd, userSettings, install, clock},
                             scratch.path()};
    core::Database& db = context.db();
    bool connected = false;

    // Connects and signs in as client clientNumber (kelt_<n>), its database
    // made afresh from db/schema/kelt.sql of sourceDir.
    BenchDatabase(const QString& clientNumber, const QString& sourceDir);

    QString clientDb() const;
    // Statements this connection has sent to the server so far.
    qlonglong questions();
    // Runs sql through the mariadb client (local files allowed); false when it failed.
    bool runInClient(const QString& sql);

private:
    QString m_optionFile;
};

} // namespace velto::bench
