#pragma once

#include "sms/MessageFill.h"

#include <QString>

#include <cstdint>

namespace velto::sms {

// The table and the screen as the checks of a send read them.
struct SendState
{
    int32_t dataRows = 0;   // rows below the header
    QString firstBytes;     // column 3 of the first data row: empty until applied
    QString firstMessage;   // column 2 of the first data row
    int32_t marked = 0;     // rows marked "보냄"
    QString noMessageText;  // the screen's own answer to an empty first message
    bool confirmed = false; // the confirmation dialog answered yes
    QString senderNumber;   // SmsSenderNumber as stored
    QString senderName;
    MessageType type = MessageType::Sms;
    QString subject; // the LMS subject box
};

enum class SendStep {
    Refuse,     // show text (title "확인"); stop
    Confirm,    // show the confirmation dialog; on yes check again with confirmed set
    AskSubject, // ask text (Yes/No, title); yes: subject = defaultSubject, check again; no: focus the subject
    Go,         // queue the rows, with subject trimmed
};

struct SendVerdict
{
    SendStep step = SendStep::Go;
    QString text;
    QString title;
    bool focusSubject = false;
};

// Steps 1 to 6 of the send, in order, over one state: the first that stops
// the send answers its message.
SendVerdict checkSend(const SendState& state);

// The longest sender number the queue's SEND_PHONE column takes.
inline constexpr int kSenderNumberMax = 16;

// A usable sender number: digits only once hyphens are removed, more than six
// and no more than the queue's column holds.
bool senderNumberUsable(const QString& senderNumber);

// The subject an LMS gets when the user leaves it empty.
QString defaultSubject(const QString& senderName);

// The count line of a recipient table: "총 N 건 중 M 건 선택됨".
QString countLine(int32_t rows, int32_t marked);
// Reads N and M back from a count line; 0 for a part that does not read.
void readCountLine(const QString& line, int32_t& rows, int32_t& marked);

} // namespace velto::sms
