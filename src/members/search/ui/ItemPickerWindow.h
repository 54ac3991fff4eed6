#pragma once

#include "core/ui/PopupDialog.h"
#include "shared/ui/PickerTargets.h"
#include "members/search/ItemList.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// selectitem1 "품목선택(매출/수금정보 포함)" and selectitem2 "품목선택": the
// client's active items. A double-click writes the item into the caller's
// grid (selectitem1 replaces the grid's rows by it and, for the registration,
// hands over the item's sale defaults; selectitem2 appends it) and closes.
// The caller shows the window modally (exec) and reads nothing back.
class ItemPickerWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemPickerWindow)

public:
    ItemPickerWindow(core::AppContext& context, ItemPickerKind kind, shared::ItemGridTarget target,
                     QWidget* parent = nullptr);

    // The search button: loads the list with the chosen field and text.
    void search();
    // The double-click on a list row: nothing for a row without an item number.
    void pick(int row);

    platform::FlexGrid* list() const { return m_list; }

private:
    core::AppContext& m_context;
    ItemPickerKind m_kind;
    shared::ItemGridTarget m_target;
    QLineEdit* m_quantity = nullptr;
    QSpinBox* m_spinner = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    platform::FlexGrid* m_list = nullptr;
};

} // namespace velto::members
