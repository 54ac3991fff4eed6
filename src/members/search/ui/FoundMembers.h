#pragma once

#include "shared/MemberConditions.h"
#include "shared/MemberSearch.h"
#include "shared/ui/MemberGrid.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QWidget;

namespace velto::core {
class AppContext;
class ScreenOpener;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::members {

// The found members of both member search screens: the grid (titles,
// totals, one member a row, the key last; the title click sorts), its count,
// the wait panel, the Excel and SMS buttons with the members kept for the SMS
// button, and the card on a double click. The screen places the controls and
// builds the conditions; the screen's differences come as arguments.
class FoundMembersList final
{
public:
    // Makes the Excel and SMS buttons, the grid, the count and the wait panel
    // on screen; sms: the program's SMS module, for the SMS button.
    FoundMembersList(core::AppContext& context, QWidget* screen, sms::SmsModule* sms);
    FoundMembersList(const FoundMembersList&) = delete;
    FoundMembersList& operator=(const FoundMembersList&) = delete;

    platform::FlexGrid* grid() const { return m_grid; }
    QLabel* count() const { return m_count; }
    // imgSubmnu_0 (엑셀) and imgSubmnu_1 (SMS).
    const std::array<QToolButton*, 2>& buttons() const { return m_buttons; }
    qint64 foundCount() const { return m_foundCount; }
    const shared::SendWhere& sendWhere() const { return m_sendWhere; }
    void forgetSendWhere() { m_sendWhere = {}; }
    void setScreenOpener(core::ScreenOpener* opener) { m_opener = opener; }

    // A search begins: nothing counted yet, the chosen columns read afresh.
    void begin();
    const QList<int>& columns() const { return m_columns; }
    // The grid empty to its titles and the count "0 건"; the members kept for the SMS button stay.
    void showTitlesOnly();
    // The members of the conditions in order, with their count and totals;
    // the SMS button then reaches them in sendOrder (nobody when none was
    // found). Refused conditions only show their message and leave the grid.
    void showSearch(const shared::BuiltConditions& built, shared::MemberOrder order, shared::MemberOrder sendOrder);

    // The search button's run: step with the wait panel over the grid, held
    // and the Excel and SMS buttons disabled.
    void whileSearching(const QList<QWidget*>& held, const std::function<void()>& step);

    // The key of the member in the grid's current row.
    QString selectedMemberKey() const;
    // The title click.
    void sortByColumn(int gridCol);
    // The double click on a member row: the card with that member, through the
    // screen opener; cardPanel, when given, is the card's panel to show.
    void openMember(int gridRow, std::optional<int> cardPanel);
    void exportToExcel();
    void sendSms();

private:
    core::AppContext& m_context;
    QWidget* m_screen;
    sms::SmsModule* m_sms;
    std::array<QToolButton*, 2> m_buttons{};
    platform::FlexGrid* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_busy = nullptr;
    core::ScreenOpener* m_opener = nullptr;
    qint64 m_foundCount = 0;
    shared::SendWhere m_sendWhere;
    QList<int> m_columns;
    shared::MemberGridSorter m_sorter;
};

} // namespace velto::members
