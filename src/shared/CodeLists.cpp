#include "shared/CodeLists.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/BankClassifiers.h"
#include "shared/MemberCodes.h"

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

struct CaseEntry
{
    int64_t code;
    QString text;
};
using CaseEntries = QList<CaseEntry>;

// A row as stored: the code (or key) is kept as text until it is needed as a number.
struct RawRow
{
    QString code;
    QString text;
};

constexpr qint64 kReservedMember = 9000000000LL;

QList<RawRow> readRows(core::Database& db, const QString& sql, const core::SqlValues& values)
{
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    QList<RawRow> rows;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        rows.append({rs.text(0), rs.text(1)});
    return rows;
}

enum class Order { AsStored, ByCode, ByKey };

QList<RawRow> readList(core::Database& db, const QString& database, const QString& divide, Order order)
{
    QString sql = u"SELECT combodata, combotext FROM "_s + database + u".comboload WHERE combodivide = ?"_s;
    // Codes are whole numbers kept as text: ordered by their value, so a
    // list with codes from 10 up still reads 1, 2, ... 9, 10.
    if (order == Order::ByCode)
        sql += u" ORDER BY combodata + 0, cboinx"_s;
    else if (order == Order::ByKey)
        sql += u" ORDER BY cboinx"_s;
    return readRows(db, sql, {divide});
}

CaseEntries toEntries(const QList<RawRow>& rows)
{
    CaseEntries entries;
    for (const RawRow& row : rows) {
        if (const auto code = codeNumber(row.code))
            entries.append({*code, row.text});
    }
    return entries;
}

// Combo entries carry a 32-bit item data: codes outside it take no part.
QList<CodeEntry> toCodeEntries(const QList<RawRow>& rows)
{
    QList<CodeEntry> out;
    for (const RawRow& r : rows) {
        const auto code = codeNumber(r.code);
        if (code && *code >= std::numeric_limits<int32_t>::min() && *code <= std::numeric_limits<int32_t>::max())
            out.append({r.text, static_cast<int32_t>(*code)});
    }
    return out;
}

// One CASE over the column, one WHEN per code in the given order (the first
// entry of a repeated code wins), no ELSE: an unnamed code yields NULL. A list
// without entries still has to be a valid expression.
QString caseSql(const QString& column, const CaseEntries& entries)
{
    if (entries.isEmpty())
        return u"NULL"_s;
    QString sql = u"CASE "_s + column;
    for (const CaseEntry& e : entries)
        sql += u" WHEN "_s + QString::number(e.code) + u" THEN "_s + quoteSqlText(e.text);
    return sql + u" END"_s;
}

QString settleAccountsCase(core::Database& db, const QString& client, Order order,
                           const QString& column = u"settle_accounts"_s)
{
    return caseSql(column, toEntries(readList(db, client, u"settleacnt"_s, order)));
}

// Applies the receipt-kind rule of one row: only codes below 10 take over the
// cash-receipt or the receipt code, a later row over an earlier one.
void applyReceiptRow(const CaseEntry& e, QString* cashCode, QString* receiptCode)
{
    if (e.code >= 10)
        return;
    if (cashCode && e.text == u"현금영수증"_s)
        *cashCode = QString::number(e.code);
    if (receiptCode && e.text == u"영수증"_s)
        *receiptCode = QString::number(e.code);
}

QString receiptKindCase(core::Database& db, const QString& client, Order order, bool settleCodes)
{
    core::SessionState& s = db.session();
    const CaseEntries rows = toEntries(readList(db, client, u"tallysheet"_s, order));
    if (settleCodes) {
        s.CashReceiptCode = u"999"_s;
        s.ReceiptCode = u"998"_s;
        for (const CaseEntry& e : rows)
            applyReceiptRow(e, &s.CashReceiptCode, &s.ReceiptCode);
    }
    return caseSql(u"p_tax"_s, rows);
}

QString joined(const QStringList& items)
{
    return items.join(u',') + u"[S]"_s;
}

} // namespace

QString quoteSqlText(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\\', u"\\\\"_s);
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u'\'';
}

std::optional<int64_t> codeNumber(const QString& code)
{
    const QString t = code.trimmed();
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) >= 9.0e18)
        return std::nullopt;
    return static_cast<int64_t>(std::floor(value));
}

core::Result<void> BuildCodeCaseSql(core::Database& db)
{
    core::SessionState& s = db.session();
    const core::Result<QString> clientDb = s.requireClientDatabase();
    if (!clientDb)
        return core::Failure{clientDb.error()};
    const QString& client = *clientDb;
    auto& f = s.CodeCaseSql;

    CaseEntries branches{{0, u"본사"_s}};
    branches += toEntries(
        readRows(db, u"SELECT brinx, company FROM dornsystem.company_branch WHERE perinx = ?"_s, {s.CompanyIndex}));
    f[BranchCase] = caseSql(u"member_user.branch_inx"_s, branches);

    CaseEntries agencies{{0, u"지사"_s}};
    agencies += toEntries(
        readRows(db, u"SELECT aginx, company FROM dornsystem.company_agency WHERE rootinx = ?"_s, {s.CompanyIndex}));
    f[AgencyCase] = caseSql(u"member_user.agency_inx"_s, agencies);

    f[SettleAccountsCase] = settleAccountsCase(db, client, Order::AsStored);

    // Phone billing has no withdrawal: its members read "출금승인" where the
    // others read "출금".
    CaseEntries status{{-1, QString()}};
    status += toEntries(readList(db, u"dornsystem"_s, u"cmsstat"_s, Order::AsStored));
    CaseEntries phoneStatus = status;
    for (CaseEntry& e : phoneStatus)
        e.text.replace(u"출금"_s, u"출금승인"_s);
    f[CmsStatusCase] = u"CASE WHEN member_user.settle_accounts = 4 THEN "_s
                       + caseSql(u"member_user.cms_status"_s, phoneStatus) + u" ELSE "_s
                       + caseSql(u"member_user.cms_status"_s, status) + u" END"_s;

    f[SalesKindCase] =
        caseSql(u"account_divide"_s, {{1, u"월매출"_s}, {2, u"수시매출"_s}, {3, u"할부매출"_s}, {4, u"기간매출"_s}});

    f[ReceiptKindCase] = receiptKindCase(db, client, Order::AsStored, true);

    CaseEntries banks{{-1, QString()}};
    banks += toEntries(readList(db, u"dornsystem"_s, s.BankCodeKey, Order::AsStored));
    f[BankCase] = caseSql(u"LEFT(member_user.bank_code, 3)"_s, banks);

    if (s.BankReceiptMode) {
        const QString members = client + u".member_user"_s;
        // Payer numbers from 9000000000 up are kept for applications lodged at
        // banks; the row is "deleted" so that member lists never show it.
        if (db.QueryValue(u"SELECT COUNT(*) FROM "_s + members + u" WHERE member_inx = ?"_s, {kReservedMember})
                .toLongLong()
            == 0) {
            db.ExecuteSql(u"INSERT INTO "_s + members + u" (member_inx, `remove`, username) VALUES (?, ?, ?)"_s,
                          {kReservedMember, MemberState::Deleted, u"은행접수용키"_s});
        }
    }
    return {};
}

QString settleMethodCaseSql(core::Database& db, const QString& column)
{
    const QString client = db.session().clientDatabase();
    if (client.isEmpty())
        return u"NULL"_s;
    return settleAccountsCase(db, client, Order::AsStored, column);
}

core::Result<void> RebuildClientCodeCases(core::Database& db)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return core::Failure{client.error()};
    auto& f = db.session().CodeCaseSql;
    f[SettleAccountsCase] = settleAccountsCase(db, *client, Order::ByKey);
    f[ReceiptKindCase] = receiptKindCase(db, *client, Order::ByKey, false);
    return {};
}

core::Result<void> RefreshCashReceiptCode(core::Database& db)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return core::Failure{client.error()};
    core::SessionState& s = db.session();
    s.CashReceiptCode = u"999"_s;
    for (const CaseEntry& e : toEntries(readList(db, *client, u"tallysheet"_s, Order::AsStored)))
        applyReceiptRow(e, &s.CashReceiptCode, nullptr);
    return {};
}

namespace {

// The branches or the agencies of the import's code lists.
struct ImportUnitTable
{
    const char16_t* table;
    const char16_t* headColumn; // the head office's number
    const char16_t* ownColumn;  // the unit's number within its client
    const char16_t* noneLabel;  // the entry "0" of a login above the units
};

// A login above the units gets the "0" entry and every unit of its client;
// a unit's own login its own unit only. Unit numbers count within one
// client: read under this head office.
void importUnits(core::Database& db, const ImportUnitTable& t, int32_t company, int32_t own, QStringList& names,
                 QStringList& codes)
{
    const QString from = u"SELECT tbinx, company FROM dornsystem."_s + QString::fromUtf16(t.table) + u" WHERE "_s
                         + QString::fromUtf16(t.headColumn) + u" = ?"_s;
    QList<RawRow> units;
    if (own <= 0) {
        names << QString::fromUtf16(t.noneLabel);
        codes << u"0"_s;
        units = readRows(db, from, {company});
    } else {
        units = readRows(db, from + u" AND "_s + QString::fromUtf16(t.ownColumn) + u" = ?"_s, {company, own});
    }
    for (const RawRow& r : units) {
        names << r.text;
        codes << r.code;
    }
}

} // namespace

core::Result<QString> BuildImportCodeLists(core::Database& db, int16_t settleFilter)
{
    core::SessionState& s = db.session();
    const core::Result<QString> clientDb = s.requireClientDatabase();
    if (!clientDb)
        return core::Failure{clientDb.error()};
    const QString& client = *clientDb;

    QStringList branchNames, branchCodes;
    importUnits(db, {u"company_branch", u"perinx", u"brinx", u"본사"}, s.CompanyIndex, s.BranchIndex, branchNames,
                branchCodes);

    QStringList bankNames, bankCodes;
    for (const RawRow& r : readList(db, u"dornsystem"_s, s.BankCodeKey, Order::AsStored)) {
        const QString code = QString(u"000"_s + r.code.trimmed()).right(3);
        // KFTC refuses the codes of merged banks.
        if (s.transfersDirectToKftc() && MergedBankLabel(code) != code)
            continue;
        bankNames << r.text;
        bankCodes << code;
    }

    QStringList settleNames, settleCodes;
    for (const RawRow& r : readList(db, client, u"settleacnt"_s, Order::AsStored)) {
        const auto code = codeNumber(r.code);
        if (!code)
            continue;
        if (settleFilter != 0 && *code != 2 && *code != settleFilter && *code <= 9)
            continue;
        settleNames << r.text;
        settleCodes << QString::number(*code);
    }

    QStringList receiptNames, receiptCodes;
    s.CashReceiptCode = u"999"_s;
    for (const CaseEntry& e : toEntries(readList(db, client, u"tallysheet"_s, Order::AsStored))) {
        applyReceiptRow(e, &s.CashReceiptCode, nullptr);
        receiptNames << e.text;
        receiptCodes << QString::number(e.code);
    }

    QStringList agencyNames, agencyCodes;
    importUnits(db, {u"company_agency", u"rootinx", u"aginx", u"없음"}, s.CompanyIndex, s.AgencyIndex, agencyNames,
                agencyCodes);

    return QString(joined(branchNames) + joined(branchCodes) + joined(bankNames) + joined(bankCodes)
                   + joined(settleNames) + joined(settleCodes) + u"월매출,수시매출,할부매출,기간매출[S]1,2,3,4[S]"_s
                   + joined(receiptNames) + joined(receiptCodes) + joined(agencyNames) + joined(agencyCodes));
}

core::Result<QList<CodeEntry>> ReadClientCodeList(core::Database& db, const QString& combodivide)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return core::Failure{client.error()};
    return toCodeEntries(readList(db, *client, combodivide, Order::ByCode));
}

QList<CodeEntry> ReadCentralCodeList(core::Database& db, const QString& combodivide)
{
    return toCodeEntries(readList(db, u"dornsystem"_s, combodivide, Order::ByCode));
}

} // namespace velto::shared
