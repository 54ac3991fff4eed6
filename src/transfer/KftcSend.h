#pragma once

#include "transfer/KftcWorkLists.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

namespace velto::transfer {

class KftcSession;

// A list the module answered, as the screen rebuilds it: column set (the
// first column untitled), one row of cells per record, the rows whose centre
// error cells stand out, and the module's count.
struct KftcListView
{
    QStringList titles;
    QList<int> widths; // twips
    QList<int> aligns; // 0 left, 1 right, 2 centre
    QList<QStringList> rows;
    QList<int> emphasised;
    std::size_t count = 0; // the rows a list holds has no limit of its own
};

// The other file screens a send refreshes when they are open.
struct KftcSendRefresh
{
    std::function<void()> eb11; // the EB11 screen's file lists
    std::function<void()> eb13; // the EB13 screen's EB14 files and list
    std::function<void()> ei13; // the EI13 screen's list
};

// The send results, or the files whose sending can still be cancelled, of the
// session's period. selectedSendName: the file selected in the send list,
// whose rows with more than 100 centre errors stand out. Empty after a
// failed call (reported) or an answer with fewer fields than its count.
std::optional<KftcListView> querySendList(KftcSession& session, bool cancellableOnly, const QString& selectedSendName);

// Sends one work file of the send list and walks its row through its send
// states; shows its own boxes. A send or result call whose answer was lost
// leaves the row at 2, and a send of a row at 2 asks the centre for the file's
// result instead of sending it again.
void sendFile(KftcSession& session, const WorkFileRow& row, const KftcSendRefresh& refresh);

// Cancels a sent file (dateColumn: column 3 of the result list) after asking,
// and puts its sent row back to 0.
void cancelSentFile(KftcSession& session, const QString& name, const QString& dateColumn);

// The window start of the reset after a cancel, yymmdd: the file's own day
// (its MMDD in the year of its processing date, one less when that MMDD lies
// after the processing date; the server's date when there is none) less ten days.
QString cancelWindowStart(const QString& name, const QString& processingDate, const QDate& serverDate);

} // namespace velto::transfer
