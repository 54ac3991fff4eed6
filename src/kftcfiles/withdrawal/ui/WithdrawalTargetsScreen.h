#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/SharedScreens.h"
#include "shared/ui/TargetScreenFrame.h"
#include "export/ListExport.h"
#include "kftcfiles/withdrawal/Eb21File.h"
#include "kftcfiles/withdrawal/TargetSelection.h"
#include "kftcfiles/withdrawal/WithdrawalTargets.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::kftcfiles {

// The EB21 file's targets, "CMS 출금파일 생성": the month's withdrawal targets under the
// options, the monthly limit against what the month has withdrawn, the
// exclusion criteria and "EB21생성". The withdrawal file screen opens it and
// has it list the targets; closing it reloads that screen's file list.
class WithdrawalTargetsScreen final : public shared::TargetScreenFrame,
                                      public core::WithdrawalTargetsRole,
                                      public exporting::ListExportRowFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WithdrawalTargetsScreen)

public:
    explicit WithdrawalTargetsScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~WithdrawalTargetsScreen() override;

    // WithdrawalTargetsRole
    void setExclusionCriterion(int entry) override;
    void listTargets() override { shared::TargetScreenFrame::listTargets(); }
    // The export keeps to the ticked rows.
    bool onlyTickedRows() const override;

    void untickMatching();
    void createFile() override;
    void exportToExcel();
    // UpdateSelectionTotals: false when the month's limit is passed.
    bool UpdateSelectionTotals();

    // The list as the writer reads it: every cell and tick.
    QList<TargetRow> listedRows() const;
    qint64 monthWithdrawn() const { return m_monthWithdrawn; }
    Eb21Outcome lastOutcome() const { return m_outcome; }
    // Where "send now" hands the written file over.
    void setTransferLinks(shared::TransferLinksFor links) { m_transferLinks = std::move(links); }

private:
    void buildControls();
    void loadOptions() override;
    void applyTargetDefaults(int target) override;
    void loadMonthTotals() override;
    void sumSelection() override { UpdateSelectionTotals(); }
    QList<QWidget*> heldWhileLoading() const override;
    shared::TargetLoadOutcome loadTargets(const shared::TargetHooks& hooks) override;
    void showTargets() override;
    void reloadFilesScreen() override;
    void showCriterionValue(int criterion);
    void fillList(const QList<TargetRow>& rows);
    void tickRows(const QList<TargetRow>& rows);
    core::WithdrawalFilesRole* filesScreen() const;

    QString m_transferMonth;
    WithdrawLimits m_limits;
    qint64 m_monthWithdrawn = 0;
    int m_listGeneration = 0;
    TargetLoad m_load;
    Eb21Outcome m_outcome = Eb21Outcome::Failed;
    shared::TransferLinksFor m_transferLinks;

    QComboBox* m_full = nullptr;
    QComboBox* m_memo = nullptr;
    std::array<QLabel*, 4> m_figures{}; // 월간한도, 당월출금액, 출금가능액, 한도초과
    QLabel* m_totals = nullptr;
    QLabel* m_warning = nullptr;
    QComboBox* m_criterion = nullptr;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_won = nullptr;
    QPushButton* m_exclude = nullptr;
    QPushButton* m_excel = nullptr;
    QCheckBox* m_onlyTicked = nullptr;
};

} // namespace velto::kftcfiles
