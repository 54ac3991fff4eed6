#pragma once

#include "core/Database.h"

#include <QList>
#include <QString>

namespace velto::transfer {

// The relay upload screen's decisions: the institution code it accepts, the
// send of the ticked files and the poll of the last one.

// 8 characters beginning "HS", "hv" or "hh", letter case as written.
bool relayOrgCodeAccepted(const QString& orgCode);

inline constexpr auto kRelayOrgCodeText = u"잘못된 이용기관 코드입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다.";

// A ticked row of the send list as the screen shows it.
struct RelaySendRow
{
    QString fileName;
    QString count;
    QString amount;
    QString sendDeadline;
    QString expectedResult;
};

// Queues the rows top to bottom and answers the inx of the last one queued.
// 0 when nothing was ticked (after its box) or the click ended early: a file
// queued before outside support mode, or a "No" to the support mode's
// re-send question; files queued before that stay queued.
qint64 sendRelayFiles(core::Database& db, const QList<RelaySendRow>& rows);

enum class RelayPoll { Waiting, Completed, Failed };

// One read of the watched row: 1 keeps waiting; 3, 4 and 9 failed; a row that
// is gone failed too (another PC re-sent the file); any other status completed.
RelayPoll pollRelayFile(core::Database& db, qint64 inx);

// The box that ends a watch.
void showRelayPollEnd(core::Database& db, RelayPoll outcome);

} // namespace velto::transfer
