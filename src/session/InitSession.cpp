/*
 * Prepares the PC and the client's stored data for a signed-in account, with the session record as
 * the input that most steps read. Folder making and the test-or-live switch work on the same login
 * folder on the system drive, so both take its path from one helper. The data upgrade sends
 * updates to tables in the client database, which therefore has to exist by then;
 * ClientDatabaseExists answers that. Each new level is stored on the server and in the session
 * together. Settings held as text are mostly compared through LeadingNumber, so stray text after
 * the number does not change a decision.
 */
#include "session/InitSession.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace velto::session {

namespace {

const QString kTestMark = u"테스트"_s;
const QString kLiveMark = u"실시"_s;

// The login's KFTC work root: drive root + "morvacms/" + login id. Empty when
// the login id could not stand as one folder name.
QString workRoot(const core::AppContext& context)
{
    const QString& loginId = context.session().LoginId;
    // The id becomes part of a path whose files SyncProgramStatus may delete. An unusable id gives
    // an empty root, which makeFolder skips and SyncProgramStatus tests for.
    if (!platform::isPlainFileName(loginId))
        return {};
    return platform::joinPath(core::SystemDriveRoot(context.install()), u"morvacms"_s, loginId);
}

void makeFolder(const QString& path)
{
    if (!path.isEmpty())
        (void)shared::MakeFolderIfMissing(path);
}

// Does not return, so callers need no path for carrying on after a failure. With an empty
// statement the user sees the general message alone.
[[noreturn]] void upgradeFailed(core::AppContext& context, const QString& lastStatement)
{
    if (!lastStatement.isEmpty())
        context.messages().show(lastStatement);
    context.messages().show(u"데이타베이스 연결에 실패 하였습니다.(인터넷연결 상태를 확인하여 주십시오.)\n\n"
                            u"프로그램을 종료 합니다."_s);
    context.programEnd().now(0);
}

// The upgrade has made sure of the client database before its first step.
void logStep(core::Database& db, const QString& text)
{
    // A log line that cannot be written ends the program, so the upgrade does not go on past a
    // step it could not record.
    if (!shared::WriteProcessLog(db, text, 0))
        upgradeFailed(db.context(), QString());
}

} // namespace

// Takes an optional sign, digits and at most one point, then stops at the first other character:
// "2.5.1" gives 2.5 and "12abc" gives 12. Empty text or a lone sign fails the conversion and gives
// 0, so callers cannot tell it from a written 0.
double LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool dot = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == u'.' && !dot))) {
        dot = dot || t[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

void MakeHeadOfficeFolders(const core::AppContext& context)
{
    const core::SessionState& s = context.session();
    // Parents come before children: the backup folder, then the login's folder, then the kind
    // folders inside it.
    makeFolder(s.BackupFolder);
    if (platform::isPlainFileName(s.LoginId)) {
        const QString archive = platform::joinPath(s.BackupFolder, s.LoginId);
        makeFolder(archive);
        for (const char16_t* kind : {u"EB11", u"EB12", u"EB13", u"EB14", u"EB15", u"EB16", u"EB21", u"EB22"})
            makeFolder(platform::joinPath(archive, QString::fromUtf16(kind)));
    }
    // Made even when the login id is unusable; in that case workRoot is empty and the next call
    // does nothing.
    makeFolder(platform::joinPath(core::SystemDriveRoot(context.install()), u"morvacms"_s));
    makeFolder(workRoot(context));
}

void SyncProgramStatus(const core::AppContext& context)
{
    const core::SessionState& s = context.session();
    const core::LoginIni& ini = context.loginIni();
    // The status is compared as exact text here, so a value other than "0" or "1" leaves both the
    // mark and the files as they are.
    if (s.CompanyStatus == u"0"_s) {
        ini.write(core::LoginIniKeys::ProgramStat, kTestMark);
        return;
    }
    if (s.CompanyStatus != u"1"_s)
        return;
    // Files made while the account was in test must never reach KFTC once it is live.
    const QString root = workRoot(context);
    // The stored mark tells the first live sign-in from later ones, so it is read before the live
    // mark replaces it below. Without the check on the root, the folder paths would no longer lie
    // inside the login's own folder.
    if (ini.read(core::LoginIniKeys::ProgramStat) == kTestMark && !root.isEmpty()) {
        for (const char16_t* kind : {u"EB11", u"EB12", u"EB13", u"EB14", u"EB21", u"EB22"}) {
            QDir folder(platform::joinPath(root, QString::fromUtf16(kind)));
            if (!folder.exists())
                continue;
            // Hidden and system files are asked for explicitly because QDir leaves them out by
            // default. Subfolders are not listed and stay.
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
                folder.remove(name);
        }
    }
    ini.write(core::LoginIniKeys::ProgramStat, kLiveMark);
}

// With the direct mode being 1, "1" and empty text give "bank", while "2" or " 2 " gives "bank2".
// Spaces are removed so that the key has none inside it.
QString bankCodeKeyFor(const QString& transferMode)
{
    // Every mode past the direct KFTC road has its own bank list.
    if (LeadingNumber(transferMode) > LeadingNumber(core::TransferModes::DirectKftc))
        return u"bank"_s + QString(transferMode).remove(u' ');
    return u"bank"_s;
}

bool ClientDatabaseExists(core::Database& db)
{
    const QString wanted = db.session().clientDatabase();
    if (wanted.isEmpty())
        return false;
    core::Recordset rs;
    // The names are compared here rather than with a LIKE pattern, where an underscore in the name
    // would match any character.
    db.OpenRecordset(u"SHOW DATABASES"_s, {}, rs);
    bool found = false;
    for (; !rs.EOF_() && !found; rs.MoveNext())
        found = rs.text(0) == wanted;
    rs.close();
    return found;
}

// The level decides where the run enters: 58 passes through both blocks in one call, 60 takes the
// second alone, and 67 or more goes straight to the agreement switches at the end. Those run at
// each call, so they are written to change nothing when repeated.
void UpgradeClientData(core::Database& db, const std::function<void(const QString&)>& progress,
                       const std::function<void()>& yield)
{
    core::SessionState& s = db.session();
    const QString members = s.clientDatabase() + u".member_user"_s;
    QString last; // the statement composed last, shown when a step fails outside the query core
    auto run = [&](const QString& sql, const core::SqlValues& values = {}) {
        last = sql;
        db.ExecuteSql(sql, values);
    };
    // The server row and the session change together, so a second call in the same session does
    // not repeat a finished block.
    auto setLevel = [&](const QString& level) {
        run(u"UPDATE dornsystem.admin_company SET alter_db_structure = ? WHERE inx = ?"_s, {level, s.ClientNumber});
        s.SchemaVersion = level;
    };
    auto step = [&](const QString& text) {
        if (progress)
            progress(text);
    };

    bool numeric = false;
    double level = s.SchemaVersion.trimmed().toDouble(&numeric);
    if (!numeric || s.clientDatabase().isEmpty())
        upgradeFailed(db.context(), last);
    const bool relay = LeadingNumber(s.TransferMode) == LeadingNumber(core::TransferModes::Relay);
    // The members the bank has not registered: new, or refused.
    const QString unregistered = shared::sqlCodes({shared::CmsStatus::New, shared::CmsStatus::Refused});

    if (level >= 58 && level < 59) {
        if (relay) {
            const core::LoginIni& ini = db.context().loginIni();
            QString view = ini.read(core::LoginIniKeys::View1);
            const QStringList pieces = view.split(u'/');
            // Whole pieces are compared, so "168" does not count as "68". A list "1/2" becomes
            // "1/2/68/69/70/71", while one that already holds any of the four is written back
            // unchanged.
            const bool hasOne = pieces.contains(u"68"_s) || pieces.contains(u"69"_s) || pieces.contains(u"70"_s)
                                || pieces.contains(u"71"_s);
            if (!hasOne)
                view += u"/68/69/70/71"_s;
            ini.write(core::LoginIniKeys::View1, view);
        }
        setLevel(u"59"_s);
        level = 59;
        logStep(db, u"[인증설정추가처리] Login.ini 파일 V1에 인증설정관련항목 추가 완료"_s);
    }

    if (level < 67) {
        step(u"데이터베이스 구조 및 데이터 변경 시작"_s);
        logStep(db, u"[동의자료전송기능추가처리] 데이터베이스 구조 및 데이터 변경 시작"_s);
        if (relay) {
            // Members the bank has registered are set to 'P'. The next statement turns the
            // unregistered ones from 'P' to '0' and leaves their other values alone.
            run(u"UPDATE "_s + members
                + u" SET cms_agree_status = 'P' WHERE settle_accounts = '1' AND cms_status NOT IN ("_s + unregistered
                + u")"_s);
            run(u"UPDATE "_s + members
                + u" SET cms_agree_status = '0' WHERE settle_accounts = '1' AND cms_status IN ("_s + unregistered
                + u") AND cms_agree_status = 'P'"_s);
        }
        setLevel(u"67"_s);
        logStep(db, u"[동의자료전송기능추가처리] 고객정보 수정 완료"_s);
        if (yield)
            yield();
        step(u"데이터베이스 구조 및 데이터 변경 처리 완료"_s);
        logStep(db, u"[동의자료전송기능추가처리] 데이터베이스 구조 및 데이터 변경 처리 완료"_s);
    }

    // No evidence is asked while the client does not take part in the
    // agreement-evidence service; once it does, new and failed members need it.
    if (!relay && !s.AgreementFilesEnabled)
        run(u"UPDATE "_s + members
            + u" SET cms_agree_status = 'P' WHERE settle_accounts = '1' "
              u"AND cms_agree_status = '0'"_s);
    // The reverse of the update above, but narrower: it reaches only unregistered members, so
    // registered ones keep their 'P'.
    if (!relay && s.AgreementFilesEnabled)
        run(u"UPDATE "_s + members + u" SET cms_agree_status = '0' WHERE settle_accounts = '1' AND cms_status IN ("_s
            + unregistered + u") AND cms_agree_status = 'P'"_s);
}

bool wheelHookFor(const QString& programFile)
{
    // Only the last extension is dropped: "dornsystem.exe" matches, "dornsystem.old.exe" does not.
    // Case counts too, so "DornSystem" fails.
    const QString name = QFileInfo(programFile).completeBaseName();
    return name == u"dornsystem"_s || name == u"DORNSystem"_s;
}

QString mainCaption(const core::SessionState& s)
{
    QString caption =
        u" VeltoCMS VER."_s + s.ProgramVersion + u" ["_s + s.CompanyName + u" / "_s + s.LoginId + u" / "_s
        + (LeadingNumber(s.TransferMode) == LeadingNumber(core::TransferModes::DirectKftc) ? u"금결원"_s : u"효성"_s)
        + u" 이용기관코드 : "_s + s.OrgCode + u"]"_s;
    // An empty or non-numeric status also reads as 0 and gets the test suffix.
    if (LeadingNumber(s.CompanyStatus) == 0)
        caption += u"-테스트중"_s;
    return caption;
}

} // namespace velto::session
