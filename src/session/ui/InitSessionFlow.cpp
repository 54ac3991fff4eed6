#include "session/ui/InitSessionFlow.h"

#include "export/MemberColumns.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "core/Database.h"
#include "session/InitSession.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "core/ui/SplashWindow.h"
#include "shared/CodeLists.h"
#include "shared/InstallmentClosing.h"
#include "shared/ServerClock.h"
#include "sms/SmsSender.h"

#include <QCoreApplication>

#include <memory>

using namespace Qt::StringLiterals;

namespace velto::session {

namespace {

void letEventsRun()
{
    QCoreApplication::processEvents();
}

} // namespace

QWidget* InitSession(core::Database& db, const MainWindowFactory& makeMainWindow)
{
    core::SessionState& s = db.session();

    if (s.isHeadOffice()) {
        MakeHeadOfficeFolders(s);
        core::WriteCmsProRegistry(s);
    }
    SyncProgramStatus(s);
    s.BankCodeKey = BankCodeKeyFor(s.TransferMode);

    auto splash = std::make_unique<core::SplashWindow>();
    splash->show();
    splash->repaint();
    letEventsRun();

    // Checked before anything reads the client database: a query on a missing
    // database would end the program with the general database box instead.
    if (!ClientDatabaseExists(db)) {
        splash->close();
        platform::MessageBox::show(
            u"데이타 데이스를 찾을수 없습니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
        platform::ProgramEnd::now(0);
    }

    // The checks above make sure of the client; a catalogue that cannot be built still ends here.
    const auto endUnless = [&splash](const core::Result<void>& built) {
        if (built)
            return;
        splash->close();
        platform::MessageBox::show(built.error());
        platform::ProgramEnd::now(0);
    };
    endUnless(shared::BuildCodeCaseSql(db));
    shared::ServerNow(db);
    endUnless(exporting::BuildMemberColumns(s, exporting::ReadMemberColumnSources(db)));

    core::SplashWindow* splashWindow = splash.get();
    UpgradeClientData(
        db, [splashWindow](const QString& text) { splashWindow->setStep(text); }, letEventsRun);
    letEventsRun();

    s.WheelHookEnabled = WheelHookFor(QCoreApplication::applicationFilePath());

    std::unique_ptr<QWidget> main(makeMainWindow(s, MainCaption(s)));

    splash->close();
    splash.reset();

    s.MakerSiteUrl = platform::InstallSettings::current().makerSiteUrl;
    if (const core::Result<void> closed = shared::CloseFinishedInstallments(db); !closed)
        platform::MessageBox::show(closed.error());
    CancelExpiredPeriodMembers(db);
    if (LeadingNumber(s.TransferMode) != 2)
        ClearMemberCertificates(db);
    sms::LoadSmsSender(db);

    main->show();
    return main.release();
}

} // namespace velto::session
