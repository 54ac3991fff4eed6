#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::reports {

// The SMS usage report "SMS 사용 현황": the client's messages that the SMS gateway logged
// over a period, with their results; export. The screen holds its SMS
// connection from opening to closing.
class SmsUsageScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SmsUsageScreen)

public:
    explicit SmsUsageScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~SmsUsageScreen() override;

    void listMessages();
    void exportList();

private:
    void emptyList();

    core::AppContext& m_context;
    std::unique_ptr<sms::SmsModule> m_sms;
    std::array<QDateEdit*, 2> m_dates{};
    QComboBox* m_result;
    QComboBox* m_type;
    QComboBox* m_field;
    QLineEdit* m_text;
    QLabel* m_count;
    platform::FlexGrid* m_messages;
};

} // namespace velto::reports
