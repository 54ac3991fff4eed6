#pragma once

#include "core/ui/ScreenRoles.h"
#include "export/ListExport.h"
#include "kftcfiles/withdrawal/Eb21File.h"
#include "kftcfiles/withdrawal/TargetSelection.h"
#include "kftcfiles/withdrawal/ui/TargetScreenParts.h"

#include <QWidget>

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

// frmDoc32_1 "CMS 출금파일 생성": the month's withdrawal targets under the
// options, the monthly limit against what the month has withdrawn, the
// exclusion criteria and "EB21생성". The withdrawal file screen opens it and
// has it list the targets; closing it reloads that screen's file list.
class WithdrawalTargetsScreen final : public QWidget,
                                      public core::OpensScreensRole,
                                      public core::WithdrawalTargetsRole,
                                      public exporting::ListExportRowFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WithdrawalTargetsScreen)

public:
    explicit WithdrawalTargetsScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~WithdrawalTargetsScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // WithdrawalTargetsRole
    void setExclusionCriterion(int entry) override;
    void listTargets() override;
    // Chk_xls: the export keeps to the ticked rows.
    bool onlyTickedRows() const override;

    void scrmenu_Click(int index);
    void btnUnCheck_Click();
    void Check1_Click();
    void imgSubmnu_Click();
    // UpdateSelectionTotals: false when the month's limit is passed.
    bool UpdateSelectionTotals();

    // The list as the writer reads it: every cell and tick.
    QList<TargetRow> listedRows() const;
    qint64 monthWithdrawn() const { return m_monthWithdrawn; }
    Eb21Outcome lastOutcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // The loading steps, once, before the first use: the screen needs the
    // withdrawal file screen, which its opener gives it.
    void Form_Load();
    void applyTargetDefaults(int target);
    void Combo1_Click(int index);
    void DT1_Change();
    void cbo1_Click(int criterion);
    void LoadMonthWithdrawn();
    void fillList(const QList<TargetRow>& rows);
    void tickRows(const QList<TargetRow>& rows);
    void createFile();
    void closeScreen();
    core::WithdrawalFilesRole* filesScreen() const;

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;

    // Form variables.
    bool m_loaded = false;
    bool m_optionsReady = false; // OptionsReady
    QString m_transferMonth;     // TransferMonth
    WithdrawLimits m_limits;     // PerWithdrawalLimit, MonthLimit, CmsSettings, ExcludeLaterSales
    qint64 m_monthWithdrawn = 0; // MonthWithdrawn
    int m_lastTarget = 0;
    QString m_loadedDate; // DT1's tag: the date of the last successful load
    int m_listGeneration = 0;
    bool m_quietTicks = false;
    Eb21Outcome m_outcome = Eb21Outcome::Failed;

    QDateEdit* m_date = nullptr;
    QComboBox* m_target = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_full = nullptr;
    QComboBox* m_memo = nullptr;
    std::array<QLabel*, 4> m_viewdata{};
    QLabel* m_totals = nullptr;
    QLabel* m_warning = nullptr;
    QComboBox* m_criterion = nullptr;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_won = nullptr;
    QPushButton* m_exclude = nullptr;
    QCheckBox* m_all = nullptr;
    QPushButton* m_excel = nullptr;
    QCheckBox* m_onlyTicked = nullptr;
    QList<QPushButton*> m_menu;
    TargetListArea m_area; // pv1 and its panels span1, span2
};

} // namespace velto::kftcfiles
