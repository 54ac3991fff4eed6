#pragma once

#include "reports/ReportFrame.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::reports {

// The SMS usage report: the messages the client queued that the
// gateway logged in its month tables bizclient.BIZ_LOG_<yyyymm>, over a
// period, with the gateway's result.

// "BIZ_LOG_<yyyymm>" of every month from the start's to the end's, both
// included; none when the start lies after the end. Built from the dates'
// own digits only.
QStringList smsMonthTables(const QDate& from, const QDate& to);

// Which of the tables exist in bizclient, in the order the server answers
// them; the names are bound. A failed lookup shows its box and finds none.
QStringList ExistingSmsTables(sms::SmsModule& sms, const QStringList& names);

// The result text of a gateway code.
QString smsResultText(const QString& code);

// The search text as searched: double quotes and apostrophes removed, trimmed.
QString cleanSmsSearchText(const QString& text);

inline constexpr char16_t kSmsNeedsTextText[] = u"조회할 값을 입력하세요.";

struct SmsUsageFilters
{
    QDate from;
    QDate to;
    QString result; // the result chosen
    QString type;   // the message type chosen
    QString field;  // the field searched
    QString text;   // already cleaned
    QString client; // the client number
};

// One statement over the existing tables (UNION ALL, newest sending first),
// its bound values in order.
struct SmsUsageQuery
{
    QString sql;
    core::SqlValues values;
};
SmsUsageQuery smsUsageQuery(const QStringList& tables, const SmsUsageFilters& filters);

// The grid's columns: 발송일, 처리결과 (the code's text), 발송번호, 수신번호,
// 수신자명 and 내용 with its line feeds shown as "_".
QList<core::GridColumn> smsUsageColumns();

} // namespace velto::reports
