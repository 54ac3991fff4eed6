/*
 * Reads the entries of the search screens' lists: branches and agencies from the company tables,
 * and days, managers and info texts as distinct values of the member table. The member lists all
 * go through distinctValues, which leaves out deleted members, applies the login scope and shows
 * an empty value as noneEntry(), the text the search filters translate back.
 */
#include "shared/MemberValueLists.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "shared/MemberSearch.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// The query must select the name first and the number second, as the fields are read by position.
QList<OrgUnit> readUnits(core::Database& db, const QString& sql, const core::SqlValues& values)
{
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    QList<OrgUnit> out;
    for (; !rs.EOF_(); rs.MoveNext())
        out.append({rs.text(0), static_cast<int>(rs.number(1))});
    return out;
}

// One DISTINCT list of a member column within the login's scope.
QStringList distinctValues(core::Database& db, const QString& expr, MemberConditions where)
{
    where.add(u"`remove` <> "_s + sqlCode(MemberState::Deleted));
    addLoginScope(where, db.session());
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DISTINCT "_s + expr + u" AS v FROM "_s + memberTable(db.session()) + u" WHERE "_s
                         + where.sql() + u" ORDER BY v"_s,
                     where.values, rs);
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString text = rs.text(0);
        out.append(text.isEmpty() ? noneEntry() : text);
    }
    return out;
}

} // namespace

QList<OrgUnit> readBranches(core::Database& db)
{
    return readUnits(db, u"SELECT company, brinx FROM dornsystem.company_branch WHERE perinx = ? ORDER BY brinx"_s,
                     {db.session().CompanyIndex});
}

QList<OrgUnit> readAgencies(core::Database& db, const std::optional<int>& branch)
{
    QString sql = u"SELECT company, aginx FROM dornsystem.company_agency WHERE rootinx = ?"_s;
    core::SqlValues values{db.session().CompanyIndex};
    // Branch 0 still adds the condition; only an unset branch lists the agencies of all branches.
    if (branch) {
        sql += u" AND rootbrinx = ?"_s;
        values.append(*branch);
    }
    return readUnits(db, sql + u" ORDER BY aginx"_s, values);
}

QStringList dayValues(core::Database& db, const QString& column)
{
    QStringList days = distinctValues(db, column, {});
    for (QString& day : days) {
        // Day 0 arrives as the text "0", which distinctValues does not treat as empty. addDay
        // turns the entry back into 0.
        if (day == u"0"_s)
            day = noneEntry();
    }
    return days;
}

QStringList managerValues(core::Database& db, const std::optional<int>& branch, const std::optional<int>& agency)
{
    MemberConditions where;
    if (branch)
        where.add(u"branch_inx = ?"_s, {*branch});
    if (agency)
        where.add(u"agency_inx = ?"_s, {*agency});
    // IFNULL merges NULL and '' before DISTINCT; otherwise "없음" could appear twice.
    return distinctValues(db, u"IFNULL(client_manager, '')"_s, where);
}

QStringList infoValues(core::Database& db, int n)
{
    // Checked before n becomes part of a column name; other numbers give an empty list without a
    // query.
    if (n < 1 || n > 3)
        return {};
    return distinctValues(db, u"IFNULL(client_info"_s + QString::number(n) + u", '')"_s, {});
}

} // namespace velto::shared
