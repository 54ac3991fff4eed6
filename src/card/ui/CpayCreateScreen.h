#pragma once

#include "core/ui/ScreenRoles.h"
#include "card/CardLimits.h"
#include "card/CpayFile.h"
#include "kftcfiles/withdrawal/ui/TargetScreenParts.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::card {

class CardExclusionTool;

// frmDoc39_1 "신용카드 출금파일 생성": the card withdrawal targets under the
// options, the monthly card limit against the month's card withdrawals and the
// ticked amounts, the exclusion tool and "출금파일생성". The card file list
// opens it and has it list the targets; closing it reloads that list.
class CpayCreateScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CpayCreateScreen)

public:
    explicit CpayCreateScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~CpayCreateScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void setExclusionCriterion(int entry);
    void freLoad();
    void scrmenu_Click(int index);
    void btnUnCheck_Click();
    void Check1_Click();
    // SumSelectedTargets: the sums, the over-limit state and the statistics.
    CardSelection SumSelectedTargets();

    CpayTargets listedTargets() const;
    const CardLimits& limits() const { return m_limits; }
    qint64 monthTotal() const { return m_monthTotal; }
    CpayOutcome lastOutcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Combo1_Click(int index);
    void DT1_Change();
    void LoadMonthCardTotals();
    void loadWaitingCancellations();
    void createFile();
    void closeScreen();
    core::CardWithdrawalFilesRole* filesScreen() const;

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;

    bool m_loaded = false;
    bool m_limitsLoaded = false; // limitsLoaded
    QString m_payMonthDate;      // payMonthDate
    CardLimits m_limits;         // oneLimit, monthLimit, cmsSet
    CardCancellations m_cancels; // viewdata(4) and its tag
    qint64 m_monthTotal = 0;     // monthTotal
    int m_lastTarget = 0;        // Combo1's tag
    QString m_loadedDate;        // DT1's tag
    bool m_quietTicks = false;
    CpayOutcome m_outcome = CpayOutcome::NoneSelected;

    QDateEdit* m_date = nullptr;
    QComboBox* m_target = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_statement = nullptr;
    std::array<QLabel*, 11> m_viewdata{};
    QLabel* m_totals = nullptr;
    QLabel* m_warning = nullptr;
    std::unique_ptr<CardExclusionTool> m_exclusion;
    QCheckBox* m_all = nullptr;
    QList<QPushButton*> m_menu;
    QFrame* m_statistics = nullptr;
    kftcfiles::TargetListArea m_area; // pv1 and its panels span1, span2
};

} // namespace velto::card
