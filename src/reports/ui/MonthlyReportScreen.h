#pragma once

#include "reports/ui/CollectionFilters.h"

#include <QWidget>

#include <memory>

class QComboBox;

namespace velto::core {
class AppContext;
} // namespace velto::core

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
    QComboBox* m_method = nullptr; // the filters' kind box, here the collection methods
    // The list holds the months of the period and their methods.
    CollectionControls m_ui;

    QString m_periodFrom;
    QString m_periodTo;
    int m_detailRowCount = 0;
};

} // namespace velto::reports
