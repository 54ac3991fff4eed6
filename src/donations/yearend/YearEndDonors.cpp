/*
 * Reads the donors of one receipt run as rows of text cells and works out which of their ticks to
 * clear. The caller holds the cells and a parallel list of ticks, and the functions here pair the
 * two by row number. The exclusions and the number filter only clear ticks, so they can follow one
 * another in either order, and the summary then adds up what is still ticked. The amount, branch
 * and agency tests are passed on to the selection code of the withdrawal files.
 */
#include "donations/yearend/YearEndDonors.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "donations/yearend/YearEndRun.h"
#include "kftcfiles/withdrawal/TargetSelection.h"

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

// The member criteria compare columns of the donor's member row; a donor whose
// member is gone has all of them empty.
bool hasMember(const QStringList& cells)
{
    // The range starts after the subinx cell, which comes from the donor row itself and says
    // nothing about a member.
    for (int c = DonorBranch; c <= DonorState; ++c) {
        if (!cells.value(c).isEmpty())
            return true;
    }
    return false;
}

QString donorFrom(const QString& clientDb)
{
    // The left join keeps donors whose member row is gone. The count and the list share this text
    // so that both cover the same rows.
    return u" FROM "_s + clientDb + u".giftsubbill g LEFT JOIN "_s + clientDb
           + u".member_user m ON m.member_inx = g.out_key WHERE g.rep_inx = ?"_s;
}

kftcfiles::ExclusionColumns donorColumns()
{
    kftcfiles::ExclusionColumns columns;
    columns.amount = DonorSum;
    columns.branch = DonorBranch;
    columns.agency = DonorAgency;
    return columns;
}

} // namespace

QList<DonorListColumn> yearEndDonorColumns()
{
    QList<DonorListColumn> columns = {{u"납부자번호"_s, 90, 1}, {u"상호"_s, 150, 0},      {u"신청건수"_s, 60, 2},
                                      {u"총신청액"_s, 80, 2},   {u"사업자번호"_s, 95, 1}, {u"주민번호"_s, 120, 1},
                                      {u"고객명"_s, 80, 0}};
    // The pairs fill columns 7 to 30, which puts the five hidden ones at 31 to 35. This order must
    // stay in step with the column enum and with the select list of yearEndDonorListSql, because
    // cells are matched by position alone.
    for (int k = 1; k <= 12; ++k) {
        columns.append({u"일자"_s + QString::number(k), 80, 1});
        columns.append({u"금액"_s + QString::number(k), 60, 2});
    }
    columns +=
        {{u"subinx"_s, 60, 0}, {u"지사"_s, 60, 0}, {u"대리점"_s, 60, 0}, {u"담당자"_s, 60, 0}, {u"회원상태"_s, 60, 0}};
    return columns;
}

QString yearEndDonorListSql(const QString& clientDb)
{
    QString select = u"SELECT g.out_key, g.out_company, g.gift_cnt, FORMAT(g.gift_sum, 0), g.out_no, g.out_jumin, "
                     u"g.out_name"_s;
    // Both markers take the same k, so k = 3 adds g.c3 and FORMAT(g.d3, 0). FORMAT puts in
    // thousands separators, which SumYearEndSelection has to strip again.
    for (int k = 1; k <= 12; ++k)
        select += u", g.c%1, FORMAT(g.d%1, 0)"_s.arg(k);
    return select + u", g.subinx, m.branch_inx, m.agency_inx, m.client_manager, m.`remove`"_s + donorFrom(clientDb)
           + u" ORDER BY g.out_key DESC"_s;
}

qint64 LoadYearEndDonors(core::Database& db, const QString& runNumber, const DonorLoadHooks& hooks)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty())
        return 0;
    const QVariant run = runKey(runNumber);
    // Because of the GROUP BY, a run without donors gives no result row instead of a zero count.
    const qint64 total =
        db.QueryValue(u"SELECT COUNT(*)"_s + donorFrom(clientDb) + u" GROUP BY g.rep_inx"_s, {run}).toLongLong();
    core::Recordset rs;
    db.OpenRecordset(yearEndDonorListSql(clientDb), {run}, rs);
    if (total <= 0)
        return 0;
    if (hooks.progress)
        hooks.progress(0, total);
    qint64 shown = 0;
    qint64 done = 0;
    QStringList cells;
    for (; !rs.EOF_(); rs.MoveNext()) {
        cells.clear();
        for (int c = 0; c < DonorColumnCount; ++c)
            cells.append(rs.text(c).trimmed());
        if (hooks.append)
            hooks.append(cells);
        ++done;
        // The last reported row count is kept in shown. With 250 rows the hooks run at 100 and 200
        // but not at 250, so completing a progress bar is left to the caller. The yield comes
        // while the recordset is still open.
        if (done % 100 == 0 && shown + 1 < total) {
            shown = done;
            if (hooks.progress)
                hooks.progress(done, total);
            if (hooks.yield)
                hooks.yield();
        }
    }
    // This is the count read before the rows, not the number of rows appended.
    return total;
}

QStringList yearEndCriteria()
{
    return {u"출금액(이상)"_s, u"출금액(이하)"_s, u"회원상태"_s, u"지점"_s,
            u"대리점"_s,       u"담당자"_s,       u"제외않함"_s, u"고객명"_s};
}

QList<YearEndChoice> yearEndChoices(core::Database& db, int criterion)
{
    QList<YearEndChoice> out;
    // Copies the shared choices into this list's own type, keeping the value as the key that the
    // exclusion later compares.
    const auto fromKftc = [&db, &out](int kftcCriterion) {
        for (const shared::ExclusionChoice& c : shared::exclusionChoices(db, kftcCriterion))
            out.append({c.text, c.value});
    };
    switch (criterion) {
    case YearEndMemberState:
        out = {{u"정상"_s, shared::MemberState::Normal.toInt()},
               {u"보류"_s, shared::MemberState::OnHold.toInt()},
               {u"해지"_s, shared::MemberState::Cancelled.toInt()}};
        break;
    case YearEndBranch:
        fromKftc(shared::ExcludeByBranch);
        break;
    case YearEndAgency:
        fromKftc(shared::ExcludeByAgency);
        break;
    case YearEndManager: {
        const QString clientDb = db.session().clientDatabase();
        if (clientDb.isEmpty())
            break;
        // A branch or agency login's managers are those of its own members.
        const shared::ScopeTerms scope = shared::loginScopeTerms(db.session());
        core::Recordset rs;
        db.OpenRecordset(u"SELECT DISTINCT client_manager FROM "_s + clientDb + u".member_user WHERE `remove` <> "_s
                             + shared::sqlCode(shared::MemberState::Deleted) + scope.sql
                             + u" ORDER BY client_manager"_s,
                         scope.values, rs);
        // Managers have no key, so ExcludeYearEndDonors compares them by their text.
        for (; !rs.EOF_(); rs.MoveNext())
            out.append({rs.text(0), 0});
        break;
    }
    // The amount, name and no-exclusion criteria have no value list and give an empty one.
    default:
        break;
    }
    return out;
}

QString yearEndExclusionRefusal(int criterion, const QString& typed)
{
    switch (criterion) {
    case YearEndAmountAtLeast:
        return kftcfiles::exclusionRefusal(shared::ExcludeAmountAtLeast, typed);
    case YearEndAmountAtMost:
        return kftcfiles::exclusionRefusal(shared::ExcludeAmountAtMost, typed);
    case YearEndName:
        return typed.trimmed().isEmpty() ? u"제외할 고객명을 입력하십시오."_s : QString();
    default:
        return {};
    }
}

// Works in two steps: the criterion is first translated for the shared test, then each row is
// checked. Member state, manager and name have no translation and are decided in the loop itself.
int ExcludeYearEndDonors(const QList<QStringList>& cells, QList<bool>& ticked, const YearEndExclusion& e)
{
    kftcfiles::Exclusion kftc;
    kftc.choice = {e.choice.text, e.choice.key};
    kftc.typed = e.typed;
    switch (e.criterion) {
    case YearEndAmountAtLeast:
        kftc.criterion = shared::ExcludeAmountAtLeast;
        break;
    case YearEndAmountAtMost:
        kftc.criterion = shared::ExcludeAmountAtMost;
        break;
    case YearEndBranch:
        kftc.criterion = shared::ExcludeByBranch;
        break;
    case YearEndAgency:
        kftc.criterion = shared::ExcludeByAgency;
        break;
    default:
        break;
    }
    const kftcfiles::ExclusionColumns columns = donorColumns();
    const QString name = e.typed.trimmed();
    int unticked = 0;
    for (qsizetype r = 0; r < cells.size() && r < ticked.size(); ++r) {
        const QStringList& row = cells[r];
        bool meets = false;
        switch (e.criterion) {
        case YearEndAmountAtLeast:
        case YearEndAmountAtMost:
            meets = kftcfiles::exclusionMeets(row, kftc, columns);
            break;
        case YearEndBranch:
        case YearEndAgency:
            // Without the member check, a donor with no member row would be compared by its empty
            // cells.
            meets = hasMember(row) && kftcfiles::exclusionMeets(row, kftc, columns);
            break;
        case YearEndMemberState:
            meets = hasMember(row) && row.value(DonorState).trimmed() == QString::number(e.choice.key);
            break;
        case YearEndManager:
            // The loaded cells are trimmed but the choice text is not, so both sides are trimmed
            // here. The list of managers can hold an empty name, which would match donors without
            // a member if hasMember did not rule them out.
            meets = hasMember(row) && row.value(DonorManager).trimmed() == e.choice.text.trimmed();
            break;
        case YearEndName:
            // An empty search text is contained in every string, so without the first test a blank
            // name would untick the whole list.
            meets = !name.isEmpty() && row.value(DonorName).contains(name, Qt::CaseSensitive);
            break;
        default:
            break;
        }
        if (meets && ticked[r]) {
            ticked[r] = false;
            ++unticked;
        }
    }
    return unticked;
}

int FilterYearEndNumbers(const QList<QStringList>& cells, QList<bool>& ticked, int option)
{
    if (option != 1 && option != 2)
        return 0;
    int unticked = 0;
    for (qsizetype r = 0; r < cells.size() && r < ticked.size(); ++r) {
        const QString number = cells[r].value(DonorJumin).trimmed();
        // Option 1 clears rows with no number, option 2 those whose number is not exactly 13
        // characters long. A 10-character number therefore passes option 1 and fails option 2.
        const bool meets = option == 1 ? number.isEmpty() : number.size() != 13;
        if (meets && ticked[r]) {
            ticked[r] = false;
            ++unticked;
        }
    }
    return unticked;
}

YearEndSelection SumYearEndSelection(const QList<QStringList>& cells, const QList<bool>& ticked)
{
    YearEndSelection s;
    for (qsizetype r = 0; r < cells.size() && r < ticked.size(); ++r) {
        if (!ticked[r])
            continue;
        QString digits = cells[r].value(DonorSum).trimmed();
        // The cell holds text such as "1,250,000", which would not convert with its commas. Text
        // that is no number adds 0 to the total, but its row is still counted.
        digits.remove(u',');
        s.total += static_cast<qint64>(digits.toDouble());
        ++s.count;
    }
    return s;
}

QString yearEndSelectionText(const YearEndSelection& selection)
{
    kftcfiles::SelectionTotals totals;
    totals.sum = selection.total;
    totals.count = selection.count;
    return kftcfiles::selectionTotalsText(totals);
}

} // namespace velto::donations
