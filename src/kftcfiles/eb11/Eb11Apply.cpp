/*
 * Applies EB11 files to the client's members and records an outcome for the rows. applyEb11Files
 * walks the listed files; applyEb11File reads one into rows, loads the members they name and lets
 * the passes settle outcomes and member data in memory. Rows, members, history and a note of the
 * EB12 answer owed are then stored in one transaction, so an interrupted run leaves a file wholly
 * applied or not at all. Archiving follows, and the owed answers are written last.
 * recheckWaitingEb11 later runs stored waiting rows through the same pass code.
 */
#include "kftcfiles/eb11/Eb11Apply.h"

#include "platform/Cp949.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/CodeLists.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/PayerNumbers.h"
#include "shared/ProcessLog.h"
#include "shared/WorkTables.h"
#include "kftcfiles/eb11/Eb12File.h"
#include "kftcfiles/steps/ApplySteps.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;

// How long an apply waits for another PC's apply of the same client.
constexpr int kEb11LockWaitSeconds = 10;

// A member on hold or deleted is not in progress here, whatever the CMS status says. remainingPass
// and cancelUnlessHeld use this test to make a row wait instead of overwriting a request that is
// still under way.
bool inProgress(const Eb11Member& m)
{
    return (m.remove == MemberState::Normal || m.remove == MemberState::Cancelled)
           && (m.cmsStatus == CmsStatus::Requested || m.cmsStatus == CmsStatus::WithdrawalRequested
               || m.cmsStatus == CmsStatus::CancelRequested);
}

QString removeText(const QString& remove)
{
    if (remove == MemberState::Normal)
        return u"정상"_s;
    if (remove == MemberState::Cancelled)
        return u"해지"_s;
    if (remove == MemberState::OnHold)
        return u"보류"_s;
    if (remove == MemberState::Deleted)
        return u"삭제"_s;
    // A state outside these four gives an empty text, so the history line of applyCancellation
    // would show empty brackets for it.
    return {};
}

QString memberNumber10(qlonglong member)
{
    return QString::number(member).rightJustified(10, u'0');
}

// The member's code written as a 7-digit number, as the comparison reads it.
QString memberBank7(const QString& code)
{
    // Restoring leading zeros matters because only the first three digits are compared: 40000
    // becomes 0040000 and so bank 004, not 400. A code that is no number is compared as it stands.
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    return ok ? QString::number(n).rightJustified(7, u'0') : code.trimmed();
}

// The differing items of a cancellation row and its member, or an empty outcome.
Eb11Outcome compareAccounts(const Eb11Row& row, const Eb11Member& m)
{
    // The row's code went through mergedBankCodeEb11 at intake, so the member's must too before
    // the two are compared. The holder number is not compared here, unlike in compareReceipt.
    const bool bank = mergedBankCodeEb11(memberBank7(m.bankCode)).left(3) != row.bankCode.left(3);
    const bool account = m.accountNo.trimmed() != row.accountNo.trimmed();
    if (!bank && !account)
        return {};
    return outcomes::mismatch(bank, account);
}

// A registration: the new account data; blank fields of the file keep the member's own.
void applyRegistration(const Eb11Row& row, qlonglong key, Eb11Member& m, const QString& removalState,
                       const BankNames& banks, QList<Eb11History>& history)
{
    const QString account = row.accountNo.trimmed();
    const QString holder = row.idNo.trimmed();
    // The text quotes the old bank, account and holder number, so it must be built before the
    // assignments below replace them.
    const QString text = banks.value(m.bankCode.left(3)) + u'(' + m.accountNo + u")/("_s + m.accountJumin + u") 에서 "_s
                         + banks.value(row.bankCode.left(3)) + u'(' + account + u")/("_s + holder + u") 로 변경"_s;
    if (row.bankCode.trimmed() != u"0000000")
        m.bankCode = row.bankCode;
    if (!account.isEmpty())
        m.accountNo = account;
    if (!holder.isEmpty())
        m.accountJumin = holder;
    // removalState is the state the member had when the pass first met this payer, not the current
    // one: in a cancel-and-register pair the cancellation has already set the member to cancelled.
    // A member on hold at the start thus returns to on hold, while a state outside these three
    // leaves remove as it is.
    if (removalState == MemberState::Normal || removalState == MemberState::Cancelled)
        m.remove = MemberState::Normal;
    else if (removalState == MemberState::OnHold)
        m.remove = MemberState::OnHold;
    m.cmsStatus = CmsStatus::Registered;
    m.agreeStatus = u"P"_s;
    m.changed = true;
    history.append({u"EB11-계좌변경"_s, text, key});
}

// A cancellation: the member is cancelled.
void applyCancellation(qlonglong key, Eb11Member& m, QList<Eb11History>& history)
{
    // Built before remove changes, since it names the state the member is leaving.
    const QString text = u"납부자번호 : ["_s + memberNumber10(key) + u"], 회원상태 : ["_s + removeText(m.remove)
                         + u"]->[해지] 로 변경"_s;
    m.remove = MemberState::Cancelled;
    m.cmsStatus = CmsStatus::CancelDone;
    m.changed = true;
    history.append({u"EB11-회원상태변경"_s, text, key});
}

// A cancellation that nothing refused: a deleted member is refused, one with
// a request under way waits, any other is cancelled.
Eb11Outcome cancelUnlessHeld(qlonglong key, Eb11Member& m, QList<Eb11History>& history)
{
    // Neither of the two refusing returns touches the member or the history; the caller just
    // stores the outcome.
    if (m.remove == MemberState::Deleted)
        return outcomes::deleted();
    if (inProgress(m))
        return outcomes::waiting();
    applyCancellation(key, m, history);
    return outcomes::cancelled();
}

bool isCancellation(const QString& kind)
{
    // Both kinds sort ahead of kind 1 in passOrder, so a payer's cancellation is settled before
    // the registration that may depend on it.
    return kind == u"3" || kind == u"7";
}

// The rows a pass takes, in its order: payer ascending, kind descending,
// stored order within.
QList<int> passOrder(Eb11Pass pass, const QList<Eb11Row>& rows)
{
    // Indexes are returned, so the rows themselves stay in file order for storing. The choice is
    // complete before the pass starts, so outcomes written during the pass do not change which
    // rows it takes.
    QList<int> taken;
    for (int i = 0; i < rows.size(); ++i) {
        const Eb11Row& r = rows[i];
        bool take = false;
        switch (pass) {
        case Eb11Pass::AccountChange:
            take = !r.outcome.refused() && r.outcome.result.isEmpty() && r.marker() == u"CHNG";
            break;
        case Eb11Pass::Remaining:
            take = r.outcome.result.isEmpty();
            break;
        case Eb11Pass::Waiting:
            take = r.outcome.result.endsWith(waitingMark());
            break;
        }
        if (take)
            taken.append(i);
    }
    // User numbers are compared as text, which equals number order for the ten-digit padded ones
    // made at intake. For payer 0000000012 with rows of kind 1, 3 and 1, the order is the 3, then
    // the first 1, then the second 1.
    std::stable_sort(taken.begin(), taken.end(), [&rows](int a, int b) {
        if (rows[a].userNo != rows[b].userNo)
            return rows[a].userNo < rows[b].userNo;
        return rows[a].regKind > rows[b].regKind;
    });
    return taken;
}

// Settles the rows marked CHNG, where a cancellation and a registration of one payer belong
// together. The cancellation's outcome is carried to the payer's next row, so the registration is
// refused or left waiting for the same reason as the cancellation before it.
void accountChangePass(QList<Eb11Row>& rows, Eb11Members& members, const BankNames& banks, QList<Eb11History>& history)
{
    QString payer;
    bool first = true;
    Eb11Outcome carried;
    QString removalState;
    bool removalKnown = false;
    for (int i : passOrder(Eb11Pass::AccountChange, rows)) {
        Eb11Row& row = rows[i];
        if (first || row.userNo != payer) {
            first = false;
            payer = row.userNo;
            carried = {};
            removalKnown = false;
        }
        const qlonglong key = eb11MemberKey(row.userNo);
        auto member = members.find(key);
        // Taken once per payer, before a cancellation alters it; applyRegistration needs this
        // first state.
        if (member != members.end() && !removalKnown) {
            removalState = member->remove;
            removalKnown = true;
        }
        Eb11Outcome outcome = carried;
        if (member == members.end()) {
            outcome = outcomes::notRegistered();
        } else if (member->settleAccounts != u"1") {
            outcome = outcomes::notCmsMember();
        } else if (row.regKind == u"1") {
            // With a carried refusal or wait the member stays untouched and the row keeps the
            // carried outcome. A carried outcome that is neither lets the registration go ahead.
            if (!outcome.refused() && outcome.result != outcomes::waiting().result) {
                applyRegistration(row, key, *member, removalState, banks, history);
                outcome = outcomes::registered();
            }
        } else if (isCancellation(row.regKind)) {
            if (const Eb11Outcome differs = compareAccounts(row, *member); !differs.result.isEmpty())
                outcome = differs;
            // A difference or a carried result blocks the cancellation; only a row with an empty
            // result so far reaches the member.
            if (outcome.result.isEmpty())
                outcome = cancelUnlessHeld(key, *member, history);
        }
        row.outcome = outcome;
        // A registration ends the chain: the next row of the same payer starts without a carried
        // outcome.
        carried = row.regKind == u"1" ? Eb11Outcome{} : outcome;
    }
}

// The remaining rows, and the waiting rows again: these carry no refusal and skip the comparison.
void remainingPass(Eb11Pass pass, QList<Eb11Row>& rows, Eb11Members& members, const BankNames& banks,
                   QList<Eb11History>& history)
{
    const bool again = pass == Eb11Pass::Waiting;
    QString payer;
    bool first = true;
    Eb11Outcome carried;
    QString removalState;
    for (int i : passOrder(pass, rows)) {
        Eb11Row& row = rows[i];
        const qlonglong key = eb11MemberKey(row.userNo);
        auto member = members.find(key);
        // A missing member must be dealt with before the payer change below, because removalState
        // is read through this iterator.
        if (member == members.end()) {
            row.outcome = outcomes::notRegistered();
            continue;
        }
        if (first || row.userNo != payer) {
            first = false;
            payer = row.userNo;
            removalState = member->remove;
            carried = {};
        }
        // In this pass carried holds nothing but an account mismatch. A payer whose cancellation
        // differs from the member's data gets the same mismatch on the registration after it,
        // unless the member is deleted or no CMS member. In a recheck nothing is carried and the
        // old waiting result is ignored, so each row is judged anew.
        Eb11Outcome outcome = again ? Eb11Outcome{} : carried;
        if (member->settleAccounts != u"1") {
            outcome = outcomes::notCmsMember();
        } else if (row.regKind == u"1") {
            // Once a cancellation of the same payer has been carried out the status is CancelDone,
            // which is not in progress, so the registration passes. If that cancellation had to
            // wait, the request is still open and the registration waits as well.
            if (outcome.result.isEmpty() && inProgress(*member))
                outcome = outcomes::waiting();
            // Deleted outranks a mismatch carried over from the cancellation.
            if (member->remove == MemberState::Deleted)
                outcome = outcomes::deleted();
            if (outcome.result.isEmpty()) {
                applyRegistration(row, key, *member, removalState, banks, history);
                outcome = outcomes::registered();
            }
        } else if (isCancellation(row.regKind)) {
            // An account difference found next replaces this outcome. Either one keeps
            // cancelUnlessHeld from running, so a member already cancelled gets no second history
            // entry.
            if (member->remove == MemberState::Cancelled && member->cmsStatus == CmsStatus::CancelDone)
                outcome = outcomes::alreadyCancelled();
            if (!again) {
                if (const Eb11Outcome differs = compareAccounts(row, *member); !differs.result.isEmpty()) {
                    outcome = differs;
                    carried = differs;
                }
            }
            if (outcome.result.isEmpty())
                outcome = cancelUnlessHeld(key, *member, history);
        }
        row.outcome = outcome;
    }
}

// A bank-receipt cancellation against its member: bank, account and holder number.
Eb11Outcome compareReceipt(const Eb11Row& row, const Eb11Member& m)
{
    // The row's account and holder number were trimmed at intake, so only the member's side is
    // trimmed here. Spaces left in the row would make equal values differ.
    const bool bank = mergedBankCodeReceipt(memberBank7(m.bankCode)).left(3) != row.bankCode.left(3);
    const bool account = m.accountNo.trimmed() != row.accountNo;
    const bool holder = m.accountJumin.trimmed() != row.idNo;
    if (!bank && !account && !holder)
        return {};
    return outcomes::receipt::mismatch(bank, account, holder);
}

QString clientOf(core::Database& db)
{
    // This database name is joined into the SQL text as it is, since a placeholder can stand for a
    // value but not for a schema or table name.
    return db.session().clientDatabase();
}

QString markers(qsizetype count)
{
    // Three give ?,?,? and zero gives an empty text. MySQL does not accept an empty IN (), so
    // readEb11Members returns early when it has no keys.
    QString text;
    for (qsizetype i = 0; i < count; ++i)
        text += i == 0 ? u"?"_s : u",?"_s;
    return text;
}

core::Result<void> rejectOf(const core::Result<QString>& moved)
{
    // Keeps the error and drops the text of a success, so that both arms of the archive choice in
    // applyEb11Files have the same type.
    if (!moved)
        return core::Failure{moved.error()};
    return {};
}

} // namespace

QString Eb11Row::marker() const
{
    // Takes characters 85 to 88, counted from 0, of the decoded record, so origMsg must be filled
    // before the account change pass. Rows loaded by recheckWaitingEb11 have no record text, and
    // the waiting pass does not ask for the marker.
    return origMsg.mid(85, 4);
}

qlonglong eb11MemberKey(const QString& userNo)
{
    // 0000000012 gives 12; empty, negative, non-numeric and too large texts give -1.
    // readEb11Members asks for no key below 0, so in the EB11 passes a row with -1 finds no member
    // and ends as not registered.
    bool ok = false;
    const qlonglong key = userNo.trimmed().toLongLong(&ok);
    return ok && key >= 0 && !userNo.trimmed().isEmpty() ? key : -1;
}

void runEb11Pass(Eb11Pass pass, QList<Eb11Row>& rows, Eb11Members& members, const BankNames& banks,
                 QList<Eb11History>& history)
{
    // AccountChange must run before Remaining. It settles the paired rows by their marker, while
    // Remaining takes whatever still has no result without looking at the marker.
    if (pass == Eb11Pass::AccountChange)
        accountChangePass(rows, members, banks, history);
    else
        remainingPass(pass, rows, members, banks, history);
}

void runBankReceiptPass(QList<Eb11Row>& rows, Eb11Members& members)
{
    namespace receipt = outcomes::receipt;
    // Rows are taken in file order and change the members at once, so a later row sees what an
    // earlier one did. If a file registers the new payer 500 and then cancels it with the same
    // account data, the member is created and cancelled in memory, and writeReceiptChanges inserts
    // it once, already cancelled.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Eb11Row& row = rows[i];
        const QString& kind = row.regKind;
        // user_no 0 stands for a payer field that is not a whole number: it names no member.
        const qlonglong key = row.userNo == u"0" ? -1 : eb11MemberKey(row.userNo);
        const auto member = key >= 0 ? members.find(key) : members.end();
        Eb11Outcome outcome;
        if (member != members.end()) {
            Eb11Member& m = *member;
            if (m.remove == MemberState::Deleted) {
                outcome = receipt::deleted();
            } else if (m.settleAccounts != u"1") {
                outcome = outcomes::notCmsMember();
            } else if (kind == u"1") {
                // Only a cancelled member is reactivated; one on hold counts as already
                // registered, just like a normal one.
                if (m.remove != MemberState::Cancelled) {
                    outcome = receipt::alreadyRegistered();
                } else {
                    // Bank code 0000000 and blank fields keep the member's own data, as in
                    // applyRegistration, but this variant adds no history entry.
                    if (row.bankCode != u"0000000")
                        m.bankCode = row.bankCode;
                    if (!row.accountNo.isEmpty())
                        m.accountNo = row.accountNo;
                    if (!row.idNo.isEmpty())
                        m.accountJumin = row.idNo;
                    m.remove = MemberState::Normal;
                    m.cmsStatus = CmsStatus::Registered;
                    m.changed = true;
                    outcome = receipt::reactivated();
                }
            } else if (isCancellation(kind)) {
                if (m.remove == MemberState::Cancelled && m.cmsStatus == CmsStatus::CancelDone)
                    outcome = outcomes::alreadyCancelled();
                if (const Eb11Outcome differs = compareReceipt(row, m); !differs.result.isEmpty())
                    outcome = differs;
                if (outcome.result.isEmpty()) {
                    m.remove = MemberState::Cancelled;
                    m.cmsStatus = CmsStatus::CancelDone;
                    m.changed = true;
                    outcome = outcomes::cancelled();
                }
            }
        } else if (isCancellation(kind)) {
            outcome = receipt::notRegistered();
        } else if (kind == u"1") {
            // Member numbers run up to ten digits; from 9000000000 on they are the operator's.
            if (key < 0 && row.userNo.size() <= 10) {
                outcome = receipt::payerNotANumber();
            } else if (row.userNo.size() > 10 || key >= 9000000000LL) {
                // A number of more than ten characters lands here even when it gave no key, so the
                // insert below sees only keys from 0 to 8999999999.
                outcome = receipt::reservedPayer();
            } else {
                Eb11Member made;
                made.bankCode = row.bankCode;
                made.accountNo = row.accountNo;
                made.accountJumin = row.idNo;
                made.remove = MemberState::Normal;
                made.cmsStatus = CmsStatus::Registered;
                // Lets a later row of this file for the same payer pass the settleAccounts test
                // above.
                made.settleAccounts = u"1"_s;
                made.agreeStatus = u"0"_s;
                made.created = true;
                // The row index records the order of creation, by which writeReceiptChanges sorts.
                // The request date that follows is cut from 20240315 to 240315.
                made.createdAt = i;
                made.requestDate = row.prosDate.mid(2, 6);
                members.insert(key, made);
                outcome = receipt::created();
            }
        }
        row.outcome = outcome;
    }
}

QString receiptItemName(core::Database& db)
{
    // IFNULL covers a title that is null. When no company matches the login, the value converts to
    // an empty text and the new items are inserted without a name.
    return shared::HalfWidth(
        db.QueryValue(u"SELECT IFNULL(account_title, '') FROM dornsystem.admin_company WHERE id = ?"_s,
                      {db.session().LoginId})
            .toString());
}

void writeReceiptChanges(core::Database& db, const Eb11Members& members, const QString& itemName)
{
    const QString client = clientOf(db);
    // Holds pairs of row index and member key, so that sorting them restores the order of the
    // file. A row creates at most one member, so two pairs never share an index.
    QList<std::pair<qsizetype, qlonglong>> made;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->created)
            made.append({it->createdAt, it.key()});
    }
    std::sort(made.begin(), made.end());
    if (!made.isEmpty()) {
        QList<core::SqlValues> rows;
        QList<core::SqlValues> items;
        rows.reserve(made.size());
        items.reserve(made.size());
        for (const auto& [at, key] : made) {
            // Request date 240315 becomes start_date 2024-03. Member and item rows are filled in
            // the same loop, so each new member gets exactly one item.
            const Eb11Member& m = members[key];
            rows.append({key, m.bankCode, m.accountNo, m.accountJumin, m.remove, m.cmsStatus,
                         QString(u"20"_s + m.requestDate.left(2) + u'-' + m.requestDate.mid(2, 2)),
                         QString(u"은행접수 ("_s + m.requestDate + u')')});
            items.append({key, itemName});
        }
        db.ExecuteBatch(u"INSERT INTO "_s + client
                            + u".member_user (member_inx, bank_code, account_no, account_jumin, `remove`, "
                              u"cms_status, payday, inday, signdate, start_date, comment) VALUES "_s,
                        u"(?,?,?,?,?,?,25,25,UNIX_TIMESTAMP(),?,?)"_s, rows);
        db.ExecuteBatch(u"INSERT INTO "_s + client
                            + u".user_item (ui_perinx, ui_name, ui_pay, ui_cnt, ui_payment, ui_stan) VALUES "_s,
                        u"(?,?,0,1,0,'')"_s, items);
    }
    // Updates the members that existed before the file and were reactivated or cancelled by it;
    // the created ones inserted above are skipped there. The empty history means that no iltable
    // entry is written.
    writeEb11Changes(db, members, {}, db.context().clock());
}

Eb11Members readEb11Members(core::Database& db, const QList<Eb11Row>& rows)
{
    Eb11Members members;
    QSet<qlonglong> keys;
    for (const Eb11Row& row : rows) {
        if (const qlonglong key = eb11MemberKey(row.userNo); key >= 0)
            keys.insert(key);
    }
    if (keys.isEmpty())
        return members;
    // The set drops repeated payers but has no order of its own. Sorted keys let concurrent runs
    // lock member rows in much the same order, which lowers the chance of a deadlock.
    QList<qlonglong> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    // In slices, so that a file of ten thousand payers stays a few statements.
    constexpr qsizetype kSlice = 1000;
    // 2500 payers give three statements, with 1000, 1000 and 500 keys.
    for (qsizetype at = 0; at < sorted.size(); at += kSlice) {
        const QList<qlonglong> slice = sorted.mid(at, kSlice);
        core::SqlValues values;
        for (qlonglong key : slice)
            values.append(key);
        core::Recordset rs;
        // FOR UPDATE holds the rows until the transaction ends, so no other PC changes a member
        // between this read and writeEb11Changes. Outside a transaction such a lock would not
        // outlast the statement, so it is left out. The column order must match the index numbers
        // read below.
        db.OpenRecordset(u"SELECT member_inx, bank_code, account_no, account_jumin, `remove`, cms_status, "
                         u"settle_accounts, cms_agree_status FROM "_s
                             + clientOf(db) + u".member_user WHERE member_inx IN ("_s + markers(slice.size()) + u")"_s
                             + (db.inTransaction() ? u" FOR UPDATE"_s : QString()),
                         values, rs);
        for (; !rs.EOF_(); rs.MoveNext()) {
            Eb11Member m;
            m.bankCode = rs.text(1);
            m.accountNo = rs.text(2);
            m.accountJumin = rs.text(3);
            m.remove = rs.text(4);
            m.cmsStatus = rs.text(5);
            m.settleAccounts = rs.text(6);
            m.agreeStatus = rs.text(7);
            members.insert(rs.number(0), m);
        }
    }
    return members;
}

BankNames readBankNames(core::Database& db, const QList<Eb11Row>& rows, const Eb11Members& members)
{
    BankNames names;
    // Codes are collected from the rows and from the members, because applyRegistration names the
    // new bank and the old one. This has to run before the passes, while the members still hold
    // their old codes.
    const QString& fragment = db.session().CodeCaseSql[shared::BankCase];
    QSet<QString> codes;
    for (const Eb11Row& row : rows)
        codes.insert(row.bankCode.left(3));
    for (const Eb11Member& m : members)
        codes.insert(m.bankCode.left(3));
    // Without a fragment or codes the map stays empty; the history text then lacks bank names, but
    // the apply goes on.
    if (fragment.isEmpty() || codes.isEmpty())
        return names;
    QString select;
    core::SqlValues values;
    // Two codes build SELECT ? AS bank_code UNION ALL SELECT ?, so a single query names them all.
    // Each value is appended in the same turn as its placeholder, which keeps the two in step
    // although the set has no fixed order.
    for (const QString& code : codes) {
        select += select.isEmpty() ? u"SELECT ? AS bank_code"_s : u" UNION ALL SELECT ?"_s;
        values.append(code);
    }
    // The session's fragment reads the member's code; here it reads the list.
    const QString expr = QString(fragment).replace(u"LEFT(member_user.bank_code, 3)"_s, u"b.bank_code"_s);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT b.bank_code, "_s + expr + u" FROM ("_s + select + u") b"_s, values, rs);
    for (; !rs.EOF_(); rs.MoveNext())
        names.insert(rs.text(0), rs.text(1));
    return names;
}

void writeEb11Changes(core::Database& db, const Eb11Members& members, const QList<Eb11History>& history,
                      const core::Clock& clock)
{
    const QString client = clientOf(db);
    QList<core::SqlValues> changed;
    // Created members are left out because writeReceiptChanges inserts them in full, including
    // what later rows of the file changed.
    for (auto it = members.begin(); it != members.end(); ++it) {
        const Eb11Member& m = *it;
        if (m.changed && !m.created) {
            changed.append({it.key(), m.bankCode, m.accountNo, m.accountJumin, m.remove, m.cmsStatus, m.agreeStatus});
        }
    }
    if (!changed.isEmpty()) {
        // The members were read locked in this transaction: every key exists,
        // so each row only updates.
        db.ExecuteBatch(u"INSERT INTO "_s + client
                            + u".member_user (member_inx, bank_code, account_no, account_jumin, `remove`, "
                              u"cms_status, cms_agree_status) VALUES "_s,
                        u"(?,?,?,?,?,?,?)"_s, changed,
                        u" ON DUPLICATE KEY UPDATE bank_code = VALUES(bank_code), account_no = VALUES(account_no), "
                        u"account_jumin = VALUES(account_jumin), `remove` = VALUES(`remove`), "
                        u"cms_status = VALUES(cms_status), cms_agree_status = VALUES(cms_agree_status)"_s);
    }
    if (!history.isEmpty()) {
        // One stamp is taken from the PC's clock for the whole call, so the entries of a file
        // share the same minute.
        const QString stamp = clock.pcNow().toString(u"yyyy-MM-dd hh:mm"_s);
        QList<core::SqlValues> entries;
        for (const Eb11History& h : history)
            entries.append({stamp, u"3"_s, h.combo, h.text, h.member});
        db.ExecuteBatch(u"INSERT INTO "_s + client + u".iltable (ildate, ilstat, ilcombo, ilsang, illinkinx) VALUES "_s,
                        u"(?,?,?,?,?)"_s, entries);
    }
}

Eb11Intake eb11IntakeOf(const QList<QByteArray>& records, const QString& fileName, const QString& fileDate,
                        const Eb11IntakeRules& rules, Eb11Variant variant)
{
    const bool receipt = variant == Eb11Variant::BankReceipt;
    const QString& org = rules.org;
    Eb11Intake intake;
    for (const QByteArray& bytes : records) {
        const Eb11Record record(bytes);
        const char type = record.type();
        if (type == 'H') {
            // File date 20240315 and name EB110315 must meet 240315 in the header: the year comes
            // from the date, month and day from the name.
            const QString headerDate = fileDate.mid(2, 2) + fileName.right(4);
            if (record.fileName().trimmed().compare(fileName, Qt::CaseInsensitive) != 0
                || record.fileDate().trimmed() != headerDate || (!receipt && record.org().trimmed() != org)) {
                // One failed header check drops the whole file; applyEb11File then answers false
                // without storing a row.
                intake.headerRefused = true;
                intake.rows.clear();
                return intake;
            }
        } else if (type == 'R') {
            Eb11Row row;
            // A sequence field that is not a number is stored as 0.
            row.seqNum = record.seq().trimmed().toLongLong();
            row.regDate = fileDate;
            row.regKind = record.kind();
            const QString payer = record.payer().trimmed();
            const QString requested = record.requestDate().trimmed();
            row.prosDate = requested.isEmpty() ? QString() : u"20"_s + requested;
            row.moneyKind = record.moneyKind();
            row.userPhone = record.phone();
            row.origMsg = platform::Cp949::decode(bytes) + u';';
            if (receipt) {
                // The payer number is the member number itself; its fields are stored trimmed.
                const ReceiptPayer number = receiptPayer(payer);
                // The 0 is what runBankReceiptPass reads as naming no member. Receipt rows leave
                // the loop turn below, before the institution and payer length checks, which hold
                // for the other variant only.
                row.userNo = number.number.isEmpty() ? u"0"_s : number.number;
                row.bankCode = mergedBankCodeReceipt(record.bankPrefix() + u"0000"_s);
                row.accountNo = record.account().trimmed();
                row.idNo = record.holder().trimmed();
                intake.rows.append(row);
                continue;
            }
            // Without a converter every payer counts as failed and ends with the payer length
            // outcome below.
            const core::Result<QString> member =
                rules.memberOf ? rules.memberOf(payer) : core::Result<QString>(core::Failure{QString()});
            if (member) {
                QString number = *member;
                // Only zeros beyond ten digits are removed: 000000000123 becomes 0000000123. A
                // longer number that starts with another digit stays long rather than being cut to
                // somebody else's.
                while (number.size() > 10 && number.startsWith(u'0'))
                    number.remove(0, 1);
                row.userNo = number.rightJustified(10, u'0');
            } else {
                row.userNo = payer; // refused below: never cut into another member's number
            }
            row.bankCode = mergedBankCodeEb11(record.bankPrefix() + u"0000"_s);
            row.accountNo = record.account();
            row.idNo = record.holder();
            if (record.org().trimmed() != org)
                row.outcome = outcomes::otherInstitution();
            // This test comes second, so its outcome replaces the one for another institution when
            // both apply.
            if (payer.size() != rules.payerLength || !member)
                row.outcome = outcomes::wrongPayerLength();
            intake.rows.append(row);
        } else if (type == 'T') {
            // The value stands in the trailer, so it can reach the rows only after they have been
            // read; it goes to all rows gathered so far.
            const QString mac = record.mac();
            for (Eb11Row& row : intake.rows)
                row.macValue = mac;
        }
    }
    return intake;
}

core::Result<Eb11Intake> readEb11Intake(core::Database& db, const QString& path, const QString& fileName,
                                        const QString& fileDate, Eb11Variant variant)
{
    const core::Result<QList<QByteArray>> records = readEb11Records(path);
    if (!records)
        return core::Failure{records.error()};
    const core::SessionState& s = db.session();
    // The lambda holds db by reference. That is enough because eb11IntakeOf calls it only during
    // the call below and does not keep the rules.
    const Eb11IntakeRules rules{s.OrgCode.trimmed(), s.PayerNumberLength, [&db](const QString& payer) {
                                    return shared::ConvertPayerNumber(db, payer, u"apply"_s);
                                }};
    return eb11IntakeOf(*records, fileName, fileDate, rules, variant);
}

namespace {

// The date an applied file's EB12 answer reads its rows by: the year of the
// file's date with the month and day of its name.
QString eb12AnswerDate(const QString& fileName, const QString& fileDate)
{
    // File date 20240314 with name EB110315 gives 20240315.
    return fileDate.left(4) + fileName.right(4);
}

// The EB12 answers an applied file owes are recorded in the unit that applies
// it, as a step "answer owed" of the client's file_apply_step named after the
// answer's date: a run that ended before the answer was written leaves the
// record, and the next run writes the answer. The step names the screen whose
// texts the answer takes.
QString owedAnswerStep(Eb11Variant variant)
{
    return variant == Eb11Variant::BankReceipt ? u"R"_s : u"A"_s;
}

void recordAnswerOwed(core::Database& db, const QString& answerDate, Eb11Variant variant)
{
    // The key is EB12 plus the full date, such as EB1220240315, and answersOwed cuts the first
    // four characters off again. CONNECTION_ID() marks the run that holds the step, so that others
    // can tell whether it is still alive.
    db.ExecuteSql(u"REPLACE INTO "_s + clientOf(db)
                      + u".file_apply_step (filename, step, holder) VALUES (?, ?, CONNECTION_ID())"_s,
                  {QString(u"EB12"_s + answerDate), owedAnswerStep(variant)});
}

// The answer dates owed, but not those of another PC's run that is still
// writing its own answers.
QStringList answersOwed(core::Database& db, Eb11Variant variant)
{
    QStringList dates;
    // A holder missing from the process list is a connection that has ended, so its answers may be
    // taken over. The run's own connection is named apart, because it is of course still in that
    // list.
    db.ForEachRecord(u"SELECT filename FROM "_s + clientOf(db)
                         + u".file_apply_step WHERE filename LIKE 'EB12%' AND step = ? AND (holder = CONNECTION_ID() "
                           u"OR holder NOT IN (SELECT ID FROM information_schema.PROCESSLIST)) ORDER BY filename"_s,
                     {owedAnswerStep(variant)},
                     [&](QList<QVariant>& record) { dates.append(record.value(0).toString().mid(4)); });
    return dates;
}

// Writes every answer owed. One that stands in the work folder already was
// written by a run that ended before it could say so; one the writer refuses
// was refused with its reason shown, and is made from the EB12 screen.
int writeAnswersOwed(core::Database& db, Eb11Variant variant)
{
    int written = 0;
    const QString folder = shared::KftcWorkFolder(db.context(), u"EB12"_s);
    for (const QString& date : answersOwed(db, variant)) {
        // Answer files carry month and day but no year in their name, so 20240315 is looked for as
        // EB120315.
        const QString mmdd = date.right(4);
        if (!QFileInfo::exists(shared::findEntry(folder, u"EB12"_s + mmdd))
            && writeEb12Answer(db, u"EB11"_s + mmdd, date, true, variant))
            ++written;
        // Stands outside the condition on purpose of the flow: whether the answer was written,
        // found or refused, the record goes, and the next run does not try the same date again.
        forgetClaim(db, u"EB12"_s + date);
    }
    return written;
}

} // namespace

core::Result<bool> applyEb11File(core::Database& db, const QString& path, const QString& fileName,
                                 const QString& fileDate, Eb11Variant variant)
{
    const bool receipt = variant == Eb11Variant::BankReceipt;
    const QString itemName = receipt ? receiptItemName(db) : QString();
    ensureApplySteps(db);
    // The file date is claimed under the client's lock: a second PC holding the
    // same file waits, then finds the date applied and leaves it alone.
    const core::NamedLock lock(db, core::NamedLock::forTable(db.session().ClientNumber, u"file_ea11"_s),
                               kEb11LockWaitSeconds);
    if (!lock.acquired())
        return core::Failure{lock.refusal(QString::fromUtf16(kEb11ApplyBusy))};
    // Declared after the lock and therefore destroyed before it: the transaction is over by the
    // time another PC can get the lock and test the date.
    core::Transaction unit(db);
    // The test looks at the file date alone, not at the name. Answering false tells the caller
    // that nothing was applied and nothing failed, so the file can still be archived.
    if (db.QueryValue(u"SELECT 1 FROM "_s + clientOf(db) + u".file_ea11 WHERE reg_date = ? LIMIT 1"_s, {fileDate})
            .isValid())
        return false;
    core::Result<Eb11Intake> intake = readEb11Intake(db, path, fileName, fileDate, variant);
    if (!intake)
        return core::Failure{intake.error()};
    if (intake->headerRefused)
        return false;
    QList<Eb11Row> rows = intake->rows;
    Eb11Members members = readEb11Members(db, rows);
    QList<Eb11History> history;
    if (receipt) {
        runBankReceiptPass(rows, members);
    } else {
        // Deleted and retired members, once the members are known.
        for (Eb11Row& row : rows) {
            // Set before the passes, which leave out rows that already have a result. It replaces
            // an outcome given at intake.
            const auto member = members.constFind(eb11MemberKey(row.userNo));
            if (member != members.cend()
                && (member->remove == MemberState::Deleted || member->cmsStatus == CmsStatus::Superseded))
                row.outcome = outcomes::deletedAtIntake();
        }
        const BankNames banks = readBankNames(db, rows, members);
        runEb11Pass(Eb11Pass::AccountChange, rows, members, banks, history);
        runEb11Pass(Eb11Pass::Remaining, rows, members, banks, history);
    }

    // Rows are stored in file order and with their outcomes, refused ones included. The values
    // must stand in the order of the column list below.
    QList<core::SqlValues> stored;
    stored.reserve(rows.size());
    for (const Eb11Row& r : rows) {
        stored.append({r.seqNum, r.regDate, r.regKind, r.userNo, r.bankCode, r.accountNo, r.idNo, r.moneyKind,
                       r.outcome.result, r.userPhone, r.outcome.resultChar, r.outcome.resultCode, r.prosDate, r.origMsg,
                       r.macValue});
    }
    if (!stored.isEmpty()) {
        db.ExecuteBatch(u"INSERT INTO "_s + clientOf(db)
                            + u".file_ea11 (seq_num, reg_date, reg_kind, user_no, bank_code, account_no, id_no, "
                              u"money_kind, result, user_phone, result_char, result_code, pros_date, "
                              u"file_orig_msg, mac_value) VALUES "_s,
                        u"(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s, stored);
    }
    if (receipt)
        writeReceiptChanges(db, members, itemName);
    else
        writeEb11Changes(db, members, history, db.context().clock());
    (void)shared::WriteProcessLog(db, fileName + u" 파일처리 완료"_s, shared::LogKftcFile);
    // Being part of the transaction, the note exists exactly when the file's changes do; written
    // after the commit, it could be lost with an interrupted run.
    recordAnswerOwed(db, eb12AnswerDate(fileName, fileDate), variant);
    unit.commit();
    return true;
}

Eb11RunReport applyEb11Files(core::Database& db, const QList<PendingFile>& listed, const shared::YieldTurn& yield,
                             const shared::TransferLinks& links, const std::function<void()>& rebuilt,
                             Eb11Variant variant)
{
    const bool receipt = variant == Eb11Variant::BankReceipt;
    // Tells whether the last file dealt with was applied; for bank receipts this decides below
    // whether sending is offered.
    bool lastApplied = false;
    Eb11RunReport report;
    const platform::MessageBox messages = db.context().messages();
    // The tables made on first use; their DDL must stand outside every file's transaction.
    if (!clientOf(db).isEmpty())
        ensureApplySteps(db);
    // An empty list alone is no reason to stop, because an earlier run may have left answers to
    // write.
    if (listed.isEmpty() && (clientOf(db).isEmpty() || answersOwed(db, variant).isEmpty())) {
        messages.show(u"처리할 파일이 없습니다."_s);
        return report;
    }
    if (const core::Result<void> made = shared::EnsureScheduleTables(db); !made) {
        messages.show(made.error());
        return report;
    }
    const QString folder = shared::KftcWorkFolder(db.context(), u"EB11"_s);
    for (const PendingFile& item : listed) {
        if (yield)
            yield();
        if (!item.name.startsWith(u"EB11"_s, Qt::CaseInsensitive))
            continue;
        const QString path = shared::findEntry(folder, item.name);
        if (!QFileInfo::exists(path))
            continue; // archived meanwhile by a rebuild
        // 2024-03-15 becomes 20240315, the eight digits tested below.
        const QString fileDate = QString(item.date).remove(u'-');
        const QString status = checkEb11File(db, path, item, variant);
        // A file without a date (empty, or a header that is no date) has no
        // year folder in the archive: it is never applied, but put aside with the rejected ones.
        bool dated = fileDate.size() == 8;
        for (QChar ch : fileDate)
            dated = dated && ch.isDigit();
        // The bank-receipt rules apply a file only when none of its payers is in
        // progress, and leave it untouched otherwise.
        if (receipt && dated && status == u"2") {
            lastApplied = false;
            continue;
        }
        bool applied = false;
        // Statuses 1 and 3 skip the apply, yet a dated file still goes on to the archive below.
        if (dated && status != u"1" && status != u"3") {
            const core::Result<bool> done = applyEb11File(db, path, item.name, fileDate, variant);
            // After a failure the file stays in the work folder, where a later run can take it up
            // again, and the loop goes on with the next one.
            if (!done) {
                messages.show(done.error());
                continue;
            }
            applied = *done;
        }
        lastApplied = applied;
        // A file dated 20240315 and named EB110315 is passed to ArchiveSentFile as 1120240315. An
        // undated one cannot form such a key and is rejected instead.
        const core::Result<void> archived =
            dated ? shared::ArchiveSentFile(db, u"11"_s + fileDate.left(4) + item.name.right(4))
                  : core::Result<void>(rejectOf(shared::rejectWorkFile(db, u"EB11"_s, item.name, u"일자 없음"_s)));
        // A failed archive is shown but does not undo the apply, which is already committed. If
        // the file comes up again, the reg_date test in applyEb11File keeps its stored rows from
        // being added twice.
        if (!archived)
            messages.show(archived.error());
        if (applied)
            report.applied.append(item.name);
    }
    // The files applied now owe their answers, and so may files of a run that ended after its commit.
    report.answered = writeAnswersOwed(db, variant);
    if (rebuilt)
        rebuilt();
    // Only answers written in this run lead to an offer; one found already standing in the folder
    // is not counted. Bank receipts also need the last file to have been applied.
    if (report.answered > 0 && (!receipt || lastApplied)) {
        report.offered = true;
        offerEb12Send(db, links);
    }
    return report;
}

void recheckWaitingEb11(core::Database& db)
{
    // The tables are made before the transaction opens, since MySQL commits an open transaction
    // when it runs DDL.
    const QString client = clientOf(db);
    if (client.isEmpty() || !shared::EnsureScheduleTables(db))
        return;
    core::Transaction unit(db);
    core::Recordset rs;
    // Ordering by ea11_inx gives passOrder the stored order it keeps among rows of the same payer
    // and kind. FOR UPDATE makes a second recheck wait, so two PCs do not settle the same rows at
    // once.
    db.OpenRecordset(u"SELECT ea11_inx, reg_kind, user_no, bank_code, account_no, id_no, result, result_char, "
                     u"result_code FROM "_s
                         + client + u".file_ea11 WHERE result LIKE ? ORDER BY ea11_inx FOR UPDATE"_s,
                     {QString(u"%"_s + waitingMark())}, rs);
    QList<Eb11Row> rows;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Only what the waiting pass reads is loaded, plus inx, which leads the update below back
        // to the stored row.
        Eb11Row row;
        row.inx = rs.number(0);
        row.regKind = rs.text(1);
        row.userNo = rs.text(2);
        row.bankCode = rs.text(3);
        row.accountNo = rs.text(4);
        row.idNo = rs.text(5);
        row.outcome = {rs.text(6), rs.text(7), rs.text(8)};
        rows.append(row);
    }
    if (rows.isEmpty())
        return;
    Eb11Members members = readEb11Members(db, rows);
    const BankNames banks = readBankNames(db, rows, members);
    QList<Eb11History> history;
    runEb11Pass(Eb11Pass::Waiting, rows, members, banks, history);
    // Every row taken is written back, also one that still waits and gets the waiting outcome
    // again; that one is found by the next recheck.
    for (const Eb11Row& row : rows) {
        db.ExecuteSql(u"UPDATE "_s + client
                          + u".file_ea11 SET result = ?, result_char = ?, result_code = ? WHERE ea11_inx = ?"_s,
                      {row.outcome.result, row.outcome.resultChar, row.outcome.resultCode, row.inx});
    }
    writeEb11Changes(db, members, history, db.context().clock());
    // Row outcomes, member data and history take effect together, so a row is not shown as settled
    // while its member still holds the old state.
    unit.commit();
}

} // namespace velto::kftcfiles
