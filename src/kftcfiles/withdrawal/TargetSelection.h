#pragma once

#include "core/Result.h"
#include "shared/ExclusionRules.h"
#include "kftcfiles/withdrawal/TargetList.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// What the withdrawal target screen reads of the company when it opens: the
// withdrawal date, the limits and the option defaults.
struct WithdrawLimits
{
    QDate requestDate;              // the withdrawal date, also the earliest date the picker takes
    QString monthLimitText;         // month_out_limit as read, with separators
    qint64 perWithdrawalLimit = 0;  // one_out_limit
    qint64 monthLimit = 0;          // month_out_limit
    QString cmsSettings;            // cms_set
    bool excludeLaterSales = false; // checkexcept_use "Y"
};

// LoadWithdrawLimits: the withdrawal date is the bulk-sales step's (as the file screen hands it,
// "yyyy-mm-dd") when there is one, else the default request date.
WithdrawLimits LoadWithdrawLimits(core::Database& db, const QString& withdrawalDate);

// The claim kind and full/partial option that cms_set gives a target option
// (0 정기+미납분, 1 정기분, 2 미납분), and the passbook option it gives.
struct OptionDefaults
{
    int claimKind = 0;
    int fullPartial = 0;
};
OptionDefaults optionDefaultsFor(const QString& cmsSettings, int target);
int passbookDefault(const QString& cmsSettings);

// LoadMonthWithdrawn: what the month of the withdrawal date has already asked
// for or collected through CMS: the request files not yet applied (those being
// applied, '9', count too: their money is still out) and the month's CMS
// collections of the ledger.
qint64 LoadMonthWithdrawn(core::Database& db, const QDate& requestDate);

// UpdateSelectionTotals: the checked rows' sum and count against the month.
struct SelectionTotals
{
    qint64 sum = 0;
    qint64 count = 0;
    qint64 over = 0; // sum + month withdrawn past the monthly limit, or 0
    bool overLimit() const { return over > 0; }
};
SelectionTotals UpdateSelectionTotals(const QList<TargetRow>& rows, qint64 monthWithdrawn, qint64 monthLimit);
// The totals line under the list: "신청금액 : ( 1,000 원)  / 신청건수 : ( 1 건)".
QString selectionTotalsText(const SelectionTotals& totals);

// What "제외" applies: the chosen entry of the exclusion list or the typed text of search.
struct Exclusion
{
    int criterion = shared::ExcludeNothing;
    shared::ExclusionChoice choice;
    QString typed;
};

// The checks of "제외" on the typed value: the message that refuses it, or
// nothing to say.
QString exclusionRefusal(int criterion, const QString& typed);

// Where a list keeps what the criteria compare: the bank target list's columns
// by default; the card lists name their own.
struct ExclusionColumns
{
    int inday = TcInday;
    int amount = TcAmount;
    int state = TcCmsText;
    int branch = TcBranch;
    int agency = TcAgency;
    int error = TcCmsError;
};

// Whether one row meets the criterion; 지정개월수외, which counts a member's
// rows, never meets here.
bool exclusionMeets(const QStringList& cells, const Exclusion& exclusion, const ExclusionColumns& columns = {});

// ApplyExclusion: unchecks the rows that meet the criterion, never checks one;
// answers how many it unchecked.
int ApplyExclusion(QList<TargetRow>& rows, const Exclusion& exclusion);

} // namespace velto::kftcfiles
