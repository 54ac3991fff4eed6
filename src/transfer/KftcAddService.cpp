#include "transfer/KftcAddService.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/BankClassifiers.h"
#include "shared/EvidenceStore.h"
#include "shared/FileOps.h"
#include "shared/MemberCodes.h"
#include "shared/PayerNumbers.h"
#include "shared/WorkFolders.h"
#include "shared/WorkTables.h"
#include "transfer/KftcBookkeeping.h"
#include "transfer/KftcCallModule.h"
#include "transfer/KftcSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;
using shared::sqlCode;

constexpr int kAccountWidth = 16;
constexpr int kRequestKeyWidth = 20;
constexpr int kResponseCodeWidth = 4;
constexpr int kResponseTextWidth = 250;
constexpr int kHolderNameWidth = 32;
constexpr int kWaitRounds = 41;
constexpr int kWaitMs = 500;

const QString kRegisterHead = u"[신규신청(출금이체신청등록)]"_s;
const QString kCancelHead = u"[해지신청(출금이체해지등록)]"_s;
const QStringList kEvidenceExtensions{u"jpg"_s, u"jpeg"_s, u"gif"_s, u"tif"_s, u"mp3"_s, u"wav"_s, u"wma"_s, u"pdf"_s};

// The request's values after trimming and cutting.
struct Request
{
    int kind = kAddServiceNameCheck;
    QString bankCode; // three digits
    QString account;
    QString payer;
    QString social;
    QString modulePayer;
};

// The agreement-evidence copy a registration prepared for the module.
struct Evidence
{
    bool prepared = false;
    QString prefix; // the member's store prefix, "<number>_"
    QString path;   // the copy under the module payer number
    QString kindDigit;
    QString extension;
};

bool fails(core::AppContext& c, const QString& text)
{
    c.messages().show(text);
    return true;
}

// The request's checks in their order; true when one refused it (its box shown).
bool refused(core::AppContext& c, const AddServiceForm& form, const Request& r)
{
    if (form.bankCode.trimmed().isEmpty() || r.account.isEmpty() || r.social.isEmpty())
        return fails(c, u"부가서비스 필수정보를 입력해주시기 바랍니다."_s);
    if (r.account.size() < 8)
        return fails(c, u"계좌번호를 자릿수(최소 8자리 이상)에 맞게 입력해주시기 바랍니다."_s);
    if (r.social.size() != 6 && r.social.size() != 10)
        return fails(c, u"예금주번호를 자릿수(사업자번호는 10자리, 생년월일은 6자리)에 맞게 입력해주시기 바랍니다."_s);
    if (r.kind != kAddServiceNameCheck && r.payer.isEmpty())
        return fails(c, u"[신규신청(출금이체신청등록)], [해지신청(출금이체해지등록)]\r\n"_s
                        u"서비스 이용시 납부자번호는 반드시 입력해야합니다."_s);
    const QString removeText = form.removeText.trimmed();
    const QString cmsText = form.cmsStatusText.trimmed();
    if (r.kind == kAddServiceRegister && (removeText != u"정상"_s || cmsText != u"신규"_s))
        return fails(c, kRegisterHead
                            + u"\r\n서비스 이용가능한 회원상태 또는 CMS상태가 아닙니다.\r\n\r\n"_s
                              u"이용가능 회원상태 : 정상, CMS상태 : 신규"_s);
    static const QStringList cancellable{u"신규신청완료"_s, u"출금불능"_s,   u"출금완료"_s,
                                         u"해지"_s,         u"해지신청중"_s, u"해지불능"_s};
    if (r.kind == kAddServiceCancel && !cancellable.contains(cmsText))
        return fails(c, kCancelHead
                            + u"\r\n서비스 이용가능한 CMS상태가 아닙니다.\r\n\r\n"_s
                              u"이용가능 CMS상태 : 신규신청완료, 출금불능, 출금완료, 해지, 해지신청중, 해지불능"_s);
    if (r.kind != kAddServiceCancel) {
        const QString label = shared::MergedBankLabel(r.bankCode);
        if (label != r.bankCode)
            return fails(c, kRegisterHead
                                + u"\r\n서비스 이용시 은행대표코드만 사용가능합니다.\r\n"_s
                                  u"고객카드에서 은행대표코드로 수정 후 사용해주시기 바랍니다.\r\n\r\n"_s
                                  u"이용가능 은행(은행대표코드) : "_s
                                + label);
    }
    return false;
}

// The member's one evidence file fetched from the store into today's
// EVDC folder and renamed to the module payer number. False (after its box)
// when the registration cannot go on.
bool prepareEvidence(KftcSession& session, const AddServiceForm& form, Request& r, Evidence& e)
{
    core::AppContext& c = session.context();
    if (form.agreeCode.trimmed() != u"1"_s)
        return !fails(c, kRegisterHead
                             + u"\r\n서비스 이용시 동의자료설정상태가 설정함인 경우에만 사용가능합니다.\r\n"_s
                               u"고객카드에서 동의자료를 설정 후 사용해주시기 바랍니다."_s);
    const QString evdc = shared::KftcWorkFolder(c, u"EVDC"_s);
    const QString folder = platform::joinPath(evdc, c.clock().pcToday().toString(u"yyyyMMdd"_s));
    for (const QString& f : {evdc, folder}) {
        if (const auto made = shared::MakeFolderIfMissing(f); !made)
            return !fails(c, made.error());
    }
    e.prefix = QString::number(r.payer.toLongLong()) + u'_';
    shared::EvidenceStore store(c);
    store.downloadMatching(e.prefix, folder);

    QStringList patterns;
    for (const QString& ext : kEvidenceExtensions)
        patterns.append(u"*."_s + ext);
    int found = 0;
    QString last;
    for (const QString& name : QDir(folder).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (name.toUpper().startsWith(e.prefix.toUpper())) {
            ++found;
            last = name;
        }
    }
    if (found >= 2)
        return !fails(c, kRegisterHead
                             + u"\r\n서비스 이용가능한 동의자료가 서버에 2건 이상 존재합니다.\r\n"_s
                               u"중복파일 정리를 위해 도른(1600-0000)으로 연락주시기 바랍니다."_s);
    if (found == 0) {
        const bool stored = store.findMatching(e.prefix);
        return !fails(c, kRegisterHead + u"\r\n서비스 이용가능한 동의자료가"_s + (stored ? QString() : u" 서버에"_s)
                             + u" 없습니다.\r\n고객카드에서 동의자료를 설정후 사용해주시기 바랍니다."_s);
    }
    const QString source = platform::joinPath(folder, last);
    if (!QFileInfo::exists(source))
        return !fails(c, kRegisterHead
                             + u"\r\n서비스 이용가능한 동의자료가 없습니다.\r\n"_s
                               u"고객카드에서 동의자료를 설정후 사용해주시기 바랍니다."_s);
    const qsizetype dot = last.indexOf(u'.');
    const QStringList parts = last.left(dot).split(u'_');
    const auto payer = shared::ConvertPayerNumber(c.db(), parts.value(0), u"make"_s);
    if (!payer)
        return !fails(c, payer.error());
    r.modulePayer = *payer;
    e.extension = last.mid(dot + 1);
    e.kindDigit = parts.value(4).left(1);
    e.path = platform::joinPath(folder, r.modulePayer + u'.' + e.extension);
    if (e.path != source) {
        QFile::remove(e.path);
        if (!QFile::rename(source, e.path))
            return !fails(c, u"동의자료 파일을 준비할 수 없습니다.\r\n"_s + e.path);
    }
    e.prepared = true;
    return true;
}

void setRow(core::Database& db, const QString& client, const QString& assignments, core::SqlValues values,
            const QString& inx)
{
    values.append(inx.toLongLong());
    db.ExecuteSql(u"UPDATE "_s + client + u".kftc_addserv SET "_s + assignments + u" WHERE kas_inx = ?"_s, values);
}

// The member's new state and its work-log entry; the new
// kas_post_cms_status.
QString moveMember(core::Database& db, const QString& client, const AddServiceForm& form, const Request& r,
                   const QString& code, const QString& text, bool evidenceAccepted)
{
    if (r.kind == kAddServiceNameCheck)
        return {};
    const qlonglong member = r.payer.toLongLong();
    const QString cmsText = form.cmsStatusText.trimmed();
    QString post;
    QString title;
    QString change;
    if (r.kind == kAddServiceRegister) {
        title = u"CMS 실시간 부가서비스 출금이체신청 처리결과"_s;
        if (code == u"0000"_s) {
            // Evidence KFTC did not take is still the member's only copy: its state and files stay.
            db.ExecuteSql(u"UPDATE "_s + client + u".member_user SET cms_status = "_s + sqlCode(CmsStatus::Registered)
                              + u", cms_error = ''"_s + (evidenceAccepted ? u", cms_agree_status = '3'"_s : QString())
                              + u" WHERE member_inx = ? AND `remove` = "_s + sqlCode(MemberState::Normal)
                              + u" AND cms_status + 0 < "_s + CmsStatus::Registered,
                          {member});
            post = CmsStatus::Registered;
        } else if (code == u"0016"_s) {
            db.ExecuteSql(u"UPDATE "_s + client + u".member_user SET cms_status = "_s + sqlCode(CmsStatus::Registered)
                              + u", cms_error = ?, cms_agree_status = 'P' WHERE member_inx = ? AND `remove` = "_s
                              + sqlCode(MemberState::Normal) + u" AND cms_status + 0 <= "_s + CmsStatus::Registered,
                          {text, member});
            post = CmsStatus::Registered;
        } else {
            db.ExecuteSql(u"UPDATE "_s + client + u".member_user SET cms_status = "_s + sqlCode(CmsStatus::Refused)
                              + u", cms_error = ? WHERE member_inx = ? AND `remove` = "_s + sqlCode(MemberState::Normal)
                              + u" AND cms_status + 0 < "_s + CmsStatus::Registered,
                          {text, member});
            post = CmsStatus::Refused;
        }
        change =
            u"CMS상태 ("_s + cmsText
            + (post == CmsStatus::Registered ? u") 에서 (신규신청완료) 로 변경"_s : u") 에서 (신규신청불능) 로 변경"_s);
    } else {
        title = u"CMS 실시간 부가서비스 출금해지 처리결과"_s;
        const bool done = code == u"0000"_s;
        post = done ? CmsStatus::CancelDone : CmsStatus::CancelRefused;
        db.ExecuteSql(
            u"UPDATE "_s + client + u".member_user SET `remove` = "_s + sqlCode(MemberState::Cancelled)
                + u", cms_status = ?, cms_error = ? WHERE member_inx = ? AND cms_status IN ("_s
                + shared::sqlCodes({CmsStatus::Registered, CmsStatus::Withdrawn, CmsStatus::WithdrawalFailed,
                                    CmsStatus::ToCancel, CmsStatus::CancelRequested, CmsStatus::CancelRefused})
                + u")"_s,
            {post, done ? QString() : text, member});
        change = u"회원상태 ("_s + form.removeText.trimmed() + u") 에서 (해지), CMS상태 ("_s + cmsText
                 + (done ? u") 에서 (해지완료) 로 변경"_s : u") 에서 (해지불능) 으로 변경"_s);
    }
    db.ExecuteSql(u"INSERT INTO "_s + client
                      + u".iltable (ildate, ilstat, ilcombo, ilsang, illinkinx) VALUES (?, '3', ?, ?, ?)"_s,
                  {db.context().clock().pcNow().toString(u"yyyy-MM-dd HH:mm"_s), title, change, member});
    return post;
}

// The registrations and cancellations asked of the centre, a row a member:
// written in the unit that writes the request's row, before the centre is
// asked; its key kept with the key; gone in the unit that records the
// answer, or when the module refused the request. A row found by a later
// press stands for a request whose answer nobody recorded (the program or its
// connection ended meanwhile, or an answer broke off): the centre may have
// taken it, so it is never asked again. With its key, the answer can still be
// asked for; without it, only the support desk can say.
// A name check changes nothing and is not recorded.
const QString kCallTable = u"kftc_addserv_call"_s;

struct Call
{
    bool found = false;
    int kind = 0;
    QString inx; // kas_inx of its request row
    QString key; // the centre's key, "" before it was kept
    bool evidenceAccepted = false;
};

// Made before any unit is opened: the statement commits by itself.
void ensureCallRecords(core::Database& db)
{
    shared::CreateClientTableIfMissing(db, kCallTable,
                                       u"member_inx BIGINT NOT NULL, kind SMALLINT NOT NULL, kas_inx BIGINT NOT NULL,"
                                       u" reqkey VARCHAR(20) NOT NULL DEFAULT '', evidence CHAR(1) NOT NULL DEFAULT '',"
                                       u" PRIMARY KEY (member_inx)"_s);
}

// The member's standing record of a request.
Call recordedCall(core::Database& db, const QString& client, qlonglong member)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT kind, kas_inx, reqkey, evidence FROM "_s + client + u'.' + kCallTable
                         + u" WHERE member_inx = ?"_s,
                     {member}, rs);
    if (rs.EOF_())
        return {};
    return {true, static_cast<int>(rs.number(0)), rs.text(1), rs.text(2), rs.text(3) == u"1"_s};
}

// Ends the member's record of the request; false when it no longer stands
// (another press recorded the request's end meanwhile).
bool endCall(core::Database& db, const QString& client, qlonglong member, const QString& inx)
{
    return db.ExecuteSql(u"DELETE FROM "_s + client + u'.' + kCallTable + u" WHERE member_inx = ? AND kas_inx = ?"_s,
                         {member, inx.toLongLong()})
           == 1;
}

// The lock a press holds for its member from before its claim to its last
// box. The record says what the centre may have been asked; the lock says
// whether a press is still at it: it goes with its PC's connection.
QString callLockName(const QString& clientNumber, qlonglong member)
{
    return core::NamedLock::forTable(clientNumber, kCallTable) + u'.' + QString::number(member);
}

QString underWayText(const QString& payer)
{
    return u"납부자번호("_s + payer + u")의 CMS 실시간 부가서비스 요청이 다른 PC에서 진행 중입니다."_s
           + u" 잠시 후 다시 시도하십시오."_s;
}

QString heldCallText(const QString& payer)
{
    return u"납부자번호("_s + payer
           + u")의 CMS 실시간 부가서비스 요청은 금결원에 보낸 뒤 결과를 받지 못해 다시 요청하지 않습니다.\r\n\r\n"_s
           + u"※ 이중 처리를 막기 위해 이 회원의 요청은 그대로 둡니다.\r\n"_s
           + u"※ 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
}

// One press of the request button, its steps in their order (run). A step
// that checks or calls answers false when it has ended the press with its box.
class AddServicePress
{
public:
    AddServicePress(KftcSession& session, const AddServiceForm& form)
        : m_session(session),
          m_c(session.context()),
          m_db(m_c.db()),
          m_s(m_c.session()),
          m_client(m_s.clientDatabase()),
          m_form(form)
    {
    }

    void run();

private:
    bool readRequest();
    bool holdMember();
    bool recordRequest();
    bool takeOverRecordedCall();
    bool askCentre();
    void waitForAnswer();
    bool fetchAnswer();
    QString resultText() const;
    bool recordAnswer();

    KftcSession& m_session;
    core::AppContext& m_c;
    core::Database& m_db;
    const core::SessionState& m_s;
    const QString m_client;
    const AddServiceForm& m_form;

    Request m_r;
    // What the centre is asked to change is recorded before it is asked.
    bool m_recorded = false;
    qlonglong m_member = 0;
    std::optional<core::NamedLock> m_pressing;
    Evidence m_e;
    QString m_key; // the centre's key of the request
    bool m_evidenceAccepted = false;
    // The answer.
    QString m_code;
    QString m_holder;
    QString m_text;
};

void AddServicePress::run()
{
    if (!readRequest() || !holdMember())
        return;
    if (m_r.kind == kAddServiceRegister && m_s.AgreementFilesEnabled && !prepareEvidence(m_session, m_form, m_r, m_e))
        return;
    if (m_recorded)
        ensureCallRecords(m_db);

    m_session.busy(u"CMS 실시간 부가서비스 정보 조회 중입니다."_s);
    m_session.addServInx.clear();
    if (!recordRequest() && !takeOverRecordedCall())
        return;
    if (!m_key.isEmpty() && m_evidenceAccepted && m_e.prepared) {
        // The centre took the evidence before: the copy made again for it goes.
        QFile::remove(m_e.path);
    }
    if (m_key.isEmpty() && !askCentre())
        return;
    waitForAnswer();
    if (!fetchAnswer())
        return;
    const QString result = resultText();
    const bool moved = recordAnswer();
    if (moved && m_r.kind == kAddServiceRegister && m_code == u"0000"_s && m_evidenceAccepted && m_e.prepared) {
        shared::EvidenceStore store(m_c);
        store.deleteMatching(m_e.prefix);
    }
    m_session.addServResult = result;
    m_c.messages().show(result, platform::Buttons::Ok, kAddServiceResultTitle);
}

// The request's values trimmed and cut, checked, and the module's payer number.
bool AddServicePress::readRequest()
{
    m_r.kind = addServiceKind(m_form.requestPosition);
    m_r.bankCode = QString(u"00"_s + m_form.bankCode.trimmed()).right(3);
    m_r.account = m_form.account.trimmed().left(kAccountWidth);
    m_r.payer = m_r.kind == kAddServiceNameCheck ? QString() : m_form.payerNo.trimmed();
    m_r.social = m_form.socialNo.trimmed();
    if (refused(m_c, m_form, m_r))
        return false;
    if (m_r.kind != kAddServiceNameCheck) {
        const auto payer = shared::ConvertPayerNumber(m_db, m_r.payer, u"make"_s);
        if (!payer) {
            m_c.messages().show(payer.error());
            return false;
        }
        m_r.modulePayer = *payer;
    }
    m_recorded = m_r.kind != kAddServiceNameCheck;
    m_member = m_r.payer.left(10).trimmed().toLongLong();
    return true;
}

// A registration or cancellation holds its member's lock to its last box.
bool AddServicePress::holdMember()
{
    if (!m_recorded)
        return true;
    m_pressing.emplace(m_db, callLockName(m_s.ClientNumber, m_member));
    if (!m_pressing->acquired()) {
        m_c.messages().show(m_pressing->refusal(underWayText(m_r.payer)));
        return false;
    }
    return true;
}

// The request's row, and the member's record as the claim another press
// checks; false when the member's record stood already.
bool AddServicePress::recordRequest()
{
    bool claimed = false;
    core::Transaction tx(m_db);
    m_db.ExecuteSql(u"INSERT INTO "_s + m_client
                        + u".kftc_addserv (kas_member_inx, kas_extkey, kas_bank_code, kas_account_no, kas_account_name,"
                          u" kas_account_jumin, kas_remove, kas_cms_status, kas_divcode, kas_stime)"
                          u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, UNIX_TIMESTAMP())"_s,
                    {m_member, m_form.extKey.trimmed(), QString(m_r.bankCode + u"0000"_s), m_r.account,
                     m_form.name.trimmed(), m_r.social, m_form.removeCode.trimmed(), m_form.cmsStatusCode.trimmed(),
                     QString::number(m_r.kind)});
    m_session.addServInx = m_db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toString();
    claimed = !m_recorded
              || m_db.ExecuteSql(u"INSERT IGNORE INTO "_s + m_client + u'.' + kCallTable
                                     + u" (member_inx, kind, kas_inx) VALUES (?, ?, ?)"_s,
                                 {m_member, m_r.kind, m_session.addServInx.toLongLong()})
                     == 1;
    if (claimed)
        tx.commit();
    else
        tx.rollback();
    return claimed;
}

// The member's standing record of a request of this kind whose key was kept:
// the press asks for that request's answer. Any other holds the member.
bool AddServicePress::takeOverRecordedCall()
{
    const Call held = recordedCall(m_db, m_client, m_member);
    if (!held.found || held.key.isEmpty() || held.kind != m_r.kind) {
        m_session.addServInx.clear();
        m_c.messages().show(heldCallText(m_r.payer));
        return false;
    }
    m_session.addServInx = held.inx;
    m_key = held.key;
    m_evidenceAccepted = held.evidenceAccepted;
    return true;
}

// The evidence call and the request call; the centre's key kept with the
// request's row and the member's record.
bool AddServicePress::askCentre()
{
    const char kind = static_cast<char>(m_r.kind);
    const QByteArray bank = kftcBytes(m_r.bankCode);
    const QByteArray account = kftcBytes(m_r.account);
    const QByteArray payer = kftcBytes(m_r.modulePayer);
    const QByteArray social = kftcBytes(m_r.social);

    m_session.replyBuf.clear();
    m_session.yield();
    const char evidenceKind = m_e.prepared && !m_e.kindDigit.isEmpty() ? m_e.kindDigit.at(0).toLatin1() : '0';
    m_session.lastResult = m_session.module().CP_AdditionalServiceSendEimgFile(
        static_cast<char>(53), bank, account, payer, social, m_s.AgreementFilesEnabled ? "Y" : "N", evidenceKind,
        kftcBytes(m_e.extension), 0.0, m_session.replyBuf);
    m_session.yield();
    m_evidenceAccepted = m_session.lastResult == 0;
    if (!m_evidenceAccepted) {
        const QString reply = kftcText(m_session.replyBuf);
        m_session.showKftcError(kKftcAddServiceWork);
        setRow(m_db, m_client, u"kas_resultcode = ?"_s, {reply.left(kRequestKeyWidth)}, m_session.addServInx);
    } else if (m_e.prepared) {
        QFile::remove(m_e.path);
    }

    m_session.replyBuf.clear();
    m_session.yield();
    m_session.lastResult =
        m_session.module().CP_AdditionalServiceReq(kind, bank, account, payer, social, m_session.replyBuf);
    m_session.yield();
    if (m_session.lastResult == kKftcLinkUnknown && m_recorded) {
        // The centre may have taken the request, and only it knows the key: the record stays
        // without one and holds the member.
        m_session.keepKftcError(kKftcAddServiceWork);
        m_c.messages().show(heldCallText(m_r.payer));
        return false;
    }
    if (m_session.lastResult != 0) {
        // Refused by the module, the request changed nothing: the member may be asked for again.
        if (m_recorded)
            endCall(m_db, m_client, m_member, m_session.addServInx);
        m_session.showKftcError(kKftcAddServiceWork);
        return false;
    }
    m_key = kftcText(m_session.replyBuf).left(kRequestKeyWidth);
    // One statement keeps the key on both rows: a rerun finds it on both or on neither.
    if (m_recorded)
        m_db.ExecuteSql(u"UPDATE "_s + m_client + u".kftc_addserv a JOIN "_s + m_client + u'.' + kCallTable
                            + u" k ON k.kas_inx = a.kas_inx SET a.kas_resultcode = ?, k.reqkey = ?, k.evidence = ?"
                              u" WHERE a.kas_inx = ?"_s,
                        {m_key, m_key, m_evidenceAccepted ? u"1"_s : u"0"_s, m_session.addServInx.toLongLong()});
    else
        setRow(m_db, m_client, u"kas_resultcode = ?"_s, {m_key}, m_session.addServInx);
    return true;
}

void AddServicePress::waitForAnswer()
{
    for (int round = 0; round < kWaitRounds; ++round) {
        m_session.yield();
        m_session.pause(kWaitMs);
    }
    m_session.yield();
}

// The answer under the key: its code, the holder's name and the code's text.
bool AddServicePress::fetchAnswer()
{
    KftcReplyBuffer codeBuf;
    KftcReplyBuffer dataBuf;
    m_session.lastResult =
        m_session.module().CP_AdditionalServiceRes(static_cast<char>(m_r.kind), kftcBytes(m_key), codeBuf, dataBuf);
    m_code = kftcText(codeBuf);
    if (m_session.lastResult != 0) {
        // The centre took the request under its key, whatever became of this answer: the record
        // keeps the key, and the next press asks for the answer under it again.
        setRow(m_db, m_client, u"kas_responsecode = ?, kas_etime = UNIX_TIMESTAMP()"_s,
               {m_code.left(kResponseCodeWidth)}, m_session.addServInx);
        m_session.showKftcError(u"CMS 실시간 부가서비스 결과 (응답코드:"_s + m_code + u')');
        return false;
    }
    m_holder = kftcText(dataBuf);
    m_text = addServiceText(m_db, m_code);
    return true;
}

QString AddServicePress::resultText() const
{
    QString result = u"거래구분 : "_s + m_form.requestText + u"\r\n은행(코드) : "_s + m_form.bankText + u'('
                     + m_r.bankCode + u")\r\n지정출금계좌번호 : "_s + m_r.account + u"\r\n"_s;
    if (m_r.kind != kAddServiceNameCheck)
        result += u"납부자번호 : "_s + m_r.payer + u"\r\n고객명 : "_s + m_form.name.trimmed() + u"\r\n"_s;
    result += u"예금주번호 : "_s + m_r.social + u"\r\n"_s;
    if (m_r.kind == kAddServiceNameCheck && !m_holder.isEmpty())
        result += u"고객실명 : "_s + m_holder + u"\r\n"_s;
    result += u"응답코드 : "_s + m_code + u"\r\n응답메세지 : "_s + m_text;
    return result;
}

// The answer, the member's new state and the end of the record are one unit:
// a rerun finds all or none. Another press that asked for the same answer and
// recorded it first has moved the member already: false.
bool AddServicePress::recordAnswer()
{
    core::Transaction tx(m_db);
    if (m_recorded && !endCall(m_db, m_client, m_member, m_session.addServInx)) {
        tx.rollback();
        return false;
    }
    setRow(m_db, m_client, u"kas_responsecode = ?, kas_etime = UNIX_TIMESTAMP()"_s, {m_code.left(kResponseCodeWidth)},
           m_session.addServInx);
    const QString post = moveMember(m_db, m_client, m_form, m_r, m_code, m_text, m_evidenceAccepted);
    if (m_r.kind == kAddServiceNameCheck && !m_holder.isEmpty())
        setRow(m_db, m_client, u"kas_post_cms_status = ?, kas_responsestr = ?, kas_account_name = ?"_s,
               {post, m_text.left(kResponseTextWidth), m_holder.left(kHolderNameWidth)}, m_session.addServInx);
    else
        setRow(m_db, m_client, u"kas_post_cms_status = ?, kas_responsestr = ?"_s,
               {post, m_text.left(kResponseTextWidth)}, m_session.addServInx);
    tx.commit();
    return true;
}

} // namespace

int addServiceKind(int requestPosition)
{
    return requestPosition == 2 ? kAddServiceRegister : requestPosition == 3 ? kAddServiceCancel : kAddServiceNameCheck;
}

void requestAddService(KftcSession& session, const AddServiceForm& form)
{
    AddServicePress(session, form).run();
}

void showLastAddServiceResult(KftcSession& session)
{
    if (!session.addServResult.isEmpty())
        session.context().messages().show(session.addServResult, platform::Buttons::Ok, kAddServiceResultTitle);
}

} // namespace velto::transfer
