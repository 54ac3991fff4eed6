#pragma once

#include "core/Database.h"

#include <QDate>
#include <QString>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::kftcfiles {

// The pair of 10-character fields that names the operator to the relay
// service; installation settings, never logged or shown.
struct RelayPartner
{
    QString first;
    QString second;

    static RelayPartner of(const platform::InstallSettings& install);
};

inline constexpr int kAuthRecordLength = 182;
inline constexpr int kAuthAnswerLength = 35;
inline constexpr int kAuthEndLength = 83;

// The query record a_record: "A", institution code and password, the partner
// pair, today YYYYMMDD and the payer number, 182 ASCII characters.
QString authQueryRecord(const QString& orgCode, const QString& orgPassword, const RelayPartner& partner,
                        const QDate& today, const QString& payer);
// a_end: 61 spaces, the server's clock yyyymmddhhmmss, 6 spaces, CR LF.
QString authEndArea(const QString& serverStamp);

// queueAuthRequery: queues one query row in ravo.rsch_auth for the line and
// answers its key. today is the PC's date.
qint64 queueAuthRequery(core::Database& db, const QString& memInx, const QString& file13Inx,
                        const RelayPartner& partner, const QDate& today);

// How far the relay service has come with a query row.
enum class AuthState { Pending, Answered, Failed };

struct AuthAnswer
{
    AuthState state = AuthState::Pending;
    QString letter; // the first character of a_rtn of an answered row
};

// One poll of the row: a_stat 9 answered, 3, 6 and 11 failed, anything else pending.
AuthAnswer readAuthAnswer(core::Database& db, qint64 key);

// The answer box's text for a letter; empty for a letter that names no answer.
QString authAnswerText(const QString& letter);
QString authFailureText();

} // namespace velto::kftcfiles
