#pragma once

#include "core/ui/ScreenRoles.h"

#include <QWidget>

#include <array>

class QDateEdit;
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

namespace velto::bulkpost {

// frmDoc58, "TEXT일괄 매출수금 내역 관리 (처리결과)": the text batches the server
// applied in a period (MSH1), the rows of one (MSH2), their exports, the
// import of a new file (frmDoc58_1) and the cancel of a batch (popupFrm58_2).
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
    void openImport();  // scrmenu(0)
    void cancelBatch(); // scrmenu(1)
    void chooseFilter(int index);
    void exportBatches();
    void exportDetail();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();

    core::AppContext& m_context;
    core::ScreenOpener* m_opener = nullptr;
    std::array<QDateEdit*, 2> m_dates{};
    QPushButton* m_search = nullptr;
    platform::FlexGrid* m_batches = nullptr;
    platform::FlexGrid* m_detail = nullptr;
    QLabel* m_batchCount = nullptr;
    QLabel* m_detailTitle = nullptr;
    QLabel* m_detailCount = nullptr;
    std::array<QRadioButton*, 3> m_filters{};
    std::array<QPushButton*, 2> m_menu{};
    std::array<QToolButton*, 2> m_exports{};
    int m_filter = 0;
};

} // namespace velto::bulkpost
