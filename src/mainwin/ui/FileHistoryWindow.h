#pragma once

#include "core/ui/PopupDialog.h"
#include "mainwin/FileHistory.h"

#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::mainwin {

// The file history: one member's lines in one kind of KFTC file over a period,
// opened modally by the customer card. Reads only.
class FileHistoryWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileHistoryWindow)

public:
    // card reads the member and the file kind from the open customer card;
    // it is asked afresh at every search.
    using CardReader = std::function<FileHistoryCard()>;

    FileHistoryWindow(core::AppContext& context, CardReader card, QWidget* parent = nullptr);

    // Runs the history query of the card's current kind and fills the grid.
    bool searchFile();

    platform::FlexGrid* grid() const { return m_grid; }

private:
    core::AppContext& m_context;
    core::Database& m_db;
    CardReader m_card;
    std::array<QRadioButton*, 2> m_basis{};
    std::array<QDateEdit*, 2> m_period{};
    QPushButton* m_search = nullptr;
    QLabel* m_caption = nullptr;
    platform::FlexGrid* m_grid = nullptr;
};

} // namespace velto::mainwin
