/*
 * Lists the items of the client database and writes them back. The read side hands one fixed
 * picker kind to the shared item functions, so the search fields, columns and rows agree by
 * position. The write side checks the login first, then asks the session for the client database,
 * whose name goes into the SQL text while the item's values are bound. When either step fails, the
 * writers return false before their statement runs.
 */
#include "settings/ItemStore.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

constexpr auto kKind = members::ItemPickerKind::WithSaleDefaults;

} // namespace

QStringList itemSearchFields()
{
    return members::itemSearchFields(kKind);
}

QList<core::GridColumn> itemColumns()
{
    QList<core::GridColumn> columns = members::itemListColumns(kKind);
    // The columns from 13 on get width 0 instead of being dropped, because the format below still
    // reads the code in column 13 of the same row.
    for (int c = 13; c < columns.size(); ++c)
        columns[c].width = 0;
    // An instalment total is listed here as stored, without the picker's separators.
    columns[5].format = [](const QVariant& value, const QList<QVariant>& row) {
        QString text = value.toString();
        // Code "3" is the instalment kind, the list position 2 plus 1. For such a row "120,000"
        // becomes "120000"; the other kinds keep their text.
        if (row.value(13).toString().trimmed() == u"3"_s)
            text.remove(u',');
        return text;
    };
    return columns;
}

members::ItemList listItems(core::Database& db, int field, const QString& text)
{
    return members::loadItemList(db, kKind, field, text);
}

bool mayWriteItems(const core::SessionState& session)
{
    return session.isHeadOffice();
}

bool saveItem(core::Database& db, const ItemValues& v)
{
    if (!mayWriteItems(db.session()))
        return false;
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return false;
    // Placeholders are filled by position, so this order must match both the column list and the
    // SET list below.
    core::SqlValues values{v.name,
                           v.pay,
                           v.tax,
                           v.agreement,
                           v.spec,
                           v.memo,
                           v.saleDay,
                           v.collectionDay,
                           v.settleCode,
                           v.receiptCode,
                           QString::number(v.accountDivide)};
    const QString columns = u"item_name, item_pay, item_tax, item_agreement, item_stan, item_memo, item_saleday, "
                            u"item_collday, settle_accounts, p_tax, account_divide"_s;
    if (v.number) {
        // The item number is the twelfth value, for the WHERE of the update; the insert has only
        // eleven placeholders, so it is added in this branch alone.
        values << *v.number;
        db.ExecuteSql(u"UPDATE "_s + *client
                          + u".item SET item_name = ?, item_pay = ?, item_tax = ?, item_agreement = ?, item_stan = ?, "
                            u"item_memo = ?, item_saleday = ?, item_collday = ?, settle_accounts = ?, p_tax = ?, "
                            u"account_divide = ? WHERE item_inx = ?"_s,
                      values);
    } else {
        db.ExecuteSql(u"INSERT INTO "_s + *client + u".item ("_s + columns
                          + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      values);
    }
    return true;
}

bool removeItem(core::Database& db, qlonglong number)
{
    if (!mayWriteItems(db.session()))
        return false;
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return false;
    db.ExecuteSql(u"UPDATE "_s + *client + u".item SET remove_item = 'Y' WHERE item_inx = ?"_s, {number});
    return true;
}

} // namespace velto::settings
