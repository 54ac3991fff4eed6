#pragma once

#include <QString>

#include <optional>

namespace velto::shared {

// The three states a KFTC request file passes through after it is written:
// whether its result file has been applied (pross_stat "0", "9", "1"), how far
// its transmission has gone on the direct KFTC road (send_stat) and how far
// the relay service has carried it (the relay row's stat with its expected
// receipt date recvdate).
namespace TransferStatusCodes {

inline const QString NotApplied = QStringLiteral("0");
inline const QString Applying = QStringLiteral("9");
inline const QString Applied = QStringLiteral("1");

// The lists that show these states, each with its own texts.
enum class StatusList {
    Eb13,             // the EB13 file list
    Eb21,             // the EB21 file list
    Ei13,             // the EI13 file list (send state only)
    PendingEb13,      // the pending result files, EB13 block
    PendingEb21,      // the pending result files, EB21 block
    CardRegistration, // card registration files (quelo.filerun)
    CardWithdrawal,   // card withdrawal files (quelo.filerun)
    Ei13Rollback,     // the EI13 rollback list (send state only)
};

// One file row's states. relayStat is empty when the file has no relay row.
struct FileState
{
    QString transferMode; // "1" KFTC, "2" relay
    QString prossStat;
    int sendStat = 0;
    std::optional<int> relayStat;
    QString recvdate; // YYMMDD
    QString fileName; // "EB13" + YYMMDD and so on; its first two characters lead the "미수신" text
};

// The text of a send state alone, as the EB13/EB21 lists and the EI13 list show it.
QString sendStatText(StatusList list, int sendStat, const QString& fileName = {});
// The text of a relay state alone, as the file lists show it; empty for none.
QString relayStatText(StatusList list, std::optional<int> relayStat, const QString& recvdate);

// The status text of a file row in a list; empty where the list shows none
// (and for rows the list does not show at all).
QString statusText(StatusList list, const FileState& state);

} // namespace TransferStatusCodes

} // namespace velto::shared
