/*
 * Builds the list of card withdrawals to be claimed and unticks rows the user excludes.
 * LoadCardTargets has the server fill the client's work tables, classifies the rows, then runs the
 * statement from cardTargetSelectSql and turns its rows into text cells. The steps can't be
 * reordered, because the statement reads what the classification left behind. ExcludeCardRows
 * works later on those cells and their ticks alone, without the database. What binds the parts is
 * the column position: the place in the SELECT is the index of the cell.
 */
#include "card/CardTargets.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/ServerClock.h"
#include "shared/WorkTables.h"
#include "card/CpayStatement.h"

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

// The extra columns after the 19 listed: the sale date and the billing count as stored.
constexpr int kRepDayColumn = CardTargetColumnCount;
// Indexes 19 and 20 of the recordset. The cell loop stops before them, so they feed the statement
// text without appearing in the list.
constexpr int kAddCountColumn = CardTargetColumnCount + 1;

} // namespace

// claimSelection supplies the amount, date, sequence, filter and grouping that suit the claim
// kind, and this function fits the other columns around them. The LEFT JOIN keeps a target whose
// member row is gone, with NULL in its member columns.
QString cardTargetSelectSql(const core::SessionState& s, const CardTargetOptions& o)
{
    const QString clientDb = s.clientDatabase();
    // Claim kinds 3 and 4 read newpay2, the others newpay. LoadCardTargets repeats this choice for
    // its count, so the two must change together.
    const QString source = clientDb + (o.claimKind == 3 || o.claimKind == 4 ? u".newpay2"_s : u".newpay"_s);
    const kftcfiles::ClaimSelection sel = kftcfiles::claimSelection(o.claimKind, o.target);
    const bool grouped = !sel.groupBy.isEmpty();
    // A grouped row shows the values of one of its rows: the smallest, so a listing repeats itself.
    const auto one = [grouped](const QString& column) { return grouped ? u"MIN("_s + column + u')' : column; };
    // Without a CASE expression in the session, the state column shows the bare status code. The
    // code itself is also selected further down, whichever text is used here.
    const QString cmsText = s.CodeCaseSql[3].isEmpty() ? u"member_user.cms_status"_s : s.CodeCaseSql[3];
    // The order is fixed by CardTargetColumn and the two extra column constants; a column inserted
    // in the middle shifts every index after it.
    const QStringList columns = {
        u"s.userinx"_s,
        one(u"IF(member_user.client_company = '', member_user.username, "
            u"CONCAT(member_user.username, '/', member_user.client_company))"_s),
        sel.amount,
        sel.saleDate,
        sel.sequence,
        one(u"CASE IFNULL(s.repmon, '') WHEN '0' THEN '정기분' WHEN '1' THEN '미납분' ELSE '' END"_s),
        one(cmsText),
        one(u"IF(member_user.cms_status = "_s + shared::sqlCode(shared::CmsStatus::WithdrawalFailed)
            + u", member_user.cms_error, '')"_s),
        one(u"member_user.account_no"_s),
        one(u"member_user.account_jumin"_s),
        u"''"_s, // the statement text, made by the program
        u"'출금'"_s,
        one(u"member_user.cms_status"_s),
        one(u"member_user.branch_inx"_s),
        one(u"member_user.agency_inx"_s),
        one(u"member_user.inday"_s),
        one(u"member_user.pay_monthdefault"_s),
        one(u"member_user.account_name"_s),
        one(u"member_user.card_cancel_status"_s),
        one(u"s.rep_day"_s),
        one(u"s.addcount"_s),
    };
    // sel.where and sel.groupBy are joined on directly, so each has to bring its own leading blank
    // or AND, or be empty. Higher member numbers come first, and tbinx settles ties.
    return u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + source + u" s LEFT JOIN "_s + clientDb
           + u".member_user member_user ON member_user.member_inx = s.userinx WHERE "_s
           + kftcfiles::targetFilter(o.target) + sel.where + sel.groupBy + u" ORDER BY s.userinx DESC, "_s
           + one(u"s.addcount"_s) + u" ASC, "_s + one(u"s.tbinx"_s);
}

// The early returns leave the targets empty, so a caller has to look at the outcome before the
// list. An empty list with Loaded means that nothing was due.
CardTargetLoad LoadCardTargets(core::Database& db, const CardTargetOptions& o, const shared::TargetHooks& hooks)
{
    CardTargetLoad load;
    core::SessionState& s = db.session();
    const platform::MessageBox messages = db.context().messages();
    const auto status = [&](const QString& text) {
        if (hooks.status)
            hooks.status(text);
        if (hooks.yield)
            hooks.yield();
    };

    // The card title.
    const QString title = LoadCardTitle(db);

    // The client's work tables, held until the list is read (the bank list takes the same lock).
    core::NamedLock lock(db, core::NamedLock::forTable(s.ClientNumber, u"newpay"_s));
    if (!lock.acquired()) {
        messages.show(lock.refusal(kftcfiles::kTargetsBusy));
        load.outcome = CardTargetOutcome::Busy;
        return load;
    }
    // A failure to prepare the work tables is also reported as Busy, after its own message; the
    // outcome doesn't tell it from a refused lock.
    if (auto made = shared::EnsureWorkTable(db, shared::WorkTableKind::WithdrawTargets); !made) {
        messages.show(made.error());
        load.outcome = CardTargetOutcome::Busy;
        return load;
    }
    status(u"데이터를 정리하고 있습니다."_s);

    // The targets from the server.
    if (!kftcfiles::CallTargetsScript(db, u"updatevlx39"_s, o.fileDate, false)) {
        load.outcome = CardTargetOutcome::ScriptFailed;
        return load;
    }

    // Regular or unpaid; regrouping.
    const QString reference = kftcfiles::referenceMonth(o.payMonthDate, shared::ServerNow(db));
    // This must precede the count and the listing, which read the tables as it leaves them.
    kftcfiles::ClassifyTargets(db, reference, s.MonthDivide, o.claimKind);
    status(u"정리완료........"_s);

    // The count and the listing.
    const QString source = s.clientDatabase() + (o.claimKind == 3 || o.claimKind == 4 ? u".newpay2"_s : u".newpay"_s);
    // Counts before sel.where and any grouping, so it can exceed the number of rows listed. It
    // decides whether to run the listing and serves as the progress total.
    const int total = static_cast<int>(
        db.QueryValue(u"SELECT COUNT(*) FROM "_s + source + u" s WHERE "_s + kftcfiles::targetFilter(o.target))
            .toLongLong());
    status(u"(0 / 0 건) "_s);
    if (total > 0) {
        core::Recordset rs;
        db.OpenRecordset(cardTargetSelectSql(s, o), {}, rs);
        int done = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList cells(CardTargetColumnCount);
            // Starts at 1 because column 0, the payer number, is written separately below as ten
            // digits: 1234 becomes 0000001234.
            for (int i = 1; i < CardTargetColumnCount; ++i)
                cells[i] = rs.text(i).trimmed();
            cells[CpayPayer] = QString::number(rs.value(0).toLongLong()).rightJustified(10, u'0');
            // An amount above the per-withdrawal limit is asked as the limit; one equal to it stays.
            qint64 amount = rs.value(CpayAmount).toLongLong();
            // With a limit of 500000, an amount of 700000 is listed as 500000; the remaining
            // 200000 gets no row of its own here.
            if (o.limits.limitsSet && amount > o.limits.oneLimit)
                amount = o.limits.oneLimit;
            cells[CpayAmount] = shared::formatThousands(amount);
            // Fills the column that the query returned as empty text.
            cells[CpayTitle] = cardStatementText(title, o.statement, rs.text(kAddCountColumn).trimmed(),
                                                 rs.text(kRepDayColumn).trimmed());
            load.targets.cells.append(cells);
            load.targets.ticked.append(true);
            ++done;
            // Reports every 100 rows, but not at the very end: with 202 rows it reports at 100 and
            // 200, with 201 at 100 alone.
            if (done % 100 == 0 && done + 1 < total) {
                if (hooks.progress)
                    hooks.progress(done, total);
                status(u"("_s + QString::number(done) + u"/"_s + QString::number(total) + u" 건) "_s);
            }
        }
    }
    status(u"(0 / 0 건) "_s);
    return load;
}

// The two lists differ in the spelling of the seventh entry; the order is the same for both.
QStringList cardExclusionCriteria(CardList list)
{
    const QString none = list == CardList::Targets ? u"제외않함"_s : u"제외안함"_s;
    return {u"이체예정일"_s,    u"출금액(이상)"_s, u"출금액(이하)"_s, u"CARD상태"_s, u"지점"_s, u"대리점"_s, none,
            u"CARD오류메세지"_s};
}

const kftcfiles::ExclusionColumns& cardExclusionColumns(CardList list)
{
    // inday, amount, state, branch, agency, error.
    static const kftcfiles::ExclusionColumns targets{CardTargetInday,  CpayAmount,       CardTargetState,
                                                     CardTargetBranch, CardTargetAgency, CardTargetError};
    // Positions in the cancellation list, in the order named above: inday in column 11, amount in
    // 2, state in 3, branch in 9, agency in 10, error in 4.
    static const kftcfiles::ExclusionColumns cancels{11, 2, 3, 9, 10, 4};
    return list == CardList::Targets ? targets : cancels;
}

int ExcludeCardRows(const QList<QStringList>& cells, QList<bool>& ticked, const kftcfiles::Exclusion& exclusion,
                    CardList list)
{
    // 지정개월수외 is the bank list's alone.
    if (exclusion.criterion == shared::ExcludeBeyondMonths)
        return 0;
    const kftcfiles::ExclusionColumns& columns = cardExclusionColumns(list);
    int unticked = 0;
    for (int row = 0; row < cells.size() && row < ticked.size(); ++row) {
        // Rows already unticked are passed over, so the answer counts changes, not matches;
        // applying the same exclusion again gives 0.
        if (ticked[row] && kftcfiles::exclusionMeets(cells[row], exclusion, columns)) {
            ticked[row] = false;
            ++unticked;
        }
    }
    return unticked;
}

} // namespace velto::card
