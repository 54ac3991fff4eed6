#pragma once

#include "core/ui/PopupDialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::mainwin {

// This month's members due a sale, with their recent sales and
// collections, two totals and an Excel export. Read afresh at every opening.
class NoSaleListWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoSaleListWindow)

public:
    explicit NoSaleListWindow(core::AppContext& context, QWidget* parent = nullptr);

    // Fills the grid, the count and the totals from the database.
    void loadList();
    // imgSubmnu(0): the grid as an Excel file, every column offered.
    void exportList();

    platform::FlexGrid* grid() const { return m_grid; }

private:
    core::AppContext& m_context;
    core::Database& m_db;
    QLabel* m_count = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    std::array<QLineEdit*, 2> m_totals{};
    QPushButton* m_export = nullptr;
};

} // namespace velto::mainwin
