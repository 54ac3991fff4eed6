/*
 * Runs the queries that turn a client's stored rows into the choices the registration screen
 * offers. The day, client_info and manager lists differ just in the expression and conditions they
 * hand to one shared SELECT DISTINCT, which adds the deleted-member and login limits itself. The
 * passbook texts come from the company's own row, the virtual-account stock from a single
 * aggregate query. Nothing here writes to the database.
 */
#include "members/registration/RegistrationLists.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "members/search/VirtualAccounts.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// expr goes into the statement as text while the values are bound, so a caller must pass a fixed
// expression and not something typed. The conditions arrive by value, so what is added here does
// not reach the caller's copy.
QStringList distinctMemberValues(core::Database& db, const QString& expr, shared::MemberConditions where,
                                 std::optional<qint64> member)
{
    if (member)
        where.add(u"member_inx = ?"_s, {*member});
    where.add(u"`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted));
    shared::addLoginScope(where, db.session());
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DISTINCT "_s + expr + u" AS v FROM "_s + db.session().clientDatabase()
                         + u".member_user WHERE "_s + where.sql() + u" ORDER BY v"_s,
                     where.values, rs);
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext())
        out.append(rs.text(0));
    return out;
}

} // namespace

QStringList knownDays(core::Database& db, const QString& column, std::optional<qint64> member)
{
    // The column name becomes part of the SQL, so any name but these two gives an empty list
    // without a query.
    if (column != u"payday"_s && column != u"inday"_s)
        return {};
    return distinctMemberValues(db, column, {}, member);
}

QStringList knownInfoValues(core::Database& db, int n, std::optional<qint64> member)
{
    if (n < 1 || n > 3)
        return {};
    return distinctMemberValues(db, u"IFNULL(client_info"_s + QString::number(n) + u", '')"_s, {}, member);
}

QStringList knownManagers(core::Database& db, int branch, int agency, std::optional<qint64> member)
{
    shared::MemberConditions where;
    if (branch != 0)
        where.add(u"branch_inx = ?"_s, {branch});
    if (agency != 0)
        where.add(u"agency_inx = ?"_s, {agency});
    return distinctMemberValues(db, u"IFNULL(client_manager, '')"_s, where, member);
}

PassbookTexts readPassbookTexts(core::Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT IFNULL(account_title, ''), IFNULL(cms_print, ''), IFNULL(credit_account_title, '') "
                     u"FROM dornsystem.admin_company WHERE inx = ?"_s,
                     {db.session().CompanyIndex}, rs);
    PassbookTexts texts;
    if (rs.EOF_())
        return texts;
    if (!rs.text(0).isEmpty())
        texts.passbook.append(rs.text(0));
    // The last character is cut before the split, or the closing comma would add an empty entry:
    // "A,B," becomes "A,B" and then two texts.
    const QString more = rs.text(1);
    if (!more.isEmpty())
        texts.passbook.append(more.chopped(1).split(u','));
    texts.cardStatement = rs.text(2);
    return texts;
}

const QStringList& virtualBanks()
{
    static const QStringList banks = {u"농협"_s, u"신한"_s, u"우리"_s};
    return banks;
}

VirtualStock readVirtualStock(core::Database& db)
{
    const QString free = freeVirtualAccountCondition();
    core::Recordset rs;
    // The free condition carries a placeholder of its own for the client number. The number is
    // therefore bound once for the total, once before each bank name and once for the closing
    // WHERE.
    db.OpenRecordset(
        u"SELECT COUNT(*), SUM("_s + free + u"), SUM(("_s + free + u") AND vir_bank = ?), SUM(("_s + free
            + u") AND vir_bank = ?), SUM(("_s + free + u") AND vir_bank = ?) FROM virk.virinfo WHERE user_dbname = ?"_s,
        {db.session().ClientNumber, db.session().ClientNumber, virtualBanks()[0], db.session().ClientNumber,
         virtualBanks()[1], db.session().ClientNumber, virtualBanks()[2], db.session().ClientNumber},
        rs);
    VirtualStock stock;
    if (rs.EOF_() || rs.number(0) == 0)
        return stock;
    stock.free = rs.number(1);
    // Columns 2 to 4 hold the sums per bank in the order of virtualBanks(), so k serves both.
    for (int k = 0; k < 3; ++k) {
        if (rs.number(2 + k) > 0)
            stock.banksWithFree.append(virtualBanks()[k]);
    }
    return stock;
}

} // namespace velto::members
