#pragma once

#include "core/GridColumn.h"
#include "shared/WorkFolders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The screen gets its turn (hooks.yield) after every this many lines. The
// cdmem_detail lines, then their members' update, go to the server at the end
// of the file, in multi-row statements as large as the query core takes.
inline constexpr int kCmemRowBatch = 100;

// The columns of the target list, in the order the file takes them.
enum CmemTargetColumn : int {
    TargetName = 0,    // 고객명
    TargetCompany = 1, // 상호
    TargetDay = 2,     // 이체예정일 (the member's inday)
    TargetCard = 3,    // 카드번호
    TargetHolder = 4,  // 예금주명
    TargetValid = 5,   // 유효년월
    TargetKind = 6,    // 처리: "신규" or "해지"
    TargetPayer = 7,   // 납부자번호, ten digits
    TargetError = 8,   // CMS에러
    TargetStatus = 9,  // cms_status, hidden
    TargetPhone = 10,  // 카드주휴대폰 without "-"
    TargetEmail = 11,  // 이메일_영수증
    TargetGoods = 12,  // 상품명_영수증
};

// The members due for a card registration file, as the list shows them.
struct CmemTargets
{
    QList<core::GridColumn> columns;
    QList<QStringList> cells;
    int count() const { return static_cast<int>(cells.size()); }
};

// New card members whose card data or mobile number cannot be sent get
// cms_status 2 and the reason in cms_error (card data first).
void markBadCardMembers(core::Database& db);

// Marks, then lists the registrations before the cancellations, each by payer number.
CmemTargets ListCmemTargets(core::Database& db);

// The number of card members due for a registration file (the list screen's
// count; the card data is checked by the creation screen).
qint64 cmemDueCount(core::Database& db);

// One cdmem_detail line of a listed target: seq_num, reg_date, reg_kind,
// user_no, account_name, card_no, valid_yymm, oldcms_status, user_phone,
// user_email, goods_name.
QList<QVariant> cmemLine(int seq, const QString& yymmdd, const QStringList& target);

// The card file date of today by the server's clock, and its allowed range:
// that day alone, or any later day when a later date is forced.
struct CardDateRange
{
    QDate date;
    QDate latest;
};
CardDateRange cardRegisterRange(core::Database& db, bool laterAllowed);

// What the creation screen gives the writer.
struct CmemHooks
{
    shared::YieldTurn yield;                        // the screen's UiYield
    std::function<void(const QDate& date)> setDate; // the date rule once more
    std::function<void()> closeScreen;              // closes the creation screen
    std::function<void()> reloadTargets;            // lists the targets again
    std::function<void()> openSender;               // the card relay upload, modal
    int lockWaitSeconds = 10;                       // how long a second PC's file is waited for
};

enum class CmemOutcome {
    Holiday,
    NoTargets,
    DateReset,
    AlreadyMade,
    Written,
};

// "신규해지 생성": the CMEM file of fileDate for the targets as last listed.
// Lines, member states and the cdmem row are written in one transaction under
// the client's cdmem lock, the one-per-date check repeated inside it: a
// failure leaves none of them. Then the log line, the report and the question.
CmemOutcome MakeCmemFile(core::Database& db, const QDate& fileDate, const CmemTargets& targets, const CmemHooks& hooks);

} // namespace velto::card
