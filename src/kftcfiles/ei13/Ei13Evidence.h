#pragma once

#include "shared/TransferStart.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/LineBatch.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {
class EvidenceStore;
} // namespace velto::shared

namespace velto::kftcfiles {

// The two roads an EI13 file takes: the KFTC file in the work folder (the
// direct KFTC transfer mode) and the relay queue (the relay transfer mode).
enum class Ei13Road { Kftc, Relay };

// What the EI13 screen gives its writers.
struct Ei13Hooks
{
    shared::YieldTurn yield;           // the screen's UiYield
    std::function<void()> reload;      // the screen's list reload
    shared::TransferLinks links;       // the KFTC road hands the file over through these
    std::function<void()> sendCommand; // the relay road releases the day's file through the screen's send command
};

// The parts of an agreement-evidence file name
// <member>_<bank>_<account>_<YYYYMMDD>_<kind>.<ext>, as written.
struct Ei13NameParts
{
    QString member;
    QString bank;
    QString account;
    QString date;
    QString kind;
    QString ext; // the text between the first and the second "."
    qint64 memberNumber = 0;
    int bankNumber = 0;
    int kindNumber = 0;
};

// Cuts a listed name into its parts. Nothing for a name without five parts or
// whose member, bank or kind part is not a number: such a file is not treated
// as anybody's evidence.
std::optional<Ei13NameParts> parseEvidenceName(const QString& name);

// The ten-digit member number of the process-log lines.
QString memberForLog(qint64 memberNumber);

// The relay's kind code of a kind digit: "01" for 1 and 3, "02" for 4 and 5,
// "03" for 2; empty for any other digit, which the relay has no code for.
QString relayKindCode(int kindDigit);

// What the selection hands the writer: the evidence folder listed afresh after
// the checks, and which of its files go into the file, in listing order.
struct Ei13Selection
{
    bool stopped = true;
    QString folder;      // the local evidence folder
    QStringList listing; // the refreshed listing
    QList<bool> chosen;  // per listing entry
    QSet<qint64> excluded;
    int count = 0; // C, the chosen files

    int lastIndex() const { return static_cast<int>(listing.size()) - 1; }
};

// The selection of the KFTC road: the EB13 and EI13 refusals, the bank-code
// marking, the fetch from the store, the checks of every listed file with its
// removals and log lines, and the count. Stops (stopped true) after a refusal
// or when nothing is left to write, then having shown why and reloaded.
Ei13Selection SelectEi13Evidence(core::Database& db, shared::EvidenceStore& store, const QDate& fileDate,
                                 const Ei13Hooks& hooks);

// The part both roads share: fetch, list, check every file, refresh and
// count. The refusals and markings of each road come before it.
Ei13Selection selectEvidenceFiles(core::Database& db, shared::EvidenceStore& store, Ei13Road road,
                                  const Ei13Hooks& hooks);

// The refusal of a second file for a date, and of a second run while one is under way.
QString ei13AlreadyMadeText();

// How many ei13 rows name the date (YYMMDD).
qlonglong ei13FilesOf(core::Database& db, const QDate& fileDate);

// The lock that holds off a second run of the client's EI13 writers.
QString ei13LockName(core::Database& db);

// Reads one evidence file whole; nothing when it cannot be read.
std::optional<QByteArray> readEvidenceBytes(const QString& path);

// The file_ei13 lines of a run on either road, their members' agreement
// marked as sent ('2').
LineBatch ei13LineBatch(core::Database& db);

// The box of an unexpected failure while a file is written or queued:
// "Error[<where> Line]: <number> <text>".
void showEi13Failure(core::Database& db, const QString& where, int number, const QString& text);

} // namespace velto::kftcfiles
