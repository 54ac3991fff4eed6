#include "app/CompositionRoot.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/FileDialog.h"
#include "platform/ui/QtFileDialog.h"
#include "platform/ui/BmpTextGuard.h"
#include "platform/ui/ProgramStyle.h"
#include "platform/ui/QtMessageBox.h"
#include "platform/ui/QtTranslations.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "session/Startup.h"
#include "session/Update.h"
#include "session/ui/DownloadWindow.h"
#include "session/ui/LoginWindow.h"

#include <QApplication>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;

int main(int argc, char* argv[])
{
    // The notice window's embedded browser needs the shared context before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"VeltoCMS"_s);
    platform::installQtTranslations();
    QApplication::setStyle(new platform::ProgramStyle);

    platform::QtMessageSink messages;
    platform::MessageBox::install(&messages);
    // Without an owner the dialogs open over the active window.
    platform::QtFileDialogSink fileDialogs;
    platform::FileDialog::install(&fileDialogs);
    // Every text box refuses what the server cannot store, as it is typed or pasted.
    platform::BmpTextGuard textGuard([](const QString& message) { platform::MessageBox::show(message); });
    app.installEventFilter(&textGuard);

    core::SessionState session;
    core::Database db(session);
    session.Connection = &db;
    platform::ProgramEnd::addCleanup([&db] { db.Close(); });

    platform::InstanceLock lock;
    const QString commandLine = session::CommandLineText(QCoreApplication::arguments());
    const session::SupportStart support =
        session::RunStartup(session, db, lock, QCoreApplication::applicationDirPath(), commandLine);

    {
        session::DownloadWindow progress;
        session::RunOrEnd([&] { session::AutoUpdate(session, commandLine, &progress); });
    }

    core::AppContext context(session, db);
    app::CompositionRoot root(context);
    // The login window is kept (hidden after the sign-in) because it holds the main window it started.
    auto login = std::make_unique<session::LoginWindow>(db, session::LoginWindow::defaultSteps(root.mainWindowFactory()));
    login->load(support);
    if (!session.LoginSucceeded)
        login->show();

    const int rc = QApplication::exec();
    delete login->mainWindow();
    login.reset();
    db.Close();
    return rc;
}
