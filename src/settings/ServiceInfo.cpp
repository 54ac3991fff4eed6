/*
 * Fills the numbered boxes of the service information from the client's company row and the
 * session, and supplies the list of passbook notations. LoadServiceInfo reads the row once and
 * then works through the groups: the withdrawal bank, the virtual accounts if a bank code above 0
 * is stored, and the credit values if their flag is set. Boxes of a skipped group stay as they
 * were created. Bank names have two sources: a built-in table for the virtual-account bank, and
 * the bank_branch table for the other two.
 */
#include "settings/ServiceInfo.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "members/search/VirtualAccounts.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

const QHash<int64_t, QString>& bankTable()
{
    // Built on the first call and kept until the program ends; the language runs this initialiser
    // once even when several threads arrive together.
    static const QHash<int64_t, QString> table = [] {
        QHash<int64_t, QString> t;
        const QString text = QString::fromUtf8(
#include "settings/BankTable.inc"
        );
        for (const QString& line : text.split(u'\n')) {
            if (line.startsWith(u'#'))
                continue;
            const QStringList parts = line.split(u'\t');
            bool ok = false;
            const int64_t code = parts.value(0).trimmed().toLongLong(&ok);
            // A line counts only as a numeric code, one tab and a name; blank lines and other
            // shapes are passed over. When a code appears twice, the later line replaces the
            // earlier.
            if (ok && parts.size() == 2)
                t.insert(code, parts[1].trimmed());
        }
        return t;
    }();
    return table;
}

// The name of the first bank_branch row whose code begins with the bank's three characters.
QString bankBranchName(core::Database& db, const QString& bankCode)
{
    if (bankCode.isEmpty())
        return {};
    // The prefix is bound twice, for its length and for the comparison, so a code of only two
    // characters is compared over two.
    const QString prefix = bankCode.left(3);
    const QVariant name =
        db.QueryValue(u"SELECT bankname FROM dornsystem.bank_branch WHERE LEFT(bankcode, CHAR_LENGTH(?)) = ? LIMIT 1"_s,
                      {prefix, prefix});
    return name.toString().trimmed();
}

QString moneyOf(const QVariant& value)
{
    // NULL counts as 0 and therefore shows the won sign alone, just like a stored 0.
    return formatMoney(value.isNull() ? 0 : value.toLongLong());
}

} // namespace

QString builtInBankName(int64_t code)
{
    // A code that is not in the table gives an empty name.
    return bankTable().value(code);
}

QString formatMoney(int64_t amount)
{
    // The won sign: the code point a Korean Windows font draws as "₩" (a backslash
    // elsewhere) is shown here as the won sign itself.
    return u"₩"_s + (amount == 0 ? QString() : shared::formatThousands(amount));
}

ServiceInfo LoadServiceInfo(core::Database& db)
{
    const core::SessionState& s = db.session();
    ServiceInfo info;
    auto& b = info.boxes;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT bank_code, account_code, month_out_limit, one_out_limit, account_title, ok_commission, "
                     u"no_commission, org_code, vir_bank, vir_account, vir_rantal, vir_commision, settle_div, "
                     u"Credit_bank_code, Credit_Account, Credit_month_out_limit, Credit_one_out_limit, "
                     u"Credit_account_title, credit_commission, cms_print FROM dornsystem.admin_company "
                     u"WHERE inx = ?"_s,
                     {s.CompanyIndex}, rs);
    // Without a company row the session's own values, such as the giro account, are not filled in
    // either.
    if (rs.EOF_())
        return info;
    const QString bankCode = rs.text(0);
    b[21] = bankBranchName(db, bankCode);
    b[22] = bankCode;
    b[23] = rs.text(1);
    b[24] = moneyOf(rs.value(2));
    b[25] = moneyOf(rs.value(3));
    b[26] = rs.text(4);
    b[27] = rs.text(5);
    b[28] = rs.text(6);
    b[29] = rs.text(7);
    if (s.SupportMode)
        info.payerStyleLabel = u"납부자번호체계 : "_s + s.PayerNumberStyle;

    const int64_t virBank = rs.isNull(8) ? 0 : rs.number(8);
    if (virBank > 0) {
        b[12] = rs.text(9);
        b[13] = rs.isNull(10) ? QString() : shared::formatThousands(rs.number(10));
        b[14] = rs.isNull(11) ? QString() : shared::formatThousands(rs.number(11));
        // A code of 7 shows as "07"; a longer code is not cut.
        b[11] = QString::number(virBank).rightJustified(2, u'0');
        b[10] = builtInBankName(virBank);
        // Unused means free as the account picker sees it: held by no member,
        // neither closed nor released.
        const QString client = QString::number(s.CompanyIndex);
        const QString free = members::freeVirtualAccountCondition();
        core::Recordset counts;
        // Each comparison is 1 or 0 for a row, so SUM counts the rows that match. The client is
        // bound four times: once for each of the three uses of the free condition and once for the
        // WHERE.
        db.OpenRecordset(u"SELECT COUNT(*), "
                         u"SUM(vir_bank = '농협' AND "_s
                             + free + u"), SUM(vir_bank = '농협'), "_s + u"SUM(vir_bank = '신한' AND "_s + free
                             + u"), SUM(vir_bank = '신한'), "_s + u"SUM(vir_bank = '우리' AND "_s + free
                             + u"), SUM(vir_bank = '우리') "_s
                             + u"FROM virk.virinfo WHERE user_dbname = ? GROUP BY user_dbname"_s,
                         {client, client, client, client}, counts);
        info.virtualCaptionTail = u" "_s;
        // Because of GROUP BY, a client without accounts gives no row at all, not a row of zeros;
        // the caption tail is then a single space.
        if (!counts.EOF_()) {
            auto n = [&](int i) { return QString::number(counts.number(i)); };
            info.virtualCaptionTail += u"전체 : "_s + n(0) + u" 건, 미사용/전체 : [농협:"_s + n(1) + u"/"_s + n(2)
                                       + u", 신한:"_s + n(3) + u"/"_s + n(4) + u", 우리:"_s + n(5) + u"/"_s + n(6)
                                       + u"]"_s;
        }
    }
    b[9] = s.GiroAccount;
    b[16] = s.PhoneBillAccount;

    // The fourth character of settle_div decides: "0001" fills the credit boxes, "0000" does not.
    // A shorter text gives an empty piece here and skips them too.
    if (rs.text(12).mid(3, 1) == u"1"_s) {
        const QString creditBank = rs.text(13);
        b[19] = bankBranchName(db, creditBank);
        b[18] = creditBank;
        b[17] = rs.text(14);
        // An empty limit leaves its box empty here, while boxes 24 and 25 show the won sign for a
        // missing one.
        b[20] = rs.text(15).isEmpty() ? QString() : formatMoney(rs.text(15).toLongLong());
        b[30] = rs.text(16).isEmpty() ? QString() : formatMoney(rs.text(16).toLongLong());
        b[31] = rs.text(17);
        b[32] = rs.text(18) + u"%"_s;
        b[33] = s.CompanyIndex == 11201 ? u"3일"_s : u"7일"_s;
        b[34] = s.CardMerchantId;
    }
    info.hasPassbookList = !rs.text(19).isEmpty();
    return info;
}

QStringList passbookNotations(core::Database& db)
{
    // The fixed first entry is there before the read, so the list is never empty. A stored "a,,b"
    // adds "a" and "b"; spaces around a part are kept.
    QStringList list{kPassbookFirstEntry};
    const QString stored =
        db.QueryValue(u"SELECT cms_print FROM dornsystem.admin_company WHERE inx = ?"_s, {db.session().CompanyIndex})
            .toString();
    for (const QString& part : stored.split(u','))
        if (!part.isEmpty())
            list << part;
    return list;
}

QString copiedMessage(const QString& notation)
{
    return u"선택한 통장기장내역 : ["_s + notation + u"]\n\n 클립보드로 복사되었습니다."_s;
}

} // namespace velto::settings
