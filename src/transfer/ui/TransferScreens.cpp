#include "transfer/ui/TransferScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "shared/ui/SharedScreens.h"
#include "transfer/KftcLinkModule.h"
#include "transfer/ui/Eb11ToExcel.h"
#include "transfer/ui/KftcTransferScreen.h"

#include <QApplication>

namespace velto::transfer {

namespace {

void openKftcTransferScreen(core::Database& db)
{
    core::AppContext& c = db.context();
    if (!KftcTransferScreen::loadChecks(c))
        return;
    const std::unique_ptr<KftcModule> module = makeKftcModule(c.install());
    if (!module)
        return;
    QWidget* const owner = QApplication::activeWindow();
    const Eb11Export exportEb11 = [&c, owner](const QString& path, const QString& name) {
        return EB11toExcel(c, path, name, owner);
    };
    KftcTransferScreen screen(c, *module, {}, exportEb11, &sleepKftcPause, owner);
    screen.runModal();
}

} // namespace

void registerTransferScreens(core::ScreenRegistry& screens, AfterPendingLoad afterLoad)
{
    screens.registerScreen(core::ScreenId::PendingFiles, [afterLoad](core::AppContext& context) -> QWidget* {
        return new PendingFilesScreen(context, afterLoad);
    });
    shared::InstallTransferScreen(screens, shared::TransferScreen::KftcModule, &openKftcTransferScreen);
}

shared::TransferLinks transferLinks()
{
    shared::TransferLinks links;
    links.kftcModule = &openKftcTransferScreen;
    return links;
}

} // namespace velto::transfer
