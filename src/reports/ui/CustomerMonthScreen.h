#pragma once

#include "reports/ui/ReportFrameWidget.h"

class QRadioButton;

namespace velto::reports {

// The per-customer monthly report "매출/수금 (고객별 월현황)": every member with its twelve monthly
// sales and collections of a year under a totals row, for export.
class CustomerMonthScreen final : public ReportFrameWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerMonthScreen)

public:
    explicit CustomerMonthScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~CustomerMonthScreen() override;

    void search() override;
    void listMembers();
    void exportList();
    void chooseColumns();

protected:
    void clearReportGrids() override;

private:
    platform::FlexGrid* m_members;
    QRadioButton* m_grouped;
};

} // namespace velto::reports
