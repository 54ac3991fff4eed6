#pragma once

#include "core/Registry.h"
#include "shared/MemberConditions.h"
#include "shared/ui/FilterLists.h"
#include "shared/ui/OrgFilters.h"

#include <QList>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::members {

// What sets the two removal screens apart; the page is the same.
enum class RemovalKind { Receivables, ScheduledAmounts };

// The bulk removals of receivables (미수금 일괄 제거) and of scheduled amounts
// (매출예정액 제거): thirteen filter lists, a search on one column, the member list with its count, the
// Excel export, and the removal that acts on every member of the last search
// (listWhere). The lists' positions are kept, shared by both screens.
class BalanceRemovalWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceRemovalWindow)

public:
    BalanceRemovalWindow(core::AppContext& context, RemovalKind kind, QWidget* parent = nullptr);
    ~BalanceRemovalWindow() override;

    // The search button (wait panel around it) and the removal button.
    void search();
    void remove();
    // headerOnly: only the empty grid; otherwise the filter, count and list.
    void searchLoad(bool headerOnly);
    void exportToExcel();

    const shared::MemberConditions& listWhere() const { return m_listWhere; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void setFilter();
    void restoreSelections();

    core::AppContext& m_context;
    RemovalKind m_kind;
    std::array<QComboBox*, 15>
        m_filterLists{}; // by the filter numbers of the member search; 6 and 8 (and 15) do not exist
    shared::OrgFilterCascade m_cascade{m_context, QStringLiteral("지사")};
    std::array<QLabel*, 3> m_info{};
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
    QToolButton* m_export = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_wait = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    shared::MemberConditions m_listWhere;
    shared::ListPositionsAtClose m_positions{core::UserSettingKeys::RemovalComboKey};
};

} // namespace velto::members
