/*
 * Fills the general send screen from a recipient query given by the caller and starts it with the
 * saved template, or with an example text when none is saved. The query runs in the constructor,
 * so sendToRecipients can read the count before it decides whether to open the window.
 */
#include "sms/ui/LmsWindow.h"

#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "sms/SendCheck.h"

using namespace Qt::StringLiterals;

namespace velto::sms {

namespace {

QString startTemplate(const core::LoginIni& ini)
{
    const QString text = ini.read(core::LoginIniKeys::SmsMsg0).trimmed();
    return text.isEmpty() ? u"※ 예시 : [[@C]] [@U]님 20일에 미납금 [@P]원을 출금합니다."_s : text;
}

} // namespace

LmsWindow::LmsWindow(core::AppContext& context, SmsModule& sms, const RecipientQuery& recipients, QWidget* parent)
    : SendScreen(context, sms, Variant::General, startTemplate(context.loginIni()), parent)
{
    setObjectName(u"frmLMS"_s);
    setWindowTitle(u"전송 대상 선택"_s);
    core::Recordset rs;
    context.db().OpenRecordset(recipients.sql, recipients.values, rs);
    fillGrid(rs, recipients.widths, recipients.alignments);
    m_count = rs.RecordCount();
    setCountLine(countLine(m_count, m_count));
}

bool sendToRecipients(core::AppContext& context, SmsModule& sms, const RecipientQuery& recipients, QWidget* parent)
{
    LmsWindow window(context, sms, recipients, parent);
    // On this path exec never runs, so the base destructor is what closes the SMS connection.
    if (window.recipientCount() == 0)
        return false;
    window.exec();
    // True means the screen was opened, even if the user cancelled it.
    return true;
}

} // namespace velto::sms
