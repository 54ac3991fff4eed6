/*
 * Finds the members an address label can be printed for and describes the grid that shows them.
 * labelConditions adds the address rules to the member search, SearchLabelTargets counts and then
 * reads the rows, and labelGridColumns gives the matching columns. The select list and the grid
 * columns both follow labelListColumns, so their order has to stay the same.
 */
#include "documents/AddressLabels.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

constexpr int kExternalKey = 1; // catalogue column 2
constexpr int kReceivable = 42; // catalogue column 43

} // namespace

QList<int> labelListColumns()
{
    return {0, 1, 11, 17, 19, 20, 18, 2, 3, 4, 36, 35, 34, 33, 32, kReceivable};
}

QList<int> labelSearchFields()
{
    return {0, 1, 11, 17, 19, 20, 18, kReceivable};
}

shared::BuiltConditions labelConditions(const core::SessionState& session, const shared::SearchFilters& filters)
{
    shared::BuiltConditions built = shared::searchConditions(session, filters);
    // A refused search keeps its refusal and gets no further conditions.
    if (!built.refused()) {
        built.where.add(u"TRIM(zipcode) <> ''"_s);
        built.where.add(u"TRIM(address) <> ''"_s);
    }
    return built;
}

LabelTargets SearchLabelTargets(core::Database& db, const shared::MemberConditions& where)
{
    const core::SessionState& s = db.session();
    const QString from = u" FROM "_s + shared::memberTable(s) + u" WHERE "_s + where.sql();
    LabelTargets found;
    // The count and the row query share the same FROM and WHERE text, so both take the same
    // values.
    found.count = db.QueryValue(u"SELECT COUNT(member_inx)"_s + from, where.values).toLongLong();
    if (found.count == 0)
        return found;
    QStringList select{u"'' AS `순번`"_s};
    const QList<int> columns = labelListColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        QString item = s.MemberColumnSql[c];
        // In SQL '''' is a single quote mark, so a key of 123 comes back as '123. The receivable
        // gets thousands separators and no decimals: 1234567 becomes 1,234,567.
        if (c == kExternalKey)
            item = u"CONCAT('''', "_s + s.MemberColumnRawSql[c].trimmed() + u')';
        else if (c == kReceivable)
            item = u"FORMAT("_s + s.MemberColumnRawSql[c].trimmed() + u", 0)"_s;
        // The aliases count from 1, so the columns run from c1 to c16.
        select.append(item + u" AS c"_s + QString::number(i + 1));
    }
    select.append(u"member_inx"_s);
    db.OpenRecordset(u"SELECT "_s + select.join(u", "_s) + from + u" ORDER BY member_inx DESC"_s, where.values,
                     found.rows);
    return found;
}

QList<core::GridColumn> labelGridColumns(const core::SessionState& session)
{
    QList<core::GridColumn> columns{{u"순번"_s, 600, 4, -1, {}}};
    columns.append(shared::memberListColumns(session, labelListColumns()));
    // The nameless column of width 0 takes member_inx, which the query selects last.
    columns.append({QString(), 0, 1, -1, {}});
    return columns;
}

QString rowNumberText(int row)
{
    return QString::number(row) + u' ';
}

} // namespace velto::documents
