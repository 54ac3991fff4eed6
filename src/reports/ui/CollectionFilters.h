#pragma once

#include "shared/ui/OrgFilters.h"
#include "reports/CollectionPrints.h"
#include "reports/CollectionScope.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::reports {

// The filters the two collection reports share: the branch → agency → manager
// cascade under the login (the member search's, with an agency of the head
// office fixing "본사"), the kind or method box, the two period pickers, and
// the values remembered when a search found data. A box or picker changed to
// another text than remembered calls the screen's clearing.
class CollectionFilters final
{
public:
    CollectionFilters(core::AppContext& context, QWidget* screen, std::function<void()> clearResults);
    CollectionFilters(const CollectionFilters&) = delete;
    CollectionFilters& operator=(const CollectionFilters&) = delete;

    // Fills the boxes (the branch list first, its cascade after) and follows
    // every change of the boxes, the kind and the pickers.
    void start();

    // The scope the boxes give, and their texts for a print.
    ReportScope scope() const;
    ScopeTexts texts() const;
    // The branch box's text when a branch (or 본사) is chosen, else empty.
    QString chosenBranch() const;

    // The summary groupings the boxes leave open: "지사", "대리점", "담당자"
    // for each box at "전체".
    QStringList openGroupings() const;
    // A list row picked: the grouping box offers the open groupings, the first
    // chosen, and "요약" is offered only when there is one.
    void offerGroupings(QComboBox* grouping, QRadioButton* summary) const;

    // Remembers the six values after a search that found data; the kind's
    // alone when the screen opens.
    void rememberAll();
    void rememberKind();

    QComboBox* kind = nullptr;
    std::array<QComboBox*, 3> boxes{};
    std::array<QDateEdit*, 2> period{};

private:
    // After a change: clears the results when the control's remembered value
    // is set and no longer matches (both trimmed).
    void changed(int control);
    QString currentText(int control) const;

    core::AppContext& m_context;
    QWidget* m_screen;
    std::function<void()> m_clear;
    shared::OrgFilterCascade m_cascade;
    std::array<QString, 6> m_remembered; // kind, three boxes, two pickers
};

// The controls both report screens show, made and laid out on the screen:
// the location line, the title panel, the period, the kind or method box and
// the three boxes (all owned by filters), the search button, the two grids,
// the lower grid's title, options, grouping and count, and the five image
// buttons. The rows take the screen's own controls where it has more.
struct CollectionControls
{
    QPushButton* search = nullptr;
    platform::FlexGrid* list = nullptr;
    platform::FlexGrid* detail = nullptr;
    QLabel* heading = nullptr;
    QLabel* detailCount = nullptr;
    std::array<QRadioButton*, 2> views{}; // 요약 (the sums per group), 상세 (the rows)
    QComboBox* grouping = nullptr;
    std::array<QToolButton*, 5> tools{}; // prints and exports of both grids, the detail's columns
    QHBoxLayout* filterRow = nullptr;
    QHBoxLayout* detailRow = nullptr;
};
CollectionControls buildCollectionControls(QWidget* screen, CollectionFilters& filters, const QString& path,
                                           const QString& title, const QString& dateFormat);

// A report print: "인쇄할 데이타가 없습니다." when there is nothing to print,
// else the hand-off file and the print program, or the writer's message.
void handOffReport(core::AppContext& context, const std::optional<PrintJob>& job);
// The detail's column choice of a screen and kind, modal.
void chooseDetailColumns(core::AppContext& context, QWidget* parent, const QString& formName, const QString& variant);

// Empties a grid to its header row and one empty row.
void clearGrid(platform::FlexGrid& grid);

// The cells of a grid as its print reads them.
GridCells cellsOf(const platform::FlexGrid& grid);

} // namespace velto::reports
