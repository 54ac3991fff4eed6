#pragma once

#include "core/Database.h"
#include "sms/MessageFill.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace velto::core {
class Clock;
} // namespace velto::core

namespace velto::sms {

class SmsModule;

// At most this many rows go into one INSERT of the queue: a send of 10,000
// messages takes ten statements.
inline constexpr int kRowsPerStatement = 1000;

// The decimal digits of the trimmed text, in order.
QString NormalizeMobile(const QString& number);

// The values of one BIZ_MSG row that differ from row to row, and those of the send.
struct BizMsgRow
{
    QString cmid;
    QString destPhone;
    QString destName;
    QString sendPhone;
    QString subject; // LMS only
    QString body;
};

// One recipient's row, or nothing when the recipient is rejected: no digits,
// a prefix that is not a mobile one, neither 10 nor 11 digits, or no message.
// The member number and the send stamp are taken but not stored.
std::optional<BizMsgRow> BuildBizMsgRow(const QString& mobile, const QString& message, const QString& name,
                                        const QString& senderNumber, const QString& sendStamp, const QString& cmid,
                                        const QString& subject, const QString& memberNumber);

// "yymmddhhmmss" of the PC's clock.
QString sendStampOf(const QDateTime& when);
// The stamp, the head office's number and the 5-digit running number.
QString makeCmid(const QString& sendStamp, int32_t companyIndex, int32_t running);

// Collects accepted rows and queues them in statements of up to
// kRowsPerStatement rows, values bound, NOW() for both times. Every statement
// goes through the module's ExecuteSms: a failed one ends the program, and the
// batches before it stay queued.
class BizMsgQueue final
{
public:
    // The width of BIZ_MSG.SEND_NAME: a longer sender name (the company name
    // standing in for an empty one holds up to 60) is cut to it by characters.
    static constexpr int kSendNameWidth = 40;

    BizMsgQueue(SmsModule& sms, MessageType type, QString senderName, QString clientNumber);

    void add(const BizMsgRow& row);
    // Queues what is collected; nothing when the batch is empty.
    void flush();
    bool full() const { return m_batch.size() >= kRowsPerStatement; }

    int32_t statements() const { return m_statements; }

    // The statement for n rows (for the benchmark's comparison and the tests).
    static QString insertSql(MessageType type, int rows);

private:
    SmsModule& m_sms;
    MessageType m_type;
    QString m_senderName;
    QString m_clientNumber;
    QList<BizMsgRow> m_batch;
    int32_t m_statements = 0;
};

// One row of the recipient table as the send reads it.
struct OutgoingRow
{
    bool marked = false;
    QString name;    // column 1
    QString message; // column 2
    QString member;  // column 4
    QString mobile;  // column 5
};

struct QueueOutcome
{
    int32_t marked = 0;
    int32_t accepted = 0;
    int32_t statements = 0;
};

// Steps 7 and 8 of the send: takes the stamp, builds every marked row and
// queues the accepted ones. progress(done, marked) runs after every marked row.
QueueOutcome queueMessages(SmsModule& sms, const QList<OutgoingRow>& rows, MessageType type, const QString& subject,
                           const std::function<void(int32_t, int32_t)>& progress = {});

} // namespace velto::sms
