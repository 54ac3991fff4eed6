#pragma once

#include "mainwin/FileHistory.h"

#include <QDialog>

#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::session {
class Database;
} // namespace velto::session

namespace velto::mainwin {

// frmSearchFile: one member's lines in one kind of KFTC file over a period,
// opened modally by the customer card. Reads only.
class FileHistoryWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileHistoryWindow)

public:
    // card reads the member and the file kind from the open customer card;
    // it is asked afresh at every search.
    using CardReader = std::function<FileHistoryCard()>;

    FileHistoryWindow(session::Database& db, CardReader card, QWidget* parent = nullptr);
    ~FileHistoryWindow() override;

    // Runs the history query of the card's current kind and fills the grid.
    bool searchFile();

    platform::FlexGrid* grid() const { return m_grid; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    session::Database& m_db;
    CardReader m_card;
    QWidget* m_titleStrip = nullptr;
    std::array<QRadioButton*, 2> m_basis{};
    std::array<QDateEdit*, 2> m_period{};
    QPushButton* m_search = nullptr;
    QLabel* m_caption = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    QToolButton* m_close = nullptr;
};

} // namespace velto::mainwin
