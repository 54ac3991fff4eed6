#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::transfer {

// One work file of the send or received list: name, date "yyyy-mm-dd" and the
// five trailer totals, each "#,0".
struct WorkFileRow
{
    QString name;
    QString date;
    QStringList totals;
};

// A list text "#,0" when it is a whole number, else as it stands.
QString kftcNumber(const QString& text);

// The send list: the seven kind folders made, the four send folders tidied
// (misnamed or empty files put aside as rejected, processed files archived or
// cleared) and what is left listed, EB12, EB13, EB21, EI13.
core::Result<QList<WorkFileRow>> loadSendList(core::Database& db);
// The received list: EB11, EB14 and EB22 tidied the same way and listed.
core::Result<QList<WorkFileRow>> loadRecvList(core::Database& db);

// One application record of an EB11 work file as the detail panel shows it.
struct Eb11DetailRow
{
    QString seq;
    QString payerDorn;
    QString payerOriginal;
    QString bank;
    QString account;
    QString holder;
    QString date;
    QString branch;
    QString channel;
};

struct Eb11Detail
{
    QList<Eb11DetailRow> rows;
    bool damaged = false; // the length is no whole number of 120-byte records
};

// The R records of an EB11 work file: the length divided by 120, rounded down.
Eb11Detail readEb11Detail(core::Database& db, const QString& path);
// The reception channel text of an EB11 record (byte 110, bytes 86-89, kind at 26).
QString eb11DetailChannel(const QString& channel, const QString& marker, const QString& kind);

} // namespace velto::transfer
