#pragma once

#include "settings/AutoWithdrawal.h"

#include <QGroupBox>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::settings {

struct CompanySettings;

// The automatic withdrawal section of the program settings: per service the
// five days of the month and what the automatic withdrawal bills. Whether
// files are made automatically is the operator's switch; it only decides
// whether the section may be applied.
class AutoWithdrawalSection final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoWithdrawalSection)

public:
    AutoWithdrawalSection(core::AppContext& context, QWidget* parent = nullptr);

    // Before the company row is read: the client's own bank service, no days.
    void prepare();
    // With the company row: the processing method, the service and its days.
    void showCompany(const CompanySettings& row);
    // The apply button: writes the days and target of the chosen service.
    void apply();

private:
    void chooseService(int item);
    void showDays(const ServiceDays& days);
    void setAutomaticMaking(bool on);
    void grey();

    core::AppContext& m_context;
    QComboBox* m_service = nullptr;
    QComboBox* m_processing = nullptr;
    std::array<QComboBox*, 5> m_days{};
    std::array<QRadioButton*, 2> m_target{};
    QPushButton* m_apply = nullptr;
    QLabel* m_applyNote = nullptr;
    QList<QLabel*> m_captions;
};

} // namespace velto::settings
