#pragma once

#include "core/ui/ScreenRoles.h"
#include "bulkpost/ui/RunListParts.h"

#include <QWidget>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::bulkpost {

// The text batches, "TEXT일괄 매출수금 내역 관리 (처리결과)": the batches the
// server applied in a period, the rows of one, their exports, the import of a
// new file (the text import screen) and the cancel of a batch.
class TextBatchesWindow final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextBatchesWindow)

public:
    explicit TextBatchesWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~TextBatchesWindow() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void ListdataLoad();
    void ShowBatchDetail(int row);
    void openImport();
    void cancelBatch();
    void chooseFilter(int index);
    void exportBatches();
    void exportDetail();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();

    core::AppContext& m_context;
    core::ScreenOpener* m_opener = nullptr;
    RunListControls m_ui;
    int m_filter = 0;
};

} // namespace velto::bulkpost
