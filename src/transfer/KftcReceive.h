#pragma once

#include "transfer/KftcSend.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::transfer {

class KftcSession;

// The receivable list's query modes (CmB_Send).
enum class RecvMode { All = 0, NotReceived = 1, ExpiredEb11 = 2, Reverse = 3 };

// One row of the receivable list: the file name and its processing date column.
struct RecvTarget
{
    QString name;
    QString dateColumn;
};

// Turns an archived expired EB11 into a workbook; false when it made none.
using Eb11Export = std::function<bool(const QString& path, const QString& name)>;

// The text of a receivable file's status code.
QString recvStatusText(const QString& code);

// The receivable (or, in mode Reverse, the reverse-receivable) files of the
// session's period. An ordinary query leaves out EB11 files with a total of
// 0; the count stays the module's.
std::optional<KftcListView> queryRecvList(KftcSession& session, RecvMode mode);

// Receives the ticked files one after another (mode Reverse: none); an
// expired EB11 is archived by its year and exported.
void receiveFiles(KftcSession& session, RecvMode mode, const QList<RecvTarget>& ticked, const Eb11Export& exportEb11);

// Fetches the file a second time.
void reverseReceive(KftcSession& session, const RecvTarget& target);

// The deposit notice of an EB22.
void depositNotice(KftcSession& session, const QString& name);

// Where an expired EB11 of a processing date (yyyymmdd) is kept:
// BackupFolder/<LoginId>/EB11/ExpiredEB11/<yyyy>; empty when the date does not
// begin with four digits.
QString expiredEb11Folder(const core::SessionState& session, const QString& processingDate);

} // namespace velto::transfer
