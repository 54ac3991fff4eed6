#pragma once

#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The support staff's guidance message to the client's manager,
// opened from the EB11 screen's "안내문자전송" in support mode.
class Eb11GuidancePanel final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Eb11GuidancePanel)

public:
    // sms: the session's SMS module; without one the panel opens its own.
    Eb11GuidancePanel(core::AppContext& context, sms::SmsModule* sms, QWidget* parent = nullptr);
    ~Eb11GuidancePanel() override;

    // The manager's number looked up, the text of the file or date on show
    // composed by compose, the panel shown or hidden.
    void prepareGuidance(const std::function<void()>& compose);

    QString message() const;
    void setMessage(const QString& text);

private:
    void updateCounter();
    void sendGuidance();

    core::AppContext& m_context;
    sms::SmsModule* m_sms;
    std::unique_ptr<sms::SmsModule> m_ownSms;
    QLineEdit* m_receiver = nullptr;
    QLineEdit* m_sender = nullptr;
    QLineEdit* m_memberInx = nullptr;
    QLineEdit* m_memberName = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_bytes = nullptr;
    QPushButton* m_send = nullptr;
};

} // namespace velto::kftcfiles
