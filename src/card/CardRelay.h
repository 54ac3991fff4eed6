#pragma once

#include "transfer/RelayLists.h"
#include "transfer/RelayQueue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The card relay: the card files (CMEM, CPAY) as a second record set of the
// relay queue's one builder, in database quelo, with 288-byte S, H, D and T
// records. The merchant password goes bound into the S record only.

const transfer::RelayTables& cardRelayTables();

const transfer::RecordLayout& cardStartLayout();     // S
const transfer::RecordLayout& cardMemHeaderLayout(); // H and T of a CMEM file
const transfer::RecordLayout& cardPayHeaderLayout(); // H and T of a CPAY file
const transfer::RecordLayout& cardMemDetailLayout(); // D of a CMEM line
const transfer::RecordLayout& cardPayDetailLayout(); // D of a CPAY line

// The merchant's login as the S record carries it.
struct CardMerchant
{
    QString id;
    QString password;
};

QString cardStartRecord(const CardMerchant& merchant, const QString& fileName);
// H (kind 'H') or T (kind 'T'); amount only for a CPAY file.
QString cardHeaderRecord(QChar kind, const QString& merchantId, const QString& fileName, qint64 count, qint64 amount);

// One cdmem_detail line.
struct CardMemLine
{
    QString seqNum;
    QString regKind;
    QString userNo;
    QString accountName;
    QString cardNo;
    QString validYymm;
    QString userPhone;
    QString userEmail;
    QString goodsName;
};
QString cardMemDetailRecord(const QString& merchantId, const CardMemLine& line);

// One cdpay_detail line.
struct CardPayLine
{
    QString seqNum;
    QString purchaseKind;
    QString userNo;
    QString accountName;
    QString title;
    QString amount;
    QString cancelDate;
    QString approvalNo;
};
// style: the company's card statement style (the ninth character of cms_set, 0 when not a digit).
QString cardPayDetailRecord(const QString& merchantId, const CardPayLine& line, int style);

// The statement suffix of positions 65-66: the last two characters of title
// after trailing ASCII blanks when both take one byte; else two blanks.
QString statementSuffix(const QString& title);

// The card statement style of the company's cms_set (its ninth character; 0 when not a digit).
int cardStatementStyle(const QString& cmsSet);

// The send deadline and the expected answer of a card file ("yymmddhh"): a
// CMEM file by noon of its own date, a CPAY file by 17:00 of the business day
// before; both answered at 15:00 of the next business day.
transfer::RelayDeadlines cardDeadlines(core::Database& db, const QString& fileName);

// The upload dialog's lists: files that can go and files that cannot (late,
// then refused by the relay), judged by the server clock read now.
transfer::RelayLists loadCardRelayLists(core::Database& db);

// What one send step did.
struct CardSendRun
{
    qint64 lastInx = 0;   // the run row of the last file queued; 0 when none
    QStringList queued;   // files queued
    bool stopped = false; // the re-send check ended the step
};

// Queues the ticked files that can go in list order, each in one transaction that
// re-reads its header (a file gone or no longer at pross_stat '0' is skipped
// and named). A file with a run row already: outside support mode the step
// ends with the message; in support mode the user may queue it anew. The
// deadlines are those the list showed (worked out afresh where a row has none).
CardSendRun sendCardFiles(core::Database& db, const QList<transfer::RelayListRow>& files);
CardSendRun sendCardFiles(core::Database& db, const QStringList& fileNames);

} // namespace velto::card
