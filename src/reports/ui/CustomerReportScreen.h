#pragma once

#include "reports/ui/ReportFrameWidget.h"

namespace velto::reports {

// The per-customer report "고객별 보고서": per member and settle code, the sales and
// collections of the period with the chosen columns; print (template 5),
// export and column set.
class CustomerReportScreen final : public ReportFrameWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerReportScreen)

public:
    explicit CustomerReportScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~CustomerReportScreen() override;

    void search() override;
    void listMembers();
    void printList();
    void exportList();
    void chooseColumns();

protected:
    void clearReportGrids() override;

private:
    platform::FlexGrid* m_members;
};

} // namespace velto::reports
