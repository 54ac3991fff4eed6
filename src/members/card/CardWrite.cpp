/*
 * Saves an edited customer card, gives a member a new number when a bank-cancelled one returns,
 * and keeps the agreement evidence in step with both. saveCard leads: it checks the card, gets the
 * decision, then writes the member row, items, history and log in one transaction. Evidence files
 * are touched only after that commit, because a rollback could not bring them back. reissueMember
 * then works in a transaction of its own on the row just saved. The steps change the card's
 * caption and chosen file as they go, and CardSaveOutcome tells the caller what to refresh.
 */
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/EvidenceStore.h"
#include "shared/InstallmentClosing.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "members/card/CardActions.h"
#include "members/card/CardLoad.h"
#include "members/card/CardSave.h"
#include "members/card/MemberRekey.h"
#include "members/registration/EvidenceFile.h"
#include "members/registration/RegistrationSave.h"

#include <QFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

namespace MemberState = shared::MemberState;
namespace CmsStatus = shared::CmsStatus;

// Turns the form's text into the number to be stored: commas are dropped, and blank or unreadable
// text is written as 0.
qint64 whole(const QString& text)
{
    return wholePart(QString(text).remove(u',')).value_or(0);
}

// Words the old state for the history row. A state other than these three gives an empty label, so
// the row would read "[]->[정상]".
QString stateLabel(const QString& remove)
{
    if (remove == MemberState::Normal)
        return u"정상"_s;
    if (remove == MemberState::Cancelled)
        return u"해지"_s;
    if (remove == MemberState::OnHold)
        return u"보류"_s;
    return {};
}

// Turns a caption back into its cms_agree_status code. saveCard needs it only for a kept caption,
// which is 해당무 or 전송함, so "P" or "3". An unlisted caption gives "0", the value a reset writes.
QString agreeCode(const QString& caption)
{
    if (caption == u"설정함"_s)
        return u"1"_s;
    if (caption == u"전송전"_s)
        return u"2"_s;
    if (caption == u"전송함"_s)
        return u"3"_s;
    if (caption == u"해당무"_s)
        return u"P"_s;
    return u"0"_s;
}

// Spaces count as empty, and a single filled cell is enough to keep the row.
bool blankRow(const ItemRow& row)
{
    for (const QString& cell : row.cells()) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// setAgreeLabel: the caption back to "미설정", the chosen file forgotten.
void setAgreeLabel(CardForm& card, CardSaveOutcome& out)
{
    // With the caption no longer "선택함", storeEvidence returns at once, so a file chosen before the
    // reset is not stored in this save.
    card.evidenceCaption = u"미설정"_s;
    card.form.evidenceChosen = false;
    card.form.evidencePath.clear();
    card.form.evidenceDate = {};
    card.form.evidenceKind = 0;
    card.form.evidenceExt.clear();
    out.labelReset = true;
    out.evidenceCaption = card.evidenceCaption;
}

// What the write step decided about the agreement evidence.
struct EvidenceReset
{
    // Applied by writeMember inside the transaction, so the column falls back with the rest if the
    // save fails.
    bool column = false;      // cms_agree_status = '0'
    bool removeFiles = false; // the member's files go after the commit
    // Empty when there is nothing to put back. saveCard uses it if closing a paid-up instalment
    // cancels the member again within the same save.
    QString kept;             // the caption a return from cancellation kept
};

// Three separate tests run in order on the same card, and more than one may apply. The old state
// comes from the loaded tags, the new one from the decision, which may differ from the form.
EvidenceReset resetTriggers(const core::SessionState& s, CardForm& card, const CardDecision& d, CardSaveOutcome& out)
{
    EvidenceReset r;
    const MemberForm& f = card.form;
    const QString oldState = card.comboTags[Combo::MemberState].trimmed();
    const QString oldStatus = card.tags[Field::CmsStatus].trimmed();
    const bool chosen = card.evidenceCaption == u"선택함"_s;
    // Evidence belongs to one account, so another bank, holder number or account number makes it
    // void for a CMS member. Banks compare as numbers, so "004" against "4" resets nothing.
    if (s.AgreementFilesEnabled && f.method() == kMethodCms
        && (whole(f.combo(Combo::Bank).code.trimmed()) != whole(card.comboTags[Combo::Bank])
            || f.box(Field::HolderNumber) != card.tags[Field::HolderNumber]
            || f.box(Field::AccountNumber) != card.tags[Field::AccountNumber])) {
        r.column = true;
        r.removeFiles = true;
        // A file just chosen is meant for the new account, so its caption stays. saveCard deletes
        // the old files before storeEvidence runs, and the new one survives.
        if (!chosen)
            setAgreeLabel(card, out);
    }
    // Read again here because the test above may have reset the caption. A caption that is already
    // "미설정" then leaves nothing to keep.
    const QString label = card.evidenceCaption;
    // A return from a cancellation that went past ToCancel clears the column but not the files.
    // For example, a member with "전송함" gets '0', while kept remembers "전송함".
    if (oldState == MemberState::Cancelled && d.newRemove == MemberState::Normal && oldStatus != CmsStatus::ToCancel
        && (label == u"해당무"_s || label == u"전송함"_s)) {
        r.column = true;
        r.kept = label;
        setAgreeLabel(card, out);
    }
    // Putting a member on hold before its registration went through drops the evidence altogether,
    // even a file chosen during this edit.
    if (oldState == MemberState::Normal && d.newRemove == MemberState::OnHold
        && (oldStatus == CmsStatus::New || oldStatus == CmsStatus::Refused)) {
        r.column = true;
        r.removeFiles = true;
        setAgreeLabel(card, out);
    }
    return r;
}

// Must run inside the caller's transaction, after memberStateUnchanged has locked the row: the
// update, the delete and the insert are separate statements.
void writeMember(core::Database& db, const CardForm& card, const CardChecked& checked, const CardDecision& d,
                 const EvidenceReset& reset, qint64 member)
{
    const core::SessionState& s = db.session();
    const MemberForm& f = card.form;
    const int method = f.method();
    const bool giro = method == kMethodGiro;
    QStringList sets;
    core::SqlValues values;
    // Adds the column and its value together. Placeholders are bound by position, so the two lists
    // must grow in the same order.
    const auto set = [&](const QString& column, const QVariant& value) {
        sets.append(column + u" = ?"_s);
        values.append(value);
    };
    set(u"ext_key"_s, f.box(Field::ExternalKey));
    set(u"branch_inx"_s, f.combo(Combo::Branch).position > 0 ? f.combo(Combo::Branch).code.toLongLong() : 0);
    set(u"agency_inx"_s, f.combo(Combo::Agency).position > 0 ? f.combo(Combo::Agency).code.toLongLong() : 0);
    set(u"client_manager"_s, f.combo(Combo::Manager).text);
    set(u"client_info1"_s, f.combo(Combo::FreeA).text);
    set(u"client_info2"_s, f.combo(Combo::FreeB).text);
    set(u"client_info3"_s, f.combo(Combo::FreeC).text);
    set(u"client_info4"_s, f.box(Field::FreeD));
    set(u"client_info5"_s, f.box(Field::FreeE));
    set(u"client_info6"_s, f.box(Field::FreeF));
    set(u"client_company"_s, f.box(Field::CompanyName));
    set(u"president"_s, f.box(Field::President));
    set(u"company_number"_s, f.box(Field::CompanyNumber));
    set(u"jumin"_s, f.box(Field::ResidentNumber));
    set(u"business_condition"_s, f.box(Field::BusinessCondition));
    set(u"industry"_s, f.box(Field::Industry));
    set(u"username"_s, f.box(Field::CustomerName));
    set(u"zipcode"_s, f.box(Field::Postcode));
    set(u"address"_s, f.box(Field::Address));
    set(u"addressDetail"_s, f.box(Field::AddressDetail));
    set(u"tel"_s, f.box(Field::Phone));
    set(u"fax"_s, f.box(Field::Fax));
    set(u"private_tel"_s, f.box(Field::Mobile));
    set(u"comment"_s, f.box(Field::Note));
    set(u"user_email"_s, f.box(Field::Email));
    set(u"month_max"_s, whole(f.monthLimit));
    set(u"bank_code"_s, bankCodeValue(f));
    set(u"account_no"_s, giro ? QString() : f.box(Field::AccountNumber));
    set(u"account_name"_s, giro ? f.giroNo : f.box(Field::HolderName));
    set(u"account_jumin"_s, giro ? QString() : f.box(Field::HolderNumber));
    set(u"start_date"_s, checked.startMonth);
    // When the state cannot be edited on this card, both columns stay out of the UPDATE and the
    // row keeps what it holds.
    if (card.stateEnabled) {
        set(u"`remove`"_s, d.newRemove);
        set(u"cms_status"_s, d.newCmsStatus);
    }
    // Card members choose their statement text in a combo of their own. A negative position is
    // stored as 0.
    const int printKey =
        method == kMethodCard ? f.combo(Combo::CardStatementText).position : f.combo(Combo::StatementText).position;
    set(u"cms_printkey"_s, std::max(printKey, 0));
    set(u"payday"_s, whole(f.combo(Combo::SalesDay).text));
    set(u"inday"_s, whole(f.combo(Combo::WithdrawalDay).text));
    set(u"pay_monthdefault"_s, whole(f.box(Field::MonthlyAmount)));

    // The instalment rule: a member that becomes an instalment member owes
    // its receivable as the row holds it plus the entered total.
    const bool wasInstalment = whole(card.comboTags[Combo::SalesKind]) == shared::SalesKind::Instalment.toInt();
    // The loaded and the new sales kind together give the cases below: leaving instalments clears
    // both totals, joining adds the receivable, and staying writes the entered total and leaves
    // pay_prossagreement alone.
    const bool isInstalment = f.combo(Combo::SalesKind).code.trimmed().toInt() == shared::SalesKind::Instalment.toInt();
    if (wasInstalment && !isInstalment) {
        set(u"pay_agreement"_s, 0);
        set(u"pay_prossagreement"_s, 0);
    } else if (!wasInstalment && isInstalment) {
        // Added by hand because the right side is an expression, still with one placeholder for
        // one value. With 30,000 outstanding and 500,000 entered the row gets 530,000, and a NULL
        // receivable counts as 0.
        sets.append(u"pay_agreement = IFNULL(pay_nonpayment, 0) + ?"_s);
        values.append(whole(f.box(Field::Agreement)));
    } else {
        set(u"pay_agreement"_s, isInstalment ? whole(f.box(Field::Agreement)) : 0);
    }
    set(u"settle_accounts"_s, f.combo(Combo::CollectionMethod).code);
    set(u"account_divide"_s, f.combo(Combo::SalesKind).code);
    set(u"p_tax"_s, f.combo(Combo::ReceiptKind).code);
    set(u"p_seday"_s, checked.periodEnd);
    // Stays empty unless a relay client's member has a mobile number, so clearing that number
    // clears the certificate kind too.
    QString authKind;
    if (s.transfersThroughRelay() && !f.box(Field::HolderMobile).trimmed().isEmpty())
        authKind = d.authKind;
    set(u"certificate_kind"_s, authKind);
    set(u"certificate_number"_s, f.box(Field::HolderMobile));
    // The literal has no placeholder, so nothing may be added to values here.
    if (reset.column)
        sets.append(u"cms_agree_status = '0'"_s);
    set(u"cash_receipt_info"_s, f.box(Field::CashReceiptInfo));
    // Has to come last, because the WHERE placeholder follows those of the SET list.
    values.append(member);
    db.ExecuteSql(u"UPDATE "_s + s.clientDatabase() + u".member_user SET "_s + sets.join(u", "_s)
                      + u" WHERE member_inx = ?"_s,
                  values);

    // The items: one delete, then one insert in grid order.
    const QString items = s.clientDatabase() + u".user_item"_s;
    // The items are replaced as a whole, and an emptied grid leaves the member with none. If the
    // insert fails, the surrounding transaction brings the old items back.
    db.ExecuteSql(u"DELETE FROM "_s + items + u" WHERE ui_perinx = ?"_s, {member});
    QList<core::SqlValues> rows;
    for (const ItemRow& row : f.items) {
        if (blankRow(row))
            continue;
        rows.append({member, row.name, row.spec, whole(row.unitPrice), whole(row.quantity), whole(row.amount)});
    }
    // Without this test an empty grid would ask for an INSERT with no rows.
    if (!rows.isEmpty()) {
        db.ExecuteBatch(u"INSERT INTO "_s + items
                            + u" (ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, ui_payment) VALUES "_s,
                        u"(?, ?, ?, ?, ?, ?)"_s, rows);
    }
}

// Runs after the save has committed, so this update stands alone and the edited member data stays
// saved. storeEvidence uses it only when there was no earlier evidence whose state should survive.
void failedEvidence(core::AppContext& context, qint64 member)
{
    context.messages().show(u"동의자료 업로드에 실패하였습니다.\r\n다시한번 설정해주시기 바랍니다."_s,
                            platform::Buttons::Ok, platform::MessageBox::programTitle());
    context.db().ExecuteSql(u"UPDATE "_s + context.session().clientDatabase()
                                + u".member_user SET cms_agree_status = '0' WHERE member_inx = ?"_s,
                            {member});
}

// The evidence step: the chosen file stored under its name, the member's
// earlier evidence replaced once the new file is confirmed.
void storeEvidence(core::AppContext& context, shared::EvidenceStore& store, CardForm& card, qint64 member,
                   CardSaveOutcome& out)
{
    const core::SessionState& s = context.session();
    MemberForm& f = card.form;
    // The caption alone is not enough: a kind, a path and a valid date are needed as well. After a
    // first pass has cleared them, saving again does not store the same file twice.
    if (card.evidenceCaption != u"선택함"_s || f.evidenceKind <= 0 || f.evidencePath.isEmpty()
        || !f.evidenceDate.isValid() || !s.AgreementFilesEnabled)
        return;
    const QString prefix = memberPrefix(member);
    const QString folder = store.localFolder();
    SetEvidenceRequest request;
    // Taken from the form, so the file is named after the bank and account just saved, not the
    // loaded ones.
    request.name = {member,
                    bank3FromCode(f.combo(Combo::Bank).code),
                    f.box(Field::AccountNumber),
                    f.evidenceDate,
                    f.evidenceKind,
                    f.evidenceExt};
    request.sourcePath = f.evidencePath;

    // Either the store or the local folder may hold earlier evidence. After an account change
    // saveCard has already called deleteMemberEvidence, and the question comes up only if
    // something is still found.
    const bool earlier = store.findMatching(prefix.toUpper()) || !localEvidenceCopies(folder, member).isEmpty();
    bool goOn = true;
    if (earlier)
        goOn = context.messages().ask(u"출금동의자료 파일이 이미 설정되어 있습니다. 재설정하시겠습니까?"_s);
    // A refusal leaves the earlier files and their state untouched, but the new choice is still
    // forgotten below.
    if (goOn) {
        // A replacement keeps the earlier evidence and its state until the new
        // file is confirmed.
        request.zeroOnFailure = !earlier;
        const SetEvidenceResult result = SetEvidence(context, store, request);
        if (result.outcome == EvidenceOutcome::Stored) {
            if (earlier) {
                // Deletes by the member's prefix, which the new file shares, so its name must be
                // passed as the exception.
                const int stored = store.deleteMatchingExcept(prefix, result.name);
                int local = 0;
                // Names are compared without regard to case, so the new file is spared even if the
                // folder spells it differently. Only files that were really removed are counted
                // for the message.
                for (const QString& name : localEvidenceCopies(folder, member)) {
                    if (name.compare(result.name, Qt::CaseInsensitive) != 0
                        && QFile::remove(platform::joinPath(folder, name)))
                        ++local;
                }
                context.messages().show(u"송신대기중이던 기존 출금동의자료 파일 "_s + QString::number(local)
                                        + u"(서버:"_s + QString::number(stored)
                                        + u")건 삭제후\r\n새로운 출금동의자료 파일로 설정되었습니다."_s);
            }
            (void)shared::WriteProcessLog(
                context.db(), f.box(Field::CompanyName) + u" ("_s + cardMemberNumber(member) + u") 동의자료설정"_s,
                shared::LogMember);
        } else {
            // A failed attempt may have left a copy under the new name in the local folder. An
            // empty name means there is nothing to remove.
            if (!result.name.isEmpty())
                QFile::remove(platform::joinPath(folder, result.name));
            // With earlier evidence the user is only told, and the column and caption stay.
            // Otherwise both go back to unset.
            if (earlier) {
                context.messages().show(u"동의자료 업로드에 실패하였습니다.\r\n다시한번 설정해주시기 바랍니다."_s,
                                        platform::Buttons::Ok, platform::MessageBox::programTitle());
            } else {
                failedEvidence(context, member);
                setAgreeLabel(card, out);
            }
        }
    }
    // The chosen file is forgotten; the caption stays until the card reloads.
    f.evidenceChosen = card.evidenceCaption == u"선택함"_s;
    f.evidencePath.clear();
    f.evidenceDate = {};
    f.evidenceKind = 0;
    f.evidenceExt.clear();
    out.selectionCleared = true;
}

} // namespace

// Answers with saved false when the check fails or the row has changed, and writes nothing in
// either case. The silent flag holds back only the closing success message; questions, warnings
// and failures are still shown.
CardSaveOutcome saveCard(core::AppContext& context, shared::EvidenceStore& store, CardForm& card, bool silent)
{
    CardSaveOutcome out;
    out.memberKey = card.memberSetinx;
    const CardChecked checked = checkCard(context, card);
    if (!checked.passed) {
        out.focus = checked.focus;
        return out;
    }
    // Asks its questions before the transaction opens, so no row stays locked while the user
    // decides.
    const CardDecision decision = decideState(context, card);
    out.focus = decision.focus;

    core::Database& db = context.db();
    const core::SessionState& s = context.session();
    // An unreadable key becomes 0 and is turned away below, together with negative numbers.
    const qint64 member = memberKeyValue(card.memberSetinx.trimmed()).value_or(0);
    // Lives outside the transaction block because the file removal and the instalment closing need
    // it after the commit.
    EvidenceReset reset;
    {
        // The member row, its items, the history and the log line stand or
        // fall together; the state read locks the row until they are written.
        std::optional<core::Transaction> unit(std::in_place, db);
        if (member <= 0 || !memberStateUnchanged(db, card)) {
            // Ends the transaction before the box opens, so the lock is not held until the user
            // answers.
            unit.reset();
            context.messages().show(
                u"본사 또는 지사에서 편집중인 회원의 CMS상태를 변경하였습니다. 재조회후 변경하십시오."_s);
            return out;
        }
        // Comes before writeMember, which needs to know whether to clear the evidence column.
        reset = resetTriggers(s, card, decision, out);
        writeMember(db, card, checked, decision, reset, member);

        const QString oldRemove = card.comboTags[Combo::MemberState].trimmed();
        // A reissue gets its history row from reissueMember under the new number, so it is skipped
        // here.
        if (decision.newRemove != oldRemove && !decision.reissue) {
            writeHistoryRow(db, context.clock(), member, u"회원상태변경"_s,
                            u"["_s + stateLabel(oldRemove) + u"]->["_s
                                + card.form.combo(Combo::MemberState).text.trimmed() + u"] 변경"_s);
        }
        const QString changes = changeList(card, decision.newRemove, checked.startMonth, decision.reissue);
        if (!changes.isEmpty()) {
            (void)shared::WriteProcessLog(db,
                                          card.form.box(Field::CompanyName) + u" ("_s + cardMemberNumber(member)
                                              + u") 중요정보변경 "_s + changes,
                                          shared::LogMember);
        }
        unit->commit();
    }
    // Has to run before storeEvidence, or it would delete the file that step has just stored.
    if (reset.removeFiles)
        deleteMemberEvidence(store, member);

    // A re-keyed member's chosen file is not stored under the old number.
    if (!decision.reissue)
        storeEvidence(context, store, card, member, out);

    // Set before the re-key, since the edits are already committed whatever comes of the new
    // number.
    out.saved = true;
    if (decision.reissue) {
        // An answer of 0 means no new row was made, and the outcome then keeps the old key.
        // Otherwise the caller gets the new number to load.
        if (const qint64 newInx =
                reissueMember(context, store, member, card.form.box(Field::HolderMobile), card.form.method()))
            out.memberKey = QString::number(newInx);
    }
    if (!silent)
        context.messages().show(u"정상 저장하였습니다. "_s);

    // A fully paid instalment member.
    const MemberForm& f = card.form;
    // Less than 1 left means paid up: 1,200,000 agreed and 1,200,000 paid gives 0 and passes,
    // while 1 still owing does not.
    if (decision.newRemove == MemberState::Normal
        && f.combo(Combo::SalesKind).code.trimmed().toInt() == shared::SalesKind::Instalment.toInt()
        && whole(f.box(Field::Agreement)) - whole(f.box(Field::InstalmentPaid)) < 1) {
        // Only "N" turns the automatic closing off; a blank setting closes.
        if (s.InstallmentAutoClose != u"N"_s) {
            context.messages().show(u"현재 회원은 할부금을 완납한 상태이므로 회원상태를 해지로 변경합니다."_s,
                                    platform::Buttons::Ok, u"할부완납 안내"_s);
            (void)shared::CloseFinishedInstallments(db);
            const QString table = s.clientDatabase() + u".member_user"_s;
            // CloseFinishedInstallments is not told which member is meant, so the row itself is
            // read to learn whether this one was cancelled.
            const bool closed =
                db.QueryValue(u"SELECT `remove` FROM "_s + table + u" WHERE member_inx = ?"_s, {member}).toString()
                == MemberState::Cancelled;
            // The return to Normal had cleared the evidence state, and the closing has just undone
            // that return, so the old state is put back: "전송함" becomes "3". After a reissue the
            // old number is retired and is left alone.
            if (closed && !decision.reissue && !reset.kept.isEmpty()) {
                db.ExecuteSql(u"UPDATE "_s + table + u" SET cms_agree_status = ? WHERE member_inx = ?"_s,
                              {agreeCode(reset.kept), member});
            }
        } else {
            context.messages().show(
                u"현재 회원은 할부금을 완납한 상태이며 더이상 매출 발생되지 않습니다.\r\n\r\n"
                u"- 이어서 출금을 원하시는 경우 [고객카드]>[매출구분]의 값을 [월매출]로 수정하시기 바랍니다.\r\n"
                u"- 출금을 원하지 않는 경우 회원상태를 해지로 변경하시기 바랍니다."_s,
                platform::Buttons::Ok, u"할부완납 안내"_s);
        }
    }
    return out;
}

// Copies the row as the database holds it, so the edits must be committed before the call. Answers
// the new number, or 0 when none was made.
qint64 reissueMember(core::AppContext& context, shared::EvidenceStore& store, qint64 oldInx, const QString& authNumber,
                     int method)
{
    core::Database& db = context.db();
    const core::SessionState& s = context.session();

    // The certificate columns of the new row.
    QString kind, number, status;
    // Only relay clients get a certificate status of "0"; for the others all three texts stay
    // empty.
    if (s.transfersThroughRelay()) {
        const QString auth = authNumber.trimmed();
        status = u"0"_s;
        // "해당없음" counts as no number, just like a blank, so neither kind nor number is passed on.
        if (!auth.isEmpty() && auth != u"해당없음"_s) {
            kind = u"1"_s;
            number = authNumber;
        }
    }
    RekeyPlan plan;
    // These values take precedence over what the old row holds, so the new member starts as Normal
    // and New whatever the old status was.
    plan.given = {{u"`remove`"_s, MemberState::Normal}, {u"cms_status"_s, CmsStatus::New},
                  {u"certificate_kind"_s, kind},        {u"certificate_number"_s, number},
                  {u"certificate_status"_s, status},    {u"certificate_error"_s, QString()}};
    plan.holderPrefix = u"회원상태변경-"_s;
    plan.suffixInBytes = true;

    core::Transaction unit(db);
    const qint64 newInx = rekeyMember(db, oldInx, plan);
    // Leaves without a commit, so nothing of the attempt is kept.
    if (newInx == 0)
        return 0;
    db.ExecuteSql(
        u"UPDATE "_s + s.clientDatabase() + u".member_user SET `remove` = "_s + shared::sqlCode(MemberState::Normal)
            + u", cms_status = "_s + shared::sqlCode(CmsStatus::New)
            + u", certificate_kind = ?, certificate_status = ?, certificate_error = '' WHERE member_inx = ?"_s,
        {kind, status, newInx});

    const QString oldTen = cardMemberNumber(oldInx);
    const QString newTen = cardMemberNumber(newInx);
    (void)shared::WriteProcessLog(db, u" ("_s + oldTen + u") 회원상태변경 (2>1) ["_s + newTen + u"]"_s,
                                  shared::LogMember);
    // Written after the re-key under the new number, where rekeyMember has already moved the older
    // history rows.
    writeHistoryRow(db, context.clock(), newInx, u"회원상태변경"_s,
                    u"납부자번호 : ["_s + oldTen + u"]->["_s + newTen + u"], 회원상태 : [해지]->[정상] 으로 변경"_s);
    unit.commit();

    // Waits for the commit, so a failed re-key does not cost the old member its evidence.
    if (s.AgreementFilesEnabled && method == kMethodCms)
        deleteMemberEvidence(store, oldInx);
    return newInx;
}

} // namespace velto::members
