#pragma once

#include "kftcfiles/eb13/AuthRequery.h"
#include "kftcfiles/ei13/Ei13Evidence.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::kftcfiles {

// The relay queue of agreement evidence: per evidence file one
// ravo.agreefilerun row, a 90-character header row and the file's Base64 text
// in pieces of 60,000 characters, each behind a 100-character head.
inline constexpr int kRelayHeaderLength = 90;
inline constexpr int kRelayPieceHead = 100;
inline constexpr int kRelayPieceChars = 60'000;
inline constexpr int kRelayReturnLength = 35;

// The fields of a header record that vary by file.
struct RelayEvidenceHeader
{
    QString orgCode;
    QString orgPassword;
    RelayPartner partner;
    QDate fileDate;
    QString member;
    QString kindCode;
    QString ext;
    qint64 fileBytes = 0;
};
QString relayHeaderRecord(const RelayEvidenceHeader& header);

// The piece records of one file's Base64 text, in order; the last piece filled
// with spaces.
QStringList relayPieceRecords(const QString& orgCode, const QString& member, const QString& base64);

// The EI13 create command on the relay road: the noon rule, one run per date,
// the three markings, the selection, the bookkeeping rows and the queue, all
// rows of the run in one transaction; then the log line and the offer to send.
void makeEI13Relay(core::Database& db, shared::EvidenceStore& store, const QDate& fileDate, const Ei13Hooks& hooks);

// The writing phase alone, from a selection that did not stop; answers the
// number of files queued (0 after a failure, when nothing is kept).
int queueEi13Relay(core::Database& db, const QDate& fileDate, const Ei13Selection& selection, const Ei13Hooks& hooks);

} // namespace velto::kftcfiles
