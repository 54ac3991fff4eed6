/*
 * Holds what the collection reports share: SQL conditions for the chosen scope, fee settings,
 * opening periods, grouping columns and saved columns. A report adds the scope text to its own
 * WHERE and the scope values to its value list at the matching place. Saved columns take two
 * steps: they are loaded before the statement is built, and inserted into the grid once the
 * recordset is open.
 */
#include "reports/CollectionScope.h"

#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "export/ListColumns.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// A fee setting as the company row keeps it (text): a blank or non-number is 0.
qint64 feeOf(const QVariant& value)
{
    return shared::codeNumber(value.toString()).value_or(0);
}

QStringList entriesOf(const QString& saved)
{
    // Each entry is led by a comma: the first piece is the empty text before it.
    QStringList entries = saved.split(u',');
    // ",1200,1400" splits into "", "1200" and "1400" and leaves two entries. An empty text splits
    // into one empty piece and leaves none.
    if (!entries.isEmpty())
        entries.removeFirst();
    return entries;
}

} // namespace

ScopeSql scopeConditions(const ReportScope& scope, const core::SessionState& s)
{
    const shared::MemberConditions where = reportConditions(s, {scope.branch, scope.agency, scope.manager, {}}, {});
    ScopeSql out;
    // Each term brings its own AND, so the result can only follow an existing WHERE condition. The
    // values keep the order of the terms.
    for (const QString& term : where.terms)
        out.sql += u" AND "_s + term;
    out.values = where.values;
    return out;
}

CmsFees readCmsFees(core::Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT ok_commission, no_commission FROM dornsystem.admin_company WHERE inx = ?"_s,
                     {db.session().CompanyIndex}, rs);
    CmsFees fees;
    if (rs.RecordCount() > 0) {
        // The success fee includes the failure fee, so failure has to be set first. Settings of
        // 200 and 50 give 250 for success and 50 for failure.
        fees.failure = feeOf(rs.value(1));
        fees.success = feeOf(rs.value(0)) + fees.failure;
    }
    return fees;
}

qint64 readVirtualAccountFee(core::Database& db)
{
    return feeOf(db.QueryValue(u"SELECT vir_commision FROM dornsystem.admin_company WHERE inx = ?"_s,
                               {db.session().CompanyIndex}));
}

ReportPeriod collectionOpeningPeriod(const QDate& serverDate)
{
    // Runs from the first of last month to the end of this month: 2024-03-15 gives 2024-02-01 to
    // 2024-03-31.
    const QDate next = QDate(serverDate.year(), serverDate.month(), 1).addMonths(1);
    return {next.addMonths(-2), next.addDays(-1)};
}

ReportPeriod monthlyOpeningPeriod(const QDate& serverDate)
{
    // Both ends are first days, standing for whole months: 2024-03-15 gives 2024-02-01 and
    // 2024-03-01.
    const QDate first(serverDate.year(), serverDate.month(), 1);
    return {first.addMonths(-1), first};
}

std::optional<Grouping> summaryGrouping(const QString& text)
{
    if (text == u"지사"_s)
        return Grouping::Branch;
    if (text == u"대리점"_s)
        return Grouping::Agency;
    if (text == u"담당자"_s)
        return Grouping::Manager;
    return std::nullopt;
}

GroupColumn groupColumn(const core::SessionState& s, Grouping grouping)
{
    switch (grouping) {
    case Grouping::Branch:
        // The alias and the caption must stay the same text. Grouping uses the index, while the
        // select shows the name.
        return {s.CodeCaseSql[shared::BranchCase] + u" AS `지사명`"_s, u"지사명"_s, u"member_user.branch_inx"_s};
    case Grouping::Agency:
        return {s.CodeCaseSql[shared::AgencyCase] + u" AS `대리점명`"_s, u"대리점명"_s, u"member_user.agency_inx"_s};
    case Grouping::Manager:
        break;
    }
    return {u"member_user.client_manager AS `담당자명`"_s, u"담당자명"_s, u"member_user.client_manager"_s};
}

SavedColumns loadSavedColumns(core::Database& db, const QString& formName, const QString& variant)
{
    // One reading of the saved set serves the four texts.
    SavedColumns saved;
    const std::optional<QString> set = exporting::readColumnSet(db, formName, variant);
    if (!set)
        return saved;
    const QList<int> numbers = exporting::columnSetNumbers(*set);
    const core::SessionState& s = db.session();
    // The three texts come from the same number list, so entry k of each belongs to the same
    // column.
    saved.sql = exporting::listColumnsText(s, numbers, exporting::kListSql);
    saved.widths = entriesOf(exporting::listColumnsText(s, numbers, exporting::kListWidths));
    saved.alignments = entriesOf(exporting::listColumnsText(s, numbers, exporting::kListAlignments));
    return saved;
}

void insertSavedColumns(channels::Listing& list, int at, const SavedColumns& saved)
{
    // The fields not yet covered by a column are the saved ones. With 17 columns, the hidden
    // result included, and 20 fields, three go in at 16 to 18 and the result moves to 19, in line
    // with the select. A missing width becomes 0 and a missing alignment 1.
    const int count = list.rs.fieldCount() - static_cast<int>(list.columns.size());
    for (int k = 0; k < count; ++k) {
        core::GridColumn column;
        column.title = list.rs.fieldName(at + k);
        column.width = saved.widths.value(k).toInt();
        column.alignment = saved.alignments.value(k, u"1"_s).toInt();
        list.columns.insert(at + k, column);
    }
}

QString reportHeading(const QString& name, const QString& what, const QString& branchText)
{
    // Gives "[EB21240315] 파일 요약", with the branch in brackets at the end when there is one.
    QString heading = u"["_s + name + u"] "_s + what;
    if (!branchText.isEmpty())
        heading += u" ["_s + branchText + u"]"_s;
    return heading;
}

} // namespace velto::reports
