/*
 * Turns the checked rows of a registration sheet into members of the client's database. planInsert
 * settles once per run which member columns are filled and from which sheet column; tupleOf then
 * builds one value list per row in exactly that order, so the two must be changed together.
 * ImportRegistrationSheet collects these lists and sends them in batches, early when a termination
 * row comes up, and calls repair last to complete the stored members. The statements of terminate
 * and repair carry the login's scope terms.
 */
#include "bulkmembers/sheet/SheetImport.h"

#include "core/Database.h"
#include "core/JsonBatch.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/FormHelpers.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

// Accepts two separate catalogue ranges, account and card. planInsert treats them as two sources
// for the same member columns, so these entries take another path than the rest.
bool isAccountEntry(int cat)
{
    return (cat >= CatAccountNo && cat <= CatAccountJumin) || (cat >= CatCardNo && cat <= CatCardExpiry);
}

QString noLineBreaks(QString text)
{
    return text.remove(u'\r').remove(u'\n');
}

// The mode is read as a number, so that a stored " 2" still counts as the relay.
bool throughRelay(const SheetSettings& s)
{
    return s.transferMode.trimmed().toInt() == core::TransferModes::Relay.toInt();
}

// One member column of the account part and the sheet columns it takes its
// value from on a CMS row and on a card row (-1: the sheet has none).
struct AccountColumn
{
    QString member;
    int cmsColumn = -1;
    int cardColumn = -1;
};

// The statement head and where each value comes from.
struct InsertPlan
{
    QList<std::pair<int, int>> columns; // (sheet column, catalogue index), in sheet order
    QList<AccountColumn> accounts;
    // A branch or agency login's own branch and agency where the sheet has no such column.
    core::SqlValues ownPlace;
    // -1 when the sheet has no such column; tupleOf then treats each row as neither CMS nor card.
    int settleColumn = -1;
    QString head;
    // The placeholder text of one tuple. Its question marks are filled by position from tupleOf's
    // list.
    QString markers;
};

// Walks the titles twice: first to find the sheet column that counts for each catalogue entry,
// then to build the names. The names come in three groups, plain columns, account columns and the
// login's own place, and tupleOf appends its values in the same three groups.
InsertPlan planInsert(const SheetColumns& columns, const QString& clientDb, const SheetSettings& s)
{
    const bool relay = throughRelay(s);
    // A catalogue entry on two sheet columns is taken from the later one.
    QList<int> chosen(kCatalogueSize, -1);
    for (int j = 0; j < columns.catalogueIndex.size(); ++j) {
        const int cat = columns.catalogueIndex[j];
        if (j != columns.applicationKindColumn && cat >= 0)
            chosen[cat] = j;
    }
    InsertPlan plan;
    plan.settleColumn = chosen[CatSettle];
    QStringList names;
    for (int j = 0; j < columns.catalogueIndex.size(); ++j) {
        const int cat = columns.catalogueIndex[j];
        if (j == columns.applicationKindColumn || cat < 0)
            continue;
        if (isAccountEntry(cat)) {
            const QString member = memberColumns()[cat];
            // An account title and its card counterpart share one member column, which an INSERT
            // may name only once. The first of the pair to turn up adds the entry, with the sheet
            // columns of both.
            const bool known = std::any_of(plan.accounts.cbegin(), plan.accounts.cend(),
                                           [&](const AccountColumn& a) { return a.member == member; });
            if (!known) {
                // Shifts a card entry back into the account range, so that either title of a pair
                // leads to the same two lookups. This needs both ranges to list their entries in
                // the same order.
                const int cms = cat <= CatAccountJumin ? cat : cat - (CatCardNo - CatAccountNo);
                plan.accounts.append({member, chosen[cms], chosen[cms + (CatCardNo - CatAccountNo)]});
            }
        } else if (chosen[cat] == j) {
            // Reached only for the last sheet column of a repeated entry; the earlier ones are
            // dropped here, so no name appears twice.
            plan.columns.append({j, cat});
            names.append(memberColumns()[cat]);
        }
    }
    for (const AccountColumn& a : std::as_const(plan.accounts))
        names.append(a.member);
    // A scoped login gets its own branch or agency as a fixed value only where the sheet lacks
    // that column; otherwise the name would stand twice in the statement.
    if (s.scoped) {
        if (chosen[CatBranch] < 0) {
            names.append(memberColumns()[CatBranch]);
            plan.ownPlace.append(s.ownBranch);
        }
        if (chosen[CatAgency] < 0) {
            names.append(memberColumns()[CatAgency]);
            plan.ownPlace.append(s.ownAgency);
        }
    }
    // Without the relay a member keeps no certificate kind: the repair would
    // empty it right after, so new members start without one.
    plan.head = u"INSERT INTO "_s + clientDb + u".member_user ("_s + names.join(u", "_s)
                + u", `remove`, `cms_status`, `certificate_status`, `signdate`"_s
                + (relay ? QString() : u", `certificate_kind`"_s) + u") VALUES "_s;
    // With three names and the relay this gives "(?,?,?,", the codes for normal and new, then ",
    // ?, UNIX_TIMESTAMP())". The last marker is certificate_status, so a tuple always holds one
    // value more than there are names.
    plan.markers = u"("_s + QString(u"?,"_s).repeated(names.size()) + shared::sqlCode(shared::MemberState::Normal)
                   + u", "_s + shared::sqlCode(shared::CmsStatus::New) + u", ?, UNIX_TIMESTAMP()"_s
                   + (relay ? QString() : u", ''"_s) + u")"_s;
    return plan;
}

// Builds the values for one row. Cells are read at column + 1 because row[0] holds the error list.
// What does not apply to the row's settle method is emptied rather than left out, since each tuple
// needs the same number of values.
core::SqlValues tupleOf(const InsertPlan& plan, const SheetRules& rules, const QStringList& row)
{
    const SheetSettings& s = rules.settings();
    const QString settle = plan.settleColumn >= 0 ? row.value(plan.settleColumn + 1) : QString();
    const bool cms = settle == u"CMS";
    const bool card = settle == u"신용카드결제";
    const bool relay = throughRelay(s);
    core::SqlValues values;
    values.reserve(plan.columns.size() + plan.accounts.size() + plan.ownPlace.size() + 1);
    for (const auto& [column, cat] : plan.columns) {
        const QString cell = row.value(column + 1);
        switch (cat) {
        case CatBankCode:
            values.append(cms ? rules.rtnsavM(cat, cell) : QString());
            break;
        case CatHolderPhone:
            // Kept for every card row, but for a CMS row only when the relay is in use.
            values.append(card || (cms && relay) ? cell : QString());
            break;
        case CatPassbook:
            // A row that is not CMS, or has no passbook text, stores "0" instead of an empty
            // value.
            values.append(cms && !cell.isEmpty() ? rules.rtnsavM(cat, cell) : u"0"_s);
            break;
        default:
            values.append(rules.rtnsavM(cat, cell));
            break;
        }
    }
    for (const AccountColumn& a : plan.accounts) {
        // The settle method picks the source: if a pair sits in sheet columns 4 and 9, a CMS row
        // reads 4, a card row 9, and any other row stores an empty value.
        const int column = cms ? a.cmsColumn : (card ? a.cardColumn : -1);
        values.append(column >= 0 ? noLineBreaks(row.value(column + 1)) : QString());
    }
    values.append(plan.ownPlace);
    // Fills the certificate_status marker, which stands after all named columns.
    values.append(cms && relay ? u"0"_s : QString());
    return values;
}

// Terminates the members on the row's account; false when none matched. An
// account value that is missing or empty matches nothing.
bool terminate(core::Database& db, const QString& members, const SheetColumns& columns, QStringList& row)
{
    QStringList account;
    // The order of these keys must match the account_no, account_name and account_jumin markers in
    // the WHERE clause.
    for (const int key : {KeyAccountNo, KeyAccountName, KeyAccountJumin}) {
        const int column = columns.keys[key];
        account.append(column >= 0 ? row.value(column + 1) : QString());
    }
    if (std::any_of(account.cbegin(), account.cend(), [](const QString& v) { return v.isEmpty(); })) {
        row[0] += u"해지불가:계좌정보 없음,"_s;
        return false;
    }
    // Members registered at the bank await their cancellation; the others are cancelled at once.
    namespace Cms = shared::CmsStatus;
    namespace State = shared::MemberState;
    const QString atTheBank =
        shared::sqlCodes({Cms::Registered, Cms::WithdrawalRequested, Cms::Withdrawn, Cms::WithdrawalFailed});
    // The two states this update sets, ToCancel and CancelDone, are not listed, so members it has
    // already handled are not matched again by a repeated row.
    const QString terminable = shared::sqlCodes({Cms::New, Cms::Requested, Cms::Refused, Cms::Registered,
                                                 Cms::WithdrawalRequested, Cms::Withdrawn, Cms::WithdrawalFailed});
    core::SqlValues values{account[0], account[1], account[2]};
    QString sql = u"UPDATE "_s + members + u" SET `remove` = "_s + shared::sqlCode(State::Cancelled)
                  + u", cms_status = IF(cms_status IN ("_s + atTheBank + u"), "_s + shared::sqlCode(Cms::ToCancel)
                  + u", "_s + shared::sqlCode(Cms::CancelDone) + u") WHERE `remove` IN ("_s
                  + shared::sqlCodes({State::Normal, State::Cancelled}) + u") AND cms_status IN ("_s + terminable
                  + u") AND account_no = ? AND account_name = ? AND account_jumin = ?"_s;
    // The branch and agency of the login: theirs are the only members it may terminate.
    const shared::ScopeTerms scope = shared::loginScopeTerms(db.session());
    // The scope condition is appended to the end of the statement, so its values follow the three
    // account values.
    values.append(scope.values);
    if (db.ExecuteSql(sql + scope.sql, values) > 0)
        return true;
    row[0] += u"해지불가:미등록 고객,"_s;
    return false;
}

// Completes the member table after the inserts. Several of these statements are not limited to new
// members: they touch any member in the login's scope that meets their condition, including those
// from earlier runs.
void repair(core::Database& db, const QString& clientDb, const SheetSettings& s, const QString& cardTitle)
{
    // A branch or agency login brings only its own members into shape.
    const shared::ScopeTerms scope = shared::loginScopeTerms(db.session());
    const shared::ScopeTerms scopeOfM = shared::loginScopeTerms(db.session(), u"m."_s);
    const QString members = clientDb + u".member_user"_s;
    const QString isNew = u"cms_status = "_s + shared::sqlCode(shared::CmsStatus::New);
    // Works out the last month of a period sale. A start_date of 2024-03 with pay_agreement 12
    // adds 11 months to 2024-03-01, giving 2025-02-01, of which MID keeps "25-02".
    db.ExecuteSql(
        u"UPDATE "_s + members
            + u" SET p_seday = MID(ADDDATE(CONCAT(start_date, '-01'), INTERVAL pay_agreement - 1 MONTH), 3, 5)"
              u" WHERE account_divide = "_s
            + shared::sqlCode(shared::SalesKind::Period) + u" AND "_s + isNew + u" AND `remove` = "_s
            + shared::sqlCode(shared::MemberState::Normal) + u" AND pay_agreement > 0"_s + scope.sql,
        scope.values);
    // The title's marker stands in the SELECT list, ahead of the scope terms in the WHERE clause,
    // so it has to be bound first.
    core::SqlValues itemValues{shared::HalfWidth(cardTitle)};
    itemValues.append(scopeOfM.values);
    // Gives one item to each member that has none; the NOT EXISTS test keeps a later run from
    // adding a second.
    db.ExecuteSql(u"INSERT INTO "_s + clientDb
                      + u".user_item (ui_perinx, ui_name, ui_pay, ui_cnt, ui_payment, ui_stan)"
                        u" SELECT m.member_inx, IF(m.settle_accounts = '5', ?, "_s
                      + s.passbookTitleCase + u"), m.pay_monthdefault, 1, m.pay_monthdefault, '' FROM "_s + members
                      + u" m WHERE NOT EXISTS (SELECT 1 FROM "_s + clientDb
                      + u".user_item i WHERE i.ui_perinx = m.member_inx)"_s + scopeOfM.sql,
                  itemValues);
    // This and the next statement copy whichever of the two days is set into the one that is 0:
    // payday 25 with inday 0 ends as 25 in both. If both are 0, they stay so.
    db.ExecuteSql(u"UPDATE "_s + members + u" SET inday = payday WHERE inday = 0 AND payday <> 0 AND inday <> payday"_s
                      + scope.sql,
                  scope.values);
    db.ExecuteSql(u"UPDATE "_s + members + u" SET payday = inday WHERE payday = 0 AND inday <> 0 AND inday <> payday"_s
                      + scope.sql,
                  scope.values);
    if (!throughRelay(s)) {
        db.ExecuteSql(u"UPDATE "_s + members
                          + u" SET certificate_kind = '', certificate_status = '' WHERE certificate_kind <> ''"_s
                          + scope.sql,
                      scope.values);
        return;
    }
    // These two updates split on whether a certificate number is present: with one, a blank or '0'
    // kind becomes '1'; without one, '0' becomes empty. No member meets both conditions.
    db.ExecuteSql(u"UPDATE "_s + members
                      + u" SET certificate_kind = '1' WHERE TRIM(certificate_kind) IN ('', '0')"
                        u" AND TRIM(certificate_number) <> '' AND settle_accounts = '1' AND "_s
                      + isNew + scope.sql,
                  scope.values);
    db.ExecuteSql(u"UPDATE "_s + members
                      + u" SET certificate_kind = '' WHERE TRIM(certificate_kind) = '0'"
                        u" AND TRIM(certificate_number) = '' AND settle_accounts = '1' AND "_s
                      + isNew + scope.sql,
                  scope.values);
}

} // namespace

const QString& importDoneMessage()
{
    static const QString text = u"처리가 완료 되었습니다."_s;
    return text;
}

const QString& importQuestion()
{
    static const QString text = u"오류내역이 없는 회원은 정상 처리합니다. 진행 하시겠습니까?"_s;
    return text;
}

ImportOutcome ImportRegistrationSheet(core::Database& db, const SheetRules& rules, const SheetColumns& columns,
                                      QList<QStringList>& rows)
{
    ImportOutcome outcome;
    // Without a client database the run ends here with an empty outcome, before any query.
    const core::Result<QString> clientDb = db.session().requireClientDatabase();
    if (!clientDb)
        return outcome;
    const QString cardTitle =
        db.QueryValue(u"SELECT credit_account_title FROM dornsystem.admin_company WHERE inx = ?"_s,
                      {db.session().CompanyIndex})
            .toString();
    // The receipt kinds as they stand now, read once for the run.
    SheetSettings settings = rules.settings();
    // Changed in a copy, from which runRules is built; the caller's rules keep the receipt kinds
    // they had.
    settings.receiptKinds = ReadReceiptKinds(db);
    const SheetRules runRules(settings);

    const InsertPlan plan = planInsert(columns, *clientDb, settings);
    const QString members = *clientDb + u".member_user"_s;
    core::Transaction transaction(db);
    QList<core::SqlValues> pending;
    // Callers check that pending is not empty, so no batch of 0 is recorded. Two accepted rows, a
    // termination and one more accepted row give the batches 2 and 1.
    auto send = [&] {
        core::ExecuteJsonBatch(db, plan.head, plan.markers, pending);
        outcome.insertBatches.append(static_cast<int>(pending.size()));
        pending.clear();
    };
    for (QStringList& row : rows) {
        const int kind = columns.applicationKindColumn;
        // Tested before the error list, so a termination row is carried out whatever errors it
        // has, and it never becomes a new member.
        if (kind >= 0 && row.value(kind + 1) == u"해지") {
            // The rows above a termination are in before it looks for its member.
            if (!pending.isEmpty())
                send();
            if (terminate(db, members, columns, row))
                ++outcome.terminations;
            continue;
        }
        if (!row.value(0).isEmpty())
            continue;
        ++outcome.accepted;
        pending.append(tupleOf(plan, runRules, row));
    }
    if (!pending.isEmpty())
        send();
    // Must follow the last send, or the members of the final batch would miss the repairs. It runs
    // even when no row was accepted.
    repair(db, *clientDb, settings, cardTitle);
    transaction.commit();
    return outcome;
}

} // namespace velto::bulkmembers
