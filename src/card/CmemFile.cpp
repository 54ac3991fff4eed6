/*
 * Finds the card members to be registered or cancelled and writes them out as one CMEM file, held
 * in database rows. Listing first marks new members with unusable data as refused, then returns
 * the rest as grid cells. MakeCmemFile takes those cells as they stand and turns them into detail
 * lines through cmemLine, moving the members to their requested states in the same transaction.
 * The SQL conditions at the top are shared by marking, counting, listing and writing, so a change
 * to one of them reaches several steps.
 */
#include "card/CmemFile.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "shared/RequestFileTexts.h"
#include "shared/ServerClock.h"
#include "kftcfiles/LineBatch.h"
#include "kftcfiles/RequestReport.h"

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;
using shared::sqlCode;
using shared::sqlCodes;

// Tests the number as stored, hyphens included: 01012345678 has 11 characters and passes, while
// 010-1234-5678 has 13 and fails.
const QString kMobileOk = u"LEFT(certificate_number, 3) IN ('010', '011', '016', '017', '018', '019') "
                          u"AND LENGTH(certificate_number) IN (10, 11)"_s;
// New and to-cancel members of a billed or cancelled row, and the old rows that a card change left.
const QString kDue = u"settle_accounts = '5' AND ((cms_status IN ("_s + sqlCodes({CmsStatus::New, CmsStatus::ToCancel})
                     + u") AND `remove` IN ("_s + sqlCodes({MemberState::Normal, MemberState::Cancelled})
                     + u")) OR (`remove` = "_s + sqlCode(MemberState::Deleted) + u" AND cms_status = "_s
                     + sqlCode(CmsStatus::Superseded) + u"))"_s;
// Narrower than kDue on purpose of the marking: members to cancel and superseded rows don't match,
// so they keep their status even when their card data is bad.
const QString kNewUnsent = u"settle_accounts = '5' AND cms_status = "_s + sqlCode(CmsStatus::New)
                           + u" AND `remove` = "_s + sqlCode(MemberState::Normal);
// The file's line kind: a billed member is registered, any other cancelled.
const QString kIsRegistration = u"`remove` = "_s + sqlCode(MemberState::Normal);

// Must follow the order of CmemTargetColumn and of the SELECT in ListCmemTargets, since cells are
// read by index. The width of 0 keeps cms_status out of sight, yet its cell is still needed for
// oldcms_status.
QList<core::GridColumn> targetColumns()
{
    return {{u"고객명"_s, 1400, 1, -1, {}},       {u"상호"_s, 1400, 1, -1, {}},
            {u"이체예정일"_s, 1200, 4, -1, {}},   {u"카드번호"_s, 2200, 1, -1, {}},
            {u"예금주명"_s, 1400, 1, -1, {}},     {u"유효년월"_s, 900, 4, -1, {}},
            {u"처리"_s, 700, 4, -1, {}},          {u"납부자번호"_s, 1500, 4, -1, {}},
            {u"CMS에러"_s, 3000, 1, -1, {}},      {u"cms_status"_s, 0, 1, -1, {}},
            {u"카드주휴대폰"_s, 1400, 1, -1, {}}, {u"이메일_영수증"_s, 1400, 1, -1, {}},
            {u"상품명_영수증"_s, 1400, 1, -1, {}}};
}

// Compares the name from its fifth character, so CMEM240315 is found by 240315.
bool fileOfDateExists(core::Database& db, const QString& yymmdd)
{
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase()
                             + u".cdmem WHERE SUBSTRING(filename, 5) = ?"_s,
                         {yymmdd})
               .toLongLong()
           > 0;
}

} // namespace

void markBadCardMembers(core::Database& db)
{
    const QString member = db.session().clientDatabase() + u".member_user"_s;
    // The open parameter is the reason stored in cms_error; each use below appends its own test.
    const QString refuse = u"UPDATE "_s + member + u" SET cms_status = "_s + sqlCode(CmsStatus::Refused)
                           + u", cms_error = ? WHERE "_s + kNewUnsent;
    db.ExecuteSql(refuse + u" AND (LENGTH(account_jumin) <> 4 OR LENGTH(account_no) > 16)"_s,
                  {u"카드자릿수오류 또는 유효년월 오류"_s});
    // Rows refused by the update above no longer have the new status and can't match here. A
    // member with both faults therefore keeps the card data reason.
    db.ExecuteSql(refuse + u" AND NOT ("_s + kMobileOk + u")"_s, {u"카드주휴대폰오류"_s});
}

CmemTargets ListCmemTargets(core::Database& db)
{
    // Has to run before the query, so that the refused members have already dropped out of kDue.
    markBadCardMembers(db);
    core::Recordset rs;
    // The length and mobile tests are repeated because marking covers new members alone; a
    // cancellation that fails them is left out without a mark. The email and goods name come as a
    // pair, both empty unless p_tax is '3' and an email exists. Ordering by the comparison puts
    // registrations (0) ahead of cancellations (1).
    db.OpenRecordset(u"SELECT username, client_company, inday, account_no, account_name, account_jumin, "
                     u"IF("_s
                         + kIsRegistration + u", '신규', '해지'), LPAD(member_inx, 10, '0'), IF(cms_status = "_s
                         + sqlCode(CmsStatus::Refused)
                         + u", cms_error, ''), cms_status, REPLACE(certificate_number, '-', ''), "
                           u"IF(p_tax = '3' AND user_email <> '', user_email, ''), "
                           u"IF(p_tax = '3' AND user_email <> '', cash_receipt_info, '') FROM "_s
                         + db.session().clientDatabase() + u".member_user WHERE "_s + kDue
                         + u" AND LENGTH(account_jumin) = 4 AND LENGTH(account_no) <= 16 AND "_s + kMobileOk
                         + u" ORDER BY `remove` <> "_s + sqlCode(MemberState::Normal) + u", member_inx"_s,
                     {}, rs);
    CmemTargets targets;
    targets.columns = targetColumns();
    targets.cells = core::gridTexts(rs, targets.columns);
    return targets;
}

// Changes nothing, as it doesn't mark. A new member with a bad expiry is counted here until a
// listing refuses it, so the number can be higher than the list.
qint64 cmemDueCount(core::Database& db)
{
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase() + u".member_user WHERE "_s + kDue
                    + u" AND "_s + kMobileOk)
        .toLongLong();
}

// The values must stay in the order of the column names given to LineBatch in MakeCmemFile.
QList<QVariant> cmemLine(int seq, const QString& yymmdd, const QStringList& target)
{
    // Falls back from the card holder to the customer name and then to a fixed word, so the line
    // has a name even when both cells are empty.
    QString holder = target.value(TargetHolder);
    if (holder.isEmpty())
        holder = target.value(TargetName);
    if (holder.isEmpty())
        holder = u"빈값"_s;
    // Anything but 신규 becomes kind 3. The payer cell 0000001234 is stored as the number 1234, and
    // the status cell keeps the member's state from before this file.
    return {seq,
            yymmdd,
            QString(target.value(TargetKind) == u"신규"_s ? u"1"_s : u"3"_s),
            target.value(TargetPayer).toLongLong(),
            shared::FullWidth(holder, 10),
            target.value(TargetCard),
            target.value(TargetValid),
            target.value(TargetStatus),
            target.value(TargetPhone),
            target.value(TargetEmail),
            shared::FullWidth(target.value(TargetGoods), 15)};
}

CardDateRange cardRegisterRange(core::Database& db, bool laterAllowed)
{
    const QDate date = shared::CardRegisterDate(db);
    // Year 9999 stands for no upper bound.
    return {date, laterAllowed ? QDate(9999, 12, 31) : date};
}

// Every outcome other than Written returns with no line, member state or file row stored. The
// targets are not read again from member_user, so the caller should pass a freshly made list.
CmemOutcome MakeCmemFile(core::Database& db, const QDate& fileDate, const CmemTargets& targets, const CmemHooks& hooks)
{
    const core::SessionState& s = db.session();
    const platform::MessageBox messages = db.context().messages();
    const QString clientDb = s.clientDatabase();
    const QString yymmdd = fileDate.toString(u"yyMMdd"_s);
    const auto yield = [&hooks] {
        if (hooks.yield)
            hooks.yield();
    };

    if (shared::IsHoliday(db, fileDate)) {
        messages.show(u"토,일 (지정휴일) 인경우 파일을 생성 할 수 없습니다."_s);
        return CmemOutcome::Holiday;
    }
    if (targets.count() == 0) {
        messages.show(u"신규/해지 대상 회원이 없습니다."_s);
        return CmemOutcome::NoTargets;
    }
    // The date rule once more: the day or the noon cut-off may have passed.
    const QDate today = shared::CardRegisterDate(db);
    // Checks the lower bound alone: if the earliest date is the 15th, a file for the 14th is
    // turned back and the screen is given the 15th, while one for the 16th goes on.
    if (fileDate < today) {
        messages.show(u"파일생성을 할수 없는 일자입니다.(파일일자를 재조정 합니다.)"_s);
        if (hooks.setDate)
            hooks.setDate(today);
        return CmemOutcome::DateReset;
    }
    // One file per date.
    if (fileOfDateExists(db, yymmdd)) {
        messages.show(shared::fileOfDateMadeText());
        return CmemOutcome::AlreadyMade;
    }

    // A second PC making the same client's file waits its turn and then finds the date taken.
    core::NamedLock lock(db, core::NamedLock::forTable(s.ClientNumber, u"cdmem"_s), hooks.lockWaitSeconds);
    if (!lock.acquired()) {
        messages.show(lock.refusal(shared::fileOfDateMadeText()));
        return CmemOutcome::AlreadyMade;
    }
    // Cancellations are derived from this count: 12 targets with 9 registrations are stored as 9,
    // 3 and 12.
    qint64 created = 0;
    {
        core::Transaction unit(db);
        // Two PCs can both pass the check made before the lock; the one that waited finds the
        // other's file here.
        if (fileOfDateExists(db, yymmdd)) {
            unit.rollback();
            messages.show(shared::fileOfDateMadeText());
            return CmemOutcome::AlreadyMade;
        }
        // The last argument sets the new state of the members. sqlCodes yields both codes
        // separated by a comma, which become the two branches of the IF, so their order matters:
        // requested for a billed member, cancel requested for any other, including superseded
        // rows.
        kftcfiles::LineBatch lines(db, u"cdmem_detail"_s,
                                   {u"seq_num"_s, u"reg_date"_s, u"reg_kind"_s, u"user_no"_s, u"account_name"_s,
                                    u"card_no"_s, u"valid_yymm"_s, u"oldcms_status"_s, u"user_phone"_s, u"user_email"_s,
                                    u"goods_name"_s},
                                   u"cms_status = IF("_s + kIsRegistration + u", "_s
                                       + sqlCodes({CmsStatus::Requested, CmsStatus::CancelRequested}) + u')');
        for (int seq = 1; seq <= targets.count(); ++seq) {
            const QStringList& target = targets.cells[seq - 1];
            // The payer number goes along with the line to name the member whose state is updated.
            lines.add(cmemLine(seq, yymmdd, target), target.value(TargetPayer).toLongLong());
            if (target.value(TargetKind) == u"신규"_s)
                ++created;
            // With 250 targets the screen gets its turn after 100, 200 and 250. The transaction is
            // still open then, so nothing run in that turn may rely on the file being there.
            if (seq % kCmemRowBatch == 0 || seq == targets.count()) {
                yield();
            }
        }
        // Sends what is still collected; it must come before the commit, or those lines and member
        // states would miss the transaction.
        lines.flush();
        // The file's row.
        db.ExecuteSql(u"INSERT INTO "_s + clientDb
                          + u".cdmem (makedate, filename, create_cnt, delete_cnt, total_cnt, pross_stat) VALUES "
                            u"(UNIX_TIMESTAMP(), ?, ?, ?, ?, '0')"_s,
                      {QString(u"CMEM"_s + yymmdd), created, targets.count() - created, targets.count()});
        unit.commit();
    }

    // The log line.
    yield();
    (void)shared::WriteProcessLog(db, u"CMEM"_s + yymmdd + u" 파일생성"_s, shared::LogCardMember);

    // 6-8. The report and what comes next.
    const kftcfiles::RequestReportTexts texts{
        u"생성한 파일을 바로 송신하지 않으면,\r\n파일 송신시 데이터 오류가 발생할 수 있습니다."_s,
        u"지점/대리점인 경우 송신프로그램을 실행 할 수 없습니다."_s};
    // Runs after the commit, so nothing chosen in the report undoes the file. The report names it
    // by month and day, CMEM0315, where the stored name is CMEM240315.
    kftcfiles::reportRequestFile(db, u"CMEM"_s + fileDate.toString(u"MMdd"_s), targets.count(), texts, hooks.openSender,
                                 hooks.closeScreen, hooks.reloadTargets);
    return CmemOutcome::Written;
}

} // namespace velto::card
