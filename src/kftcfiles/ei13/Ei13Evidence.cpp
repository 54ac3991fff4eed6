/*
 * Decides which evidence files in the local folder may go into an EI13 request, and removes those
 * that fail the tests. selectEvidenceFiles downloads the store's files, lists the folder and lets
 * one Checker judge each name against its member's row. It then lists the folder again and marks
 * the names that passed and whose member is not excluded. SelectEi13Evidence puts the date checks
 * and a bank code check in front of this for the Kftc road. The checks change state as they go:
 * local files, the store and a member's agreement status can all be altered before a selection is
 * returned.
 */
#include "kftcfiles/ei13/Ei13Evidence.h"

#include "platform/FileList.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/EvidenceStore.h"
#include "shared/FileOps.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/PayerNumbers.h"
#include "shared/ProcessLog.h"
#include "kftcfiles/RequestReport.h"
#include "members/registration/EvidenceFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <filesystem>
#include <fstream>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// The largest evidence file each road's size field holds, and the relay's
// largest piece number.
constexpr qint64 kKftcLargestFile = 9'999'999;
constexpr qint64 kRelayLargestFile = 999'999;
constexpr qint64 kRelayPieceChars = 60'000;
constexpr qint64 kRelayMostPieces = 99;

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;
using shared::sqlCode;

// The integer value of a text as the checks read it: 0 when it is no number.
qint64 valueOf(const QString& text)
{
    // Surrounding blanks are ignored: " 003" reads as 3, while "3a" and an empty text both read as
    // 0.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// The member row a file is checked against.
struct EvidenceMember
{
    QString bank3;
    QString account;
    QString remove;
    QString cmsStatus;
    QString agreeStatus;
    QString username;
};

// The members the listed files name, read in statements of a thousand member
// numbers each (bound as one JSON text) rather than one statement a file.
QHash<qint64, EvidenceMember> lookUpMembers(core::Database& db, const QString& clientDb, const QStringList& listing)
{
    // With 2,500 different members the loop below runs three statements, for 1,000, 1,000 and 500
    // numbers. A member with several files is asked for once, and names that do not parse ask for
    // nobody.
    constexpr qsizetype kMembersPerStatement = 1000;
    QList<qint64> numbers;
    QSet<qint64> seen;
    for (const QString& name : listing) {
        if (const std::optional<Ei13NameParts> parts = parseEvidenceName(name)) {
            if (!seen.contains(parts->memberNumber)) {
                seen.insert(parts->memberNumber);
                numbers.append(parts->memberNumber);
            }
        }
    }
    QHash<qint64, EvidenceMember> members;
    // Nulls are turned into empty texts, so the checks need no null case. A member whose
    // settle_accounts is not '1' brings no row, and check then treats the file as having no
    // member.
    const QString sql = u"SELECT member_inx, LEFT(IFNULL(bank_code, ''), 3), IFNULL(account_no, ''), "
                        u"IFNULL(`remove`, ''), IFNULL(cms_status, ''), IFNULL(cms_agree_status, ''), "
                        u"IFNULL(username, '') FROM "_s
                        + clientDb
                        + u".member_user WHERE settle_accounts = '1' AND member_inx IN (SELECT k FROM "
                          u"JSON_TABLE(?, '$[*]' COLUMNS(k BIGINT PATH '$')) AS keys_)"_s;
    for (qsizetype from = 0; from < numbers.size(); from += kMembersPerStatement) {
        QString keys = u"["_s;
        for (qsizetype i = from; i < std::min(from + kMembersPerStatement, numbers.size()); ++i) {
            if (i > from)
                keys += u',';
            keys += QString::number(numbers[i]);
        }
        keys += u']';
        core::Recordset rs;
        db.OpenRecordset(sql, {keys}, rs);
        for (; !rs.EOF_(); rs.MoveNext())
            members.insert(rs.value(0).toLongLong(),
                           EvidenceMember{rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5), rs.text(6)});
    }
    return members;
}

// The local evidence folder as the checks see it: the folder's listing with
// the member's files found by the name before the first "_" (what the
// pattern "<m>_*.<ext>" matches), looked up afresh on disk each time.
class EvidenceFolder
{
public:
    EvidenceFolder(QString folder, const QStringList& listing) : m_folder(std::move(folder))
    {
        for (const QString& name : listing) {
            // A name without "_", or with nothing before it, belongs to no member and is left out.
            const qsizetype cut = name.indexOf(u'_');
            if (cut > 0)
                m_byMember[name.left(cut).toLower()].append(name);
        }
    }

    QString path(const QString& name) const { return platform::joinPath(m_folder, name); }
    bool present(const QString& name) const { return platform::isListedFile(path(name)); }

    // The member's files in the folder now, in name order.
    QStringList filesOf(qint64 memberNumber) const
    {
        QStringList files;
        // The names come from the listing given at construction, so a file removed by an earlier
        // check drops out here, but one added since is not noticed.
        for (const QString& name : m_byMember.value(QString::number(memberNumber))) {
            if (present(name))
                files.append(name);
        }
        return files;
    }

    QDateTime modified(const QString& name) const { return QFileInfo(path(name)).lastModified(); }

private:
    QString m_folder;
    QHash<QString, QStringList> m_byMember;
};

// Ranks two files of one member and account: the later date part, then the
// greater kind part, then the later modification of the local copy. Answers
// 1 when a ranks higher, -1 when b does, 0 on a full tie.
int rank(const EvidenceFolder& folder, const QString& a, const QString& b)
{
    // The comparison is on text, part by part. "12_004_555_240301_1.jpg" beats
    // "12_004_555_240229_5.jpg" on the date part alone, so the kind parts 1 and 5 are not looked
    // at.
    const QStringList pa = a.section(u'.', 0, 0).split(u'_');
    const QStringList pb = b.section(u'.', 0, 0).split(u'_');
    const QString dateA = pa.value(3);
    const QString dateB = pb.value(3);
    if (dateA != dateB)
        return dateA > dateB ? 1 : -1;
    const QString kindA = pa.value(4);
    const QString kindB = pb.value(4);
    if (kindA != kindB)
        return kindA > kindB ? 1 : -1;
    const QDateTime ma = folder.modified(a);
    const QDateTime mb = folder.modified(b);
    if (ma != mb)
        return ma > mb ? 1 : -1;
    return 0;
}

// Judges the files of one run, one call of check per listed name. The order matters, because a
// call may delete another file of the same member or change the member's row held here, and later
// calls see both. The results in passed and excluded are complete only after the last call.
class Checker
{
public:
    // Members are initialised in the order they are declared, not the order written here:
    // m_clientDb has to stay declared before m_members, whose initialiser uses it.
    Checker(core::Database& db, shared::EvidenceStore& store, Ei13Road road, const QString& folder,
            const QStringList& listing)
        : m_db(db),
          m_store(store),
          m_road(road),
          m_clientDb(db.session().clientDatabase()),
          m_folder(folder, listing),
          m_members(lookUpMembers(db, m_clientDb, listing))
    {
    }

    // The checks of one listed file.
    void check(const QString& name);

    // Members who get no file into the request. This outweighs passed: a passed name of an
    // excluded member is not chosen.
    QSet<qint64> excluded;
    QSet<QString> passed; // names that passed every test and may be written

private:
    void log(const QString& text) { (void)shared::WriteProcessLog(m_db, text, shared::LogMember); }
    bool removeLocal(const QString& name) { return QFile::remove(m_folder.path(name)); }
    // The checks after the tests: a file whose size or payer number does not
    // fit the road's fields is kept out, never cut.
    QString keptOutReason(const Ei13NameParts& parts, qint64 size);

    core::Database& m_db;
    shared::EvidenceStore& m_store;
    Ei13Road m_road;
    QString m_clientDb;
    EvidenceFolder m_folder;
    // The listed files' members as read before the checks; a check that
    // resets a member's agreement keeps its row here up to date.
    QHash<qint64, EvidenceMember> m_members;
};

QString Checker::keptOutReason(const Ei13NameParts& parts, qint64 size)
{
    // An empty answer means the file fits. The two roads have different limits, so each branch
    // returns on its own.
    if (m_road == Ei13Road::Kftc) {
        if (size > kKftcLargestFile)
            return u"파일크기("_s + QString::number(size) + u" byte) 초과"_s;
        if (!shared::ConvertPayerNumber(m_db, parts.member, u"make"_s))
            return u"납부자번호("_s + parts.member + u") 자릿수 초과"_s;
        return {};
    }
    // The base64 length, 4 characters for each 3 bytes begun, divided into pieces and rounded up.
    // 100,000 bytes give 33,334 groups, 133,336 characters and so 3 pieces.
    const qint64 pieces = (((size + 2) / 3) * 4 + kRelayPieceChars - 1) / kRelayPieceChars;
    if (size > kRelayLargestFile || pieces > kRelayMostPieces)
        return u"파일크기("_s + QString::number(size) + u" byte) 초과"_s;
    // The agreement date goes into an eight-character column.
    if (parts.date.size() > 8)
        return u"신청일자("_s + parts.date + u") 자릿수 초과"_s;
    if (relayKindCode(parts.kindNumber).isEmpty())
        return u"파일구분("_s + QString::number(parts.kindNumber) + u") 전송불가"_s;
    return {};
}

void Checker::check(const QString& name)
{
    // A name that follows no evidence naming is nobody's evidence: it stays
    // where it is, for a person to look at.
    const std::optional<Ei13NameParts> parsed = parseEvidenceName(name);
    if (!parsed) {
        log(u"출금동의자료["_s + name + u"] 제외, 파일명 형식 오류"_s);
        return;
    }
    const Ei13NameParts& f = *parsed;
    const qint64 m = f.memberNumber;
    const auto member = m_members.constFind(m);
    if (member == m_members.cend()) {
        // The store's copy may be the payer's only agreement: only the local
        // copy goes, and the next fetch brings it back.
        if (m_folder.present(name))
            removeLocal(name);
        log(u"출금동의자료["_s + name + u"] PC 사본 제거, CMS회원 없음(서버 보관)"_s);
        return;
    }
    const EvidenceMember mem = *member;
    const QString who = mem.username + u" ("_s + memberForLog(m) + u") "_s;

    const bool present = m_folder.present(name);
    const QStringList memberFiles = m_folder.filesOf(m);
    const int n = static_cast<int>(memberFiles.size());
    int r = n;
    // -1 stands for a file already gone, 0 for one that is empty or whose size could not be read.
    // Only 0 counts as a size error below.
    qint64 size = -1;
    if (present) {
        const auto s = shared::FileSize(m_folder.path(name));
        size = s ? *s : 0;
    }

    // Banks are compared as numbers, so "004" in the row matches a 4 from the name. Accounts have
    // to match as text, leading zeros included.
    const bool bankOk = valueOf(mem.bank3) == f.bankNumber;
    const bool accountOk = mem.account == f.account;

    // A file already gone was removed as a lesser duplicate: nothing is
    // ranked against it.
    if (present && n > 1) {
        // Compares this file with the member's others. One on the registered account that ranks
        // lower is deleted at once. One that ranks higher is left alone, and so is this file: it
        // can be removed when the better one has its own turn.
        const QString memberStart = QString::number(m) + u'_';
        const QString accountStart = memberStart + mem.bank3 + u'_' + mem.account;
        QString keep;
        for (const QString& g : memberFiles) {
            if (!g.startsWith(memberStart, Qt::CaseInsensitive) || g.startsWith(name, Qt::CaseInsensitive))
                continue;
            if (!g.startsWith(accountStart, Qt::CaseInsensitive)) {
                --r;
                continue;
            }
            if (!bankOk || !accountOk)
                continue;
            const int order = rank(m_folder, g, name);
            if (order > 0)
                keep = g;
            else if (order < 0)
                keep = name;
            if (keep.isEmpty() || keep == g)
                continue;
            if (m_folder.present(g)) {
                removeLocal(g);
                // Only the Kftc road deletes the duplicate from the store as well; on the other
                // road just the local copy goes.
                if (m_road == Ei13Road::Kftc) {
                    m_store.deleteExact(g);
                    log(who + u"출금동의자료["_s + g + u"] 제거, 중복 파일"_s);
                } else {
                    log(who + u"출금동의자료 제거, 중복 파일("_s + g + u")"_s);
                }
            }
            --r;
        }
    }

    // The tests do not stop at the first failure, so that the log line names all the reasons for a
    // removal together.
    QStringList reasons;
    if (!bankOk)
        reasons << u"은행("_s + QString::number(valueOf(mem.bank3)) + u'/' + QString::number(f.bankNumber)
                       + u") 다름"_s;
    if (!accountOk)
        reasons << u"계좌번호("_s + mem.account + u'/' + f.account + u") 다름"_s;
    if (mem.remove != MemberState::Normal)
        reasons << u"회원상태("_s + mem.remove + u") 정상외"_s;
    if (valueOf(mem.cmsStatus) > valueOf(CmsStatus::Refused))
        reasons << u"CMS상태("_s + mem.cmsStatus + u") 신규완료이상"_s;
    if (f.kindNumber == 0)
        reasons << u"파일구분("_s + QString::number(f.kindNumber) + u") 오류"_s;
    // The roads differ on the date part: "000000" is accepted for Kftc, which only wants it
    // filled, but refused on the other road, where it reads as 0.
    if (m_road == Ei13Road::Kftc) {
        if (f.date.isEmpty())
            reasons << u"신청일자("_s + f.date + u") 오류"_s;
    } else if (valueOf(f.date) == 0) {
        reasons << u"신청일자("_s + QString::number(valueOf(f.date)) + u") 오류"_s;
    }
    if (size == 0)
        reasons << u"파일크기("_s + QString::number(size) + u" byte) 오류"_s;

    if (reasons.isEmpty()) {
        // The file itself is in order but the member is not ready for a request, so the whole
        // member is set aside and the file stays in the folder and the store.
        if (mem.cmsStatus == CmsStatus::Refused || mem.agreeStatus != u"1") {
            excluded.insert(m);
            return;
        }
        if (!present)
            return;
        // A file too large or otherwise unfit for the road's fields is only logged. It is neither
        // passed nor deleted, unlike one that failed a test above.
        if (const QString out = keptOutReason(f, size); !out.isEmpty()) {
            log(who + u"출금동의자료["_s + name + u"] 제외, "_s + out);
            return;
        }
        passed.insert(name);
        return;
    }

    if (present)
        removeLocal(name);
    else
        log(who + u"출금동의자료["_s + name + u"] 제거(실패:파일확인불가-"_s + m_folder.path(name) + u")"_s);
    // Reached by failed files alone. The store's copy goes too, on both roads; otherwise the next
    // download would bring the file back.
    m_store.deleteExact(name);
    const bool lastEvidence = (n == 1 && r == 1) || (n > 1 && r <= 0);
    const bool resettable = (mem.agreeStatus == u"0" || mem.agreeStatus == u"1")
                            && (mem.cmsStatus == CmsStatus::New || mem.cmsStatus == CmsStatus::Refused)
                            && (mem.remove == MemberState::Normal || mem.remove == MemberState::OnHold);
    // A file gone before its turn left no evidence behind by this check.
    if (present && (size == 0 || (lastEvidence && resettable))) {
        m_db.ExecuteSql(u"UPDATE "_s + m_clientDb + u".member_user SET cms_agree_status = '0' WHERE member_inx = ?"_s,
                        {m});
        // Keeps the cached row in step with the database. The member's later files in this run
        // then see '0', and one that passes the tests puts the member into excluded.
        m_members[m].agreeStatus = u"0"_s;
        reasons << u"상태값 미설정으로 변경됨"_s;
    }
    if (m_road == Ei13Road::Kftc)
        log(who + u"출금동의자료["_s + name + u"] 제거"_s + u", "_s + reasons.join(u", "_s));
    else
        log(who + u"출금동의자료 제거"_s + u", "_s + reasons.join(u", "_s));
}

QStringList listEvidence(const QString& folder)
{
    return platform::listFiles(folder, members::evidencePatterns());
}

} // namespace

// Splits "12_004_555_240301_1.jpg" into member 12, bank 4, account 555, date 240301, kind 1 and
// extension jpg. Parts after the fifth, and anything after a second dot, are ignored.
std::optional<Ei13NameParts> parseEvidenceName(const QString& name)
{
    const QStringList pieces = name.split(u'.');
    const QStringList parts = pieces.value(0).split(u'_');
    if (parts.size() < 5)
        return std::nullopt;
    Ei13NameParts p;
    p.member = parts[0];
    p.bank = parts[1];
    p.account = parts[2];
    p.date = parts[3];
    p.kind = parts[4];
    p.ext = pieces.value(1);
    bool memberOk = false;
    p.memberNumber = p.member.toLongLong(&memberOk);
    // memberOk also catches a digit string too long for 64 bits. The account and date parts are
    // not judged here; check does that against the member's row and the road.
    if (!shared::IsDigits(p.member) || !memberOk || !shared::IsDigits(p.bank.trimmed()) || !shared::IsDigits(p.kind))
        return std::nullopt;
    p.bankNumber = p.bank.trimmed().toInt();
    // Digits too long for an int give 0, which check then reports as a kind error.
    p.kindNumber = p.kind.toInt();
    return p;
}

QString memberForLog(qint64 memberNumber)
{
    // Padded to ten places, so 123 becomes "0000000123"; a longer number is kept whole.
    return QString::number(memberNumber).rightJustified(10, u'0');
}

QString relayKindCode(int kindDigit)
{
    // Several kinds share one code, so the kind cannot be told back from it. A kind not listed
    // gives an empty text, which keptOutReason takes as a reason to keep the file out.
    switch (kindDigit) {
    case 1:
    case 3:
        return u"01"_s;
    case 4:
    case 5:
        return u"02"_s;
    case 2:
        return u"03"_s;
    default:
        return {};
    }
}

QString ei13AlreadyMadeText()
{
    return u"선택한 일자로 이미 파일이 생성 되었습니다. 중복생성은 할 수 없습니다."_s;
}

qlonglong ei13FilesOf(core::Database& db, const QDate& fileDate)
{
    // SUBSTRING counts from 1, so position 5 skips the first four characters: "EI13240301" is
    // compared as "240301".
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase()
                        + u".ei13 WHERE SUBSTRING(filename, 5) = ?"_s,
                    {fileDate.toString(u"yyMMdd"_s)})
        .toLongLong();
}

QString ei13LockName(core::Database& db)
{
    return core::NamedLock::forTable(db.session().ClientNumber, u"ei13"_s);
}

void showEi13Failure(core::Database& db, const QString& where, int number, const QString& text)
{
    db.context().messages().show(u"Error["_s + where + u" Line]: "_s + QString::number(number) + u' ' + text,
                                 platform::Buttons::Ok, platform::MessageBox::programTitle());
}

Ei13Selection selectEvidenceFiles(core::Database& db, shared::EvidenceStore& store, Ei13Road road,
                                  const Ei13Hooks& hooks)
{
    Ei13Selection selection;
    const QString folder = store.localFolder();
    selection.folder = folder;
    const platform::MessageBox messages = db.context().messages();
    const QString workFolder = shared::KftcWorkFolder(db.context(), u"EI13"_s);
    if (road == Ei13Road::Kftc) {
        (void)shared::MakeFolderIfMissing(workFolder);
        (void)shared::MakeFolderIfMissing(folder);
        store.downloadAll();
    } else {
        store.downloadAll();
        (void)shared::MakeFolderIfMissing(workFolder);
        (void)shared::MakeFolderIfMissing(folder);
    }

    // The listing has to follow the download, because the checker judges only the names in this
    // snapshot. An empty folder path gives an empty list rather than a search somewhere else.
    const QStringList listing = folder.isEmpty() ? QStringList() : listEvidence(folder);
    Checker checker(db, store, road, folder, listing);
    for (const QString& name : listing)
        checker.check(name);

    // Listed afresh because the checks delete files: a name can pass on its own turn and still be
    // removed later by a better duplicate. Such a name is missing here and so cannot be chosen.
    selection.listing = folder.isEmpty() ? QStringList() : listEvidence(folder);
    selection.excluded = checker.excluded;
    for (const QString& name : std::as_const(selection.listing)) {
        const std::optional<Ei13NameParts> parts = parseEvidenceName(name);
        const bool chosen = parts && checker.passed.contains(name) && !checker.excluded.contains(parts->memberNumber);
        // One entry for each name, false ones too, so that an index in chosen always means the
        // same index in listing.
        selection.chosen.append(chosen);
        if (chosen)
            ++selection.count;
    }
    if (selection.count == 0) {
        messages.show(u"생성할 동의자료 파일이 없습니다."_s, platform::Buttons::Ok,
                      platform::MessageBox::programTitle());
        if (hooks.reload)
            hooks.reload();
        return selection;
    }
    // Set only when at least one file is chosen; the return above leaves the flag at its starting
    // value.
    selection.stopped = false;
    return selection;
}

// Refuses an invalid date, an empty client database, and a date for which either request file is
// already recorded. Each refusal comes before the update and the download, so it changes no member
// and fetches nothing.
Ei13Selection SelectEi13Evidence(core::Database& db, shared::EvidenceStore& store, const QDate& fileDate,
                                 const Ei13Hooks& hooks)
{
    const platform::MessageBox messages = db.context().messages();
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty() || !fileDate.isValid())
        return {};
    const QString yymmdd = fileDate.toString(u"yyMMdd"_s);
    const qlonglong eb13 =
        db.QueryValue(u"SELECT COUNT(*) FROM "_s + clientDb + u".ea13 WHERE SUBSTRING(filename, 5) = ?"_s, {yymmdd})
            .toLongLong();
    if (eb13 > 0) {
        messages.show(u"선택한 일자로 이미 EB13파일이 생성 되었습니다.\r\n\r\n신규고객을 포함한 EB13파일의 재 생성을 "
                      u"원하실 경우\r\n도른(1600-0000)으로 연락주시기 바랍니다."_s);
        return {};
    }
    if (ei13FilesOf(db, fileDate) > 0) {
        // The name looked for on disk carries month and day only, "EI130301" for 1 March 2024,
        // while the table is searched by "240301" with the year.
        RequestFileWriting::placeLeftOver(shared::findEntry(shared::KftcWorkFolder(db.context(), u"EI13"_s),
                                                            u"EI13"_s + fileDate.toString(u"MMdd"_s)));
        messages.show(ei13AlreadyMadeText());
        return {};
    }
    // Has to run before the selection, which reads the members once. New members whose bank code
    // is not seven characters long become Refused here, and check then excludes them if their file
    // passes the tests.
    db.ExecuteSql(u"UPDATE "_s + clientDb + u".member_user SET cms_status = "_s + sqlCode(CmsStatus::Refused)
                      + u", cms_error = ? WHERE settle_accounts = '1' AND cms_status = "_s + sqlCode(CmsStatus::New)
                      + u" AND `remove` = "_s + sqlCode(MemberState::Normal)
                      + u" AND CHAR_LENGTH(IFNULL(bank_code, '')) <> 7"_s,
                  {u"은행코드오류"_s});
    return selectEvidenceFiles(db, store, Ei13Road::Kftc, hooks);
}

std::optional<QByteArray> readEvidenceBytes(const QString& path)
{
    const std::filesystem::path p(path.toStdString());
    std::error_code ec;
    // The error code form does not throw; size means nothing until ec has been tested below.
    const auto size = std::filesystem::file_size(p, ec);
    std::ifstream in(p, std::ios::binary);
    if (ec || !in)
        return std::nullopt;
    // The buffer may start uninitialised because a read that brings fewer bytes than asked for
    // fails and returns nothing. An empty file skips the read and gives an empty array, not a
    // failure.
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (size > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

LineBatch ei13LineBatch(core::Database& db)
{
    return LineBatch(db, u"file_ei13"_s,
                     {u"seq_num"_s, u"reg_date"_s, u"user_no"_s, u"bank_code"_s, u"account_no"_s, u"sign_date"_s},
                     u"cms_agree_status = '2'"_s);
}

} // namespace velto::kftcfiles
