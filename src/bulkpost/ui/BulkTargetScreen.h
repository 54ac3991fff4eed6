#pragma once

#include "core/ui/ScreenRoles.h"
#include "bulkpost/TargetFilter.h"

#include <QWidget>

#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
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

// The bulk target screens "일괄매출" and "일괄수금": one filter panel, one
// search and one target grid; the run button raises the sales or posts the
// collections of the members the last search's filter selects at the run.
class BulkTargetScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkTargetScreen)

public:
    BulkTargetScreen(core::AppContext& context, BulkKind kind, QWidget* parent = nullptr);
    ~BulkTargetScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void filterLoad();
    void search();
    void targetLoad();
    void run();
    void exportTargets();
    const TargetFilter& savedFilter() const { return m_saved; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void sortByHeader(int col);
    void coverGrid(QWidget* panel) const;
    void branchChosen();
    void agencyChosen();
    void paydayChosen();
    TargetPanel panel() const;
    void runSales();
    void runCollections();
    QComboBox* box(int index) const { return m_boxes.at(index); }

    core::AppContext& m_context;
    const BulkKind m_kind;
    core::ScreenOpener* m_opener = nullptr;
    std::map<int, QComboBox*> m_boxes; // the filter lists by their numbers (kBranch, …)
    std::array<QLabel*, 3> m_infoCaptions{};
    QDateEdit* m_date = nullptr;
    QCheckBox* m_unbilled = nullptr;        // bulk sales only
    std::array<QRadioButton*, 2> m_modes{}; // 매출예정액, 미수금전액: bulk collections only
    QComboBox* m_item = nullptr;            // the item name, bulk collections only
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    QLabel* m_count = nullptr;
    std::array<QLabel*, 2> m_totals{};
    QLabel* m_wait = nullptr;    // over the grid while a search runs
    QFrame* m_posting = nullptr; // over the grid while a bulk sales run posts
    QLabel* m_step = nullptr;    // the posting's step, on m_posting
    QToolButton* m_export = nullptr;
    TargetFilter m_saved;
    bool m_filling = false;
    // The last header sort, kept across searches until the screen closes.
    int m_sortCol = -1;
    bool m_sortAscending = false;
};

} // namespace velto::bulkpost
