/*
 * Turns the choices of the target panel into a member filter and runs the queries that use it.
 * buildTargetFilter writes the same conditions twice, once with placeholders and values for local
 * SQL and once as plain text for the server. readTargetTotals and loadTargets put the bound form
 * into their WHERE clause, so the totals and the list cover the same members. The other functions
 * end expired periods, give the SQL of the capped scheduled amount and place a payday in a month.
 */
#include "bulkpost/TargetFilter.h"

#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// Builds the bound conditions and their text form side by side.
class Conditions
{
public:
    // column = value: bound locally, quoted in the text form.
    // The text form of branch, agency and manager has blanks around "=".
    void equals(const QString& column, const QVariant& value, const QString& textValue, bool spaced = false,
                const QString& after = {})
    {
        // Placeholder and value are added together, so the values stay in the order of the
        // question marks. A statement with placeholders ahead of the filter must bind its own
        // values first.
        m_f.where += u" AND member_user."_s + column + u" = ?"_s;
        m_f.values.append(value);
        m_f.realWhere +=
            u" and member_user."_s + column + (spaced ? u" = "_s : u"="_s) + shared::quoteSqlText(textValue) + after;
    }
    // The field empty or missing.
    void empty(const QString& column, bool numeric = false)
    {
        // Says what blank means for the column besides NULL: 0 for a numeric field, an empty
        // string for a text field.
        const QString blank = numeric ? u"=0"_s : u"=''"_s;
        m_f.where += u" AND (member_user."_s + column + u" IS NULL OR member_user."_s + column + blank + u')';
        m_f.realWhere += u" and (isnull(member_user."_s + column + u") or member_user."_s + column + blank + u')';
    }
    // A choice has three states: no value adds no condition, an empty string asks for members
    // whose field is blank, and other text asks for that very value.
    void textChoice(const QString& column, const std::optional<QString>& choice, bool spaced = false,
                    const QString& after = {})
    {
        if (!choice)
            return;
        if (choice->isEmpty())
            empty(column);
        else
            equals(column, *choice, *choice, spaced, after);
    }
    // Adds no value, so the local text must not contain a placeholder.
    void raw(const QString& local, const QString& text)
    {
        m_f.where += local;
        m_f.realWhere += text;
    }
    TargetFilter& filter() { return m_f; }

private:
    TargetFilter m_f;
};

} // namespace

// Conditions are joined with AND, and a choice left open adds nothing. With an untouched panel of
// the collection kind and an unrestricted login, the filter is simply the members in normal state.
TargetFilter buildTargetFilter(const core::SessionState& s, const TargetPanel& panel)
{
    Conditions c;
    const QString normal = shared::sqlCode(shared::MemberState::Normal);
    // These two lines have to come first, as the later conditions begin with "and". The text form
    // brings its own "where", while the bound form leaves that word to the statement using it.
    c.filter().where = u"member_user.`remove` = "_s + normal;
    c.filter().realWhere = u" where member_user.remove="_s + normal;

    // A branch or agency login reaches its own members only; an agency directly
    // under the head office is held to branch 0 as well, whatever the combos show.
    std::optional<int64_t> branch = panel.branch;
    std::optional<int64_t> agency = panel.agency;
    // The login's branch replaces the one from the panel. The panel's agency is replaced only if
    // the login has an agency of its own; a branch login may still narrow the list to one agency.
    if (shared::isScopedLogin(s)) {
        branch = s.BranchIndex;
        if (s.AgencyIndex > 0)
            agency = s.AgencyIndex;
    }
    // Tests whether a branch is set, not whether it is above 0: branch 0 is a real condition and
    // differs from no choice.
    if (branch)
        c.equals(u"branch_inx"_s, qlonglong(*branch), QString::number(*branch), true);
    if (agency)
        c.equals(u"agency_inx"_s, qlonglong(*agency), QString::number(*agency), true);
    c.textChoice(u"client_manager"_s, panel.manager, true, u" "_s);
    if (panel.settle)
        c.equals(u"settle_accounts"_s, *panel.settle, *panel.settle);
    // Values outside 1 to 4 leave the kind of sale open.
    if (panel.divide >= 1 && panel.divide <= 4)
        c.equals(u"account_divide"_s, QString::number(panel.divide), QString::number(panel.divide));
    // Written out instead of using textChoice, because a blank payday is compared with 0 and not
    // with an empty string.
    if (panel.payday) {
        if (panel.payday->isEmpty())
            c.empty(u"payday"_s, true);
        else
            c.equals(u"payday"_s, *panel.payday, *panel.payday);
    }
    // The panel's entries count from 0 and the columns from 1, so info[0] filters client_info1.
    for (int i = 0; i < 3; ++i)
        c.textChoice(u"client_info"_s + QString::number(i + 1), panel.info[size_t(i)]);

    // Only bulk sales look at column 49 of the member list, index 48 here. With unbilledOnly its
    // value must be below 1 for all kinds. Otherwise occasional members pass whatever it is and
    // the rest still need a value below 1: an occasional member at 5000 is a target in the second
    // case but not in the first.
    if (panel.kind == BulkKind::Sales) {
        const QString& sales = s.MemberColumnRawSql[48];
        if (panel.unbilledOnly) {
            c.raw(u" AND "_s + sales + u" < 1"_s, u" and "_s + sales + u"<1 "_s);
        } else {
            // The text form compares the kind once unquoted, as the server has always read it.
            const QString& occasional = shared::SalesKind::Occasional;
            c.raw(u" AND (member_user.account_divide = "_s + shared::sqlCode(occasional)
                      + u" OR (member_user.account_divide <> "_s + shared::sqlCode(occasional) + u" AND "_s + sales
                      + u" < 1))"_s,
                  u" and (account_divide="_s + shared::sqlCode(occasional) + u" or (account_divide<>"_s + occasional
                      + u" and "_s + sales + u"<1)) "_s);
        }
    }
    // Moves the filter out of the local builder, which ends here, instead of copying its strings.
    return std::move(c.filter());
}

void expirePeriodsAndCertificates(core::Database& db)
{
    const core::SessionState& s = db.session();
    const QString members = s.clientDatabase() + u".member_user"_s;
    // Only a last month of the form "yy-mm" ends a period: an empty one cancels nobody. A member never
    // registered at the bank is cancelled at once, the others await their cancellation there.
    namespace Cms = shared::CmsStatus;
    namespace State = shared::MemberState;
    // Months of this form sort as text in calendar order, so the comparison needs no dates. With a
    // bound of "24-05", a last month of "24-04" has expired and "24-05" has not. Cancelled rows
    // leave the normal state, so a second call does not touch them again.
    db.ExecuteSql(
        u"UPDATE "_s + members + u" SET cms_status = IF(cms_status IN ("_s + shared::sqlCodes({Cms::New, Cms::Refused})
            + u"), "_s + shared::sqlCode(Cms::CancelDone) + u", "_s + shared::sqlCode(Cms::ToCancel)
            + u"), `remove` = "_s + shared::sqlCode(State::Cancelled) + u" WHERE `remove` = "_s
            + shared::sqlCode(State::Normal) + u" AND account_divide = "_s + shared::sqlCode(shared::SalesKind::Period)
            + u" AND settle_accounts REGEXP '^0*[0-9]$' AND cms_status IN ("_s
            + shared::sqlCodes({Cms::New, Cms::Refused, Cms::Registered, Cms::Withdrawn, Cms::WithdrawalFailed})
            + u") AND p_seday REGEXP '^[0-9]{2}-[0-9]{2}$' AND p_seday < ?"_s,
        {s.RecentMonths[0]});
    // With transfers through the relay the certificate fields stay as they are.
    if (s.transfersThroughRelay())
        return;
    // The WHERE clause picks rows with at least one field that is NULL or filled, so rows already
    // blank are left alone.
    db.ExecuteSql(u"UPDATE "_s + members
                  + u" SET certificate_kind = '', certificate_status = '', certificate_error = '' "
                    u"WHERE certificate_kind IS NULL OR certificate_kind <> '' OR certificate_status IS NULL "
                    u"OR certificate_status <> '' OR certificate_error IS NULL OR certificate_error <> ''"_s);
}

// An instalment member is charged no more than what is left of the agreed sum after the receivable
// and the amount already paid. With 100000 agreed, 30000 receivable and 50000 paid, 20000 is left,
// so a scheduled 30000 becomes 20000. If 45000 were left, the 30000 would stand. Other kinds keep
// their scheduled amount.
QString cappedScheduledSql()
{
    const QString left = u"(IFNULL(member_user.pay_agreement, 0) - IFNULL(member_user.pay_nonpayment, 0) "
                         u"- IFNULL(member_user.pay_prossagreement, 0))"_s;
    return u"IF(member_user.account_divide = "_s + shared::sqlCode(shared::SalesKind::Instalment) + u" AND "_s + left
           + u" < IFNULL(member_user.pay_monthdefault, 0), "_s + left + u", IFNULL(member_user.pay_monthdefault, 0))"_s;
}

TargetTotals readTargetTotals(core::Database& db, const TargetFilter& filter)
{
    const core::SessionState& s = db.session();
    const QString capped = cappedScheduledSql();
    core::Recordset rs;
    // The third sum counts a member as 0 once column 49 is above 0, so it covers what is still to
    // be billed. All three figures come from one pass over the same rows.
    db.OpenRecordset(u"SELECT COUNT(*), IFNULL(SUM("_s + capped + u"), 0), IFNULL(SUM(IF("_s + s.MemberColumnSql[48]
                         + u" > 0, 0, "_s + capped + u")), 0) FROM "_s + s.clientDatabase()
                         + u".member_user member_user WHERE "_s + filter.where,
                     filter.values, rs);
    TargetTotals t;
    if (rs.EOF_())
        return t;
    t.count = rs.number(0);
    t.scheduled = rs.number(1);
    t.unbilled = rs.number(2);
    return t;
}

// The numbers count member columns from 1, and their order is the order of the result. The same
// column can therefore sit at different positions: 49 is c4 for sales and c11 for collections.
// Code reading the rows by position depends on this order.
QList<int> targetColumnList(BulkKind kind)
{
    if (kind == BulkKind::Sales)
        return {1, 12, 18, 42, 49, 50, 51, 43, 44, 45, 52, 53, 54, 39, 40, 41, 46, 2};
    return {1, 12, 18, 43, 44, 45, 52, 53, 54, 47, 42, 49, 50, 51, 39, 40, 41, 46, 2};
}

void loadTargets(core::Database& db, const TargetFilter& filter, BulkKind kind, core::Recordset& rs)
{
    const core::SessionState& s = db.session();
    // The alias takes the list's size before the entry is added, so the first column is c0 and the
    // alias number equals the position in the row.
    QStringList columns;
    for (const int n : targetColumnList(kind))
        columns << s.MemberColumnSql[size_t(n - 1)] + u" AS c"_s + QString::number(columns.size());
    db.OpenRecordset(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + s.clientDatabase()
                         + u".member_user member_user WHERE "_s + filter.where
                         + u" ORDER BY member_user.member_inx DESC"_s,
                     filter.values, rs);
}

// For a shown date of 2024-02-10, payday "5" gives 2024-02-05 and "31" gives the month's last day,
// 2024-02-29. Text that is no number, an empty one included, also gives the last day, while "0"
// returns the shown date unchanged.
QDate paydayDate(const QDate& shown, const QString& payday)
{
    bool number = false;
    const int day = payday.trimmed().toInt(&number);
    const int last = shown.daysInMonth();
    // Tested before the lower limit because toInt returns 0 for text that is no number, which
    // would otherwise be taken for payday 0.
    if (!number || day > last)
        return QDate(shown.year(), shown.month(), last);
    if (day < 1)
        return shown;
    return QDate(shown.year(), shown.month(), day);
}

} // namespace velto::bulkpost
