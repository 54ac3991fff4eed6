#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::transfer {

// The text of a sent file's result code (its whole part); "" for an unknown code.
QString sendResultText(const QString& code);

// The trimmed restext of dornsystem.addservice_code for the trimmed code (the
// last row read when several match); "" when none does.
QString addServiceText(core::Database& db, const QString& code);

// The file table of a work file name: "ei13" for an EI name, else "ea" and the
// two digits of its kind ("ea12" for EB12, which has no table).
QString fileTableOf(const QString& fileName);

// The guarded change of a request file's send status: the row named
// dbFileName of table (ea13, ea21 or ei13) moves to newStat only while it holds
// oldStat; EB12 names change nothing. Reaching 5, an EI13 file marks the
// evidence of each of its members sent (cms_agree_status '3').
void setSendStat(core::Database& db, const QString& table, const QString& dbFileName, int newStat, int oldStat);
// The send status of that row; -1 without one (an EB12 name, no row).
int sendStatOf(core::Database& db, const QString& table, const QString& dbFileName);

// Makes the client's kftc_addserv when missing, and sets its result column.
void chkAddServTable(core::Database& db);

} // namespace velto::transfer
