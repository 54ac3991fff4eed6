/*
 * Keeps the KFTC transfer and security files in the program folder level with the server's copies.
 * A run opens an update session, fetches the server's stamp file, reads the account's link mode
 * from the central database and, when that mode is "1", compares stamps file by file, downloading
 * what differs and starting the installers. Accounts that transfer through the relay skip the link
 * mode and the files. The stamp file has to be fetched before the comparison and is deleted after
 * it.
 */
#include "session/KftcModuleUpdate.h"

#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "session/Update.h"

#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace velto::session {

namespace {

// One row per file, handled in table order. The name serves both as the file asked of the server
// and as the file name in the program folder.
struct KftcFile
{
    core::LoginIniKey key; // its stamp, in Login.ini and in the server's stamp file
    const char16_t* name;
    const char16_t* title;
    const char16_t* announcement; // empty: the file is not started
};

const KftcFile kFiles[] = {
    {core::LoginIniKeys::KftcCmsDll, u"CMSCommDLL.dll", u"금결원 송수신모듈(dll) 다운로드", u""},
    {core::LoginIniKeys::KftcNpBankPack, u"CKKeyPro_Installer.exe",
     u"금결원 보안설치파일 다운로드(CKKeyPro_Installer.exe)",
     u"금결원 보안파일(CKKeyPro_Installer.exe) 설치를 진행합니다."},
    {core::LoginIniKeys::KftcYesSignInstall, u"yessign7Install.exe",
     u"금결원 보안설치파일 다운로드(yessign7Install.exe)", u"금결원 보안파일(yessign7Install.exe) 설치를 진행합니다."},
    {core::LoginIniKeys::KftcCmsCommSetup, u"CMSCommSetup.msi",
     u"금결원 송수신모듈 패치파일 다운로드(CMSCommSetup.msi)", u"금결원 보안파일(CMSCommSetup.msi) 설치를 진행합니다."},
};

// A failure that is not the database's: shown with the module update's own words.
class ModuleUpdateError : public std::runtime_error
{
public:
    // The text is stored as UTF-8 and read back with fromStdString in UpdateKftcModules, so the
    // Korean wording survives the trip through what().
    explicit ModuleUpdateError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

QString ReadKftcLinkMode(core::AppContext& context)
{
    const core::SessionState& state = context.session();
    // A missing connection or company row is thrown rather than returned as an empty mode, which
    // the caller would take for an account that does not use the modules.
    if (!state.Connection)
        throw ModuleUpdateError(u"중앙 데이터베이스에 연결되어 있지 않습니다."_s);
    core::Recordset rs;
    state.Connection->OpenRecordset(u"SELECT CMSPRO_abled FROM dornsystem.admin_company WHERE inx = ?"_s,
                                    {state.CompanyIndex}, rs);
    if (rs.EOF_())
        throw ModuleUpdateError(u"업체 정보를 찾을 수 없습니다."_s);
    return rs.text(0);
}

// A start that fails is reported to the user and not thrown, so the remaining files in the table
// still get their turn.
void StartInstaller(core::AppContext& context, const QString& path)
{
    const platform::StartResult r = context.programs().start(path);
    const QString name = QFileInfo(path).fileName();
    if (r == platform::StartResult::NotRunnable) {
        context.messages().show(u"이 컴퓨터에서는 "_s + name
                                + u" 파일을 실행할 수 없습니다. 받은 파일은 프로그램 폴더에 있습니다."_s);
    } else if (r != platform::StartResult::Started) {
        context.messages().show(name + u" 파일을 실행하지 못했습니다."_s);
    }
}

void CheckKftcFiles(UpdateSession& u)
{
    const core::LoginIni& ini = u.Context.loginIni();
    for (const KftcFile& f : kFiles) {
        const QString serverStamp = u.ServerStamp(f.key);
        const QString localStamp = ini.read(f.key);
        // Stamps are tested for difference, not for age, so a server that goes back to an earlier
        // stamp also causes a download.
        if (serverStamp != localStamp) {
            u.SetDownloadTitle(QString::fromUtf16(f.title));
            u.Yield();
            const QString name = QString::fromUtf16(f.name);
            const QString local = platform::joinPath(u.ProgramFolder, name);
            // The digest comes from the same stamp file as the stamp, and the result decides
            // whether an installer may be started.
            const bool fetched = u.FetchChecked(name, local, u.ServerDigest(f.key));
            u.Yield();
            const QString announcement = QString::fromUtf16(f.announcement);
            // Only a file that arrived whole is announced and started; after a
            // failed fetch the stamp below makes the next change try again.
            if (fetched && !announcement.isEmpty()) {
                u.Context.messages().show(announcement);
                StartInstaller(u.Context, local);
            }
        }
        ini.write(f.key, serverStamp);
    }
}

} // namespace

// Progress may be null, so each direct use is guarded. Apart from a program end, which is passed
// on, failures derived from std::exception are shown here and do not reach the caller.
void UpdateKftcModules(core::AppContext& context, UpdateProgress* progress)
{
    core::SessionState& state = context.session();
    UpdateSession u(context);
    try {
        if (u.Open(progress)) {
            u.Yield();
            if (u.FetchStampFile()) {
                if (!state.transfersThroughRelay()) {
                    // Kept in the session as well as tested here, so the value read from the
                    // database replaces the one held before. With the relay it stays untouched.
                    state.KftcLinkMode = ReadKftcLinkMode(context);
                    if (state.KftcLinkMode == u"1"_s) {
                        if (progress)
                            progress->showWindow();
                        CheckKftcFiles(u);
                        u.SetBusy(false);
                        if (progress)
                            progress->hideWindow();
                    }
                }
                u.DeleteStampFile();
                u.Yield();
            }
        }
    } catch (const platform::ProgramEnded&) {
        // Handlers are tried in order, so a program end is caught first: it must travel on to the
        // caller and not be shown as an upgrade error. The rethrow skips the closing lines below,
        // hence the cleanup here.
        u.CloseInternetHandles();
        u.SetBusy(false);
        throw;
    } catch (const std::exception& e) {
        u.DeleteStampFile();
        if (progress)
            progress->hideWindow();
        context.messages().show(u"금결원 송수신모듈 사용시 관련 프로그램 업그레이드중 오류발생"_s
                                + QString::fromStdString(e.what()));
    }
    // Reached after a normal run, after a session that did not open and after a reported error, so
    // the handles and the busy state are released in each case.
    u.CloseInternetHandles();
    u.Yield();
    u.SetBusy(false);
}

} // namespace velto::session
