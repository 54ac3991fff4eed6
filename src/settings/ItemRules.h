#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velto::settings {

// The rules of the item editor without the window: the amounts
// worked out while one of them is typed, and the checks of a save.

// Which amount is typed: the supply value (단가) or the total (합계금액).
enum class AmountMode { UnitPrice, Total };

// The three amount boxes as text: supply, tax and total.
struct AmountBoxes
{
    QString supply;
    QString tax;
    QString total;
    bool operator==(const AmountBoxes&) const = default;
};

// The boxes after the editable box of the mode changed. With VAT a typed
// supply gives the total as the supply plus a tenth rounded down (10,000 →
// 11,000 and 1,000; 1,009 → 1,109 and 100), a typed total the tax as an
// eleventh rounded to the nearest won (1,109 → 101 and 1,008). Without VAT the
// tax is 0. Text that is no number empties the other amount box only.
AmountBoxes applyAmountRule(AmountMode mode, bool vat, const AmountBoxes& boxes);

// The same after the VAT choice changed, except that without VAT the tax box
// is emptied.
AmountBoxes applyVatSwitch(AmountMode mode, bool vat, const AmountBoxes& boxes);

// Sales kinds by their list position (account_divide − 1).
enum SalesKind : int { MonthlySales = 0, OccasionalSales = 1, InstalmentSales = 2, PeriodSales = 3 };

// The edit panel as the save reads it.
struct ItemForm
{
    QString number; // the loaded item's number, empty for a new one
    QString name;
    QString spec;
    QString memo;
    AmountBoxes amounts;
    QString instalment;
    bool vat = true;
    int salesKind = MonthlySales;
    QString saleDay = QStringLiteral("5");
    QString collectionDay = QStringLiteral("5");
    QString settleCode;  // item data of the collection-method list
    QString receiptCode; // item data of the receipt-kind list
};

// The eleven columns a save writes, and the row it writes them to.
struct ItemValues
{
    std::optional<qlonglong> number; // update this item; nothing: insert
    QString name;
    qlonglong pay = 0;
    qlonglong tax = 0;
    qlonglong agreement = 0;
    QString spec;
    QString memo;
    QString saleDay;
    QString collectionDay;
    QString settleCode;
    QString receiptCode;
    int accountDivide = 1;
};

// The first failing check's message and the box that takes the focus (box
// −1: none failed, values holds what to write). taxEmptied: the save empties
// the tax box (an item without VAT that passed the supply checks).
struct ItemCheck
{
    int box = -1;
    QString message;
    bool taxEmptied = false;
    ItemValues values;
};
ItemCheck checkItem(const ItemForm& form);

// The edit panel of an item loaded for change from its list row (the sixteen
// columns of the item list): total mode, its VAT choice, and the amounts the
// total-mode rule gives from its total. Nothing when the row's number is no
// number (the empty row).
struct LoadedItem
{
    ItemForm form;
    std::optional<int> salesKind; // nothing for a kind outside 1 to 4
};
std::optional<LoadedItem> itemFromListRow(const QStringList& row);

} // namespace velto::settings
