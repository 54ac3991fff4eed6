#pragma once

#include "core/ui/PopupDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::sms {

// The last question before a send, showing the sender number and
// how many messages go out. Its answer is the session's SmsConfirmed.
class PopupSms final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupSms)

public:
    explicit PopupSms(core::AppContext& context, QWidget* parent = nullptr);

    void setCount(int count);
    void setNumber(const QString& number);

    // Shows the dialog modally; answers SmsConfirmed afterwards.
    bool confirm();

private:
    void sendConfirmed();

    core::AppContext& m_context;
    QLineEdit* m_senderNumber;
    QLabel* m_count;
    QPushButton* m_send;
    QPushButton* m_cancel;
};

} // namespace velto::sms
