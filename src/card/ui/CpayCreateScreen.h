#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/TargetScreenFrame.h"
#include "card/CardLimits.h"
#include "card/CardTargets.h"
#include "card/CpayFile.h"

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

// The card withdrawal file's targets, "신용카드 출금파일 생성": the card withdrawal targets under the
// options, the monthly card limit against the month's card withdrawals and the
// ticked amounts, the exclusion tool and "출금파일생성". The card file list
// opens it and has it list the targets; closing it reloads that list.
class CpayCreateScreen final : public shared::TargetScreenFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CpayCreateScreen)

public:
    explicit CpayCreateScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~CpayCreateScreen() override;

    void setExclusionCriterion(int entry);
    void untickMatching();
    void createFile() override;
    // SumSelectedTargets: the sums, the over-limit state and the statistics.
    CardSelection SumSelectedTargets();

    CpayTargets listedTargets() const;
    const CardLimits& limits() const { return m_limits; }
    qint64 monthTotal() const { return m_monthTotal; }
    CpayOutcome lastOutcome() const { return m_outcome; }

private:
    void buildControls();
    void loadOptions() override;
    void optionsLoaded() override;
    void applyTargetDefaults(int target) override;
    void loadMonthTotals() override;
    void sumSelection() override { SumSelectedTargets(); }
    QList<QWidget*> heldWhileLoading() const override;
    shared::TargetLoadOutcome loadTargets(const shared::TargetHooks& hooks) override;
    void showTargets() override;
    // 출금/취소통계 shows or hides the statistics.
    void toggleStatistics();
    void reloadFilesScreen() override;
    void loadWaitingCancellations();
    core::CardWithdrawalFilesRole* filesScreen() const;

    QString m_payMonthDate;
    CardLimits m_limits;         // oneLimit, monthLimit, cmsSet
    CardCancellations m_cancels; // shown as 취소금액 (m_figures[4])
    qint64 m_monthTotal = 0;
    CardTargetLoad m_load;
    CpayOutcome m_outcome = CpayOutcome::NoneSelected;

    QComboBox* m_statement = nullptr;
    // 월간한도, 당월출금액, 출금가능액, 한도초과, 취소금액, then the
    // statistics' amounts and counts.
    std::array<QLabel*, 11> m_figures{};
    QLabel* m_totals = nullptr;
    QLabel* m_warning = nullptr;
    std::unique_ptr<CardExclusionTool> m_exclusion;
    QFrame* m_statistics = nullptr;
};

} // namespace velto::card
