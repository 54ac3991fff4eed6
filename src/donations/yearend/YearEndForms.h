#pragma once

#include "core/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// What the three year-end outputs read of the screen.
struct YearEndSettings
{
    QString runNumber;
    QString legalCode;    // the legal code chosen
    int nameChoice = 0;   // the name: 0 고객명 (out_name), else 상호 (out_company)
    int numberChoice = 0; // the number: 0 주민등록번호 (out_jumin), else 사업자번호 (out_no)
    int numberFilter = 0; // 주민번호: 0 전체, 1 1자리 이상, 2 13자리 만
    int incentive = 0;    // 기부장려금: 0 안함(전체), 1 신청(전액), 2 직접입력 (-1 none chosen)
    QDate fileDate;
    QList<qint64> tickedDonors; // subinx of the rows ticked in the donor list
};

// One column of a sheet: header, width in twips, alignment 1 left, 4 centre, 7 right.
struct SheetColumn
{
    QString title;
    int width = 1000;
    int alignment = 4;
};

enum class SheetOutcome {
    Built,
    NoTarget, // no donor passes: kYearEndNoTarget
    Busy,     // the scratch table's lock was not got: busyText says why
};

// A sheet as the hidden grid takes it: its columns, its data rows and the
// title the export proposes.
struct YearEndSheet
{
    SheetOutcome outcome = SheetOutcome::Built;
    QList<SheetColumn> columns;
    QList<QStringList> rows;
    QString title;
    QString busyText; // Busy: kYearEndScratchBusy for another PC, the one-step refusal for this program's step
};

inline constexpr char16_t kYearEndNoTarget[] = u"엑셀 변환 대상이 없습니다. 파일 설정을 확인해 주세요.";
inline constexpr char16_t kYearEndScratchBusy[] =
    u"다른 PC에서 연말정산 엑셀서식을 만들고 있습니다. 잠시 후 다시 시도하십시오.";

// MakeYearEndXls: the donations of the ticked donors through the client's
// scratch table giftbill_l01 (emptied and refilled under the client's named
// lock), rows without a number one by one by name and date, then the rows
// with a number merged per number and date.
YearEndSheet BuildYearEndForm(core::Database& db, const YearEndSettings& settings);
// MakeEReceiptXls: one row per donation with its management number.
YearEndSheet BuildEReceiptForm(core::Database& db, const YearEndSettings& settings);
// MakeKeepCopyXls: one row per donor with the twelve dates and amounts.
YearEndSheet BuildKeepCopyList(core::Database& db, const YearEndSettings& settings);

// Empties the client's giftbill_l01 and fills it with the scratch rows
// (number, name, date, amount), in their order, in multi-row statements. The
// caller holds the scratch lock.
void FillGiftScratch(core::Database& db, const QList<core::SqlValues>& rows);

// The lock name of the scratch table (NamedLock::forTable).
QString yearEndScratchLock(const QString& clientNumber);

} // namespace velto::donations
