#pragma once

#include "core/Registry.h"
#include "core/ui/ScreenRoles.h"
#include "shared/ui/FilterLists.h"
#include "shared/ui/OrgFilters.h"
#include "documents/BillCreation.h"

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

namespace velto::documents {

// The bill creation "청구서 생성": the members due a bill this month under thirteen
// filter lists and a text search, with the amounts of their bills, and one
// batch of bills for all of them, prepared by the operator's server; the
// issued-bill screen lists it after a successful creation.
class BillCreationScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillCreationScreen)

public:
    explicit BillCreationScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~BillCreationScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // "조회": with the wait panel; Enter in the search box without it.
    void SearchBillTargets(bool waitPanel = true);
    void CreateBills();
    void exportGrid();
    qint64 foundCount() const { return m_found; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void LoadBillFilters();
    void runSearch();
    void clearGrid();
    shared::SearchFilters chosenFilters() const;
    std::optional<QString> chosenSalesDay() const;
    void returnToBills();

    core::AppContext& m_context;
    core::ScreenOpener* m_opener = nullptr;
    shared::OrgFilterCascade m_cascade;
    std::array<QComboBox*, 15> m_filterLists{};
    std::array<QLabel*, 3> m_infoCaptions{};
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    std::array<QPushButton*, 2> m_buttons{}; // 조회, 청구서 생성
    QToolButton* m_export = nullptr;
    QLabel* m_monthTitle = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_wait = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    qint64 m_found = 0;
    BillSelection m_last; // the last search that found members, with its months
    shared::ListPositionsAtClose m_positions{core::UserSettingKeys::RemovalComboKey};
};

} // namespace velto::documents
