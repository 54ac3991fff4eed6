#pragma once

#include <QList>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The support staff's guidance message to a client's manager about the
// bank-lodged applications on the EB11 screen: the texts composed from the
// grid, the manager's number from the operator's customer register, and the
// gateway's queue row.

// One grid row as the texts read it: 신청구분, 납부자번호, 예금주명, 처리결과.
struct GuidanceRow
{
    QString kind;
    QString payer;
    QString holder;
    QString result;
};

// The file name a detail heading ("◈ EB11MMDD 파일상세") carries: its
// characters 3 to 10.
QString guidanceFileName(const QString& heading);

// The text of one grid row (rows[current]); empty for a row neither
// processed nor waiting.
QString guidanceRowText(const QString& fileName, const QList<GuidanceRow>& rows, qsizetype current);

// The kinds of request the summary counts, each processed or waiting.
struct SummaryCounters
{
    int accountChanges[2] = {0, 0}; // [0] processed, [1] waiting
    int cancellations[2] = {0, 0};
    int arbitrary[2] = {0, 0};

    int total() const;
};

// The description of a summary of at least two events; empty below two.
QString summaryDescription(const SummaryCounters& c);

// What a double click on the total box composes: a text, the single-row text
// of one grid row, or nothing.
struct SummaryResult
{
    enum Kind { Nothing, Text, Row };
    Kind kind = Nothing;
    QString text;
    qsizetype row = -1; // index into the rows for Row
};

// n, c and r are the three count boxes as they read ("1,234"; a box without
// a number counts as 0); rows are the grid's data rows.
SummaryResult composeSummary(const QString& fileName, const QString& n, const QString& c, const QString& r,
                             const QList<GuidanceRow>& rows);

// A number of the register cleaned of "-", " " and ".".
QString cleanPhone(const QString& number);
// A mobile number: 010, 011, 016, 017, 018 or 019 and 10 or 11 characters.
bool validReceivingNumber(const QString& number);

// Who the message goes to: the manager of the client in the operator's
// register, by the client's 도른관리번호; empty receiver when there is none.
struct GuidanceContact
{
    QString receiver;
    QString memberInx;
    QString name;
    QString sender; // the number the message is sent from
};
GuidanceContact readGuidanceContact(core::Database& db);

// The refusal shown when no manager's mobile number can be found.
QString guidanceRefusal();

// The Yes/No question before a send.
QString guidanceQuestion(const QString& message, const QString& managerName, const QString& companyName,
                         const QString& receiver);

// Queues the message in the gateway (bizclient.BIZ_MSG) as an SMS of the
// operator. False, after its message, when the gateway cannot be reached or
// the receiving number is not a mobile number; a failed insert ends the program.
bool queueGuidance(sms::SmsModule& sms, const QString& receiver, const QString& message);

} // namespace velto::kftcfiles
