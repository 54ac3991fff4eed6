#pragma once

#include "reports/ui/CollectionFilters.h"

#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::reports {

struct ReportDetail;

// 통계,보고서 > 월별 현황: the ledger's sales, collections,
// collections under another title and all collections per month and
// collection method, and for the month row picked its members or its sums per
// branch, agency or manager, with prints, exports and the detail's columns.
class MonthlyReportScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthlyReportScreen)

public:
    explicit MonthlyReportScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~MonthlyReportScreen() override;

    void search();
    void listRowReleased(int row); // a month row picked
    void printList();
    void printDetail();
    void exportList();
    void exportDetail();
    // The detail's columns chosen.
    void chooseColumns();
    void clearReportGrids();

    int detailRowCount() const { return m_detailRowCount; }

private:
    void listMonths();
    void LoadPeriodDetail(int row);
    void LoadPeriodSummary(int row);
    void optionChosen(bool summary);
    void showDetail(const ReportDetail& detail);
    qint64 rowCode(int row) const;

    core::AppContext& m_context;
    std::unique_ptr<CollectionFilters> m_filters;
    QComboBox* m_method = nullptr;
    QComboBox* m_grouping = nullptr;
    std::array<QRadioButton*, 2> m_views{}; // the sums per group (요약), the members (상세)
    QPushButton* m_search = nullptr;
    platform::FlexGrid* m_months = nullptr;
    platform::FlexGrid* m_detail = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_detailCount = nullptr;
    std::array<QToolButton*, 5> m_tools{}; // prints and exports of both grids, the detail's columns

    QString m_periodFrom;
    QString m_periodTo;
    int m_detailRowCount = 0;
};

} // namespace velto::reports
