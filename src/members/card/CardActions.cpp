/*
 * Carries out the customer card's button actions on the member row, the shared virtual-account
 * stock and the payer-code table. The writing functions check their input, open a
 * core::Transaction, write the rows together with their log line and call commit() last, so a
 * return before that leaves the work uncommitted. For a virtual account, the stock row and the
 * member row have to agree: claimVirtualAccount takes the stock row, giveClaimedAccount copies it
 * to the member row, and releaseVirtualAccount clears the one and end-dates the other.
 * lockRowsOnly has to run directly before the transaction it is meant for.
 */
#include "members/card/CardActions.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/OperatorPages.h"
#include "shared/ProcessLog.h"
#include "shared/WorkTables.h"
#include "members/registration/RegistrationSave.h"
#include "members/search/VirtualAccounts.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The stock's times: the server's clock as yymmddhhmmss.
const QString kStockNow = u"DATE_FORMAT(NOW(), '%y%m%d%H%i%s')"_s;

// A list position or code kept in a Tag, read as its leading whole number.
int wholeNumber(const QString& text)
{
    // "12abc" gives 12 and "-1" gives -1. Empty text, a lone sign or a number too large for int
    // gives 0, because toInt() answers 0 on failure.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return t.left(end).toInt();
}

// The stock is one table shared by every client. Under the default isolation
// its range reads and updates also lock the gaps beside this client's rows,
// so two clients registering at once could wait for, or deadlock with, each
// other; the next transaction therefore locks the rows it touches only.
void lockRowsOnly(core::Database& db)
{
    // Without SESSION the statement covers just the next transaction, and MySQL refuses it while
    // one is open. A caller already inside a transaction therefore keeps its own isolation level.
    if (!db.inTransaction())
        db.ExecuteSql(u"SET TRANSACTION ISOLATION LEVEL READ COMMITTED"_s);
}

QString logHead(const CardMember& member)
{
    return member.businessName + u" ("_s + cardMemberNumber(member.memberInx) + u") "_s;
}

void setMemberAccount(core::Database& db, qint64 memberInx, const QString& bank, const QString& number,
                      const QString& code)
{
    // The three columns are written together, so the row never names a bank without its number.
    // releaseVirtualAccount passes three empty values, which deleteMember's IFNULL tests read as
    // no account held.
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase()
                      + u".member_user SET virtual_bank = ?, virtual_no = ?, virtual_code = ? WHERE member_inx = ?"_s,
                  {bank, number, code, memberInx});
}

void writeRegistrationLine(core::Database& db, qint64 memberInx, const QString& bankText, const QString& account)
{
    (void)shared::WriteProcessLog(
        db, u"가상계좌 : 등록 ("_s + cardMemberNumber(memberInx) + u") "_s + bankText + u" / "_s + account,
        shared::LogVirtualAccount);
}

// The claimed row as the card shows it; the member row names it.
AccountRegistration giveClaimedAccount(core::Database& db, const CardMember& member, qint64 rInx, const QString& bank)
{
    // Call this only after claimVirtualAccount succeeded and inside the same transaction; it reads
    // the row by r_inx alone and does not check again who holds it.
    core::Recordset rs;
    db.OpenRecordset(u"SELECT vir_account, start_date, prt_recipient FROM virk.virinfo WHERE r_inx = ?"_s, {rInx}, rs);
    AccountRegistration result;
    result.outcome = AccountOutcome::Registered;
    result.message = u"정상적으로 등록 하였습니다."_s;
    result.bank = bank;
    result.account = formatVirtualAccount(rs.text(0));
    result.recipient = rs.text(2);
    // The member row keeps the number as the stock has it, only trimmed, while the result carries
    // the formatted one for the box. The stock's start_date goes into virtual_code.
    setMemberAccount(db, member.memberInx, bank, rs.text(0).trimmed(), rs.text(1));
    return result;
}

AccountRegistration refusal(AccountOutcome outcome, const QString& message)
{
    AccountRegistration result;
    result.outcome = outcome;
    result.message = message;
    return result;
}

} // namespace

QString cardMemberNumber(qint64 memberInx)
{
    // 1234 becomes "0000001234". A number longer than ten digits is not cut.
    return QString::number(memberInx).rightJustified(10, u'0');
}

DeleteResult deleteMember(core::Database& db, const CardMember& member, const QString& shownAccount)
{
    const QString heldMessage = u"가상계좌 해지후 삭제 가능합니다."_s;
    // The box is tested first, so a card that shows an account is refused without touching the
    // database.
    if (!shownAccount.trimmed().isEmpty())
        return {DeleteOutcome::HoldsVirtualAccount, heldMessage};
    if (member.memberInx <= 0)
        return {DeleteOutcome::NoMember, u"조회결과가 없습니다. 다시 입력하십시오."_s};

    const QString table = db.session().clientDatabase() + u".member_user"_s;
    // Test and write are one UPDATE, so an account registered from another PC cannot slip in
    // between a check and the deletion.
    core::Transaction unit(db);
    // The card may be stale: the stored row decides whether an account is held.
    const int64_t matched = db.ExecuteSql(
        u"UPDATE "_s + table + u" SET `remove` = "_s + shared::sqlCode(shared::MemberState::Deleted)
            + u" WHERE member_inx = ? AND IFNULL(virtual_no, '') = '' AND IFNULL(virtual_bank, '') = ''"_s,
        {member.memberInx});
    // No match has two possible reasons. The second read tells a missing row from one that is
    // still there, so that the window can show the right message.
    if (matched != 1) {
        const QVariant held =
            db.QueryValue(u"SELECT member_inx FROM "_s + table + u" WHERE member_inx = ?"_s, {member.memberInx});
        if (held.isNull())
            return {DeleteOutcome::NoMember, u"조회결과가 없습니다. 다시 입력하십시오."_s};
        return {DeleteOutcome::HoldsVirtualAccount, heldMessage};
    }
    (void)shared::WriteProcessLog(
        db, logHead(member) + u"회원삭제("_s + QString::number(wholeNumber(member.removeAsLoaded)) + u">4)"_s,
        shared::LogMember);
    unit.commit();
    return {DeleteOutcome::Deleted, {}};
}

AccountButtonCase accountButtonCase(const QString& shownAccount, bool virtualAccountUse)
{
    // An account already shown wins over the virtualAccountUse setting; that setting only decides
    // how a new account is found.
    if (!shownAccount.isEmpty())
        return AccountButtonCase::ReceiverPanel;
    return virtualAccountUse ? AccountButtonCase::Lookup : AccountButtonCase::Automatic;
}

ReceiverPanelView toggleReceiverPanel(bool shownNow)
{
    // Only the visibility depends on the argument. The other fields come from the struct's
    // defaults, so each press puts the panel back to locked and view-only.
    ReceiverPanelView view;
    view.shown = !shownNow;
    return view;
}

ReceiverSettings readReceiverSettings(core::Database& db, const QString& account)
{
    ReceiverSettings settings;
    // The box shows the number with hyphens and the stock is searched without them:
    // "1234-5678-9012" is looked up as "123456789012". With nothing left, the account part stays
    // empty and only the basis is read.
    const QString number = QString(account).remove(u'-').trimmed();
    if (!number.isEmpty()) {
        core::Recordset rs;
        db.OpenRecordset(u"SELECT prt_recipient, div_chkpay FROM virk.virinfo WHERE vir_account = ? "
                         u"AND user_dbname = ? ORDER BY r_inx LIMIT 1"_s,
                         {number, db.session().ClientNumber}, rs);
        if (!rs.EOF_()) {
            settings.recipient = rs.text(0);
            settings.amountCheck = rs.text(1);
            // An empty or "0" div_chkpay means off, "1" means on. The raw text is kept beside it.
            settings.amountCheckOn = wholeNumber(settings.amountCheck) != 0;
        }
    }
    const QVariant basis = db.QueryValue(u"SELECT vir_payset FROM dornsystem.admin_company WHERE inx = ?"_s,
                                         {qlonglong{db.session().CompanyIndex}});
    // A missing company row gives an empty text, which counts as 0 and so shows "매출예정액".
    settings.basis = wholeNumber(basis.toString()) == 0 ? u"매출예정액"_s : u"미수금"_s;
    return settings;
}

AccountRegistration registerPickedAccount(core::Database& db, const CardMember& member, qint64 rInx,
                                          const QString& bankText)
{
    const QString wrong = u"잘못된 가상계좌 번호 입니다. (가상계좌를 재 조회 하십시오)"_s;
    const QString taken = u"가상계좌 번호가 이미 사용 중입니다. (가상계좌를 재조회 하십시오)"_s;
    const QString bank = bankText.trimmed();
    if (member.memberInx <= 0 || rInx <= 0)
        return refusal(AccountOutcome::Wrong, wrong);

    core::Recordset rs;
    // The client and the bank are part of the condition, so an r_inx left over from another bank's
    // list finds no row and ends as Wrong instead of registering an account under the wrong bank.
    db.OpenRecordset(u"SELECT user_key FROM virk.virinfo WHERE r_inx = ? AND user_dbname = ? AND vir_bank = ?"_s,
                     {rInx, db.session().ClientNumber, bank}, rs);
    if (rs.EOF_())
        return refusal(AccountOutcome::Wrong, wrong);
    // A user_key other than 0 means the account belongs to a member. Released rows keep their
    // user_key, so they are refused here as well.
    if (rs.number(0) != 0)
        return refusal(AccountOutcome::Taken, taken);

    lockRowsOnly(db);
    core::Transaction unit(db);
    // Another PC may have taken it since the read: the claim decides.
    if (!claimVirtualAccount(db, rInx, member.memberInx, member.customerName))
        return refusal(AccountOutcome::Taken, taken);
    // The row is read back after the claim, so the member row, the log line and the answer all
    // carry the number that was really taken.
    AccountRegistration result = giveClaimedAccount(db, member, rInx, bank);
    writeRegistrationLine(db, member.memberInx, bankText, result.account);
    unit.commit();
    return result;
}

AccountRegistration registerAutomaticAccount(core::Database& db, const CardMember& member,
                                             const AutomaticChoice& choice)
{
    // Position 0 is the "은행선택" entry, hence the test for > 0. Remembered 3 and chosen 3 is refused
    // as the same bank, remembered 3 and chosen 1 goes on, and 0 with 0 falls through to NoBank
    // below.
    if (choice.rememberedPosition > 0 && choice.rememberedPosition == choice.chosenPosition)
        return refusal(AccountOutcome::SameBank, u"동일한 은행인 경우 추가등록 하실수 없습니다."_s);
    if (choice.chosenPosition < 1 || member.memberInx <= 0)
        return refusal(AccountOutcome::NoBank, {});

    const QString bank = choice.bankText.trimmed();
    const QString client = db.session().ClientNumber;
    lockRowsOnly(db);
    core::Transaction unit(db);
    bool closed = false;
    // Another PC may take the lowest free row between the read and the claim:
    // the next one is tried then.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // FOR UPDATE keeps the row found locked until the transaction ends. The sort by
        // vir_account makes the lowest number go first.
        const QVariant rInx = db.QueryValue(u"SELECT r_inx FROM virk.virinfo WHERE "_s + freeVirtualAccountCondition()
                                                + u" AND vir_bank = ? ORDER BY vir_account LIMIT 1 FOR UPDATE"_s,
                                            {client, bank});
        if (rInx.isNull())
            break;
        // This has to come before the claim: afterwards the new row would also carry this member's
        // user_key with an empty end date and would be closed along with the old ones. The flag
        // keeps a retry from running the update again.
        if (!closed) {
            // The member's earlier accounts end only once a new one is certain.
            db.ExecuteSql(u"UPDATE virk.virinfo SET userend_date = "_s + kStockNow
                              + u" WHERE user_dbname = ? AND user_key = ? AND IFNULL(userend_date, '') = ''"_s,
                          {client, member.memberInx});
            closed = true;
        }
        if (claimVirtualAccount(db, rInx.toLongLong(), member.memberInx, member.customerName)) {
            AccountRegistration result = giveClaimedAccount(db, member, rInx.toLongLong(), bank);
            writeRegistrationLine(db, member.memberInx, bank, result.account);
            unit.commit();
            return result;
        }
    }
    // Reached when no free row is left or after 20 lost claims. The unit is left without commit(),
    // so end dates already set on the member's earlier accounts are not kept.
    return refusal(AccountOutcome::NoneFree, u"사용가능한 ["_s + bank + u"] 계좌가 없습니다."_s);
}

void releaseVirtualAccount(core::Database& db, const CardMember& member, const QString& bankText,
                           const QString& shownAccount)
{
    // Without a member the stock condition below would name every free row.
    if (member.memberInx <= 0)
        return;
    lockRowsOnly(db);
    core::Transaction unit(db);
    // Both sides change in one transaction; otherwise the member could still name an account that
    // the stock has closed, or the reverse.
    setMemberAccount(db, member.memberInx, {}, {}, {});
    // Only rows without an end date are touched, so accounts closed earlier keep their original
    // time.
    db.ExecuteSql(u"UPDATE virk.virinfo SET userend_date = "_s + kStockNow
                      + u" WHERE user_dbname = ? AND user_key = ? AND IFNULL(userend_date, '') = ''"_s,
                  {db.session().ClientNumber, member.memberInx});
    (void)shared::WriteProcessLog(
        db, u"가상계좌 : 해지 ("_s + cardMemberNumber(member.memberInx) + u") "_s + bankText + u" / "_s + shownAccount,
        shared::LogVirtualAccount);
    unit.commit();
}

QString readPayerCode(core::Database& db, qint64 memberInx)
{
    // The table may not exist yet for this client, and the query below would then fail. If it
    // cannot be made, the answer is empty, the same as for a member without a code.
    const core::Result<QString> made = shared::EnsureWorkTable(db, shared::WorkTableKind::PayerNumberMap);
    if (!made)
        return {};
    return db
        .QueryValue(u"SELECT cl_cmsinx FROM "_s + db.session().clientDatabase()
                        + u".cmsinx_list WHERE cl_meminx = ? ORDER BY cl_inx LIMIT 1"_s,
                    {memberInx})
        .toString();
}

PayerCodeChange changePayerCode(core::Database& db, const CardMember& member, const QString& oldCode,
                                const QString& entered)
{
    PayerCodeChange change;
    change.code = entered.trimmed();
    const int length = db.session().PayerNumberLength;
    // The length is counted after trimming: with a length of 5, " 00123 " passes as "00123" and
    // "123" is refused. The trimmed code goes back to the caller whatever the outcome.
    if (change.code.size() != length) {
        change.outcome = PayerCodeOutcome::WrongLength;
        change.message = u"신청한 납부자번호체계 자릿수("_s + QString::number(length) + u" 자리)와 맞지 않습니다."_s;
        return change;
    }
    // The table is made outside the transaction: its DDL would commit it.
    const core::Result<QString> made = shared::EnsureWorkTable(db, shared::WorkTableKind::PayerNumberMap);
    if (!made) {
        change.outcome = PayerCodeOutcome::NoClient;
        change.message = made.error();
        return change;
    }
    const QString table = db.session().clientDatabase() + u".cmsinx_list"_s;

    // The duplicate check, the search for the member's own row and the write share this
    // transaction, because the locks taken by the FOR UPDATE reads last only until it ends. The
    // member's own row is left out of the duplicate check, so entering the present code again is
    // accepted.
    core::Transaction unit(db);
    // Two members with one code would receive each other's KFTC results. The
    // locking read keeps a second PC from giving the same code meanwhile.
    if (!change.code.isEmpty()
        && !db.QueryValue(u"SELECT cl_meminx FROM "_s + table
                              + u" WHERE cl_cmsinx = ? AND cl_meminx <> ? LIMIT 1 FOR UPDATE"_s,
                          {change.code, member.memberInx})
                .isNull()) {
        change.outcome = PayerCodeOutcome::HeldByOther;
        change.message = u"다른 회원이 사용 중인 CMS코드 입니다."_s;
        return change;
    }
    const bool exists = !db.QueryValue(u"SELECT cl_inx FROM "_s + table + u" WHERE cl_meminx = ? LIMIT 1 FOR UPDATE"_s,
                                       {member.memberInx})
                             .isNull();
    // The member has a row or not, and this decides between UPDATE and INSERT as well as the log
    // wording: a change names the old and new code, an addition only the new one.
    if (exists) {
        db.ExecuteSql(u"UPDATE "_s + table + u" SET cl_cmsinx = ? WHERE cl_meminx = ?"_s,
                      {change.code, member.memberInx});
        (void)shared::WriteProcessLog(
            db, logHead(member) + u"중요정보변경 CMS코드(["_s + oldCode + u"] > ["_s + change.code + u"]) "_s,
            shared::LogMember);
        change.outcome = PayerCodeOutcome::Changed;
    } else {
        db.ExecuteSql(u"INSERT INTO "_s + table + u" (cl_meminx, cl_cmsinx) VALUES (?, ?)"_s,
                      {member.memberInx, change.code});
        (void)shared::WriteProcessLog(db, logHead(member) + u"중요정보변경 CMS코드(["_s + change.code + u"] 추가) "_s,
                                      shared::LogMember);
        change.outcome = PayerCodeOutcome::Added;
    }
    unit.commit();
    // Set only after the commit, so the success text never goes out for a code that was not
    // stored.
    change.message = u"CMS코드가 변경되었습니다."_s;
    return change;
}

QString statusPageUrl(const platform::InstallSettings& install, const QString& businessNumber)
{
    // The typed number is reduced to its digits first, so hyphens in the box do not end up in the
    // address.
    return shared::businessNumberPageUrl(install, shared::businessNumberDigits(businessNumber));
}

} // namespace velto::members
