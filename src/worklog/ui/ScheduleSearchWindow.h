#pragma once

#include "core/ui/ScreenRoles.h"
#include "worklog/ScheduleSearch.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::worklog {

struct WorkLogOpening;

// A search into the grid, as the screen runs it: the count first; the grid is
// then emptied to the view's captions, and only a count above 0 reads the list
// into it. Answers the count.
qlonglong searchIntoGrid(core::Database& db, platform::FlexGrid& grid, const SearchStatements& statements,
                         const QList<core::GridColumn>& columns);

// Opens the member work-log window modally; tests record the opening instead.
using WorkLogOpener = std::function<void(const WorkLogOpening&)>;

// The schedule search "▶ 회원관리 > 일정조회": the work log and the extra fields of every
// member, in a member view ("회원조회") or a schedule view ("일정조회"). A
// double-click opens the row's member in the work-log window.
class ScheduleSearchWindow final : public QWidget, public core::ScheduleFiltersRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScheduleSearchWindow)

public:
    explicit ScheduleSearchWindow(core::AppContext& context, QWidget* parent = nullptr);

    // ScheduleFiltersRole
    QString branchFilterText() const override;
    QString agencyFilterText() const override;

    void setWorkLogOpener(WorkLogOpener opener) { m_openWorkLog = std::move(opener); }

    void search();
    void openRowWorkLog();
    void sortByColumn(int column);
    void exportList();

    QRadioButton* Option1(int n) const { return m_viewOptions[static_cast<size_t>(n)]; }
    QComboBox* emp(int n) const { return n == 1 ? m_branch : m_agency; }
    QComboBox* cmscbo1(int n) const { return m_memberFilters[static_cast<size_t>(n)]; }
    QComboBox* ExtCbo1(int n) const { return m_extraChoices[static_cast<size_t>(n)]; }
    QLabel* ExtTitle(int n) const { return m_extraTitles[static_cast<size_t>(n)]; }
    QComboBox* ILstat() const { return m_stateFilter; }
    QComboBox* ILSeCbo() const { return m_kindFilter; }
    QComboBox* cbo1() const { return m_scheduleFields; }
    QComboBox* cbo2() const { return m_memberFields; }
    QLineEdit* ILSearch() const { return m_searchText; }
    QComboBox* Combo1() const { return m_dateUnit; }
    QCheckBox* Check1() const { return m_untilDate; }
    QDateEdit* DT1(int n) const { return m_dates[static_cast<size_t>(n)]; }
    QLabel* rtnSearch() const { return m_count; }
    platform::FlexGrid* MSH1() const { return m_grid; }
    QWidget* SearPic() const { return m_datePanel; }

private:
    void build();
    void openSequence();
    void loadExtraFieldTitles();
    void branchChanged();
    void viewSwitch();
    void dateMode();
    void cmsStateChanged();
    ScheduleFilter filter() const;
    SearchView chosenView() const;

    core::AppContext& m_context;
    WorkLogOpener m_openWorkLog;
    std::array<QString, 16> m_titles;
    std::optional<SearchView> m_lastView;
    int m_sortColumn = -1;
    bool m_sortAscending = false;

    std::array<QRadioButton*, 2> m_viewOptions{};
    QComboBox* m_branch = nullptr;
    QComboBox* m_agency = nullptr;
    std::array<QComboBox*, 3> m_memberFilters{};
    std::array<QLabel*, 4> m_extraTitles{};
    std::array<QComboBox*, 4> m_extraChoices{};
    QComboBox* m_stateFilter = nullptr;
    QComboBox* m_kindFilter = nullptr;
    QComboBox* m_scheduleFields = nullptr;
    QComboBox* m_memberFields = nullptr;
    QLineEdit* m_searchText = nullptr;
    QWidget* m_datePanel = nullptr;
    QWidget* m_monthRange = nullptr;
    QComboBox* m_dateUnit = nullptr;
    QCheckBox* m_untilDate = nullptr;
    std::array<QDateEdit*, 4> m_dates{};
    QPushButton* m_searchButton = nullptr;
    QLabel* m_count = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    QToolButton* m_export = nullptr;
};

} // namespace velto::worklog
