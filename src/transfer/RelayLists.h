#pragma once

#include "core/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::transfer {

// One row of the relay upload screen's lists. Counts and amounts with
// thousands separators; a null value empty.
struct RelayListRow
{
    QString fileName; // "EB13" or "EB21" + yymmdd
    QString state;    // "전송가능", "시간초과", "전송오류", "전송불가"
    QString count;
    QString created;
    QString cancelled;
    QString amount;
    QString sendDeadline;   // "yymmddhh"; empty in the second list
    QString expectedResult; // "yymmddhh"; empty in the second list
    QString error;          // the relay's error text of a refused file
    bool refused = false;   // carries the refused icon
};

struct RelayLists
{
    // From 18:00 to 18:59 nothing is listed: the caller keeps its lists.
    bool maintenance = false;
    QString now; // "yymmddhh" of the server clock read for this listing
    QList<RelayListRow> sendable;
    QList<RelayListRow> blocked; // timed out, then refused
};

// The send deadline and the expected result of a file ("yymmddhh"); empty
// when the name holds no date.
struct RelayDeadlines
{
    QString send;
    QString expected;
};
RelayDeadlines relayDeadlines(core::Database& db, const QString& fileName, bool supportMode);

// The file date of a bookkeeping name ("EB21250317" -> 2025-03-17); invalid when none.
QDate relayFileDate(const QString& fileName);

// The screen's two lists of the client's EB13 and EB21 files, judged by the
// server clock read now.
RelayLists loadRelayLists(core::Database& db);

inline constexpr auto kRelayMaintenanceText =
    u"오후 6~7 시는 시스템 점검 시간으로 파일송신이 불가능하오니 생성하신파일은 7시이후에 전송하시기 바랍니다.";

} // namespace velto::transfer
