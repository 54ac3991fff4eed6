#pragma once

#include "core/ui/PopupDialog.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// selectitem3 "품목수정": the caller's item rows in a copy, changed one row after
// another with "변경"; "적용/닫기" copies the whole grid back, any other close
// discards the changes. It neither adds nor removes rows.
class ItemRowEditor final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemRowEditor)

public:
    // Copies the caller's grid (its cells, alignments and widths ÷ 1.15),
    // loads its current row and places itself over the main window that
    // parent belongs to.
    ItemRowEditor(core::AppContext& context, platform::FlexGrid& callerGrid, QWidget* parent = nullptr);

    // The callers' item-edit button and grid double-click: nothing unless the
    // grid's current row is 1 or more; otherwise opens the editor modally.
    // Answers whether the changes were applied to the caller's grid.
    static bool editItemRows(core::AppContext& context, platform::FlexGrid& callerGrid, QWidget* parent);

    // The grid's current row into the boxes.
    void loadCurrentRow();
    // The "변경" button.
    void changeRow();
    // The "적용/닫기" button.
    void applyAndClose();

    platform::FlexGrid* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAmount();
    void askToChange();

    core::AppContext& m_context;
    platform::FlexGrid& m_caller;
    platform::FlexGrid* m_grid = nullptr;
    std::array<QLineEdit*, 5> m_boxes{};
    std::array<QPushButton*, 2> m_buttons{};
};

} // namespace velto::members
