#pragma once

#include "core/ui/PopupDialog.h"
#include "bulkmembers/bulkchange/StatusChange.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::bulkmembers {

class BulkChangeFilterRole;

// The bulk changer, "일괄변경": changes the ticked items of every member the
// filter screen's last search found, in one update. The status group and the
// sales kind show in support mode only.
class StatusChangeDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusChangeDialog)

public:
    StatusChangeDialog(core::AppContext& context, BulkChangeFilterRole& filter, QWidget* parent = nullptr);
    ~StatusChangeDialog() override;

    // "일괄 적용".
    void apply();

private:
    void buildControls();
    void FillChangeCombos();
    void branchChanged();
    void agencyChanged();
    StatusChangeForm form() const;

    core::AppContext& m_context;
    BulkChangeFilterRole& m_filter;
    std::array<QCheckBox*, StatusChangeItemCount> m_ticks{}; // by StatusChangeItem
    // The choice of each item; a list's first entry changes nothing.
    QComboBox* m_branch = nullptr;
    QComboBox* m_agency = nullptr;
    QComboBox* m_manager = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_receipt = nullptr;
    std::array<QComboBox*, 3> m_info{}; // 관리 A to C
    QComboBox* m_startYear = nullptr;
    QComboBox* m_startMonth = nullptr;
    QComboBox* m_memberState = nullptr;
    QComboBox* m_cmsStatus = nullptr;
    QComboBox* m_agreement = nullptr;
    QComboBox* m_salesKind = nullptr;
    QLineEdit* m_monthMax = nullptr;
    QPushButton* m_apply = nullptr;
    QFrame* m_statusGroup = nullptr;
    QFrame* m_salesKindGroup = nullptr;
};

} // namespace velto::bulkmembers
