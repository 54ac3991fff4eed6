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

// Which withdrawal the month's sales are raised for.
enum class SalesPopupFor {
    Bank, // CMS members, handed to the open withdrawal file screen
    Card, // card members, handed to the open card file list and kept as the popup's result
};

// "출금의뢰": where the company raises the month's sales at the withdrawal
// request, the withdrawal file screen runs this popup first. It raises the
// month's bulk sales and hands the withdrawal date, the transfer month and
// day to the open withdrawal file screen, or "err" on failure. The card file
// list's popup is the same popup for the card members:
// its withdrawal date starts at CardPayDate and it hands the two dates to the
// open card file list, keeping them as its result too.
class PopupEA21 final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupEA21)

public:
    // opener finds the open withdrawal file screen (or card file list) for the hand-over.
    PopupEA21(core::AppContext& context, core::ScreenOpener* opener, QWidget* parent = nullptr,
              SalesPopupFor kind = SalesPopupFor::Bank);
    ~PopupEA21() override;

    // "생  성": the run, then the hand-over and the close.
    void create();

    // After a posted run: the withdrawal date and the billing-month date
    // ("yyyy-mm-dd"); both empty otherwise.
    QString withdrawDate() const { return m_handedWithdraw; }
    QString monthDate() const { return m_handedMonth; }

private:
    void buildSentence(QWidget* panel);
    void monthChanged();
    MonthSalesChoice choice() const;

    core::AppContext& m_context;
    core::ScreenOpener* m_opener = nullptr;
    SalesPopupFor m_kind = SalesPopupFor::Bank;
    QString m_handedWithdraw;
    QString m_handedMonth;
    bool m_busy = false;
    QDateEdit* m_withdrawDate = nullptr;
    QDateEdit* m_transferMonth = nullptr;
    QComboBox* m_day = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
};

} // namespace velto::kftcfiles
