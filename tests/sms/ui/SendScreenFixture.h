#pragma once

#include "core/Recordset.h"
#include "sms/SmsSender.h"
#include "support/TestDatabase.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace velto::test {

// A client database with members, the SMS queue and a module with its sender.
class SendScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Presses the confirmation dialog's send (or cancel) button when it next
    // shows. A confirmation nobody scripted fails the test and is cancelled.
    void answerConfirmation(bool send);

    // The queued rows of this client: DEST_PHONE, MSG_BODY, SUBJECT, MSG_TYPE.
    core::Recordset queued();

    TestDatabase t;
    sms::SmsModule m_sms{t.ctx};
    QString client;
    bool m_confirmationShown = false;

private:
    void watchConfirmation();

    std::optional<bool> m_confirmation;
    QTimer m_watch;
};

} // namespace velto::test
