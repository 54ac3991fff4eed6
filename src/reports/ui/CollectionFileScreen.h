#pragma once

#include "reports/CollectionScope.h"
#include "reports/ui/CollectionFilters.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::channels {
struct Listing;
} // namespace velto::channels

namespace velto::reports {

struct ReportDetail;

// 통계,보고서 > 수금파일별 현황: for a period and a collection kind
// (CMS result files, virtual-account days, card files) the list above, and for
// the row picked its items or its sums per branch, agency or manager below,
// with prints, exports, the detail's columns, the bulk change file of a CMS
// file and a card line's approval page.
class CollectionFileScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionFileScreen)

public:
    explicit CollectionFileScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~CollectionFileScreen() override;

    void search();
    void listRowReleased(int row); // a row of the list picked
    void exportCollectionAsBulkChange();
    void printList();
    void printDetail();
    void exportList();
    void exportDetail();
    // The detail's columns chosen.
    void chooseColumns();
    void openApprovalPage(); // a double click on a detail line
    void clearReportGrids();

    int detailRowCount() const { return m_detailRowCount; }

private:
    void listCmsFiles();
    void LoadVirtualAccountDays();
    void listCardFiles();
    void loadDetail(int row);
    void loadSummary(int row);
    void optionChosen(bool summary);
    void groupingChosen();
    void resultFilterChosen(int entry);
    void kindChosen();
    void fillList(const channels::Listing& list, bool withCaptions);
    void showDetail(const ReportDetail& detail);
    bool summaryChosen() const;
    // The kind chosen (collection, withdrawal, card), or -1 while none is.
    int reportKind() const;
    QString listCell(int row, int col) const;

    core::AppContext& m_context;
    std::unique_ptr<CollectionFilters> m_filters;
    QComboBox* m_kind = nullptr; // the filters' kind box
    // The list holds the files, or the virtual-account days, of the period.
    CollectionControls m_ui;
    QComboBox* m_resultFilter = nullptr;
    QPushButton* m_vlx = nullptr;

    CmsFees m_fees;
    qint64 m_virtualFee = 0;
    int m_lastSearchKind = -1;
    int m_appliedResultFilter = 0;
    int m_detailRowCount = 0;
};

} // namespace velto::reports
