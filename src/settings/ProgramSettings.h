#pragma once

#include "core/Result.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace velto::core {
class AppContext;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::settings {

// Positions of cms_set, the client's one-digit company flags (1-based).
namespace CmsSet {
inline constexpr int BillingBoth = 1;    // CMS 청구 처리방법, regular and unpaid
inline constexpr int BillingRegular = 2; // regular only
inline constexpr int BillingUnpaid = 3;  // unpaid only
inline constexpr int WithdrawalBoth = 4; // 완전/부분 of the three rows: 4 to 6
inline constexpr int AutoSales = 7;      // 출금신청시 자동매출: 0 on, 1 off
inline constexpr int AutoProcessing = 8; // 자동출금 처리방법 (operator's)
inline constexpr int PassbookNote = 9;   // 통장 추가기재내역 (operator's)
inline constexpr int SearchStyle = 10;   // 조회/변경 화면 방식
inline constexpr int ScreenStyle = 11;   // shown only
inline constexpr int ItemsUnused = 15;   // "0" items not used, "1" used
} // namespace CmsSet

// Who may change what on the program settings screen: a head office
// (BranchIndex 0) the company's switches, the support mode the operator's.
// Controls not named here are open to every login that reaches the screen.
struct ProgramSettingsEnabling
{
    // The send, result-file, bulk-sales and split options, virtual accounts, search style, billing.
    bool headOfficeSwitches = false;
    bool withdrawalKinds = false; // 완전/부분: not for the relay, which withdraws in full
    // The last three program options and the automatic sales (until "전월" is chosen).
    bool supportSwitches = false;
    bool monthChoice = false;
};
ProgramSettingsEnabling programSettingsEnabling(const core::SessionState& session);

// The digit at a position as a number; -1 when the text is shorter or holds no digit there.
int cmsSetDigit(const QString& cmsSet, int position);

// The value with the digit at the position: a shorter value is padded with "0"
// first; the characters after the position stay. Mirrors the statement of
// writeCmsSetDigit, which works on the stored value.
QString withCmsSetDigit(const QString& cmsSet, int position, int digit);

// Writes one position of the signed-in client's cms_set in one statement over
// the value stored at that moment, so PCs writing different positions keep
// each other's digits.
void writeCmsSetDigit(core::Database& db, int position, int digit);

// The company row's values the program settings show.
struct CompanySettings
{
    QString accountTitle;
    QString cmsSet;
    QString autoFirstDays; // autofirtday
    QString autoOption;    // autoopt
    QString virtualAccountMode;
    QString settleDiv;
    QString creditAutoUse;
    QString creditAutoDays;
    QString creditAutoOption;
    QString checkExceptUse;
    QString ignoreNonpayUse;
    QString installmentCheckUse;
    QString kftcAutoUse;
    QString kftcAutoDays;
    QString kftcAutoOption;
    QString kftcAutoFileFlags;
};

// The signed-in client's row; nothing when there is none.
std::optional<CompanySettings> readCompanySettings(core::Database& db);

// The "Y"/"N" switches of the company row the screen writes.
enum class CompanySwitch { CheckExcept, IgnoreNonpay, InstallmentCheck };
void writeCompanySwitch(core::Database& db, CompanySwitch which, bool on);

// One of the PC's switches (core::ProgramOption, the first six): into Login.ini and the session.
void setProgramOption(core::AppContext& context, int index, bool on);
// "신규등록/변경시 품목 사용안함.": ticked means items are not used.
void setItemsUnused(core::Database& db, bool ticked);
// The virtual-account mode: vir_prgcre and VirtualAccountUse.
void setVirtualAccountMode(core::Database& db, int item);
// The search style: position 10 and the member search opened next.
void setSearchStyle(core::Database& db, int item);
// The frozen columns of the member grids; written even when unchanged.
void setFixedColumns(core::AppContext& context, int columns);

// "금월" (this month) or "전월". The previous month also turns the
// automatic sales of a withdrawal request off (position 7 "1"). The member
// column catalogue is built again, its receivable columns following the month.
core::Result<void> setMonthDivide(core::Database& db, bool thisMonth);

// Billing "합산 청구" cannot go with withdrawing "미납분만 부분출금".
bool billingConflicts(int billingBothItem, int withdrawalBothItem);
inline const QString kBillingConflictMessage =
    QStringLiteral(u"정기+미납분을 합산청구하는경우 미납분만 부분출금 하실 수 없습니다.");

// The passbook line the payer's bank prints for the chosen note.
QString passbookPreview(const QString& accountTitle, int noteItem);

// The sender name without line breaks and quotes.
QString cleanSenderName(const QString& typed);
// Saves the sender name in Login.ini and in the client's company row (the
// head office's row also for a branch or agency login).
void saveSenderName(core::AppContext& context, const QString& name);

// A monthly limit as typed: a whole number 0 to 32767, else nothing.
std::optional<int16_t> parseMonthLimit(const QString& typed);
// Writes the limit to the login's own row (agency, branch or head office) and MonthMax.
void saveMonthLimit(core::Database& db, int16_t months);

// The folders of the PC. Excel and backup save only a changed folder; the
// backup folder then gets its tree (the login's folder and one per file kind).
// Answer whether anything was saved.
bool setExcelFolder(core::AppContext& context, const QString& before, const QString& now);
core::Result<bool> setBackupFolder(core::AppContext& context, const QString& before, const QString& now);
void setCmsProFolder(core::AppContext& context, const QString& now);

inline const QString kAppliedMessage = QStringLiteral(u"정상 적용 하였습니다.");
inline const QString kBadMonthLimitMessage = QStringLiteral(u"개월수를 잘못 입력하셨습니다.");

} // namespace velto::settings
