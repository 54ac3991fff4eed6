/*
 * Turns the filter choices of the member screens into WHERE conditions and runs the queries built
 * on them. searchConditions and variantConditions collect SQL fragments with ? placeholders
 * together with their values; the run functions join that text to a select list and bind the
 * values. SQL expressions, titles and widths come from the session's column catalogue, indexed by
 * the zero-based numbers parseViewColumns yields. Callers must check refused() before running
 * conditions, because a refused build ends before the login scope is added. The SMS recipient
 * functions reuse a search's conditions with one more added.
 */
#include "shared/MemberSearch.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"

#include <QLoggingCategory>

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::shared {

Q_LOGGING_CATEGORY(lcMemberSearch, "velto.members.search")

namespace {

using core::SessionState;

constexpr int kPayerNumberColumn = 0;
// Zero-based catalogue indexes, so column 42 is V1 entry 43. The 42 in isValueListColumn and
// variantConditions is this same column and must change with it.
constexpr int kReceivableColumn = 42;
constexpr int kRegularReceivableColumn = 43;
constexpr int kArrearsReceivableColumn = 44;
constexpr int kInstallmentLeftColumn = 55;

QString raw(const SessionState& s, int column)
{
    return s.MemberColumnRawSql[column].trimmed();
}

void addMemberState(MemberConditions& where, int state)
{
    // The case labels are list positions from MemberStateChoice, while the number written into the
    // SQL comes from MemberState. The two share names but need not share values.
    switch (state) {
    case Normal:
        where.add(u"`remove` = "_s + sqlCode(MemberState::Normal));
        break;
    case OnHold:
        where.add(u"`remove` = "_s + sqlCode(MemberState::OnHold));
        break;
    case Cancelled:
        where.add(u"`remove` = "_s + sqlCode(MemberState::Cancelled));
        break;
    // "전체" (0) and numbers outside 1 to 3 land here: the state is left open, but deleted members
    // stay out.
    default:
        where.add(u"`remove` <> "_s + sqlCode(MemberState::Deleted));
        break;
    }
}

void addBranchAndAgency(MemberConditions& where, const std::optional<int>& branch, const std::optional<int>& agency)
{
    // The optional is tested, not the number: 0 is a real choice and adds branch_inx = 0, while an
    // unset one adds nothing.
    if (branch)
        where.add(u"branch_inx = ?"_s, {*branch});
    if (agency)
        where.add(u"agency_inx = ?"_s, {*agency});
}

// Codes of the code lists are compared as the decimal text the lists store.
void addCode(MemberConditions& where, const QString& column, const std::optional<qint64>& code)
{
    if (code)
        where.add(column + u" = ?"_s, {QString::number(*code)});
}

// "없음" matches NULL and the empty text alike.
void addInfo(MemberConditions& where, const QString& column, const QString& entry)
{
    // The brackets keep the OR together, since a neighbouring AND would bind tighter. The column
    // name goes into the SQL as it is, so callers must pass fixed names only.
    if (entry == noneEntry())
        where.add(u"("_s + column + u" IS NULL OR "_s + column + u" = '')"_s);
    else
        where.add(column + u" = ?"_s, {entry});
}

// Days are numbers; "없음" is the member without one (day 0).
void addDay(MemberConditions& where, const QString& column, const QString& entry)
{
    if (entry == noneEntry())
        where.add(column + u" = 0"_s);
    else
        where.add(column + u" = ?"_s, {entry});
}

void addReceivable(MemberConditions& where, const SessionState& s, int position)
{
    const QString all = raw(s, kReceivableColumn);
    const QString regular = raw(s, kRegularReceivableColumn);
    const QString arrears = raw(s, kArrearsReceivableColumn);
    // Positions 1 to 3 ask for an amount above 0 and 4 to 6 repeat the same three columns with
    // "below 1", so 5 is "정기분없음" on the regular amount. Negative amounts therefore count as "없음".
    switch (position) {
    case 1:
        where.add(all + u" > 0"_s);
        break;
    case 2:
        where.add(regular + u" > 0"_s);
        break;
    case 3:
        where.add(arrears + u" > 0"_s);
        break;
    case 4:
        where.add(all + u" < 1"_s);
        break;
    case 5:
        where.add(regular + u" < 1"_s);
        break;
    case 6:
        where.add(arrears + u" < 1"_s);
        break;
    // 0 is "전체" and adds no condition.
    default:
        break;
    }
}

// The text search on one catalogue column: exact and numeric for the payer
// number (and, where asked, the OCR giro number), "contains" for any other.
// False when the text must be a number and is not.
bool addTextSearch(MemberConditions& where, const SessionState& s, int column, const QString& text, bool numericForOcr)
{
    // An empty text or a missing field (-1) means no filter, not a refusal. The range check also
    // protects the catalogue lookups below.
    if (text.isEmpty() || column < 0 || column >= SessionState::kMemberColumns)
        return true;
    const QString title = s.MemberColumnTitles[column];
    // The match goes by the catalogue title, so a changed title would turn the exact search into a
    // "contains" search.
    const bool exact = title == u"납부자번호"_s || (numericForOcr && title == u"OCR지로고객번호"_s);
    if (exact) {
        const std::optional<QString> number = searchedPayerNumber(text);
        if (!number)
            return false;
        where.add(raw(s, column) + u" = ?"_s, {*number});
        return true;
    }
    // A % or _ typed by the user keeps its wildcard meaning.
    where.add(raw(s, column) + u" LIKE CONCAT('%', ?, '%')"_s, {text});
    return true;
}

} // namespace

QStringList receivableChoices()
{
    // addReceivable counts these from 1, "있음" being 1 and "미납분없음" 6, so this order and its cases
    // must change together.
    return {u"있음"_s, u"정기분있음"_s, u"미납분있음"_s, u"없음"_s, u"정기분없음"_s, u"미납분없음"_s};
}

QStringList salesKindChoices()
{
    // The position counted from 1 is bound directly as account_divide: "할부매출" is 3. A new entry in
    // the middle would shift the codes of those after it.
    return {u"월매출"_s, u"수시매출"_s, u"할부매출"_s, u"기간매출"_s};
}

QString noneEntry()
{
    // The value lists write this text and the filters compare with it, so both sides have to take
    // it from here.
    return u"없음"_s;
}

std::optional<QString> searchedPayerNumber(const QString& text)
{
    const QString number = text.trimmed();
    if (!shared::IsDigits(number))
        return std::nullopt;
    // The number stays text, so leading zeros survive: " 0012 " gives "0012", not 12.
    return number;
}

QString refusedPayerNumber()
{
    return u"잘못된 납부자 번호 입니다."_s;
}

QString cleanSearchText(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    text.remove(u'"');
    text.remove(u'\'');
    return text;
}

BuiltConditions searchConditions(const SessionState& s, const SearchFilters& f)
{
    BuiltConditions out;
    MemberConditions& w = out.where;
    addMemberState(w, f.memberState);
    addBranchAndAgency(w, f.branch, f.agency);
    if (f.manager) {
        if (*f.manager == noneEntry())
            w.add(u"client_manager = ''"_s);
        else
            w.add(u"client_manager = ?"_s, {*f.manager});
    }
    addCode(w, u"settle_accounts"_s, f.settle);
    if (f.salesKind > 0)
        w.add(u"account_divide = ?"_s, {QString::number(f.salesKind)});
    // The box filters even while it is hidden, as it always has.
    if (f.installmentFull)
        w.add(u"pay_agreement = pay_prossagreement"_s);
    addReceivable(w, s, f.receivable);
    // The list captioned 이체예정일 is the withdrawal day.
    if (f.withdrawalDay)
        addDay(w, u"inday"_s, *f.withdrawalDay);
    // The array counts from 0 and the columns from 1: info[0] filters client_info1 and info[2]
    // client_info3.
    for (int i = 0; i < 3; ++i) {
        if (f.info[i])
            addInfo(w, u"client_info"_s + QString::number(i + 1), *f.info[i]);
    }
    addCode(w, u"p_tax"_s, f.receipt);
    addCode(w, u"cms_status"_s, f.cms);
    // This is the one step that can refuse. It returns before addLoginScope, so the conditions
    // kept in out.where are not limited to the login and must not be run.
    if (!addTextSearch(w, s, f.searchColumn, f.searchText, f.ocrNumberExact)) {
        out.refusal = refusedPayerNumber();
        return out;
    }
    addLoginScope(w, s);
    return out;
}

// Keep this in step with the switch in variantConditions: a column listed here without a case
// there would have its chosen entry ignored.
bool isValueListColumn(int column)
{
    switch (column) {
    case 5:
    case 6:
    case 7:
    case 32:
    case 33:
    case 38:
    case 42:
    case 47:
        return true;
    default:
        return false;
    }
}

BuiltConditions variantConditions(const SessionState& s, const VariantFilters& f, const MemberConditions& previous,
                                  bool resultsWithin)
{
    BuiltConditions out;
    MemberConditions& w = out.where;
    addMemberState(w, f.memberState);
    addBranchAndAgency(w, f.branch, f.agency);
    addCode(w, u"settle_accounts"_s, f.settle);
    addCode(w, u"cms_status"_s, f.cms);
    if (f.fieldIsList) {
        // With "전체" the list text is unset and the field adds no condition, whatever listPosition
        // and listCode hold.
        if (f.listText) {
            const QString& entry = *f.listText;
            switch (f.fieldColumn) {
            case 5:
            case 6:
            case 7:
                // Columns 5 to 7 become client_info1 to client_info3: column 6 gives 6 − 4 = 2.
                addInfo(w, u"client_info"_s + QString::number(f.fieldColumn - 4), entry);
                break;
            case 32:
                addDay(w, u"payday"_s, entry);
                break;
            case 33: // 이체예정일 is the withdrawal day
                addDay(w, u"inday"_s, entry);
                break;
            case 38:
                w.add(u"account_divide = ?"_s, {QString::number(f.listPosition)});
                break;
            case 42:
                addReceivable(w, s, f.listPosition);
                break;
            case 47:
                // listCode is a plain number, so the optional made from it is always set: code 0
                // filters on 0 instead of dropping the condition.
                addCode(w, u"p_tax"_s, f.listCode);
                break;
            default:
                break;
            }
        }
    } else if (!addTextSearch(w, s, f.fieldColumn, f.searchText, false)) {
        out.refusal = refusedPayerNumber();
        return out;
    }
    addLoginScope(w, s);
    // The earlier conditions are added to the new ones, not replaced. If the last search asked for
    // "정상" and this one asks for "해지", no member can match both.
    if (resultsWithin && !previous.isEmpty())
        w.append(previous);
    return out;
}

QList<int> parseViewColumns(const QString& v1, bool* faulty)
{
    QList<int> columns;
    bool bad = false;
    // Order and duplicates are kept. "3/x/75/2.9" gives columns 2 and 1: x is no number, 75 is
    // above the 74 columns, and 2.9 is cut to 2. An empty V1 splits into one empty entry, which
    // counts as faulty.
    for (const QString& entry : v1.split(u'/')) {
        bool ok = false;
        const double value = entry.trimmed().toDouble(&ok);
        const double whole = ok && std::isfinite(value) ? std::trunc(value) : 0;
        if (!ok || whole < 1 || whole > SessionState::kMemberColumns) {
            bad = true;
            continue;
        }
        columns.append(static_cast<int>(whole) - 1);
    }
    if (faulty)
        *faulty = bad;
    // The comparison stops endless recursion should the default text itself hold no valid entry;
    // the list is then returned empty. The inner call gets no faulty pointer, so the verdict on
    // the caller's own text stands.
    if (columns.isEmpty() && v1 != QString::fromUtf16(core::LoginIniKeys::View1.fixedDefault))
        return parseViewColumns(QString::fromUtf16(core::LoginIniKeys::View1.fixedDefault));
    return columns;
}

QList<int> readViewColumns(core::AppContext& context)
{
    const QString v1 = context.loginIni().read(core::LoginIniKeys::View1);
    bool faulty = false;
    QList<int> columns = parseViewColumns(v1, &faulty);
    // Read at every search: one line per faulty text and session is enough.
    if (faulty && context.firstReportOf(u"Login.ini [VIEW] V1="_s + v1))
        qCWarning(lcMemberSearch) << "Login.ini [VIEW] V1 has entries that name no column:" << v1;
    return columns;
}

bool isAmountColumn(int column)
{
    // Column 47 is left out between the two ranges because it is the receipt kind, a code that
    // cannot be summed.
    return (column >= 39 && column <= 46) || (column >= 48 && column <= 53) || column == kInstallmentLeftColumn;
}

bool isApostropheColumn(int column)
{
    switch (column) {
    case 1:
    case 13:
    case 14:
    case 26:
    case 31:
    case 71:
        return true;
    default:
        return false;
    }
}

QString resultSelectList(const SessionState& s, const QList<int>& columns)
{
    QStringList items;
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        QString expr;
        // Column 55 counts as an amount in the totals but keeps its display expression here. In
        // the CONCAT below, '''' is SQL for a single apostrophe.
        if (isAmountColumn(c) && c != kInstallmentLeftColumn)
            expr = u"FORMAT("_s + raw(s, c) + u", 0)"_s;
        else if (isApostropheColumn(c))
            expr = u"CONCAT('''', "_s + raw(s, c) + u')';
        else
            expr = s.MemberColumnSql[c];
        // The alias follows the position in the list, not the catalogue number: columns {39, 1}
        // come back as c0 and c1, with member_inx after them at index 2.
        items.append(expr + u" AS c"_s + QString::number(i));
    }
    items.append(u"member_inx"_s);
    return items.join(u", "_s);
}

QString totalsSelectList(const SessionState& s, const QList<int>& columns)
{
    QStringList items;
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        // Amounts are summed, and other columns show how many different values occur, which leaves
        // NULL out.
        const QString expr = isAmountColumn(c) ? QString(u"FORMAT(SUM("_s + raw(s, c) + u"), 0)"_s)
                                               : QString(u"COUNT(DISTINCT "_s + raw(s, c) + u')');
        items.append(expr + u" AS t"_s + QString::number(i));
    }
    return items.join(u", "_s);
}

MemberSearchResult runMemberSearch(core::Database& db, const QList<int>& columns, const MemberConditions& where,
                                   MemberOrder order)
{
    const SessionState& s = db.session();
    // The count, rows and totals share this text and the same values, so all three cover the same
    // conditions. columns must not be empty, or the totals statement would have nothing to select.
    const QString from = u" FROM "_s + memberTable(s) + u" WHERE "_s + where.sql();
    MemberSearchResult out;
    out.count = db.QueryValue(u"SELECT COUNT(member_inx)"_s + from, where.values).toLongLong();
    // rows is never opened in this case and totals stays empty, so callers must look at count
    // first.
    if (out.count == 0)
        return out;
    db.OpenRecordset(u"SELECT "_s + resultSelectList(s, columns) + from + orderClause(order), where.values, out.rows);
    core::Recordset totals;
    db.OpenRecordset(u"SELECT "_s + totalsSelectList(s, columns) + from, where.values, totals);
    for (int i = 0; i < columns.size(); ++i)
        out.totals.append(totals.EOF_() ? QString() : totals.text(i));
    return out;
}

qint64 runMemberList(core::Database& db, const QList<int>& columns, const MemberConditions& where, core::Recordset& rs)
{
    const SessionState& s = db.session();
    const QString from = u" FROM "_s + memberTable(s) + u" WHERE "_s + where.sql();
    const qint64 count = db.QueryValue(u"SELECT COUNT(member_inx)"_s + from, where.values).toLongLong();
    // rs is left as the caller passed it, so it may be read only when the returned count is above
    // 0.
    if (count == 0)
        return 0;
    QStringList select;
    // Unlike resultSelectList, this adds no FORMAT, apostrophe or member_inx; memberListColumns
    // formats the amounts in the grid instead.
    for (int i = 0; i < columns.size(); ++i)
        select.append(s.MemberColumnSql[columns[i]] + u" AS c"_s + QString::number(i));
    db.OpenRecordset(u"SELECT "_s + select.join(u", "_s) + from + orderClause(MemberOrder::KeyDescending), where.values,
                     rs);
    return count;
}

QList<core::GridColumn> memberListColumns(const SessionState& s, const QList<int>& columns)
{
    QList<core::GridColumn> out;
    // Some amount columns come from the server as bare numbers (the monthly sums, the receivable split).
    const core::GridColumn::Format amount = [](const QVariant& v, const QList<QVariant>&) {
        return v.isNull() ? QString() : thousands(v.toString());
    };
    // The grid columns must be built from the same list as the query, since position i here shows
    // c<i> there.
    for (const int c : columns) {
        out.append({s.MemberColumnTitles[c], s.MemberColumnWidth[c].toInt(), s.MemberColumnAlign[c].toInt(), -1,
                    isAmountColumn(c) ? amount : core::GridColumn::Format()});
    }
    return out;
}

MemberConditions recipientConditions(const SendWhere& send)
{
    // Works on a copy, so the caller's search stays unchanged and repeated calls add the digit
    // condition only once each. No login scope is added here; send.where must already carry it.
    MemberConditions where = send.where;
    where.add(mobileDigitCondition());
    return where;
}

QString recipientSelectList()
{
    // The position and alias of each item are part of the result. The two '' items keep places for
    // the message and its byte count.
    return u"'보냄' AS `보냄`, IF(username = '', client_company, username) AS `고객명`, "
           u"'' AS `고객별 보낼 메세지`, '' AS `메세지Byte`, member_inx AS `납부자번호`, private_tel AS `휴대번호`, "
           u"pay_nonpayment AS `미수금`, pay_monthdefault AS `매출예정액`, inday AS `이체예정일`"_s;
}

QString mobileDigitCondition()
{
    // "010-1234" passes, while "-", an empty text and NULL do not. The pattern has no placeholder,
    // so there is no value to bind with it.
    return u"REPLACE(private_tel, '-', '') REGEXP '[0-9]'"_s;
}

QString recipientSql(const SessionState& s, const SendWhere& send)
{
    // The text still holds ? placeholders; whoever runs it must bind the values of
    // recipientConditions for the same send.
    return u"SELECT "_s + recipientSelectList() + u" FROM "_s + memberTable(s) + u" WHERE "_s
           + recipientConditions(send).sql() + orderClause(send.order);
}

qint64 countRecipients(core::Database& db, const SendWhere& send)
{
    const MemberConditions where = recipientConditions(send);
    return db
        .QueryValue(u"SELECT COUNT(member_inx) FROM "_s + memberTable(db.session()) + u" WHERE "_s + where.sql(),
                    where.values)
        .toLongLong();
}

void openRecipients(core::Database& db, const SendWhere& send, core::Recordset& rs)
{
    // The conditions are built twice, once for the text and once for the values. They match
    // because both come from the same unchanged send.
    db.OpenRecordset(recipientSql(db.session(), send), recipientConditions(send).values, rs);
}

} // namespace velto::shared
