#pragma once

#include "ledger/HandPosting.h"
#include "ledger/LedgerPrint.h"
#include "ledger/LedgerView.h"
#include "members/card/ui/CardPanels.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::members {

// What the ledger page takes from the card it sits on.
class LedgerCard
{
public:
    virtual ~LedgerCard() = default;
    // The card's passbook and card-statement texts, its chosen method and first item.
    virtual ledger::ItemChoiceInput itemChoiceInput() const = 0;
    // The key of the member the card shows.
    virtual QString cardMemberKey() const = 0;
    // Loads the shown member again, after a posting or a cancel.
    virtual void reloadCard() = 0;
    // Closes the card window (a member that is gone, a closed instalment).
    virtual void closeCard() = 0;
};

// The customer card's ledger tab: the member's postings with its totals, the filter, the instalment
// state and the entry area for hand postings and cancels.
class LedgerPage final : public QWidget, public CardLedger
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LedgerPage)

public:
    LedgerPage(core::AppContext& context, LedgerCard& card, QWidget* parent = nullptr);

    QComboBox* cbowon() const { return m_filterKind; }
    QComboBox* searcbowon() const { return m_filterValues; }
    QLineEdit* searchwon() const { return m_filterMemo; }
    QDateEdit* DT1() const { return m_filterDay; }
    QDateEdit* DT2() const { return m_postingDate; }
    QPushButton* reloadButton() const { return m_reload; }
    QLabel* userinfo() const { return m_header; }
    QLabel* settle() const { return m_instalmentLine; }
    QLineEdit* wondta(int n) const { return m_totals[static_cast<size_t>(n)]; }
    platform::CheckList* pv1() const { return m_postings; }
    QRadioButton* Option1(int n) const { return m_kindOptions[static_cast<size_t>(n)]; }
    QComboBox* cbo5() const { return m_items; }
    QLabel* amountLabel() const { return m_amountLabel; }
    QLineEdit* wonindata(int n) const { return m_entryBoxes[static_cast<size_t>(n)]; }
    QPushButton* scrmenu(int n) const { return m_entryButtons[static_cast<size_t>(n)]; }
    QPushButton* exportButton() const { return m_export; }

    void reLoad(const QString& memberKey) override;
    // The page shows that member's ledger (member_inx as text), as last read.
    bool showsLedgerOf(const QString& memberKey) const;
    // CardTabPage
    bool holdsUserChanges() const override { return m_readInputs.changed(); }
    void readAgainQuietly() override;
    // The member name of the last reload (for the card's process-log lines).
    QString memberName() const { return m_view ? m_view->member.name : QString(); }

    // The ledger export (the page's Excel button).
    void exportList();
    // What the ledger print writes: the title, the totals and the list as shown.
    ledger::LedgerPrintInput printInput(const QString& customerName) const;

private:
    // The item and the posting chosen, kept over a read.
    struct Chosen
    {
        QString item;
        QString posting; // pay_inx of the row in view
    };
    void build();
    void chooseFilter(int kind);
    ledger::LedgerFilter shownFilter();
    void read(const QString& memberKey, CardReading how);
    void show(const ledger::LedgerView& view, CardReading how);
    Chosen chosen() const;
    void keep(const Chosen& chosen);
    void showRefusal(const ledger::Notice& refusal);
    // The entry area's buttons: post, cancel the latest sale or collection. A
    // button acts only while it is enabled on a ledger that was read.
    bool entryButtonLive(size_t button) const;
    void post();
    void cancelLatest(size_t button);
    void reloadAfterAction();
    void openTitleChange(int row);

    core::AppContext& m_context;
    LedgerCard& m_card;
    std::optional<ledger::LedgerView> m_view;
    shared::ReadInputs m_readInputs{[this] { return shared::shownInputs(this); }};

    QComboBox* m_filterKind = nullptr;
    QComboBox* m_filterValues = nullptr;
    QLineEdit* m_filterMemo = nullptr;
    QDateEdit* m_filterDay = nullptr;
    QPushButton* m_reload = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_instalmentLine = nullptr;
    std::array<QLineEdit*, 6> m_totals{};
    platform::CheckList* m_postings = nullptr;
    std::array<QRadioButton*, 2> m_kindOptions{};
    QComboBox* m_items = nullptr;
    QDateEdit* m_postingDate = nullptr;
    QLabel* m_amountLabel = nullptr;
    std::array<QLineEdit*, 2> m_entryBoxes{};
    std::array<QPushButton*, 3> m_entryButtons{};
    QPushButton* m_export = nullptr;
};

} // namespace velto::members
