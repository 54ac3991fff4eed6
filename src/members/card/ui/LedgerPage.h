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
    // MemberSetinx.
    virtual QString cardMemberKey() const = 0;
    // Loads the shown member again, after a posting or a cancel.
    virtual void reloadCard() = 0;
    // Closes the card window (a member that is gone, a closed instalment).
    virtual void closeCard() = 0;
};

// rePan(1): the member's postings with its totals, the filter, the instalment
// state and the entry area for hand postings and cancels.
class LedgerPage final : public QWidget, public CardLedger
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LedgerPage)

public:
    LedgerPage(core::AppContext& context, LedgerCard& card, QWidget* parent = nullptr);

    QComboBox* cbowon() const { return m_cbowon; }
    QComboBox* searcbowon() const { return m_searcbowon; }
    QLineEdit* searchwon() const { return m_searchwon; }
    QDateEdit* DT1() const { return m_dt1; }
    QDateEdit* DT2() const { return m_dt2; }
    QPushButton* reloadButton() const { return m_reload; }
    QLabel* userinfo() const { return m_userinfo; }
    QLabel* settle() const { return m_settle; }
    QLineEdit* wondta(int n) const { return m_wondta[static_cast<size_t>(n)]; }
    platform::CheckList* pv1() const { return m_pv1; }
    QRadioButton* Option1(int n) const { return m_option1[static_cast<size_t>(n)]; }
    QComboBox* cbo5() const { return m_cbo5; }
    QLabel* amountLabel() const { return m_amountLabel; }
    QLineEdit* wonindata(int n) const { return m_wonindata[static_cast<size_t>(n)]; }
    QPushButton* scrmenu(int n) const { return m_scrmenu[static_cast<size_t>(n)]; }
    QPushButton* exportButton() const { return m_export; }

    void reLoad(const QString& memberKey) override;
    // The page shows that member's ledger (member_inx as text), as last read.
    bool showsLedgerOf(const QString& memberKey) const;
    // CardTabPage
    bool holdsUserChanges() const override { return m_readInputs.changed(); }
    void readAgainQuietly() override;
    // The member name of the last reload (for the card's process-log lines).
    QString memberName() const { return m_view ? m_view->member.name : QString(); }

    // The ledger export (imgSubmnu(0)).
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
    // The entry area's buttons: post (0), cancel the latest sale (1) or collection (2).
    void scrmenu_Click(int index);
    void build();
    void chooseFilter(int kind);
    ledger::LedgerFilter shownFilter();
    void read(const QString& memberKey, CardReading how);
    void show(const ledger::LedgerView& view, CardReading how);
    Chosen chosen() const;
    void keep(const Chosen& chosen);
    void showRefusal(const ledger::Notice& refusal);
    void post();
    void cancelLatest();
    void reloadAfterAction();
    void openTitleChange(int row);

    core::AppContext& m_context;
    LedgerCard& m_card;
    std::optional<ledger::LedgerView> m_view;
    shared::ReadInputs m_readInputs{[this] { return shared::shownInputs(this); }};

    QComboBox* m_cbowon = nullptr;
    QComboBox* m_searcbowon = nullptr;
    QLineEdit* m_searchwon = nullptr;
    QDateEdit* m_dt1 = nullptr;
    QPushButton* m_reload = nullptr;
    QLabel* m_userinfo = nullptr;
    QLabel* m_settle = nullptr;
    std::array<QLineEdit*, 6> m_wondta{};
    platform::CheckList* m_pv1 = nullptr;
    std::array<QRadioButton*, 2> m_option1{};
    QComboBox* m_cbo5 = nullptr;
    QDateEdit* m_dt2 = nullptr;
    QLabel* m_amountLabel = nullptr;
    std::array<QLineEdit*, 2> m_wonindata{};
    std::array<QPushButton*, 3> m_scrmenu{};
    QPushButton* m_export = nullptr;
};

} // namespace velto::members
