/*
 * Checks a bulk collection by comparing it with the ledger's posting of one collection at a time.
 * SetUp stores each member twice, once in branch 0, which the run collects from, and once in
 * branch 9 under its number plus 100. After a run, expectLedgerRule posts the same amounts to the
 * twins through ledger::Post and expects equal figures on both sides. The result rows in paymus
 * are read by run key, and further tests cover titles, a failure halfway and the refusals made
 * before a run.
 */
#include "bulkpost/BulkCollectionRun.h"

#include "shared/CodeLists.h"
#include "support/TestEnvironment.h"
#include "BulkFixture.h"
#include "ledger/Postings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkpost;
using test::BulkFixture;

namespace {

struct Amounts
{
    qlonglong inx;
    qlonglong receivable;
    qlonglong monthDefault;
};

// Receivable and scheduled amount: 0, negative, 999, 1000, equal, greater, no scheduled amount.
const std::vector<Amounts> kMembers{{1, 0, 30000},     {2, -5000, 30000}, {3, 50000, 999}, {4, 50000, 1000},
                                    {5, 30000, 30000}, {6, 20000, 30000}, {7, 50000, 0}};

class BulkCollectionRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const Amounts& a : kMembers) {
            f.member({.inx = a.inx, .monthDefault = a.monthDefault, .receivable = a.receivable});
            // The twin outside the targets takes the same collection through the ledger's own rule.
            f.member({.inx = a.inx + 100, .branch = 9, .monthDefault = a.monthDefault, .receivable = a.receivable});
        }
        // The one member with an agreement: 300000 agreed and 100000 settled. Its twin, 108, must
        // carry the same values, or the comparison of figures means nothing.
        f.member({.inx = 8,
                  .divide = u"3"_s,
                  .monthDefault = 20000,
                  .receivable = 40000,
                  .agreement = 300000,
                  .settled = 100000});
        f.member({.inx = 108,
                  .branch = 9,
                  .divide = u"3"_s,
                  .monthDefault = 20000,
                  .receivable = 40000,
                  .agreement = 300000,
                  .settled = 100000});
    }
    BulkCollectionResult run(CollectionMode mode, const QString& item = u"회비"_s)
    {
        return BulkCollectionRun(f.t.db, buildTargetFilter(f.t.session, {.kind = BulkKind::Collections, .branch = 0}),
                                 {QDate(2026, 4, 20), mode, item});
    }
    // CONCAT_WS skips NULL but keeps empty text, so the double colon in 3:50000::0 stands for an
    // empty add_err, not a missing one.
    QString results(qlonglong key)
    {
        return f.list(u"SELECT CONCAT_WS(':', add_usrnum, add_monthdefault, add_err, add_errcode) FROM @C.paymus "
                      u"WHERE add_runkey = ? ORDER BY add_usrnum"_s,
                      {key});
    }
    // A member's figures and its latest posting, as the ledger rule leaves them.
    QString figures(qlonglong inx)
    {
        // The left join keeps a member without a posting and shows dashes for it, as in
        // 0:0:0:-:-:-:- for member 1. Each posting gives a row of its own, so the text is a single
        // set of figures only while the member has at most one.
        return f.list(u"SELECT CONCAT_WS(':', m.pay_nonpayment, m.total_payment, m.pay_prossagreement, "
                      u"IFNULL(p.input_pay, '-'), IFNULL(p.pros_nonpayment, '-'), IFNULL(p.pay_prossag, '-'), "
                      u"IFNULL(p.paystat, '-')) FROM @C.member_user m LEFT JOIN @C.pay_pross p ON p.userlink_inx = "
                      u"m.member_inx WHERE m.member_inx = ?"_s,
                      {inx});
    }
    // Takes the amounts the run should have collected, written out by hand, and posts them to the
    // twins before anything is compared. The run must come first, since its side is only read
    // here.
    void expectLedgerRule(const QList<std::pair<qlonglong, qlonglong>>& collected)
    {
        for (const auto& [inx, amount] : collected) {
            ledger::NewPosting p;
            p.member = inx + 100;
            p.kind = ledger::PostingKind::Collection;
            p.amount = amount;
            p.signdate = u"26-04-20"_s;
            // A failed assertion leaves this helper only; the comparison is skipped and the
            // calling test goes on.
            ASSERT_TRUE(ledger::Post(f.t.db, p).ok());
        }
        for (const auto& [inx, amount] : collected)
            EXPECT_EQ(figures(inx), figures(inx + 100)) << "member " << inx;
    }

    BulkFixture f;
};

TEST_F(BulkCollectionRunTest, WholeReceivable)
{
    const BulkCollectionResult r = run(CollectionMode::WholeReceivable);
    ASSERT_EQ(r.outcome, BulkCollectionOutcome::Posted);
    EXPECT_EQ(r.runKey, 1);
    // Members 1 and 2 owe 0 and -5000, so they get code 1 and no posting. The other six give up
    // all they owe, whatever their scheduled amount, even the 0 of member 7.
    EXPECT_EQ(results(1), u"1:0:미수금 없음:1,2:-5000:미수금 없음:1,3:50000::0,4:50000::0,5:30000::0,6:20000::0,"
                          u"7:50000::0,8:40000::0"_s);
    EXPECT_EQ(r.normal, 6);
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(figures(1), u"0:0:0:-:-:-:-"_s) << "no posting, totals unchanged";
    expectLedgerRule({{3, 50000}, {4, 50000}, {5, 30000}, {6, 20000}, {7, 50000}, {8, 40000}});
    // 100000 settled before plus the 40000 collected now.
    EXPECT_EQ(f.value(u"SELECT pay_prossag FROM @C.pay_pross WHERE userlink_inx = 8"_s), 140000);
    // Every posting names its member's result row of the run.
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.pay_pross pp JOIN @C.paymus p ON p.payadd_inx = pp.addkey "
                      u"AND p.add_usrnum = pp.userlink_inx AND p.add_runkey = 1 WHERE pp.addmuskey = 1"_s),
              6);
    EXPECT_EQ(f.list(u"SELECT DISTINCT CONCAT_WS('/', signdate, memo, item_name, item_stan, item_cnt) "
                     u"FROM @C.pay_pross WHERE addmuskey = 1"_s),
              u"26-04-20/26년 04월 일괄수금/회비//1"_s);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.pross_log WHERE prosnum = 8 AND prostxt = ?"_s,
                      {u"2026-04-20 미수금전액 일괄수금 "_s}),
              1);
    // A second run finds nothing owed.
    EXPECT_EQ(run(CollectionMode::WholeReceivable).normal, 0);
}

TEST_F(BulkCollectionRunTest, ScheduledAmount)
{
    // An earlier run of another member must not catch the new postings.
    f.t.runScript(u"INSERT INTO "_s + f.client + u".paymus (add_runkey, add_usrnum) VALUES (4, 5)"_s);
    // The leading blank of the item name is deliberate: it has to reach the postings unchanged.
    const BulkCollectionResult r = run(CollectionMode::Scheduled, u" 교재"_s);
    // The seeded row uses key 4, so this run takes 5.
    EXPECT_EQ(r.runKey, 5);
    // Here the scheduled amount is collected, and only if the member owes at least that much:
    // 30000 against 30000 passes, 20000 against 30000 does not. The lower bound lies between 999,
    // refused, and 1000, collected. Member 7 has no scheduled amount and gets no row at all.
    EXPECT_EQ(results(5), u"1:30000:미수금이 매출예정액보다 적음:1,2:30000:미수금이 매출예정액보다 적음:1,"
                          u"3:999:매출예정액 1000원이하:1,4:1000::0,5:30000::0,6:30000:미수금이 매출예정액보다 적음:1,"
                          u"8:20000::0"_s);
    expectLedgerRule({{4, 1000}, {5, 30000}, {8, 20000}});
    // Member 5 owed 30000 and paid 30000: nothing is left, the total paid is 30000, and the
    // agreement figures stay 0.
    EXPECT_EQ(figures(5), u"0:30000:0:30000:0:0:1"_s);
    EXPECT_EQ(f.list(u"SELECT DISTINCT item_name FROM @C.pay_pross WHERE addmuskey = 5"_s), u" 교재"_s);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.pay_pross pp JOIN @C.paymus p ON p.payadd_inx = pp.addkey "
                      u"WHERE pp.addmuskey = 5 AND p.add_runkey = 5"_s),
              3);
}

TEST_F(BulkCollectionRunTest, TitlesFollowTheCollectionMethod)
{
    f.t.runScript(u"INSERT INTO "_s + f.client
                  + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', '현금수납', '12')"_s);
    // The fixture built the code list before method 12 was added, so it has to be built again for
    // the new title to be found.
    ASSERT_TRUE(shared::BuildCodeCaseSql(f.t.db).ok());
    f.t.runScript(u"UPDATE "_s + f.client + u".member_user SET settle_accounts = '3' WHERE member_inx = 3"_s);
    f.t.runScript(u"UPDATE "_s + f.client + u".member_user SET settle_accounts = '12' WHERE member_inx = 4"_s);
    // Nothing adds a method 13 to the list, so this member tests the missing title. The IFNULL in
    // the query below tells an empty title from a NULL one.
    f.t.runScript(u"UPDATE "_s + f.client + u".member_user SET settle_accounts = '13' WHERE member_inx = 5"_s);
    run(CollectionMode::WholeReceivable);
    EXPECT_EQ(f.list(u"SELECT CONCAT(userlink_inx, ':', settle_code, ':', IFNULL(settle_title, 'NULL')) FROM "
                     u"@C.pay_pross WHERE userlink_inx IN (3, 4, 5) ORDER BY userlink_inx"_s),
              u"3:3:대체수금,4:12:현금수납,5:13:"_s)
        << "a method missing from the list gives an empty title, as the ledger's postings have";
}

TEST_F(BulkCollectionRunTest, AFailureBetweenStatementsLeavesNothing)
{
    // The result rows cannot be written: the postings made before them go too.
    f.t.runScript(u"ALTER TABLE "_s + f.client + u".paymus DROP COLUMN add_accountdivide"_s);
    EXPECT_PROGRAM_ENDS(run(CollectionMode::WholeReceivable));
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.pay_pross"_s), 0);
    // The sum of what the eight members owe at the start: 0 - 5000 + 50000 + 50000 + 30000 + 20000
    // + 50000 + 40000. Any collection left behind would lower it.
    EXPECT_EQ(f.value(u"SELECT SUM(pay_nonpayment) FROM @C.member_user WHERE branch_inx = 0"_s), 235000);
}

TEST_F(BulkCollectionRunTest, RefusalsBeforeTheRun)
{
    // Blanks alone count as no name. The limit is in characters, not bytes: 60 Hangul letters pass
    // and 61 do not. An empty text means there is no refusal.
    EXPECT_EQ(bulkCollectionRefusal({QDate(2026, 4, 20), CollectionMode::Scheduled, u"  "_s}),
              u"품목명을 입력 하십시오."_s);
    EXPECT_EQ(bulkCollectionRefusal({QDate(2026, 4, 20), CollectionMode::Scheduled, QString(61, u'가')}),
              u"품목명은 60자 이내로 입력 하십시오."_s);
    EXPECT_EQ(bulkCollectionRefusal({QDate(2026, 4, 20), CollectionMode::Scheduled, QString(60, u'가')}), QString());
}

} // namespace
