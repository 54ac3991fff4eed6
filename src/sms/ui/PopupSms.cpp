/*
 * Asks for a last yes or no before messages go out and keeps the answer in the session's
 * SmsConfirmed instead of the dialog's result code. The constructor sets the flag to false, the
 * send button sets it to true, and confirm runs the dialog and reads it back. Count and number
 * have to be set before confirm to be seen.
 */
#include "sms/ui/PopupSms.h"

#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::sms {

PopupSms::PopupSms(core::AppContext& context, QWidget* parent)
    : PopupDialog(parent),
      m_context(context),
      m_senderNumber(new QLineEdit(this)),
      m_count(new QLabel(this)),
      m_send(new QPushButton(u"송  신"_s, this)),
      m_cancel(new QPushButton(u"취  소"_s, this))
{
    setObjectName(u"popupSMS"_s);
    setModal(true);
    // Cleared up front, so cancelling or closing counts as no. Nothing else in this class clears
    // it, so each question needs a new PopupSms; a second confirm on the same object would start
    // from an earlier yes.
    m_context.session().SmsConfirmed = false;

    m_senderNumber->setObjectName(u"Text1"_s);
    m_senderNumber->setReadOnly(true);
    m_count->setObjectName(u"Label1"_s);
    m_send->setObjectName(u"scrBTN_0"_s);
    m_cancel->setObjectName(u"scrBTN_1"_s);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(u"발신번호"_s, this), 0, 0);
    fields->addWidget(m_senderNumber, 0, 1);
    fields->addWidget(new QLabel(u"발신건수"_s, this), 1, 0);
    fields->addWidget(m_count, 1, 1);
    auto* note = new QLabel(u"※ 발신번호 변경시 도른CMS(1600-0000)으로 문의주세요."_s, this);
    note->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 8);
    body->addLayout(fields);
    body->addWidget(note);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body);
    resize(320, 190);

    core::DialogFrame* strip = installFrame(u"SMS 전송"_s);
    strip->closeImage()->setObjectName(u"img2"_s);

    connect(m_send, &QPushButton::clicked, this, &PopupSms::sendConfirmed);
    connect(m_cancel, &QPushButton::clicked, this, &PopupSms::reject);
}

void PopupSms::setCount(int count)
{
    m_count->setText(QString::number(count) + u" 건"_s);
}

void PopupSms::setNumber(const QString& number)
{
    m_senderNumber->setText(number);
}

bool PopupSms::confirm()
{
    exec();
    return m_context.session().SmsConfirmed;
}

void PopupSms::sendConfirmed()
{
    // Set before accept ends exec, as confirm reads the flag right after it.
    m_context.session().SmsConfirmed = true;
    accept();
}

} // namespace velto::sms
