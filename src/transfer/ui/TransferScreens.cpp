/*
 * Opens the KFTC transfer window and the relay upload window modally, and ties them to the screens
 * around them. The registry and the transfer links both lead to the same two open functions, so a
 * window behaves alike whichever way it is reached. After a send, callbacks look up the affected
 * screens through the opener and reload those that are open. KftcEb11Check uses the transfer
 * screen without showing it, building it on the first check and keeping it for later ones.
 */
#include "transfer/ui/TransferScreens.h"

#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/ScreenRoles.h"
#include "shared/ui/SharedScreens.h"
#include "transfer/KftcLinkModule.h"
#include "transfer/ui/Eb11ToExcel.h"
#include "transfer/ui/KftcTransferScreen.h"
#include "transfer/ui/RelayUploadScreen.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

void openKftcTransferScreen(core::Database& db, core::ScreenOpener* opener)
{
    // The order matters: the load checks come first, then the module, and a failure of either ends
    // the call before a window exists. The opener may be null, in which case the window simply
    // gets no refresh callbacks.
    core::AppContext& c = db.context();
    if (!KftcTransferScreen::loadChecks(c))
        return;
    // The screen holds this module by reference, so the module is declared before it and is
    // destroyed after it.
    const std::unique_ptr<KftcModule> module = makeKftcModule(c.install());
    if (!module)
        return;
    QWidget* const owner = QApplication::activeWindow();
    const Eb11Export exportEb11 = [&c, owner](const QString& path, const QString& name) {
        return EB11toExcel(c, path, name, owner);
    };
    KftcTransferScreen screen(c, *module, kftcSendRefresh(opener), exportEb11, &sleepKftcPause, owner);
    screen.runModal();
}

void openRelayUploadScreen(core::Database& db, core::ScreenOpener* opener)
{
    {
        // The inner block destroys the upload screen before the refresh below runs.
        RelayUploadScreen screen(db.context(), QApplication::activeWindow());
        screen.runModal();
    }
    // An open EB13 screen shows the relay's status of the files just queued.
    if (const KftcSendRefresh refresh = kftcSendRefresh(opener); refresh.eb13)
        refresh.eb13();
}

// Runs a role's method on the open screen of that entry, if any.
template<class Role>
void onOpen(core::ScreenOpener* opener, core::ScreenId id, void (Role::*method)())
{
    // The cast gives null both when no such screen is open and when the open one does not
    // implement the role, so either case is a quiet no-op.
    if (auto* role = dynamic_cast<Role*>(opener->findOpen(id)))
        (role->*method)();
}

} // namespace

KftcSendRefresh kftcSendRefresh(core::ScreenOpener* opener)
{
    // Without an opener the callbacks stay unset, so a caller has to test one before calling it,
    // as openRelayUploadScreen does with eb13.
    KftcSendRefresh refresh;
    if (!opener)
        return refresh;
    // The callbacks keep the raw opener pointer, so the opener must outlive them. The lookup
    // happens at call time, which means a screen opened after this function ran is still found.
    refresh.eb11 = [opener] {
        onOpen(opener, core::ScreenId::BankReceipts, &core::BankReceiptFilesRole::reloadFileLists);
        onOpen(opener, core::ScreenId::BankReceiptsByBank, &core::BankReceiptFilesRole::reloadFileLists);
    };
    refresh.eb13 = [opener] { onOpen(opener, core::ScreenId::NewAndClosed, &core::RegistrationFilesRole::reloadList); };
    refresh.ei13 = [opener] {
        onOpen(opener, core::ScreenId::AgreementEvidence, &core::AgreementFilesRole::reloadList);
    };
    return refresh;
}

void registerTransferScreens(core::ScreenRegistry& screens, AfterPendingLoad afterLoad)
{
    // The factory keeps its own copy of afterLoad, so a screen built long after registration still
    // gets the callback.
    screens.registerScreen(core::ScreenId::PendingFiles, [afterLoad](core::AppContext& context) -> QWidget* {
        return new PendingFilesScreen(context, afterLoad);
    });
    shared::InstallTransferScreens(screens, &openKftcTransferScreen, &openRelayUploadScreen);
}

shared::TransferLinks transferLinks(core::ScreenOpener* opener)
{
    shared::TransferLinks links;
    // Only the opener is captured; the database comes with the call. The opener must therefore
    // live as long as the links are used.
    links.kftcModule = [opener](core::Database& db) { openKftcTransferScreen(db, opener); };
    links.relay = [opener](core::Database& db) { openRelayUploadScreen(db, opener); };
    return links;
}

} // namespace velto::transfer

namespace velto::transfer {

// The module may be null: check() then makes one itself and owns it through m_ownModule, while
// m_module is the pointer used in both cases.
KftcEb11Check::KftcEb11Check(core::AppContext& context, KftcModule* module) : m_context(context), m_module(module) {}

KftcEb11Check::~KftcEb11Check() = default;

QString KftcEb11Check::check()
{
    // A failed module creation leaves m_screen empty, so the next check tries again; after a
    // success the same screen is reused.
    if (!m_screen) {
        if (!m_module) {
            m_ownModule = makeKftcModule(m_context.install());
            m_module = m_ownModule.get();
        }
        // A missing module is an error only when the session sends directly to KFTC. In the other
        // modes the empty text is returned.
        if (!m_module)
            return m_context.session().TransferMode.trimmed().toInt() == core::TransferModes::DirectKftc.toInt()
                       ? u"초기화실패"_s
                       : QString();
        KftcTransferScreen::loadChecks(m_context);
        m_screen = std::make_unique<KftcTransferScreen>(m_context, *m_module);
    }
    return m_screen->EB11KFTCCheck();
}

} // namespace velto::transfer
