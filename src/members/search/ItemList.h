#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"
#include "members/search/ItemRows.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::members {

// The two item pickers: selectitem1 lists the items with their sale defaults
// (for the first item of a grid), selectitem2 the plain list (for more items).
enum class ItemPickerKind { WithSaleDefaults, Plain };

// The search fields of the picker's field list, in order: 8 with sale defaults, 6 plain.
QStringList itemSearchFields(ItemPickerKind kind);

// The list columns: 16 with sale defaults (the last three the raw codes), 7 plain.
QList<core::GridColumn> itemListColumns(ItemPickerKind kind);

// The client's active items (remove_item 'N'), newest first, narrowed by the
// search field when text is not empty. Counted first; the rows are read only
// when there are any. A number field (일련번호, 단가, 합계액, the two days)
// with text that is no whole number lists nothing and asks the server nothing;
// "%" and "_" in a contains field keep their LIKE meaning.
struct ItemList
{
    qlonglong count = 0;
    core::Recordset rows;
};
ItemList loadItemList(core::Database& db, ItemPickerKind kind, int field, const QString& text);

// The row a pick writes into the caller's grid, from the clicked list row's
// cells; nothing when its item number is not a number (the blank row of an
// empty list). quantity is the box's text, already put right by pickQuantity.
std::optional<ItemRow> pickedItemRow(ItemPickerKind kind, const QStringList& listRow, const QString& quantity);

// What the registration takes over from an item picked with sale defaults.
struct SaleDefaults
{
    QString saleDay;       // 매출예정일
    QString withdrawalDay; // 이체예정일
    // account_divide − 1; nothing when the code is outside 1 to 4, which leaves
    // the sales kind as it was.
    std::optional<int> salesKindIndex;
    QString collectionMethodCode; // settle_accounts
    QString receiptKindCode;      // p_tax
    QString listedFigure;         // list column 5: "1,200,000", "12 개월" or empty
};
SaleDefaults saleDefaultsFromList(const QStringList& listRow);

// The instalment box's text after a pick, by the sales kind now selected:
// the total without separators (2, instalment), the months (3, period), or
// nothing for any other kind (the box stays as the kind's change left it).
std::optional<QString> instalmentFigure(int salesKindIndex, const QString& listedFigure);

} // namespace velto::members
