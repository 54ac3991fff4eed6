#pragma once

#include "reports/ui/ReportFrameWidget.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;

namespace velto::print {
struct HandOff;
} // namespace velto::print

namespace velto::reports {

// The daily report "일자별 보고서": the days of the period, and below them
// the chosen day's detail per member or its summary; prints of both
// (templates 3 and 4), their exports and the detail's column set.
class DailyReportScreen final : public ReportFrameWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyReportScreen)

public:
    explicit DailyReportScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~DailyReportScreen() override;

    void search() override;
    void listDays();
    // A click on the day list's data row.
    void dayClicked(int row);
    void LoadPeriodDetail(int row);
    void LoadPeriodSummary(int row);
    void printDayList();
    void printDetail();
    void exportDayList();
    void exportDetail();
    void chooseColumns();

protected:
    void clearReportGrids() override;

private:
    void modeClicked();
    void fillLower(const ReportGrid& grid, const QString& heading);
    void handOff(int templateNumber, const velto::print::HandOff& file);

    platform::FlexGrid* m_days;
    platform::FlexGrid* m_dayDetail;
    QRadioButton* m_summary;
    QRadioButton* m_detail;
    QComboBox* m_grouping;
    QLabel* m_heading;
    QLabel* m_count;
    std::array<QToolButton*, 5> m_tools{}; // prints and exports of both grids, the detail's columns
    QString m_periodStart;
    QString m_periodEnd;
    int m_detailRows = 0;
};

} // namespace velto::reports
