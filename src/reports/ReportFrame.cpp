/*
 * Supplies the common parts of a report: its opening period, filter conditions, posting source,
 * sum expressions, columns and final texts. The SQL pieces name pay_pross and member_user
 * directly, so they fit the join that postingSource writes. Conditions carry their bound values
 * with them, while sums and chosen columns are plain text to be placed in a select list. Column
 * order is the link between a statement and its grid, so both must be built in the same sequence.
 */
#include "reports/ReportFrame.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "export/ListColumns.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace velto::reports {

ReportPeriod defaultPeriod(const QDate& serverDay)
{
    // Stepping back from the first of the next month finds the last day for any month length:
    // 2024-02-10 gives 2024-03-01, then 2024-02-01 to 2024-02-29.
    const QDate next = QDate(serverDay.year(), serverDay.month(), 1).addMonths(1);
    return {next.addMonths(-1), next.addDays(-1)};
}

shared::MemberConditions reportConditions(const core::SessionState& session, const ReportFilters& filters,
                                          const QString& settleColumn)
{
    shared::MemberConditions where;
    // Tests for a choice, not for a nonzero value, so a chosen 0 still sets branch_inx = 0.
    if (filters.branch)
        where.add(u"member_user.branch_inx = ?"_s, {*filters.branch});
    if (filters.agency)
        where.add(u"member_user.agency_inx = ?"_s, {*filters.agency});
    if (filters.manager)
        where.add(u"member_user.client_manager = ?"_s, {*filters.manager});
    if (filters.settle && !settleColumn.isEmpty())
        where.add(settleColumn + u" = ?"_s, {*filters.settle});
    shared::addLoginScope(where, session, u"member_user."_s);
    return where;
}

QString postingSource(const core::SessionState& session, const QString& join)
{
    const QString client = session.clientDatabase();
    return client + u".pay_pross "_s + join + u" JOIN "_s + client
           + u".member_user ON (pay_pross.userlink_inx = member_user.member_inx)"_s;
}

QString settleNameOfCode(const core::SessionState& session)
{
    // Only the CASE's own column: a settle name holding the word stays as it is.
    static const QRegularExpression head(u"^(\\(?\\s*CASE\\s+)(member_user\\.)?settle_accounts\\b"_s);
    QString expr = session.CodeCaseSql[shared::SettleAccountsCase];
    const QRegularExpressionMatch m = head.match(expr);
    // With NULL as the name, both name comparisons in postingSums are NULL and only the sum of all
    // collections counts the posting.
    if (!m.hasMatch())
        return u"NULL"_s;
    // Only the matched head is replaced, and its first capture keeps the bracket and CASE: "(CASE
    // settle_accounts" becomes "(CASE pay_pross.settle_code".
    return expr.replace(0, m.capturedLength(), m.captured(1) + u"pay_pross.settle_code"_s);
}

QStringList postingSums(const core::SessionState& session)
{
    const QString name = u'(' + settleNameOfCode(session) + u')';
    const auto sum = [](const QString& condition) -> QString {
        return u"FORMAT(SUM(IF("_s + condition + u", pay_pross.input_pay, 0)), 0)"_s;
    };
    const QString sale = u"pay_pross.paystat = "_s + shared::sqlCode(shared::PostingKind::Sale);
    const QString collection = u"pay_pross.paystat = "_s + shared::sqlCode(shared::PostingKind::Collection);
    return {sum(sale), sum(collection + u" AND "_s + name + u" = pay_pross.settle_title"_s),
            sum(collection + u" AND "_s + name + u" <> pay_pross.settle_title"_s), sum(collection)};
}

QList<core::GridColumn> fixedColumns(const QStringList& titles, const QList<int>& widths, const QList<int>& aligns)
{
    // The titles set the number of columns; a missing width becomes 0 and a missing alignment 1.
    QList<core::GridColumn> out;
    for (qsizetype i = 0; i < titles.size(); ++i)
        out.append({titles[i], widths.value(i), aligns.value(i, 1), -1, {}});
    return out;
}

ChosenColumns chosenColumns(core::Database& db, const QString& formName)
{
    ChosenColumns out;
    const std::optional<QString> saved = exporting::readColumnSet(db, formName, u"ALL"_s);
    if (!saved)
        return out;
    const core::SessionState& s = db.session();
    // Matches the bare or back-quoted name, but not one that follows a dot or is part of a longer
    // word, so member_user.signdate is not prefixed twice.
    static const QRegularExpression signdate(u"(?<![.\\w`])`?signdate`?(?![\\w`])"_s);
    for (const int j : exporting::columnSetNumbers(*saved)) {
        // Asking for one number at a time adds the select item and its grid column in the same
        // pass, which keeps the two lists in step.
        QString item = exporting::listColumnsText(s, {j}, exporting::kListSql);
        item.replace(signdate, u"member_user.signdate"_s);
        out.selectItems += item;
        out.columns.append({s.MemberColumnTitles[j],
                            s.MemberColumnWidth[j].toInt(),
                            s.MemberColumnAlign[j].isEmpty() ? 1 : s.MemberColumnAlign[j].toInt(),
                            -1,
                            {}});
    }
    return out;
}

QList<QStringList> reportTexts(const ReportGrid& grid)
{
    QList<QStringList> out;
    QStringList titles;
    for (const core::GridColumn& c : grid.columns)
        titles.append(c.title);
    out.append(titles);
    out.append(core::gridTexts(grid.rs, grid.columns));
    return out;
}

} // namespace velto::reports
