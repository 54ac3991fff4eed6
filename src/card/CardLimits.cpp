/*
 * Works out whether a card withdrawal file may be made: it loads the company's two limits and its
 * settings, totals what the month has already used and weighs the ticked amounts against the
 * monthly limit. LoadCardLimits, LoadMonthCardTotals and LoadWaitingCancellations read the
 * database; SumSelectedTargets takes their results and only does arithmetic, so it can run again
 * on new ticks without a query. Unreadable settings fall back to entry 0, while an unreadable
 * limit leaves limitsSet false.
 */
#include "card/CardLimits.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/ServerClock.h"

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

// A limit as the operator stored it: a whole number of won, separators allowed.
bool limitValue(const QVariant& stored, qint64& value)
{
    if (stored.isNull())
        return false;
    QString digits = stored.toString().trimmed();
    digits.remove(u',');
    bool ok = false;
    // value is written even when the answer is false: "1,000,000" gives 1000000, but "abc" leaves
    // 0 and "-5" leaves -5. LoadCardLimits therefore zeroes both limits unless both are usable.
    value = digits.toLongLong(&ok);
    return ok && value >= 0;
}

// The entry that the digit at position (1-based) of cms_set names, plus
// offset; 0 when cms_set is too short, has no digit there or the entry is missing.
int settingEntry(const QString& cmsSet, int position, int offset, int entries)
{
    const QChar c = position >= 1 && position <= cmsSet.size() ? cmsSet.at(position - 1) : QChar();
    if (!c.isDigit())
        return 0;
    // With cms_set "213", target 1 reads the second digit: 1 + 5 = 6, the last of 7 entries. A 2
    // there would give 7, which is out of range and becomes 0.
    const int entry = c.digitValue() + offset;
    return entry < entries ? entry : 0;
}

} // namespace

CardLimits LoadCardLimits(core::Database& db, const QString& withdrawalDate)
{
    CardLimits limits;
    const QDate chosen = QDate::fromString(withdrawalDate.left(10), u"yyyy-MM-dd"_s);
    limits.payDate = chosen.isValid() ? chosen : shared::CardPayDate(db);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT credit_one_out_limit, credit_month_out_limit, cms_set "
                     u"FROM dornsystem.admin_company WHERE inx = ?"_s,
                     {db.session().CompanyIndex}, rs);
    const bool one = !rs.EOF_() && limitValue(rs.value(0), limits.oneLimit);
    const bool month = !rs.EOF_() && limitValue(rs.value(1), limits.monthLimit);
    limits.limitsSet = one && month;
    // Made before the zeroing below, so a usable monthly limit is still shown when only the single
    // limit is missing.
    limits.monthLimitText = month ? shared::formatThousands(limits.monthLimit) : QString();
    if (!limits.limitsSet) {
        limits.oneLimit = 0;
        limits.monthLimit = 0;
    }
    limits.cmsSet = rs.EOF_() ? QString() : rs.text(2);
    return limits;
}

int cardClaimDefault(const QString& cmsSet, int target)
{
    switch (target) {
    case 1:
        return settingEntry(cmsSet, 2, 5, kCardClaimKinds);
    case 2:
        return settingEntry(cmsSet, 3, 0, kCardClaimKinds);
    default:
        return settingEntry(cmsSet, 1, 0, kCardClaimKinds);
    }
}

int cardStatementDefault(const QString& cmsSet)
{
    return settingEntry(cmsSet, 9, 0, kCardStatementKinds);
}

qint64 LoadMonthCardTotals(core::Database& db, const QDate& payDate)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty() || !payDate.isValid())
        return 0;
    // The year and month stand at characters 5 to 8 of the file name, so for March 2024 the files
    // match on 2403 and the postings further down on 24-03.
    const qint64 pending = db.QueryValue(u"SELECT COALESCE(SUM(total_money - rtnok_money), 0) FROM "_s + clientDb
                                             + u".cdpay WHERE SUBSTRING(filename, 5, 4) = ? AND pross_stat = '0'"_s,
                                         {payDate.toString(u"yyMM"_s)})
                               .toLongLong();
    const qint64 collected =
        db.QueryValue(u"SELECT COALESCE(SUM(input_pay), 0) FROM "_s + clientDb + u".pay_pross WHERE paystat = "_s
                          + shared::sqlCode(shared::PostingKind::Collection)
                          + u" AND LEFT(signdate, 5) = ? "
                            u"AND settle_title = '신용카드결제' AND settle_code = 5"_s,
                      {payDate.toString(u"yy-MM"_s)})
            .toLongLong();
    return pending + collected;
}

CardCancellations LoadWaitingCancellations(core::Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT COALESCE(SUM(amount), 0), COUNT(*) FROM "_s + db.session().clientDatabase()
                         + u".cdpay_detail WHERE purchase_kind = '0' AND result = '' AND approval_no <> '' "
                           u"AND cancel_status = 'Y'"_s,
                     {}, rs);
    // An aggregate without GROUP BY returns one row even when nothing matches, so the values are
    // read without an EOF check.
    return {rs.value(0).toLongLong(), rs.value(1).toLongLong()};
}

CardSelection SumSelectedTargets(const QList<qint64>& tickedAmounts, qint64 monthTotal, const CardLimits& limits,
                                 const CardCancellations& cancels)
{
    CardSelection selection;
    for (const qint64 amount : tickedAmounts) {
        selection.sum += amount;
        ++selection.count;
    }
    // With 300,000 ticked, 800,000 used and a limit of 1,000,000, over is 100,000. Waiting
    // cancellations do not lower it; they only reduce requestMoney and raise requestCount.
    selection.over = std::max<qint64>(0, selection.sum + monthTotal - limits.monthLimit);
    selection.cancels = cancels;
    selection.limitsSet = limits.limitsSet;
    return selection;
}

QString cardSelectionText(const CardSelection& selection)
{
    return u"신청금액 : ( "_s + shared::formatThousands(selection.requestMoney()) + u" 원)  / 신청건수 : ( "_s
           + shared::formatThousands(selection.requestCount()) + u" 건)"_s;
}

} // namespace velto::card
