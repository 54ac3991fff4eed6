/*
 * Writes a new member and what belongs to it. Inside one transaction the member row goes in first,
 * because its generated key links the items, the opening posting, the log lines and the
 * virtual-account claim that follow. The outcome of the claim is kept until after the commit, when
 * the evidence file is handled and the boxes are shown. The column list and the value list are
 * separate and must stay in step. The bank code, the data columns and the guarded claim are also
 * offered to other callers.
 */
#include "members/registration/RegistrationSave.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "members/registration/EvidenceFile.h"
#include "members/registration/RegistrationCheck.h"
#include "members/search/VirtualAccounts.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The member row's columns in the order of the insert; signdate is the
// server's clock and takes no value.
const QStringList kMemberColumns = memberDataColumns()
                                   + QStringList{
                                       u"`remove`"_s,
                                       u"cms_status"_s,
                                       u"cms_error"_s,
                                       u"pay_nonpayment"_s,
                                       u"cms_printkey"_s,
                                       u"payday"_s,
                                       u"inday"_s,
                                       u"pay_monthdefault"_s,
                                       u"pay_agreement"_s,
                                       u"settle_accounts"_s,
                                       u"account_divide"_s,
                                       u"p_tax"_s,
                                       u"p_seday"_s,
                                       u"month_max"_s,
                                       u"total_prosspay"_s,
                                       u"certificate_kind"_s,
                                       u"certificate_status"_s,
                                       u"certificate_number"_s,
                                       u"cash_receipt_info"_s,
                                   };

// Indexed by the position in the bank list minus one. Each entry is two characters and a
// terminator, which QString::fromUtf16 needs to find the end.
constexpr char16_t kCarrierCodes[][3] = {u"00", u"11", u"16", u"19"};

// A text that wholePart finds no number in counts as 0, so a blank amount or day is stored as 0.
qint64 whole(const QString& text)
{
    return wholePart(text).value_or(0);
}

// The closing month of a period sale for p_seday, empty for the other sales kinds and when the
// start is no valid month. A start of 2024-11 with a count of 3 ends in January 2025 and is stored
// as "25-01".
QString periodEnd(const MemberForm& form)
{
    if (form.combo(Combo::SalesKind).position != SalesPeriod)
        return {};
    const std::optional<QDate> last = periodLastMonth(
        form.combo(Combo::StartYear).code, form.combo(Combo::StartMonth).code, whole(form.box(Field::Agreement)));
    return last ? last->toString(u"yy-MM"_s) : QString();
}

// The values are bound by position: they must follow kMemberColumns exactly, leaving out signdate,
// which has no placeholder. A new column needs its value at the matching place here, or every
// later value lands in the wrong column.
QList<QVariant> memberValues(const core::SessionState& s, const MemberForm& form)
{
    const int method = form.method();
    const bool giro = method == kMethodGiro;
    const qint64 receivable = whole(form.box(Field::Unpaid));
    const bool salesWithAgreement = form.combo(Combo::SalesKind).position == SalesInstalment
                                    || form.combo(Combo::SalesKind).position == SalesPeriod;
    // The two statement lists share the column cms_printkey, and the collection method decides
    // which one is read. The position is raised to at least 0 further down, so a list with nothing
    // chosen (-1) is stored as "0".
    const int printKey = method == kMethodCard ? form.combo(Combo::CardStatementText).position
                                               : form.combo(Combo::StatementText).position;

    QString certificateKind;
    QString certificateStatus;
    // For a client that transfers through the relay the kind is "1" when the client uses account
    // phones or a holder's mobile is typed, and empty otherwise; the status starts at "0". Other
    // clients get both columns empty.
    if (s.transfersThroughRelay()) {
        certificateKind = s.AccountPhoneUse || !form.box(Field::HolderMobile).trimmed().isEmpty() ? u"1"_s : QString();
        certificateStatus = u"0"_s;
    }
    // A giro member has no account: its lookup number goes to account_name, and account_no and
    // account_jumin stay empty. The receivable appears twice, once for pay_nonpayment and once for
    // total_prosspay. The agreement amount is kept for instalment and period sales and is 0 for
    // the rest.
    return {
        form.box(Field::ExternalKey),
        form.combo(Combo::Branch).position > 0 ? form.combo(Combo::Branch).code.toLongLong() : 0,
        form.combo(Combo::Agency).position > 0 ? form.combo(Combo::Agency).code.toLongLong() : 0,
        form.combo(Combo::Manager).text,
        form.combo(Combo::FreeA).text,
        form.combo(Combo::FreeB).text,
        form.combo(Combo::FreeC).text,
        form.box(Field::FreeD),
        form.box(Field::FreeE),
        form.box(Field::FreeF),
        form.box(Field::CompanyName),
        form.box(Field::President),
        form.box(Field::CompanyNumber),
        form.box(Field::ResidentNumber),
        form.box(Field::BusinessCondition),
        form.box(Field::Industry),
        form.box(Field::CustomerName).trimmed(),
        form.box(Field::Postcode),
        form.box(Field::Address),
        form.box(Field::AddressDetail),
        form.box(Field::Phone),
        form.box(Field::Fax),
        form.box(Field::Mobile),
        form.box(Field::Note),
        form.box(Field::Email),
        bankCodeValue(form),
        giro ? QString() : form.box(Field::AccountNumber),
        giro ? form.giroNo : form.box(Field::HolderName),
        giro ? QString() : form.box(Field::HolderNumber),
        startMonthText(form),
        form.combo(Combo::MemberState).code,
        shared::CmsStatus::New,
        QString(),
        receivable,
        QString::number(std::max(printKey, 0)),
        whole(form.combo(Combo::SalesDay).text),
        whole(form.combo(Combo::WithdrawalDay).text),
        whole(form.box(Field::MonthlyAmount)),
        salesWithAgreement ? whole(form.box(Field::Agreement)) : 0,
        form.combo(Combo::CollectionMethod).code,
        form.combo(Combo::SalesKind).code,
        form.combo(Combo::ReceiptKind).code,
        periodEnd(form),
        whole(form.monthLimit),
        receivable,
        certificateKind,
        certificateStatus,
        form.box(Field::HolderMobile),
        form.box(Field::CashReceiptInfo),
    };
}

// The key padded to ten digits for the log lines: 1234 becomes "0000001234".
QString memberNumber(qint64 memberInx)
{
    return QString::number(memberInx).rightJustified(10, u'0');
}

// How the virtual-account claim ended. None means that no account was asked for, Wrong that the
// chosen stock row does not match the client and bank, Taken that another member holds it, and
// NoneLeft that no free row could be won for the bank.
enum class Claim { None, Claimed, Wrong, Taken, NoneLeft };

// Copies the account number and start date of a stock row into the member row. To be called after
// a successful claim: the claim has just updated that stock row, so the read finds it. The stock's
// start_date goes to the member's virtual_code.
void giveAccount(core::Database& db, qint64 rInx, qint64 memberInx, const QString& bank)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT vir_account, start_date FROM virk.virinfo WHERE r_inx = ?"_s, {rInx}, rs);
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase()
                      + u".member_user SET virtual_bank = ?, virtual_no = ?, virtual_code = ? WHERE member_inx = ?"_s,
                  {bank, rs.text(0), rs.text(1), memberInx});
}

// Works in one of two ways. With VirtualAccountUse the user has picked one particular stock row,
// and no other row is tried in its place. Without it just a bank is chosen, and the free row with
// the lowest account number is taken. A failed claim leaves the member without an account but does
// not undo the member.
Claim claimAccount(core::Database& db, const MemberForm& form, qint64 memberInx)
{
    if (!form.virtualListEnabled)
        return Claim::None;
    const core::SessionState& s = db.session();
    const QString bank = form.virtualBank.trimmed();
    const QString name = form.box(Field::CustomerName).trimmed();
    if (s.VirtualAccountUse) {
        if (form.virtualAccountTag <= 0)
            return Claim::None;
        core::Recordset rs;
        // The read checks that the picked row belongs to this client and bank, which the claim
        // itself does not check for the bank. It also lets a row that does not match be told apart
        // from one that is already taken.
        db.OpenRecordset(u"SELECT user_key FROM virk.virinfo WHERE r_inx = ? AND user_dbname = ? AND vir_bank = ?"_s,
                         {form.virtualAccountTag, s.ClientNumber, bank}, rs);
        if (rs.EOF_())
            return Claim::Wrong;
        if (rs.number(0) != 0 || !claimVirtualAccount(db, form.virtualAccountTag, memberInx, name))
            return Claim::Taken;
        giveAccount(db, form.virtualAccountTag, memberInx, bank);
        return Claim::Claimed;
    }
    if (form.virtualBankPosition <= 0)
        return Claim::None;
    // Another PC may take the lowest free row between the read and the claim:
    // the next one is tried then.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // FOR UPDATE locks the row found until the surrounding transaction ends, so this must run
        // inside the transaction of the save. No row at all means the bank has no free account.
        const QVariant rInx = db.QueryValue(u"SELECT r_inx FROM virk.virinfo WHERE "_s + freeVirtualAccountCondition()
                                                + u" AND vir_bank = ? ORDER BY vir_account LIMIT 1 FOR UPDATE"_s,
                                            {s.ClientNumber, bank});
        if (rInx.isNull())
            return Claim::NoneLeft;
        if (claimVirtualAccount(db, rInx.toLongLong(), memberInx, name)) {
            giveAccount(db, rInx.toLongLong(), memberInx, bank);
            return Claim::Claimed;
        }
    }
    // Twenty lost attempts are reported like an empty stock, which keeps the loop from running on
    // without end.
    return Claim::NoneLeft;
}

} // namespace

const QStringList& memberDataColumns()
{
    // A static inside the function is built on the first call, so kMemberColumns can use it while
    // the program's own statics are still being set up. The order is shared with memberValues()
    // and must not be changed on one side alone.
    static const QStringList columns{
        u"ext_key"_s,
        u"branch_inx"_s,
        u"agency_inx"_s,
        u"client_manager"_s,
        u"client_info1"_s,
        u"client_info2"_s,
        u"client_info3"_s,
        u"client_info4"_s,
        u"client_info5"_s,
        u"client_info6"_s,
        u"client_company"_s,
        u"president"_s,
        u"company_number"_s,
        u"jumin"_s,
        u"business_condition"_s,
        u"industry"_s,
        u"username"_s,
        u"zipcode"_s,
        u"address"_s,
        u"addressDetail"_s,
        u"tel"_s,
        u"fax"_s,
        u"private_tel"_s,
        u"comment"_s,
        u"user_email"_s,
        u"signdate"_s,
        u"bank_code"_s,
        u"account_no"_s,
        u"account_name"_s,
        u"account_jumin"_s,
        u"start_date"_s,
    };
    return columns;
}

// For a phone-bill member position 2 gives "11", and a position outside 1 to 4 gives "000000". For
// the others bank 4 becomes "004" and then "0040000".
QString bankCodeValue(const MemberForm& form)
{
    const ComboValue& bank = form.combo(Combo::Bank);
    if (form.method() == kMethodPhone) {
        if (bank.position >= 1 && bank.position <= 4)
            return QString::fromUtf16(kCarrierCodes[bank.position - 1]);
        return u"000000"_s;
    }
    if (bank.position <= 0)
        return {};
    return QString::number(form.bankCode()).rightJustified(3, u'0') + u"0000"_s;
}

bool claimVirtualAccount(core::Database& db, qint64 rInx, qint64 memberInx, const QString& userName)
{
    // The free condition stands in the WHERE, so check and update are one statement: a row taken
    // in the meantime matches nothing and the count is not 1. Its placeholder for the client
    // number comes last and so does the bound value.
    return db.ExecuteSql(u"UPDATE virk.virinfo SET user_key = ?, user_name = ?, "
                         u"user_date = DATE_FORMAT(NOW(), '%y%m%d%H%i%s') WHERE r_inx = ? AND "_s
                             + freeVirtualAccountCondition(),
                         {memberInx, userName, rInx, db.session().ClientNumber})
           == 1;
}

MemberSaveResult saveMember(core::AppContext& context, shared::EvidenceStore& store, const MemberForm& form)
{
    core::Database& db = context.db();
    const core::SessionState& s = db.session();
    const QString client = s.clientDatabase();
    const QString name = form.box(Field::CustomerName).trimmed();
    const platform::MessageBox messages = context.messages();
    MemberSaveResult result;

    core::Transaction unit(db);
    QString markers;
    // Builds the placeholder list in column order: for ext_key, signdate, bank_code it would read
    // "?, UNIX_TIMESTAMP(), ?".
    for (const QString& column : kMemberColumns)
        markers +=
            (markers.isEmpty() ? QString() : u", "_s) + (column == u"signdate"_s ? u"UNIX_TIMESTAMP()"_s : u"?"_s);
    db.ExecuteSql(u"INSERT INTO "_s + client + u".member_user ("_s + kMemberColumns.join(u", "_s) + u") VALUES ("_s
                      + markers + u')',
                  memberValues(s, form));
    // Read straight after the member's insert, since a later insert on this connection could
    // replace the value. The rows below are linked by this key.
    const qint64 memberInx = db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
    result.memberInx = memberInx;

    QList<core::SqlValues> items;
    for (const ItemRow& item : form.items) {
        // A row without a name (the empty row of an empty grid) is no item.
        if (item.name.isEmpty())
            continue;
        items.append(
            {memberInx, item.name, item.spec, whole(item.unitPrice), whole(item.quantity), whole(item.amount)});
    }
    // Without items there would be no value groups to send, so the batch is skipped.
    if (!items.isEmpty()) {
        db.ExecuteBatch(u"INSERT INTO "_s + client
                            + u".user_item (ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, "
                              u"ui_payment) VALUES "_s,
                        u"(?, ?, ?, ?, ?, ?)"_s, items);
    }

    const qint64 receivable = whole(form.box(Field::Unpaid));
    const QString head = name + u" / ("_s + memberNumber(memberInx) + u") 신규등록 "_s;
    // A positive receivable opens the member's postings with one sale, entered in full as
    // input_pay and as pros_nonpayment, and is named in the log line. With 0 or less there is no
    // posting and the log line tells of the registration alone.
    if (receivable > 0) {
        const QString memo =
            form.method() == kMethodPhone ? u"회원신규등록 초기미수금 [승인전]"_s : u"회원신규등록 초기미수금"_s;
        db.ExecuteSql(
            u"INSERT INTO "_s + client
                + u".pay_pross (userlink_inx, input_pay, pros_nonpayment, paystat, settle_title, settle_code, "
                  u"signdate, regdate, memo, item_name, item_cnt) "
                  u"VALUES (?, ?, ?, "_s
                + shared::sqlCode(shared::PostingKind::Sale)
                + u", ?, ?, '01-01-01', UNIX_TIMESTAMP(), ?, '초기미수', 1)"_s,
            {memberInx, receivable, receivable, form.combo(Combo::CollectionMethod).text,
             form.combo(Combo::CollectionMethod).code, memo});
        (void)shared::WriteProcessLog(db, head + u"초기미수금 "_s + QString::number(receivable) + u"원 "_s,
                                      shared::LogMember);
    } else {
        (void)shared::WriteProcessLog(db, head, shared::LogMember);
    }

    // Claimed before the commit, so the member row and the stock row change together. The result
    // does not stop the commit; it decides which box is shown at the end.
    const Claim claim = claimAccount(db, form, memberInx);
    unit.commit();
    result.saved = true;

    // The evidence goes after the commit: the upload can take long and must
    // not hold the member's rows.
    QString pendingError;
    if (form.evidenceComplete() && s.AgreementFilesEnabled) {
        SetEvidenceRequest request;
        request.name = {memberInx,
                        bank3FromCode(form.combo(Combo::Bank).code),
                        form.box(Field::AccountNumber),
                        form.evidenceDate,
                        form.evidenceKind,
                        form.evidenceExt};
        request.sourcePath = form.evidencePath;
        const SetEvidenceResult evidence = SetEvidence(context, store, request);
        switch (evidence.outcome) {
        case EvidenceOutcome::Stored:
            result.evidenceCaption = u"설정함"_s;
            (void)shared::WriteProcessLog(db, name + u" ("_s + memberNumber(memberInx) + u") 동의자료설정"_s,
                                          shared::LogMember);
            break;
        case EvidenceOutcome::UploadFailed:
            // A failed upload is told at once and does not end the save: the caption becomes "미설정"
            // and the closing boxes still follow.
            messages.show(u"동의자료 업로드에 실패하였습니다.\r\n수정화면에서 다시한번 설정해주시기 바랍니다."_s);
            result.evidenceCaption = u"미설정"_s;
            break;
        case EvidenceOutcome::BadName:
        case EvidenceOutcome::NoSource:
        case EvidenceOutcome::CopyFailed:
            // This text is also the sign that an error is waiting, so the file's path stands in
            // when the error came without words.
            pendingError = evidence.error.isEmpty() ? form.evidencePath : evidence.error;
            break;
        }
    }

    // The member is already committed here, so saved stays true and the box sends the user to the
    // member's edit screen for the account. The closing box is left out.
    if (claim == Claim::Wrong) {
        messages.show(u"잘못된 가상계좌 번호 입니다. (회원정보 변경에서 재 등록 하십시오)"_s);
        return result;
    }
    if (claim == Claim::Taken) {
        messages.show(u"가상계좌 번호가 이미 사용 중입니다. (회원정보 변경에서 재 등록 하십시오)"_s);
        return result;
    }
    if (!pendingError.isEmpty()) {
        messages.show(u"아래 오류내용을 시스템관리자에게 문의 바랍니다. \r\n\r\n"_s + pendingError);
        // The member is in all the same: the user must not register it a second time.
        messages.show(QString::fromUtf16(kRegisteredWithoutEvidence));
        result.saved = false;
        return result;
    }
    messages.show(u"정상 저장하였습니다. "_s);
    // With no free account the member still counts as saved, so this box comes after the closing
    // one.
    if (claim == Claim::NoneLeft)
        messages.show(u"사용가능한 ["_s + form.virtualBank.trimmed() + u"] 계좌가 없습니다."_s);
    return result;
}

} // namespace velto::members
