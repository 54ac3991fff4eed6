#pragma once

#include "core/Recordset.h"
#include "sms/SmsSender.h"
#include "support/TestDatabase.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace velto::test {

// A client database with members, the SMS queue and a module with its sender.
class SendScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Presses the confirmation dialog's send (or cancel) button once it shows.
    void answerConfirmation(QObject* context, bool send);

    // The queued rows of this client: DEST_PHONE, MSG_BODY, SUBJECT, MSG_TYPE.
    core::Recordset queued();

    TestDatabase t;
    sms::SmsModule m_sms{t.ctx};
    QString client;
    bool m_confirmationShown = false;
};

} // namespace velto::test
