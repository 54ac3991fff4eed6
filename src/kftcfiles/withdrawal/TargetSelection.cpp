/*
 * Works on the withdrawal target list around its loading: it reads the company's limits and option
 * defaults, sums the checked rows and unchecks rows by an exclusion criterion. LoadMonthWithdrawn
 * finds what the month has already used, and UpdateSelectionTotals sets that and the month limit
 * against the checked rows. exclusionRefusal and ApplyExclusion read a typed number the same way,
 * through typedNumber. The checked flag of the rows is the state they share, so totals go stale
 * after an exclusion until they are computed again.
 */
#include "kftcfiles/withdrawal/TargetSelection.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/ServerClock.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// A number as a user types it: blanks around it and thousands separators allowed.
bool typedNumber(const QString& text, double& value)
{
    QString digits = text.trimmed();
    digits.remove(u',');
    bool ok = false;
    value = digits.toDouble(&ok);
    return ok && !digits.isEmpty() && std::isfinite(value);
}

qint64 wholePart(double value)
{
    return static_cast<qint64>(std::floor(value));
}

// The digit at position (1-based) of cms_set, 0 when it is missing or no digit.
int settingDigit(const QString& cmsSettings, int position)
{
    // A position past the end yields a null QChar, which is no digit, so a short or empty cms_set
    // falls back to 0.
    const QChar c = position >= 1 && position <= cmsSettings.size() ? cmsSettings.at(position - 1) : QChar();
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

WithdrawLimits LoadWithdrawLimits(core::Database& db, const QString& withdrawalDate)
{
    WithdrawLimits limits;
    // Cutting to ten characters drops a time part; empty or malformed text gives an invalid date
    // and so the default request date.
    const QDate chosen = QDate::fromString(withdrawalDate.left(10), u"yyyy-MM-dd"_s);
    limits.requestDate = chosen.isValid() ? chosen : shared::WithdrawRequestDate(db);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT one_out_limit, month_out_limit, cms_set, checkexcept_use "
                     u"FROM dornsystem.admin_company WHERE inx = ?"_s,
                     {db.session().CompanyIndex}, rs);
    limits.perWithdrawalLimit = rs.value(0).toLongLong();
    limits.monthLimit = rs.value(1).toLongLong();
    limits.monthLimitText = shared::formatThousands(limits.monthLimit);
    limits.cmsSettings = rs.text(2);
    limits.excludeLaterSales = rs.text(3) == u"Y";
    return limits;
}

OptionDefaults optionDefaultsFor(const QString& cmsSettings, int target)
{
    switch (target) {
    // With cms_set "010" the second digit 1 becomes claim kind 6; a missing digit becomes 5.
    case 1:
        // The regular-only forms of the claim kinds follow the others: 0 → 5, 1 → 6.
        return {settingDigit(cmsSettings, 2) + 5, settingDigit(cmsSettings, 5)};
    case 2:
        return {settingDigit(cmsSettings, 3), settingDigit(cmsSettings, 6)};
    default:
        return {settingDigit(cmsSettings, 1), settingDigit(cmsSettings, 4)};
    }
}

int passbookDefault(const QString& cmsSettings)
{
    return settingDigit(cmsSettings, 9);
}

qint64 LoadMonthWithdrawn(core::Database& db, const QDate& requestDate)
{
    const QString clientDb = db.session().clientDatabase();
    // Without a client database or a valid date there is nothing to look up, and the month counts
    // as unused.
    if (clientDb.isEmpty() || !requestDate.isValid())
        return 0;
    // A file being applied still counts as asked for: its money has not come in yet.
    const qint64 pending =
        db.QueryValue(u"SELECT COALESCE(SUM(total_money - rtnok_money), 0) FROM "_s + clientDb
                          + u".ea21 WHERE SUBSTRING(filename, 5, 4) = ? AND pross_stat IN ('0', '9')"_s,
                      {requestDate.toString(u"yyMM"_s)})
            .toLongLong();
    // The two sources spell the month differently: for March 2024 the file name is matched with
    // "2403", the ledger's signdate with "24-03%".
    const qint64 collected =
        db.QueryValue(u"SELECT COALESCE(SUM(input_pay), 0) FROM "_s + clientDb + u".pay_pross WHERE paystat = "_s
                          + shared::sqlCode(shared::PostingKind::Collection)
                          + u" AND signdate LIKE ? AND settle_title = 'CMS' AND settle_code = 1"_s,
                      {QString(requestDate.toString(u"yy-MM"_s) + u'%')})
            .toLongLong();
    return pending + collected;
}

SelectionTotals UpdateSelectionTotals(const QList<TargetRow>& rows, qint64 monthWithdrawn, qint64 monthLimit)
{
    SelectionTotals totals;
    for (const TargetRow& row : rows) {
        if (!row.checked)
            continue;
        // An unreadable amount comes back as -1 and adds 0 here, yet its row still counts in the
        // number of requests.
        totals.sum += std::max<qint64>(0, listedAmount(row.cell(TcAmount)));
        ++totals.count;
    }
    // With 700,000 checked, 500,000 withdrawn and a limit of 1,000,000 the excess is 200,000;
    // staying under the limit gives 0, not a negative.
    totals.over = std::max<qint64>(0, totals.sum + monthWithdrawn - monthLimit);
    return totals;
}

QString selectionTotalsText(const SelectionTotals& totals)
{
    return u"신청금액 : ( "_s + shared::formatThousands(totals.sum) + u" 원)  / 신청건수 : ( "_s
           + shared::formatThousands(totals.count) + u" 건)"_s;
}

QString exclusionRefusal(int criterion, const QString& typed)
{
    double value = 0;
    switch (criterion) {
    case shared::ExcludeAmountAtLeast:
    case shared::ExcludeAmountAtMost:
        if (typed.trimmed().isEmpty())
            return u"제외금액을 입력하십시오."_s;
        if (!typedNumber(typed, value))
            return u"잘못된 제외금액입니다."_s;
        return {};
    case shared::ExcludeByCmsError:
        if (typed.trimmed().isEmpty())
            return u"제외할 오류메세지(문장 또는 단어)를 입력하십시오."_s;
        return {};
    case shared::ExcludeBeyondMonths:
        if (typed.trimmed().isEmpty())
            return u"청구할 개월수(숫자)를 입력하십시오.\r\n(설정한 개월수 외의 청구내역 제외함)"_s;
        if (!typedNumber(typed, value))
            return u"잘못된 개월수입니다."_s;
        return {};
    default:
        return {};
    }
}

bool exclusionMeets(const QStringList& cells, const Exclusion& e, const ExclusionColumns& c)
{
    double typed = 0;
    const bool numeric = typedNumber(e.typed, typed);
    const QString text = e.typed.trimmed();
    const QString value = QString::number(e.choice.value);
    const auto cell = [&cells](int column) { return cells.value(column).trimmed(); };
    switch (e.criterion) {
    case shared::ExcludeByInday:
        return cell(c.inday) == value;
    case shared::ExcludeAmountAtLeast:
    case shared::ExcludeAmountAtMost: {
        double amount = 0;
        if (!numeric || !typedNumber(cells.value(c.amount), amount))
            return false;
        // Both bounds include the typed amount itself: with 10,000 typed, a 10,000 row meets
        // either criterion.
        return e.criterion == shared::ExcludeAmountAtLeast ? wholePart(amount) >= wholePart(typed)
                                                           : wholePart(amount) <= wholePart(typed);
    }
    case shared::ExcludeByCmsState:
        return cell(c.state) == e.choice.text;
    case shared::ExcludeByBranch:
        return cell(c.branch) == value;
    case shared::ExcludeByAgency:
        return cell(c.agency) == value;
    case shared::ExcludeByCmsError:
        // Every string contains the empty string, so without the first check a blank search would
        // meet all rows.
        return !text.isEmpty() && cell(c.error).contains(text, Qt::CaseSensitive);
    default:
        return false;
    }
}

int ApplyExclusion(QList<TargetRow>& rows, const Exclusion& e)
{
    double typed = 0;
    const bool numeric = typedNumber(e.typed, typed);
    const qint64 whole = numeric ? wholePart(typed) : 0;
    int unchecked = 0;
    QString runKey;
    qint64 inRun = 0;
    for (TargetRow& row : rows) {
        bool meets = false;
        if (e.criterion == shared::ExcludeBeyondMonths) {
            // A member's rows stand together, in sequence order: the first N of each run stay.
            const QString key = row.cell(TcPayer);
            // Unchecked rows count in the run too. With 2 typed, a member's rows number 1, 2, 3
            // and the third is unchecked; the next payer starts at 1 again.
            inRun = key == runKey ? inRun + 1 : 1;
            runKey = key;
            meets = numeric && inRun > whole;
        } else {
            meets = exclusionMeets(row.cells, e);
        }
        // Rows already unchecked are not counted, so applying the same exclusion twice answers 0
        // the second time.
        if (meets && row.checked) {
            row.checked = false;
            ++unchecked;
        }
    }
    return unchecked;
}

} // namespace velto::kftcfiles
