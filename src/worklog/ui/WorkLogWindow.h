#pragma once

#include "core/ui/PopupDialog.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;

namespace velto::core {
class AppContext;
class ScheduleFiltersRole;
} // namespace velto::core

namespace velto::worklog {

class WorkLogPanel;

// The member work-log window "일정정보 관리": one member's work log and extra fields in a modal
// window, with its print. The caller gives the member, the list mode and, for
// the period mode, the period; the window lists at once.
struct WorkLogOpening
{
    QString member;        // the member's key
    bool byDetail = false; // the list mode "상세내역" (the whole log), else "기간조회"
    std::optional<std::pair<QDate, QDate>> period;
};

class WorkLogWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkLogWindow)

public:
    // filters: the search screen that opened the window, whose branch and
    // agency texts the print shows.
    WorkLogWindow(core::AppContext& context, const WorkLogOpening& opening,
                  const core::ScheduleFiltersRole* filters = nullptr, QWidget* parent = nullptr);

    WorkLogPanel* panel() const { return m_panel; }
    QPushButton* imgSubmnu() const { return m_print; }
    void print();

private:
    core::AppContext& m_context;
    const core::ScheduleFiltersRole* m_filters = nullptr;
    WorkLogPanel* m_panel = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace velto::worklog
