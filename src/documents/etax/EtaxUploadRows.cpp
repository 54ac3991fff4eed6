/*
 * Builds the SQL that turns members' postings or scheduled amounts into the rows of a tax-invoice
 * upload sheet, and reads who the supplier is. Each statement builder gathers its conditions
 * through Conditions and its select list through selectLayout, then returns text and values for
 * the caller to run. Only readTaxInvoiceCode and lookupSupplier query the database themselves.
 * Placeholders are positional, so each value has to be appended in the order in which its "?"
 * stands in the finished text, select list first and WHERE second.
 */
#include "documents/etax/EtaxUploadRows.h"

#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

// Conditions joined by AND, each with its bound values.
class Conditions
{
public:
    // The values must come in the order of the placeholders inside sql, since sql() joins the
    // parts in the order they were added and nothing matches them up later.
    void add(const QString& sql, const core::SqlValues& values = {})
    {
        m_parts.append(sql);
        m_values += values;
    }
    // Without any part this is an empty string, which would leave a bare WHERE behind. The
    // builders below avoid that because addTaxCode adds a condition in both of its cases.
    QString sql() const { return m_parts.join(u" AND "_s); }
    const core::SqlValues& values() const { return m_values; }

private:
    QStringList m_parts;
    core::SqlValues m_values;
};

// The column goes into the text as it is, so pass a fixed column name and never a typed value.
QString text(const QString& column)
{
    return u"IFNULL("_s + column + u", '')"_s;
}

QString notBlank(const QString& column)
{
    return u"TRIM("_s + text(column) + u") <> ''"_s;
}

// Counts characters without hyphens, not digits as such: '123-45-67890' gives 10, and NULL gives
// 0.
QString digitCount(const QString& column)
{
    return u"CHAR_LENGTH(REPLACE("_s + text(column) + u", '-', ''))"_s;
}

// Only members of the client's tax-invoice code take part; without such a
// code no member does (rather than those who never chose a receipt kind).
void addTaxCode(Conditions& c, const QString& taxCode)
{
    if (taxCode.isEmpty())
        c.add(u"FALSE"_s);
    else
        c.add(u"member_user.p_tax = ?"_s, {taxCode});
}

// The branch, agency and manager lists, then the login's own branch and
// agency whatever the lists show.
void addOrg(Conditions& c, const core::SessionState& s, const EtaxOrgChoice& org)
{
    // Zero is a real choice (the head office, or no agency), so the test is >= 0; with > 0 that
    // choice would silently list everyone.
    if (org.branch >= 0)
        c.add(u"member_user.branch_inx = ?"_s, {org.branch});
    if (org.agency >= 0)
        c.add(u"member_user.agency_inx = ?"_s, {org.agency});
    if (org.manager) {
        // An empty string asks for members without a manager. The column may hold NULL or '', and
        // a plain comparison with '' would miss the NULL ones.
        if (org.manager->isEmpty())
            c.add(u"IFNULL(member_user.client_manager, '') = ''"_s);
        else
            c.add(u"member_user.client_manager = ?"_s, {*org.manager});
    }
    // The shared terms come led by " AND ": here they are one more condition.
    const shared::ScopeTerms own = shared::loginScopeTerms(s, u"member_user."_s);
    // Cuts the five characters of the leading " AND ", as Conditions::sql puts in its own. Left in
    // place, the joined text would hold AND twice.
    if (!own.sql.isEmpty())
        c.add(own.sql.mid(u" AND "_s.size()), own.values);
}

QString yymmdd(const QDate& d)
{
    // The form in which signdate is compared: 5 March 2024 becomes "24-03-05". Year first and
    // zero-padded, so BETWEEN on the text follows the calendar within one century.
    return d.toString(u"yy-MM-dd"_s);
}

QString quotedTitle(const QString& title)
{
    // The title is not escaped, so it must not contain a backtick.
    return u" AS `"_s + title + u'`';
}

// The select list of an upload layout. day, month and item are the item
// line's own expressions (a posting's or a scheduled amount's); amount is x.
struct Expr
{
    QString sql;
    core::SqlValues values; // bound to its placeholders
};

// Only day and month can carry values. The other members are plain text that selectLayout writes
// without binding anything, so a placeholder in them would shift every value after it.
struct RowSources
{
    // Repeated several times in the select list and spliced without brackets, so it must be a
    // single term such as a column name.
    QString amount;
    Expr day;
    Expr month;
    QString item;
    QString spec;
    QString count;
};

QString taxOf(const QString& x)
{
    // The tax contained in a tax-inclusive amount, rounded down: 10000 - 10000 / 1.1 = 909.09, so
    // 909. A negative amount also rounds down, -10000 giving -910.
    return u"FLOOR("_s + x + u" - "_s + x + u" / 1.1)"_s;
}

QString supplyOf(const QString& x)
{
    // Takes what the tax leaves instead of dividing again, so both parts add up to a whole amount:
    // 10000 - 909 = 9091.
    return u"FLOOR("_s + x + u" - "_s + taxOf(x) + u")"_s;
}

// The company number counts when it has ten characters without hyphens; otherwise the jumin column
// is used. '123-45-67890' gives '1234567890', while a nine-character number falls through to
// jumin.
const QString kBuyerNumber =
    u"REPLACE(IF("_s + digitCount(u"member_user.company_number"_s)
    + u" = 10, IFNULL(member_user.company_number, ''), IFNULL(member_user.jumin, '')), '-', '')"_s;
// Each part is guarded on its own because CONCAT returns NULL as soon as one argument is NULL.
const QString kBuyerAddress = u"CONCAT(IFNULL(member_user.address, ''), ' ', IFNULL(member_user.addressDetail, ''))"_s;

// Writes one expression per upload column in sheet order, then pairs them by position with the
// titles of the layout. The order of the expressions is therefore the format of the sheet: one
// inserted or removed moves every later column under a wrong title.
void selectLayout(QStringList& cols, core::SqlValues& values, const EtaxFilters& f, const EtaxSupplier& supplier,
                  const RowSources& row)
{
    const QList<core::GridColumn> layout = etaxUploadColumns(f.service);
    // Appends the value at the moment the column is written, which keeps values in step with the
    // placeholders. This relies on a chain of << evaluating its operands from left to right, as
    // C++17 guarantees.
    const auto bound = [&](const QVariant& v) {
        values.append(v);
        return u"?"_s;
    };
    // The same for an expression that brings its own values. If a layout never writes the
    // expression, its values are not appended either: the Hometax branch leaves out row.month and
    // so binds no month.
    const auto item = [&](const Expr& e) {
        values += e.values;
        return e.sql;
    };
    QStringList e;
    if (f.service == EtaxService::Hometax) {
        e << u"'01'"_s << bound(f.issueDate.toString(u"yyyyMMdd"_s)) << bound(supplier.number) << u"''"_s
          << bound(supplier.name) << bound(supplier.representative) << bound(supplier.address)
          << bound(supplier.businessType) << bound(supplier.businessItem) << bound(supplier.email) << kBuyerNumber
          << u"''"_s << text(u"member_user.client_company"_s) << text(u"member_user.president"_s) << kBuyerAddress
          << text(u"member_user.business_condition"_s) << text(u"member_user.industry"_s)
          << text(u"member_user.user_email"_s) << u"''"_s << supplyOf(row.amount) << taxOf(row.amount) << u"''"_s
          << item(row.day) << row.item << row.spec << row.count << u"''"_s << supplyOf(row.amount) << taxOf(row.amount)
          << u"''"_s;
        // The item block above is eight columns wide, from the day to the blank after the tax; 24
        // blanks are three more such blocks, left empty.
        for (int i = 0; i < 24; ++i)
            e << u"''"_s;
        e << u"'0'"_s << u"'0'"_s << u"'0'"_s << u"'0'"_s << bound(f.receipt ? u"01"_s : u"02"_s);
    } else {
        e << u"''"_s << bound(f.issueDate.toString(u"yyyy"_s)) << bound(f.issueDate.toString(u"MM"_s))
          << bound(f.issueDate.toString(u"dd"_s)) << kBuyerNumber << u"''"_s << text(u"member_user.client_company"_s)
          << text(u"member_user.president"_s) << kBuyerAddress << text(u"member_user.business_condition"_s)
          << text(u"member_user.industry"_s) << text(u"member_user.president"_s) << text(u"member_user.tel"_s)
          << text(u"member_user.private_tel"_s) << text(u"member_user.user_email"_s) << supplyOf(row.amount)
          << taxOf(row.amount) << u"''"_s << u"'0'"_s << u"'0'"_s << u"'0'"_s << u"'0'"_s
          << bound(f.receipt ? u"R"_s : u"C"_s) << item(row.month) << item(row.day) << row.item << row.spec << row.count
          << u"''"_s << supplyOf(row.amount) << taxOf(row.amount) << u"''"_s;
        // With the month added, an item block here is nine columns wide, so three empty ones take
        // 27 blanks.
        for (int i = 0; i < 27; ++i)
            e << u"''"_s;
    }
    // Both branches build 59 expressions. The layout has to offer as many titles, because an
    // expression dropped here would leave its bound value behind without a placeholder.
    for (int i = 0; i < e.size() && i < layout.size(); ++i)
        cols.append(e.at(i) + quotedTitle(layout.at(i).title));
}

} // namespace

QString trusBillNotReadyText()
{
    return u"금결원_TrusBill은 준비중 입니다."_s;
}

QString supplierMissingText()
{
    return u"공급자(로그인 기관) 정보를 찾을 수 없습니다."_s;
}

QString readTaxInvoiceCode(core::Database& db)
{
    // An empty result makes addTaxCode add FALSE, so a session without a client database selects
    // no member.
    const QString client = db.session().clientDatabase();
    if (client.isEmpty())
        return {};
    return db
        .QueryValue(u"SELECT combodata FROM "_s + client
                        + u".comboload WHERE combodivide = 'tallysheet' AND combotext = ? LIMIT 1"_s,
                    {u"세금계산서"_s})
        .toString();
}

std::optional<EtaxSupplier> lookupSupplier(core::Database& db)
{
    const core::SessionState& s = db.session();
    const auto count = [&](const QString& sql, const core::SqlValues& values) {
        return db.QueryValue(sql, values).toLongLong() > 0;
    };
    // The fields are read by position below, 0 for company_number up to 8 for admin_email, so a
    // change of this order must be made there too.
    const QString columns = u"SELECT company_number, company, master_name, address, addressDetail, "
                            u"business_condition, industry, master_email, admin_email FROM "_s;
    // Source and keys are set together, because the number of placeholders differs: one for the
    // head office, two for a branch or an agency.
    QString source;
    core::SqlValues keys;
    if (count(u"SELECT COUNT(*) FROM dornsystem.admin_company WHERE id = ? AND inx = ?"_s,
              {s.LoginId, s.CompanyIndex})) {
        source = u"dornsystem.admin_company WHERE inx = ?"_s;
        keys = {s.CompanyIndex};
    }
    // These are separate tests, not an else chain, so a later match replaces the earlier one.
    if (count(u"SELECT COUNT(*) FROM dornsystem.company_branch WHERE id = ? AND perinx = ?"_s,
              {s.LoginId, s.CompanyIndex})) {
        source = u"dornsystem.company_branch WHERE perinx = ? AND brinx = ?"_s;
        keys = {s.CompanyIndex, s.BranchIndex};
    }
    if (count(u"SELECT COUNT(*) FROM dornsystem.company_agency WHERE id = ? AND rootinx = ?"_s,
              {s.LoginId, s.CompanyIndex})) {
        source = u"dornsystem.company_agency WHERE rootinx = ? AND aginx = ?"_s;
        keys = {s.CompanyIndex, s.AgencyIndex};
    }
    if (source.isEmpty())
        return std::nullopt;
    // The login id proved the kind of organisation, but the row is read by the session's index. It
    // can therefore still be absent, and the result is then empty.
    core::Recordset rs;
    db.OpenRecordset(columns + source, keys, rs);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    rs.MoveLast();
    EtaxSupplier out;
    out.number = rs.text(0).remove(u'-');
    out.name = rs.text(1);
    out.representative = rs.text(2);
    out.address = rs.text(3) + u' ' + rs.text(4);
    out.businessType = rs.text(5);
    out.businessItem = rs.text(6);
    out.email = rs.text(7).isEmpty() ? rs.text(8) : rs.text(7);
    return out;
}

namespace {

// Used by both the count and the summary statement, so that the two cover the same postings.
Conditions summaryConditions(const core::SessionState& s, const EtaxFilters& f)
{
    Conditions c;
    c.add(u"pay_pross.signdate BETWEEN ? AND ?"_s, {yymmdd(f.from), yymmdd(f.to)});
    addOrg(c, s, f.org);
    if (f.settleCode >= 0)
        c.add(u"pay_pross.settle_code = ?"_s, {f.settleCode});
    // Hiworks rows need a mail address in either basis; sales also need the buyer's number,
    // company and president.
    if (f.service == EtaxService::Hiworks) {
        if (f.basis == EtaxBasis::Sales) {
            c.add(notBlank(u"member_user.company_number"_s));
            c.add(notBlank(u"member_user.client_company"_s));
            c.add(notBlank(u"member_user.president"_s));
        }
        c.add(notBlank(u"member_user.user_email"_s));
    }
    addTaxCode(c, f.taxCode);
    c.add(u"pay_pross.paystat = ?"_s,
          {f.basis == EtaxBasis::Sales ? shared::PostingKind::Sale : shared::PostingKind::Collection});
    return c;
}

// Ends in "WHERE ", so the caller must append at least one condition. The join keeps postings
// without a member, but the p_tax condition then drops them, as NULL equals nothing.
QString postingsFrom(const core::SessionState& s)
{
    const QString client = s.clientDatabase();
    return u" FROM "_s + client + u".pay_pross LEFT JOIN "_s + client
           + u".member_user ON pay_pross.userlink_inx = member_user.member_inx WHERE "_s;
}

} // namespace

EtaxStatement etaxPostingCountStatement(const core::SessionState& s, const EtaxFilters& f)
{
    const Conditions c = summaryConditions(s, f);
    return {u"SELECT COUNT(*)"_s + postingsFrom(s) + c.sql(), c.values()};
}

// settleCase is spliced into three columns and must hold no placeholder: the only values returned
// are those of the conditions.
EtaxStatement etaxSummaryStatement(const core::SessionState& s, const EtaxFilters& f, const QString& settleCase)
{
    const Conditions c = summaryConditions(s, f);
    const QString name = u"("_s + settleCase + u')';
    // FORMAT returns text with thousands separators, 1234567 becoming '1,234,567', so the result
    // is for display and not for adding up.
    const auto money = [](const QString& condition, const QString& title) -> QString {
        return u"FORMAT(SUM(IF("_s + condition + u", pay_pross.input_pay, 0)), 0)"_s + quotedTitle(title);
    };
    const auto number = [](const QString& condition, const QString& title) -> QString {
        return u"FORMAT(SUM(IF("_s + condition + u", 1, 0)), 0)"_s + quotedTitle(title);
    };
    // The kinds are written into the text instead of being bound, which keeps the select list free
    // of values ahead of those of the WHERE.
    const QString sale = u"pay_pross.paystat = "_s + shared::sqlCode(shared::PostingKind::Sale);
    const QString collection = u"pay_pross.paystat = "_s + shared::sqlCode(shared::PostingKind::Collection);
    // The conditions admit one kind of posting, chosen by the basis, so the columns of the other
    // kind show 0. Collections are split by whether their own settle_title equals the name of the
    // method.
    const QStringList cols{
        u"pay_pross.signdate"_s + quotedTitle(u"처리일자"_s),
        u"IFNULL("_s + name + u", '')"_s + quotedTitle(u"수금방식"_s),
        money(sale, u"매출액"_s),
        money(collection + u" AND pay_pross.settle_title = "_s + name, u"수금액"_s),
        money(collection + u" AND pay_pross.settle_title <> "_s + name, u"대체수금"_s),
        money(collection, u"수금액계"_s),
        number(sale, u"매출건수"_s),
        number(collection, u"수금건수"_s),
        u"pay_pross.settle_code"_s + quotedTitle(u"settle_code"_s),
    };
    return {u"SELECT "_s + cols.join(u", "_s) + postingsFrom(s) + c.sql()
                + u" GROUP BY pay_pross.signdate, pay_pross.settle_code ORDER BY pay_pross.signdate DESC"_s,
            c.values()};
}

EtaxStatement issuePaidStatement(const core::SessionState& s, const EtaxFilters& f, const EtaxSupplier& supplier,
                                 const QString& day, const QString& settleCode)
{
    RowSources row;
    row.amount = u"pay_pross.input_pay"_s;
    // SQL string positions start at 1: from '24-03-05', SUBSTRING at 4 takes '03' and at 7 takes
    // '05', the same day that RIGHT takes.
    if (f.service == EtaxService::Hometax) {
        row.day = {u"RIGHT(pay_pross.signdate, 2)"_s, {}};
    } else {
        row.month = {u"SUBSTRING(pay_pross.signdate, 4, 2)"_s, {}};
        row.day = {u"SUBSTRING(pay_pross.signdate, 7, 2)"_s, {}};
    }
    row.item = u"pay_pross.item_name"_s;
    row.spec = u"pay_pross.item_stan"_s;
    row.count = u"pay_pross.item_cnt"_s;

    QStringList cols;
    core::SqlValues values;
    selectLayout(cols, values, f, supplier, row);

    Conditions c;
    c.add(u"pay_pross.signdate = ?"_s, {day});
    addTaxCode(c, f.taxCode);
    const bool sales = f.basis == EtaxBasis::Sales;
    if (f.service == EtaxService::Hiworks) {
        // The brackets are needed because the parts are joined by AND, which binds tighter than
        // OR. Either number will do if it has its full length without hyphens, 10 or 13.
        if (sales) {
            c.add(u"("_s + digitCount(u"member_user.company_number"_s) + u" = 10 OR "_s
                  + digitCount(u"member_user.jumin"_s) + u" = 13)"_s);
            c.add(notBlank(u"member_user.client_company"_s));
        }
        c.add(notBlank(u"member_user.user_email"_s));
    }
    c.add(u"pay_pross.paystat = ?"_s, {sales ? shared::PostingKind::Sale : shared::PostingKind::Collection});
    addOrg(c, s, f.org);
    // Text that is no number, or a code of 0 or less, leaves the method out, and the rows then
    // cover every method of that day.
    const std::optional<int64_t> code = shared::codeNumber(settleCode);
    if (code && *code > 0)
        c.add(u"pay_pross.settle_code = ?"_s, {settleCode});
    // The values of the select list go first because its placeholders stand before the WHERE.
    return {u"SELECT "_s + cols.join(u", "_s) + postingsFrom(s) + c.sql() + u" ORDER BY pay_pross.userlink_inx"_s,
            values + c.values()};
}

EtaxStatement issuePlannedStatement(const core::SessionState& s, const EtaxFilters& f, const EtaxSupplier& supplier,
                                    const QString& bankbookSql)
{
    RowSources row;
    row.amount = u"member_user.pay_monthdefault"_s;
    // Scheduled amounts have no posting date, so day and month come from the issue date as bound
    // values: 5 March gives "05" and "03".
    row.day = {u"?"_s, {f.issueDate.toString(u"dd"_s)}};
    row.month = {u"?"_s, {f.issueDate.toString(u"MM"_s)}};
    // The brackets make the expression one column. Its values are not asked for, so it must
    // contain no placeholder.
    row.item = bankbookSql.isEmpty() ? u"''"_s : u"("_s + bankbookSql + u')';
    row.spec = u"''"_s;
    row.count = u"'1'"_s;

    QStringList cols;
    core::SqlValues values;
    selectLayout(cols, values, f, supplier, row);

    Conditions c;
    addTaxCode(c, f.taxCode);
    c.add(u"member_user.pay_monthdefault > 0"_s);
    if (f.service == EtaxService::Hiworks)
        c.add(notBlank(u"member_user.user_email"_s));
    // An empty state does not mean no filter: deleted members stay out unless their state is
    // chosen.
    if (f.memberState.isEmpty())
        c.add(u"member_user.`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted));
    else
        c.add(u"member_user.`remove` = ?"_s, {f.memberState});
    addOrg(c, s, f.org);
    // Tests the member's own method, not that of a posting as the summary does.
    if (f.settleCode >= 0)
        c.add(u"member_user.settle_accounts = ?"_s, {f.settleCode});
    return {u"SELECT "_s + cols.join(u", "_s) + u" FROM "_s + s.clientDatabase() + u".member_user WHERE "_s + c.sql()
                + u" ORDER BY member_user.member_inx"_s,
            values + c.values()};
}

// For "24-03-05" and sales this gives "[24-03-05] 매출 상세내역".
QString paidHeading(const QString& day, EtaxBasis basis)
{
    return u"["_s + day + u"] "_s + (basis == EtaxBasis::Sales ? u"매출"_s : u"수금"_s) + u" 상세내역"_s;
}

QString paidNote(const EtaxFilters& f)
{
    // The one combination in which issuePaidStatement leaves out members for missing company data.
    if (f.service == EtaxService::Hiworks && f.basis == EtaxBasis::Sales)
        return u"※ 매출인 경우 고객사업자정보가 없을 경우 조회되지 않음"_s;
    return {};
}

} // namespace velto::documents
