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
}

void SendScreenFixture::TearDown()
{
    t.db.ExecuteSql(u"DELETE FROM bizclient.BIZ_MSG WHERE CINFO = ?"_s, {t.session.ClientNumber});
    m_sms.CloseSmsConnection();
}

void SendScreenFixture::answerConfirmation(QObject* context, bool send)
{
    m_confirmationShown = false;
    QTimer::singleShot(0, context, [this, send] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"popupSMS"_s && w->isVisible()) {
                m_confirmationShown = true;
                find<QPushButton>(w, send ? u"scrBTN_0"_s : u"scrBTN_1"_s)->click();
                return;
            }
        }
    });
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
