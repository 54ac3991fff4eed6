#pragma once

#include "card/CpayFile.h"
#include "kftcfiles/withdrawal/TargetSelection.h"
#include "kftcfiles/withdrawal/WithdrawalTargets.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::card {

// The columns of the card target list beyond those the file reads.
enum CardTargetColumn : int {
    CardTargetName = 1,     // 고객명/상호
    CardTargetSaleDate = 3, // 매출일자
    CardTargetCount = 4,    // 회차
    CardTargetKind = 5,     // 구분: 정기분 / 미납분
    CardTargetState = 6,    // CMS상태 (text)
    CardTargetError = 7,    // CARD에러
    CardTargetBranch = 13,  // 가가가
    CardTargetAgency = 14,  // 나나나
    CardTargetInday = 15,   // 이체예정일
    CardTargetMonthly = 16, // 매출예정액
    CardTargetColumnCount = 19,
};

// The options of the card withdrawal file screen that decide the list.
struct CardTargetOptions
{
    QDate fileDate;       // its month goes to the server as setmonth
    int target = 0;       // 0 정기+미납분, 1 정기분, 2 미납분
    int claimKind = 0;    // 청구구분: 0..6
    int statement = 0;    // 카드기장내역: 0 설정값사용, 1 회차표기, 2 월분표기
    QString payMonthDate; // the billing month, "yyyy-mm-dd"; empty without the card sales popup
    CardLimits limits;    // oneLimit caps an amount (when the limits are set)
};

enum class CardTargetOutcome {
    Loaded,
    ScriptFailed, // the box is shown and the log line written; the screen closes
    Busy,         // another login of the client is listing its bank or card targets
};

struct CardTargetLoad
{
    CardTargetOutcome outcome = CardTargetOutcome::Loaded;
    CpayTargets targets; // every row ticked
};

// The statement that lists the classified targets in the 19 columns, with the
// sale date and billing count of each row after them for the statement text.
QString cardTargetSelectSql(const core::SessionState& session, const CardTargetOptions& options);

// The card targets' load: under the client's newpay lock the work tables are
// emptied, updatevlx39 fills newpay, the rows are classified and regrouped,
// then listed under the options with the amounts capped at the per-withdrawal
// limit, every row ticked.
CardTargetLoad LoadCardTargets(core::Database& db, const CardTargetOptions& options,
                               const shared::TargetHooks& hooks = {});

// The two card lists that offer "제외": the targets of the withdrawal file
// creation and the cancellation lines. Their criteria are those of the bank list
// with the card's names; each list keeps the compared values in its own columns.
enum class CardList { Targets, Cancels };
QStringList cardExclusionCriteria(CardList list);
const kftcfiles::ExclusionColumns& cardExclusionColumns(CardList list);

// "제외": unticks the rows that meet the exclusion, never ticks one; answers
// how many it unticked.
int ExcludeCardRows(const QList<QStringList>& cells, QList<bool>& ticked, const kftcfiles::Exclusion& exclusion,
                    CardList list);

} // namespace velto::card
