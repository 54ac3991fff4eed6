#include "shared/TransferStart.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "shared/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

constexpr int kPageWaitMs = 3000;

// Error numbers of the run-time errors this step can meet, as the error box shows them.
constexpr int kErrNoCurrentRecord = 3021;
constexpr int kErrPathFileAccess = 75;

void showRunTimeError(const platform::MessageBox& messages, int number, const QString& description)
{
    messages.show(u"Error: "_s + QString::number(number) + u' ' + description, platform::Buttons::Ok,
                  platform::MessageBox::programTitle());
}

// The page is read by the browser as HTML: a value must stay inside its quoted attribute.
QString escapeAttribute(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'\'':
            out += u"&#39;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// The page goes into the shared temporary folder under a fixed name. It is made
// under a fresh private name (readable only by the user) and renamed over the
// fixed one, so a file or link someone else left under that name is replaced,
// never written through.
QString writePage(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return u"no temporary folder"_s;
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + u"/"_s + target.completeBaseName() + u"-XXXXXX.tmp"_s);
    if (!file.open())
        return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    file.setAutoRemove(false);
    return {};
}

void openModal(const TransferScreenOpener& open, const QString& missing, core::Database& db)
{
    if (open) {
        open(db);
        return;
    }
    db.context().messages().show(missing);
}

// A DIRUve2 folder set on a system with both program folders names the 32-bit
// one; where the system root has no such folder, the program sits under the
// plain one. Only the session's copy changes, the saved setting stays, and only
// the folder spelled exactly so is rewritten.
void followPlainProgramFolder(const platform::InstallSettings& install, core::SessionState& s)
{
    if (QFileInfo(platform::joinPath(core::SystemDriveRoot(install), u"Program Files (x86)"_s)).isDir())
        return;
    s.CmsProFolder.replace(u"/Program Files (x86)/"_s, u"/Program Files/"_s);
    s.CmsProFolder.replace(u"\\Program Files (x86)\\"_s, u"\\Program Files\\"_s);
}

// KFTC's client program. It is a Windows program: where it cannot run, the user
// hears the same as when it is missing, rather than nothing at all.
void startClientProgram(core::AppContext& context)
{
    core::SessionState& s = context.session();
    followPlainProgramFolder(context.install(), s);
    const QString program = s.CmsProFolder.isEmpty() ? QString() : findEntry(s.CmsProFolder, u"CLOGIN_PRG.exe"_s);
    if (!program.isEmpty() && QFileInfo(program).isFile()) {
        core::WriteCmsProRegistry(context);
        if (context.programs().start(program) == platform::StartResult::Started)
            return;
    }
    context.messages().show(u"DIRUve2 프로그램을 찾을 수 없습니다.\n\n"_s + u"[기초환경>프로그램설정] 화면에서\n"_s
                            + u"DIRUve2 프로그램 실행 폴더를 알맞게 지정해주시기 바랍니다. "_s);
}

void openModuleScreen(core::Database& db, const TransferLinks& links)
{
    // The module is our link to KFTC: present once the installation names it.
    if (db.context().install().kftcLinkUrl.trimmed().isEmpty()) {
        db.context().messages().show(u"송수신모듈을 찾을 수 없습니다.\n\n"_s
                                     + u"송수신모듈을 다운로드해주시기 바랍니다.\n"_s
                                     + u"* 다운로드방법은 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
        return;
    }
    openModal(links.kftcModule, u"금결원 송수신모듈 화면을 아직 사용할 수 없습니다."_s, db);
}

} // namespace

void SleepWhileBrowserReads(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QString webFileManagerPagePath()
{
    // Empty when the temporary folder named by the environment does not exist.
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? QString() : platform::joinPath(temp, u"temp_dornapi205.html"_s);
}

QString webFileManagerAddress(const platform::InstallSettings& install)
{
    QString base = install.webBase;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u"/kftc/kftcrun205/kftc_file_manager.php"_s;
}

QString webFileManagerPageLine(const QString& action, const QString& value)
{
    return u"<html>"_s + u"<head><title>Temporary POST</title></head>"_s
           + u"<body onload='document.forms[0].submit();'>"_s + u"<form action='"_s + escapeAttribute(action)
           + u"' method='POST'>"_s + u"<input type='hidden' name='"_s + u"cominx"_s + u"' value='"_s
           + escapeAttribute(value) + u"'>"_s + u"</form>"_s + u"</body>"_s + u"</html>"_s;
}

void OpenWebFileManager(core::AppContext& context, const QString& value, const PageWait& pageWait)
{
    const QString path = webFileManagerPagePath();
    const QByteArray bytes =
        platform::Cp949::encode(webFileManagerPageLine(webFileManagerAddress(context.install()), value)) + "\r\n";
    if (const QString error = writePage(path, bytes); !error.isEmpty()) {
        showRunTimeError(context.messages(), kErrPathFileAccess,
                         u"Path/File access error ("_s + path + u": "_s + error + u')');
        return;
    }
    // A desktop without a program for pages says so; once one took it, the
    // browser may still be starting when the call returns.
    context.openInDefaultProgram(path);
    if (pageWait)
        pageWait(kPageWaitMs);
    QFile::remove(path); // a browser still holding it keeps it; the next call replaces it
}

void StartTransferProgram(core::Database& db, const TransferLinks& links)
{
    core::SessionState& s = db.session();
    if (s.transfersThroughRelay()) {
        openModal(links.relay, u"효성 중계 송수신 화면을 아직 사용할 수 없습니다."_s, db);
        return;
    }
    if (!s.transfersDirectToKftc())
        return;

    core::Recordset rs;
    db.OpenRecordset(u"SELECT CMSPRO_abled, add_info6 FROM dornsystem.admin_company WHERE inx = ?"_s, {s.CompanyIndex},
                     rs);
    if (rs.EOF_()) {
        showRunTimeError(db.context().messages(), kErrNoCurrentRecord, u"업체 정보를 찾을 수 없습니다."_s);
        return;
    }
    // The mode is compared as stored: a value with blanks around it opens nothing.
    s.KftcLinkMode = rs.text(0);
    s.OrgPassword = rs.text(1).trimmed().leftJustified(8, u' ', true);

    if (s.KftcLinkMode == u"0")
        startClientProgram(db.context());
    else if (s.KftcLinkMode == u"1")
        openModuleScreen(db, links);
    else if (s.KftcLinkMode == u"2")
        OpenWebFileManager(db.context(), QString::number(s.CompanyIndex), links.pageWait);
}

} // namespace velto::shared
