#pragma once

#include "members/search/ItemRows.h"

#include <QList>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::shared {
class SaleDefaultsSink;
} // namespace velto::shared

namespace velto::members {

// A member's billing items: the grid with its buttons add, delete and change,
// and the notice that stands over them while the client uses no items. The
// registration screen and the customer card each hold one; the sum of the item
// amounts is the member's scheduled amount (매출예정액).
class MemberItemsArea final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberItemsArea)

public:
    // The registration's first item also presets the member's sale settings
    // (saleDefaults); the card's presets nothing and writes a positive total
    // without separators while the client uses no items.
    enum class Owner { Registration, Card };

    MemberItemsArea(core::AppContext& context, Owner owner, QLineEdit* scheduledAmount,
                    shared::SaleDefaultsSink* saleDefaults = nullptr, QWidget* parent = nullptr);

    platform::FlexGrid* grid() const { return m_grid; }
    QLabel* notice() const { return m_notice; }
    QPushButton* itemBTN(int index) const { return m_buttons[static_cast<size_t>(index)]; }

    // The client's switch: without items the notice covers the grid and the
    // scheduled amount is typed; with items the grid's total is its only source.
    void setItemsUsed(bool used);
    // The header row and the rows given, or one empty row when there are none.
    void showRows(const QList<ItemRow>& rows);
    // Every row below the header, empty ones included.
    QList<ItemRow> rows() const;

    // At every change of the grid's current row: the summed amounts into the
    // scheduled amount, unless the current row is no item.
    void recomputeScheduledAmount();

private:
    // The item buttons: add through a picker, delete the current row, change the
    // rows in the item-row editor (also a double-click on an item). A picker or
    // editor closed without a pick or an apply, and a delete answered No, leave
    // grid and amount as they were.
    void addItem();
    void deleteItem();
    void changeItems();
    bool deleteCurrentRow();

    core::AppContext& m_context;
    Owner m_owner;
    QLineEdit* m_amount;
    shared::SaleDefaultsSink* m_saleDefaults;
    QStackedLayout* m_stack = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    QLabel* m_notice = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    bool m_itemsUsed = true;
};

} // namespace velto::members
