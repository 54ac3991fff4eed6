#pragma once

#include "core/ui/ScreenRoles.h"
#include "bulkpost/ui/RunListParts.h"
#include "ledger/BulkCollectionRuns.h"

#include <QWidget>

#include <array>

class QCloseEvent;
class QFrame;
class QLabel;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::bulkpost {

// The bulk-collection runs, "▶ 회원관리 > 수금관리": the runs of a date range,
// the rows of one run under a result filter, their exports, the cancel of a
// run and the deletion of a run in which nothing was collected. With the
// bulk-sales book it is "▶ 회원관리 > 매출관리", the same for the bulk-sales
// runs; its first button opens the bulk screen of its kind.
class BulkCollectionRunsWindow final : public QWidget,
                                       public core::BulkCollectionRunsRole,
                                       public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkCollectionRunsWindow)

public:
    explicit BulkCollectionRunsWindow(core::AppContext& context, const ledger::RunBook& book = ledger::collectionRuns(),
                                      QWidget* parent = nullptr);
    ~BulkCollectionRunsWindow() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // The runs of the range, then the detail of the first.
    void reloadList() override;
    // The detail of the run on that row of the run grid.
    void detailLoad(int row);

    void openBulkCollection();
    void cancelRun();
    void deleteRunRecord();
    void exportRuns();
    void exportDetail();
    void chooseFilter(int index);
    void runClicked();

private:
    void buildControls();
    bool rowHoldsRun(int row) const;

    void closeEvent(QCloseEvent* event) override;

    core::AppContext& m_context;
    const ledger::RunBook& m_book;
    core::ScreenOpener* m_opener = nullptr;
    RunListControls m_ui;
    QFrame* m_wait = nullptr;
    QLabel* m_waitStep = nullptr;
    int m_filter = 0;
};

} // namespace velto::bulkpost
