/*
 * Drives the SMS confirmation dialog through each of three buttons and checks that only scrBTN_0
 * makes confirm() return true. A new dialog per button also shows that construction resets the
 * session's answer.
 */
#include "sms/ui/PopupSms.h"

#include "support/Find.h"
#include "support/TestContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using velto::test::find;

namespace {

TEST(PopupSmsTest, OnlyTheSendButtonConfirms)
{
    velto::test::TestContext t;
    const char* buttons[] = {"scrBTN_0", "scrBTN_1", "img2"};
    for (const char* name : buttons) {
        t.session.SmsConfirmed = true; // loading the dialog clears an earlier answer
        velto::sms::PopupSms popup(t.ctx);
        EXPECT_FALSE(t.session.SmsConfirmed);
        popup.setCount(12);
        popup.setNumber(u"02-555-0101"_s);
        EXPECT_EQ(find<QLabel>(popup, u"Label1"_s)->text(), u"12 건"_s);
        EXPECT_EQ(find<QLineEdit>(popup, u"Text1"_s)->text(), u"02-555-0101"_s);
        EXPECT_EQ(popup.windowTitle(), u"SMS 전송"_s);
        // Queued before confirm() because that call waits for an answer; the zero timer fires once
        // events are processed. Passing &popup as context drops the click if the dialog is
        // destroyed first.
        QTimer::singleShot(0, &popup,
                           [&popup, name] { find<QAbstractButton>(popup, QString::fromLatin1(name))->click(); });
        EXPECT_EQ(popup.confirm(), QByteArrayView(name) == "scrBTN_0") << name;
    }
}

} // namespace
