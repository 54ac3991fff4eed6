#pragma once

#include "core/ui/PopupDialog.h"
#include "kftcfiles/withdrawal/MonthSales.h"

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velto::core {
class AppContext;
class ScreenOpener;
} // namespace velto::core

namespace velto::kftcfiles {

// popupEA21 "출금의뢰": where the company raises the month's sales at the
// withdrawal request, the withdrawal file screen runs this popup first. It
// raises the month's bulk sales and hands the withdrawal date, the transfer
// month and day to the open withdrawal file screen, or "err" on failure.
class PopupEA21 final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupEA21)

public:
    // opener finds the open withdrawal file screen for the hand-over.
    PopupEA21(core::AppContext& context, core::ScreenOpener* opener, QWidget* parent = nullptr);
    ~PopupEA21() override;

    // "생  성": the run, then the hand-over and the close.
    void create();

private:
    void buildSentence(QWidget* panel);
    void monthChanged();
    MonthSalesChoice choice() const;

    core::AppContext& m_context;
    core::ScreenOpener* m_opener = nullptr;
    bool m_busy = false;
    QDateEdit* m_withdrawDate = nullptr;  // DT1
    QDateEdit* m_transferMonth = nullptr; // DT2
    QComboBox* m_day = nullptr;           // Combo1
    QLabel* m_warning = nullptr;          // lbl_NonpayIgnoreMsg
    QLabel* m_status = nullptr;           // Label5
    QProgressBar* m_progress = nullptr;   // PB1
    std::array<QPushButton*, 2> m_buttons{};
};

} // namespace velto::kftcfiles
