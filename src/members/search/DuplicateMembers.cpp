/*
 * Finds members that share an account-holder number, an account number or an external key. The
 * query's kind picks the key column and the column order, and one set of conditions limits both
 * the grouping and the listing. SearchDuplicates() first counts the members in groups of two or
 * more, then fetches their rows in the order that duplicateColumns() gives the headers. Both take
 * that order from columnOrder(), so a change there moves titles and cells together.
 */
#include "members/search/DuplicateMembers.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"

#include <array>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

struct DetailColumn
{
    const char16_t* title;
    int width;
    int alignment;
};

// The eleven columns in the order of the account-holder kind.
enum Col { Holder, Company, HolderName, Bank, ExtKey, Account, Cms, Branch, Manager, PayerNo, State, kCols };

// Indexed by Col, so the entries have to stay in the order of the enum. The array size would not
// reveal two entries that were swapped.
constexpr std::array<DetailColumn, kCols> kColumns{{
    {u"예금주번호", 1500, 1},
    {u"상호", 2000, 1},
    {u"예금주명", 1300, 1},
    {u"은행명", 1500, 1},
    {u"외부참조키", 2000, 1},
    {u"계좌번호", 1500, 1},
    {u"CMS상태", 1400, 1},
    {u"지사", 1500, 1},
    {u"담당자", 1100, 1},
    {u"납부자번호", 1400, 4},
    {u"회원상태", 1400, 4},
}};

// Puts the searched value in the first column and moves the holder number to sixth place when it
// is not the one searched. Each order must name every column once, or a title would be missing or
// doubled.
std::array<int, kCols> columnOrder(DuplicateKind kind)
{
    switch (kind) {
    case DuplicateKind::AccountNumber:
        return {Account, Company, HolderName, Bank, ExtKey, Holder, Cms, Branch, Manager, PayerNo, State};
    case DuplicateKind::ExternalKey:
        return {ExtKey, Company, HolderName, Bank, Account, Holder, Cms, Branch, Manager, PayerNo, State};
    case DuplicateKind::HolderNumber:
        break;
    }
    return {Holder, Company, HolderName, Bank, ExtKey, Account, Cms, Branch, Manager, PayerNo, State};
}

QString keyColumn(DuplicateKind kind)
{
    switch (kind) {
    case DuplicateKind::AccountNumber:
        return u"account_no"_s;
    case DuplicateKind::ExternalKey:
        return u"ext_key"_s;
    case DuplicateKind::HolderNumber:
        break;
    }
    return u"account_jumin"_s;
}

QString expression(const core::SessionState& s, int col)
{
    switch (col) {
    case Holder:
        return u"account_jumin"_s;
    case Company:
        return u"client_company"_s;
    case HolderName:
        return u"account_name"_s;
    case Bank:
        return s.CodeCaseSql[shared::BankCase];
    case ExtKey:
        return u"ext_key"_s;
    case Account:
        return u"account_no"_s;
    case Cms:
        return s.CodeCaseSql[shared::CmsStatusCase];
    case Branch:
        return s.CodeCaseSql[shared::BranchCase];
    case Manager:
        return u"client_manager"_s;
    case PayerNo:
        // Pads the member number to ten digits: 123 becomes 0000000123.
        return u"LPAD(CAST(member_inx AS UNSIGNED), 10, '0')"_s;
    case State:
        // There is no ELSE, so a state outside these four comes back as NULL.
        return u"(CASE `remove` WHEN "_s + shared::sqlCode(shared::MemberState::Normal) + u" THEN '정상' WHEN "_s
               + shared::sqlCode(shared::MemberState::Cancelled) + u" THEN '해지' WHEN "_s
               + shared::sqlCode(shared::MemberState::OnHold) + u" THEN '보류' WHEN "_s
               + shared::sqlCode(shared::MemberState::Deleted) + u" THEN '삭제' END)"_s;
    default:
        return u"''"_s;
    }
}

// A member left out here is neither listed nor counted towards a group, so it cannot make another
// member a duplicate.
shared::MemberConditions baseConditions(const core::SessionState& s, const DuplicateQuery& q)
{
    shared::MemberConditions where;
    where.add(u"settle_accounts = ?"_s, {QString::number(q.settleCode)});
    // The numbers are the positions in duplicateMemberStateNames(): 1 normal, 2 cancelled, 3 on
    // hold. Position 0 and any other value take every state except deleted.
    switch (q.memberState) {
    case 1:
        where.add(u"`remove` = "_s + shared::sqlCode(shared::MemberState::Normal));
        break;
    case 2:
        where.add(u"`remove` = "_s + shared::sqlCode(shared::MemberState::Cancelled));
        break;
    case 3:
        where.add(u"`remove` = "_s + shared::sqlCode(shared::MemberState::OnHold));
        break;
    default:
        where.add(u"`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted));
        break;
    }
    // Without this the members with an empty key would form one large group of their own.
    if (q.kind == DuplicateKind::ExternalKey)
        where.add(u"ext_key <> ''"_s);
    shared::addLoginScope(where, s);
    return where;
}

} // namespace

QStringList duplicateKindNames()
{
    return {u"예금주 번호"_s, u"거래은행 계좌번호"_s, u"외부참조키 중복"_s};
}

QStringList duplicateMemberStateNames()
{
    return {u"전체"_s, u"정상"_s, u"해지"_s, u"보류"_s};
}

QList<core::GridColumn> duplicateColumns(DuplicateKind kind)
{
    QList<core::GridColumn> out;
    for (const int col : columnOrder(kind)) {
        const DetailColumn& c = kColumns[col];
        core::GridColumn column;
        column.title = QString::fromUtf16(c.title);
        column.width = c.width;
        column.alignment = c.alignment;
        out.append(column);
    }
    // A last column of zero width for the row's key. It pairs with the CONCAT that
    // SearchDuplicates() selects last, so the two must stay at the end.
    core::GridColumn key;
    key.width = 0;
    out.append(key);
    return out;
}

DuplicateResult SearchDuplicates(core::Database& db, const DuplicateQuery& q)
{
    const core::SessionState& s = db.session();
    const QString table = shared::memberTable(s);
    const QString k = keyColumn(q.kind);
    const shared::MemberConditions where = baseConditions(s, q);
    // The groups: the duplicated values stay on the server, so any number of
    // groups takes one statement with one set of bound values.
    const QString groups = u"SELECT "_s + k + u" FROM "_s + table + u" WHERE "_s + where.sql() + u" GROUP BY "_s + k
                           + u" HAVING COUNT("_s + k + u") > 1"_s;
    DuplicateResult out;
    // Counts members, not groups: groups of 3 and 2 give 5. SUM over no groups is NULL, which
    // IFNULL turns into 0.
    out.groupedMembers =
        db.QueryValue(u"SELECT IFNULL(SUM(n), 0) FROM (SELECT COUNT("_s + k + u") AS n FROM "_s + table + u" WHERE "_s
                          + where.sql() + u" GROUP BY "_s + k + u" HAVING COUNT("_s + k + u") > 1) AS g"_s,
                      where.values)
            .toLongLong();
    if (out.groupedMembers == 0)
        return out;

    QStringList select;
    for (const int col : columnOrder(q.kind))
        select.append(expression(s, col));
    select.append(u"CONCAT(member_inx, '/', client_company)"_s);
    // The conditions stand in the statement twice, in the outer WHERE and in the grouping, so
    // their values are bound twice in the same order.
    core::SqlValues values = where.values;
    values.append(where.values);
    // Sorting by the key first keeps the members of one group next to each other.
    db.OpenRecordset(u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + table + u" WHERE "_s + where.sql() + u" AND "_s
                         + k + u" IN ("_s + groups + u") ORDER BY "_s + k + u", member_inx"_s,
                     values, out.rows);
    return out;
}

} // namespace velto::members
