#pragma once

#include "core/Registry.h"
#include "core/ui/ScreenRoles.h"
#include "shared/ui/FilterLists.h"
#include "shared/ui/MemberGrid.h"
#include "shared/ui/OrgFilters.h"
#include "bulkmembers/bulkchange/MemberSelection.h"
#include "bulkmembers/bulkchange/ui/BulkChangeRoles.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::bulkmembers {

// The bulk-change filter screen, "▶ 부가서비스 > 개별수정/일괄변경": selects
// members with thirteen filter lists and a text search, lists them with a
// totals row, and hands the members of its last search (SendWhere) to the bulk
// changer, the grid editor, the Excel export and the SMS send screen.
class BulkChangeWindow final : public QWidget, public BulkChangeFilterRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkChangeWindow)

public:
    // sms: the program's SMS module; without one the SMS send gets its own.
    explicit BulkChangeWindow(core::AppContext& context, sms::SmsModule* sms = nullptr, QWidget* parent = nullptr);
    ~BulkChangeWindow() override;

    const MemberSelection& sendWhere() const override { return m_sendWhere; }
    qint64 foundCount() const override { return m_foundCount; }
    void ReloadData(bool freeView) override;
    void bringToFront() override;
    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // The panel buttons: 조회, 조회 초기화, 개별수정, 일괄변경.
    void search();
    void reset();
    void openGridEditor();
    void openStatusChanger();
    // The menu images: Excel and SMS.
    void exportToExcel();
    void sendSms();

    // The grid editor this screen opened, while it is open.
    QWidget* gridEditor() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void FillFilterCombos();
    bool refuseWithoutMembers();
    void runSearch(bool freeView);
    void layoutGrid();
    void closeGridEditor();

    core::AppContext& m_context;
    sms::SmsModule* m_sms = nullptr;
    core::ScreenOpener* m_opener = nullptr;
    std::array<QComboBox*, 15> m_filterLists{};
    std::array<QLabel*, 3> m_infoCaptions{};
    shared::OrgFilterCascade m_cascade{m_context};
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    QCheckBox* m_withinResults = nullptr;
    std::array<QPushButton*, 4> m_buttons{};
    std::array<QToolButton*, 2> m_images{};
    platform::FlexGrid* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_busy = nullptr;
    qint64 m_foundCount = 0;
    MemberSelection m_sendWhere;
    shared::MemberGridSorter m_sorter;
    QPointer<QWidget> m_ownEditor; // the grid editor, when no screen host opened it
    shared::ListPositionsAtClose m_positions{core::UserSettingKeys::BulkChangeComboKey};
};

} // namespace velto::bulkmembers
