/*
 * Prepares a client database and sender details for send-screen tests, and answers the
 * confirmation dialog for them. A test scripts an answer before it triggers a send; a repeating
 * timer then finds the visible dialog and clicks for it. Afterwards the test reads the queued rows
 * back, and teardown deletes them.
 */
#include "SendScreenFixture.h"

#include "support/Find.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace velto::test {

void SendScreenFixture::SetUp()
{
    ASSERT_TRUE(t.connected());
    t.loadSchemaFile(u"bizclient.sql"_s);
    t.createClientDatabase();
    client = t.session.clientDatabase();
    t.session.Connection = &t.db;
    t.session.CompanyName = u"한빛상사"_s;
    m_sms.SmsSenderNumber = u"02-555-0101"_s;
    m_sms.SmsSenderName = u"한빛"_s;
    m_watch.setInterval(10);
    // Polling by timer still works while a modal dialog blocks the test, because the dialog's own
    // event loop delivers the timeouts.
    QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { watchConfirmation(); });
    m_watch.start();
}

void SendScreenFixture::TearDown()
{
    t.db.ExecuteSql(u"DELETE FROM bizclient.BIZ_MSG WHERE CINFO = ?"_s, {t.session.ClientNumber});
    m_sms.CloseSmsConnection();
}

void SendScreenFixture::answerConfirmation(bool send)
{
    m_confirmationShown = false;
    m_confirmation = send;
}

void SendScreenFixture::watchConfirmation()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != u"popupSMS"_s || !w->isVisible())
            continue;
        if (!m_confirmation)
            ADD_FAILURE() << "a send confirmation nobody scripted";
        m_confirmationShown = true;
        find<QPushButton>(w, m_confirmation.value_or(false) ? u"scrBTN_0"_s : u"scrBTN_1"_s)->click();
        // One answer serves one dialog: a second confirmation without a new answerConfirmation()
        // call fails the test.
        m_confirmation.reset();
        return;
    }
}

core::Recordset SendScreenFixture::queued()
{
    core::Recordset rs;
    t.db.OpenRecordset(u"SELECT DEST_PHONE, MSG_BODY, SUBJECT, MSG_TYPE, DEST_NAME FROM bizclient.BIZ_MSG "
                       u"WHERE CINFO = ? ORDER BY MSG_ID"_s,
                       {t.session.ClientNumber}, rs);
    return rs;
}

} // namespace velto::test
