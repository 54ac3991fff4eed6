/*
 * Tests the selection step of a withdrawal: which listed rows stay ticked, what they add up to
 * against the monthly limit, and where the limits and option defaults come from. The first tests
 * work on rows built in memory, whose cells hold text as the list shows it, so amounts such as
 * "10,000" are parsed by the code under test. Exclusions change the checked flag of the rows in
 * place, and the totals then count the rows still checked. The last test reads the limits and the
 * month's withdrawals from a database.
 */
#include "kftcfiles/withdrawal/TargetSelection.h"

#include "WithdrawalFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::kftcfiles;
using namespace velto::shared;
using test::WithdrawalFixture;

namespace {

// A listed row: payer, amount text, CMS state text, CMS error, branch, agency, transfer day.
TargetRow listed(int payer, const QString& amount, const QString& state = u"신규신청완료"_s, const QString& error = {},
                 int branch = 0, int agency = 0, int inday = 5)
{
    TargetRow r;
    // The list gets its full length first, so the assignments by column index below are in range
    // and the remaining cells are empty.
    r.cells = QStringList(TargetColumnCount, QString());
    // Padded to ten digits, so payer 1 is listed as 0000000001.
    r.cells[TcPayer] = QString::number(payer).rightJustified(10, u'0');
    r.cells[TcAmount] = amount;
    r.cells[TcCmsText] = state;
    r.cells[TcCmsError] = error;
    r.cells[TcBranch] = QString::number(branch);
    r.cells[TcAgency] = QString::number(agency);
    r.cells[TcInday] = QString::number(inday);
    return r;
}

// Member 1 listed four times (sequences 1-4), members 2 and 3 once.
QList<TargetRow> sample()
{
    // The amounts sit around 10,000 (one less, exact, one more) so that the two amount criteria
    // can show which side the limit itself falls on.
    return {listed(1, u"10,000"_s, u"출금완료"_s, {}, 0, 0, 5),
            listed(1, u"9,999"_s, u"출금완료"_s, {}, 0, 0, 5),
            listed(1, u"20,000"_s, u"출금완료"_s, {}, 0, 0, 5),
            listed(1, u"1,500,000"_s, u"출금완료"_s, {}, 0, 0, 5),
            listed(2, u"10,001"_s, u"출금불능"_s, u"잔액부족 (0011)"_s, 1, 2, 25),
            listed(3, u"5,000"_s, u"신규신청완료"_s, u"계좌없음"_s, 2, 3, 10)};
}

// One character per row in list order: 111101 means that just the fifth row, member 2, was
// unchecked.
QString ticks(const QList<TargetRow>& rows)
{
    QString out;
    for (const TargetRow& r : rows)
        out += r.checked ? u'1' : u'0';
    return out;
}

TEST(TargetSelection, NineCriteriaUncheckAndNeverCheck)
{
    // The typed " 10000.9 " still removes the row of exactly 10,000, so blanks are trimmed and the
    // fraction is dropped. Branch 0 is a real choice that removes the four rows of member 1, not a
    // sign that nothing was chosen.
    const struct
    {
        int criterion;
        ExclusionChoice choice;
        QString typed;
        QString ticks;
    } cases[] = {
        {ExcludeByInday, {u"25일"_s, 25}, {}, u"111101"_s},
        {ExcludeByInday, {u"1일"_s, 1}, {}, u"111111"_s},
        {ExcludeAmountAtLeast, {}, u"10,000"_s, u"010001"_s}, // exactly the amount goes, one won less stays
        {ExcludeAmountAtLeast, {}, u" 10000.9 "_s, u"010001"_s},
        {ExcludeAmountAtMost, {}, u"10000"_s, u"001110"_s},
        {ExcludeByCmsState, {u"출금불능"_s, 2}, {}, u"111101"_s},
        {ExcludeByBranch, {u"본점"_s, 0}, {}, u"000011"_s},
        {ExcludeByBranch, {u"부산지사"_s, 2}, {}, u"111110"_s},
        {ExcludeByAgency, {u"해운대"_s, 2}, {}, u"111101"_s},
        {ExcludeNothing, {}, u"10"_s, u"111111"_s},
        {ExcludeByCmsError, {}, u" 0011 "_s, u"111101"_s},
        {ExcludeByCmsError, {}, u"계좌"_s, u"111110"_s},
        {ExcludeByCmsError, {}, u"잔액부족 (0011) 더"_s, u"111111"_s}, // contained, not containing
        {ExcludeBeyondMonths, {}, u"2"_s, u"110011"_s},                // the first two of member 1 stay
        {ExcludeBeyondMonths, {}, u"1"_s, u"100011"_s},
        {ExcludeBeyondMonths, {}, u"0"_s, u"000000"_s},
    };
    for (const auto& c : cases) {
        QList<TargetRow> rows = sample();
        const int unchecked = ApplyExclusion(rows, {c.criterion, c.choice, c.typed});
        EXPECT_EQ(ticks(rows), c.ticks) << c.criterion << " " << c.typed.toStdString();
        // The rows start out checked, so the number newly unchecked equals the zeros in the
        // pattern.
        EXPECT_EQ(unchecked, c.ticks.count(u'0'));
    }
    // A row unchecked by hand stays unchecked, and counts as nothing new.
    QList<TargetRow> rows = sample();
    // This is the one row with transfer day 25, so the exclusion below finds nothing left to
    // uncheck and returns 0.
    rows[4].checked = false;
    EXPECT_EQ(ApplyExclusion(rows, {ExcludeByInday, {u"25일"_s, 25}, {}}), 0);
    EXPECT_EQ(ApplyExclusion(rows, {ExcludeNothing, {}, {}}), 0);
    EXPECT_EQ(ticks(rows), u"111101"_s);
}

TEST(TargetSelection, TypedValuesAreCheckedBeforeAnythingChanges)
{
    const QString months = u"청구할 개월수(숫자)를 입력하십시오.\r\n(설정한 개월수 외의 청구내역 제외함)"_s;
    const struct
    {
        int criterion;
        QString typed;
        // Empty means the typed value is accepted. Criteria that take their value from the choice,
        // such as the transfer day, accept an empty text.
        QString refusal;
    } cases[] = {
        {ExcludeAmountAtLeast, u"  "_s, u"제외금액을 입력하십시오."_s},
        {ExcludeAmountAtMost, u"abc"_s, u"잘못된 제외금액입니다."_s},
        {ExcludeAmountAtMost, u"1,000"_s, {}},
        {ExcludeByCmsError, u""_s, u"제외할 오류메세지(문장 또는 단어)를 입력하십시오."_s},
        {ExcludeByCmsError, u"잔액"_s, {}},
        {ExcludeBeyondMonths, u""_s, months},
        {ExcludeBeyondMonths, u"두달"_s, u"잘못된 개월수입니다."_s},
        {ExcludeBeyondMonths, u"3"_s, {}},
        {ExcludeByInday, u""_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exclusionRefusal(c.criterion, c.typed), c.refusal) << c.criterion << c.typed.toStdString();
}

TEST(TargetSelection, TotalsAgainstTheMonthlyLimit)
{
    QList<TargetRow> rows = {listed(1, u"10,000"_s), listed(2, u"1,500,000"_s), listed(3, u"5,000"_s)};
    // Leaves 10,000 + 1,500,000 = 1,510,000 in two rows; the 5,000 must show in neither the sum
    // nor the count.
    rows[2].checked = false;
    const struct
    {
        qint64 withdrawn;
        qint64 limit;
        qint64 over;
    } cases[] = {
        {0, 0, 1510000},      // a limit of 0: any amount passes it
        {490000, 2000000, 0}, // exactly the limit: no warning
        {490001, 2000000, 1}, // one won more
        {0, 50000000, 0},
    };
    for (const auto& c : cases) {
        // The excess is withdrawn plus selected less the limit, and not below 0: 490,001 +
        // 1,510,000 - 2,000,000 = 1.
        const SelectionTotals t = UpdateSelectionTotals(rows, c.withdrawn, c.limit);
        EXPECT_EQ(t.sum, 1510000);
        EXPECT_EQ(t.count, 2);
        EXPECT_EQ(t.over, c.over) << c.withdrawn << "/" << c.limit;
        EXPECT_EQ(t.overLimit(), c.over > 0);
    }
    EXPECT_EQ(selectionTotalsText(UpdateSelectionTotals(rows, 0, 0)),
              u"신청금액 : ( 1,510,000 원)  / 신청건수 : ( 2 건)"_s);
}

TEST(TargetSelection, CmsSettingsGiveTheOptionDefaults)
{
    // Characters 1-3 the claim kinds, 4-6 full or partial, 9 the passbook memo.
    const QString set = u"201112001"_s;
    // The second argument picks the position inside both groups of three. For position 0 the
    // setting gives claim kind 2 from character 1 and full or partial 1 from character 4.
    EXPECT_EQ(optionDefaultsFor(set, 0).claimKind, 2);
    EXPECT_EQ(optionDefaultsFor(set, 0).fullPartial, 1);
    EXPECT_EQ(optionDefaultsFor(set, 1).claimKind, 5); // digit 0 plus 5: 합산청구
    EXPECT_EQ(optionDefaultsFor(set, 1).fullPartial, 1);
    // The added 5 belongs to a digit of 0: here the digit 1 is taken as it stands.
    EXPECT_EQ(optionDefaultsFor(set, 2).claimKind, 1);
    EXPECT_EQ(optionDefaultsFor(set, 2).fullPartial, 2);
    EXPECT_EQ(passbookDefault(set), 1);
    EXPECT_EQ(optionDefaultsFor(u"1"_s, 1).claimKind, 5); // a short setting reads as zeros
    EXPECT_EQ(passbookDefault(QString()), 0);
}

TEST(TargetSelection, LimitsAndTheMonthWithdrawn)
{
    WithdrawalFixture f;
    f.t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET one_out_limit = 1000000, month_out_limit = 2500000, "
                      u"cms_set = '000000001', checkexcept_use = 'Y' WHERE inx = ?"_s,
                      {f.t.session.CompanyIndex});
    // The date handed in comes back as the request date, and the company row supplies the limits,
    // the settings text and the 'Y' that becomes excludeLaterSales.
    const WithdrawLimits limits = LoadWithdrawLimits(f.t.db, u"2026-12-16"_s);
    EXPECT_EQ(limits.requestDate, QDate(2026, 12, 16));
    EXPECT_EQ(limits.perWithdrawalLimit, 1000000);
    EXPECT_EQ(limits.monthLimit, 2500000);
    EXPECT_EQ(limits.monthLimitText, u"2,500,000"_s);
    EXPECT_EQ(limits.cmsSettings, u"000000001"_s);
    EXPECT_TRUE(limits.excludeLaterSales);
    // Without the bulk-sales step the default request date is taken.
    EXPECT_TRUE(LoadWithdrawLimits(f.t.db, QString()).requestDate.isValid());

    // Requested and not applied (at '0' and being applied at '9'), less what came back already;
    // an applied file counts through its collections in the ledger.
    f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                      + u".ea21 (filename, total_money, rtnok_money, pross_stat) VALUES "
                        u"('EB21261210', 100000, 0, '0'), ('EB21261211', 50000, 0, '9'), "
                        u"('EB21261205', 70000, 60000, '1'), ('EB21261125', 40000, 0, '0'), "
                        u"('EB21261215', 30000, 1000, '0')"_s);
    // Just the first row counts for December. The others each differ in one respect: paid in cash,
    // a sale instead of a collection, or dated in November.
    f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                      + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_title, settle_code) VALUES "
                        u"(1, '1', 60000, '26-12-07', 'CMS', '1'), (1, '1', 7000, '26-12-07', '현금', '0'), "
                        u"(1, '0', 9000, '26-12-07', 'CMS', '1'), (1, '1', 8000, '26-11-30', 'CMS', '1')"_s);
    // The file of 26-12-15 counts 30000 - 1000 = 29000. The applied file of 26-12-05 is left out,
    // because its 60000 is already in the ledger and would be counted twice.
    EXPECT_EQ(LoadMonthWithdrawn(f.t.db, QDate(2026, 12, 16)), 100000 + 50000 + 29000 + 60000);
    // Asked for the 2nd, yet the file of the 25th and the collection of the 30th count: the date
    // picks the month, not a cut-off day.
    EXPECT_EQ(LoadMonthWithdrawn(f.t.db, QDate(2026, 11, 2)), 40000 + 8000);
    EXPECT_EQ(LoadMonthWithdrawn(f.t.db, QDate(2027, 1, 4)), 0);
}

} // namespace
