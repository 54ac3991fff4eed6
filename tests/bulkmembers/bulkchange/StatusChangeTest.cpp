#include "bulkmembers/bulkchange/StatusChange.h"

#include "core/SessionState.h"
#include "../../members/search/MemberSeed.h"
#include "bulkmembers/bulkchange/MemberSelection.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;

namespace {

StatusChangeForm ticking(int item, const std::function<void(StatusChangeForm&)>& choose)
{
    StatusChangeForm f;
    f.ticked[item] = true;
    f.infoTitles = {u"회비구분"_s, u"지역"_s, u"반"_s};
    choose(f);
    return f;
}

QString described(const StatusChange& c)
{
    if (c.refused())
        return c.refusal;
    QStringList parts;
    for (const Assignment& a : c.assignments)
        parts.append(a.column + u'=' + a.value.toString());
    return parts.join(u"; "_s);
}

TEST(StatusChangeTest, TheTickedItemsBecomeAssignmentsOrTheirMessage)
{
    core::SessionState s;
    s.SupportMode = true;
    const QString forty(40, u'가');
    const struct
    {
        const char* what;
        StatusChangeForm form;
        QString expected;
    } cases[] = {
        {"nothing ticked", StatusChangeForm{}, u"변경대상을 체크하여 주십시오."_s},
        {"ticked on 변경안함", ticking(ChangeBranch, [](StatusChangeForm&) {}), u"변경할 내용이 없습니다."_s},
        {"an empty manager", ticking(ChangeManager, [](StatusChangeForm& f) { f.manager = u"  "_s; }),
         u"변경할 내용이 없습니다."_s},
        {"branch 본사", ticking(ChangeBranch, [](StatusChangeForm& f) { f.branch = 0; }), u"branch_inx=0"_s},
        {"agency 내용비움", ticking(ChangeAgency, [](StatusChangeForm& f) { f.agency = 0; }), u"agency_inx=0"_s},
        {"day 0", ticking(ChangeDay, [](StatusChangeForm& f) { f.day = u"0"_s; }), u"잘못된 이체매출일자 입니다."_s},
        {"day 31 to both days", ticking(ChangeDay, [](StatusChangeForm& f) { f.day = u" 31 "_s; }),
         u"payday=31; inday=31"_s},
        {"day 32", ticking(ChangeDay, [](StatusChangeForm& f) { f.day = u"32"_s; }), u"잘못된 이체매출일자 입니다."_s},
        {"day 1.5", ticking(ChangeDay, [](StatusChangeForm& f) { f.day = u"1.5"_s; }),
         u"잘못된 이체매출일자 입니다."_s},
        {"day 내용비움", ticking(ChangeDay, [](StatusChangeForm& f) { f.day = u"내용비움"_s; }),
         u"잘못된 이체매출일자 입니다."_s},
        {"manager 내용비움", ticking(ChangeManager, [](StatusChangeForm& f) { f.manager = u"내용비움"_s; }),
         u"client_manager="_s},
        {"a 40-character manager", ticking(ChangeManager, [&](StatusChangeForm& f) { f.manager = forty; }),
         u"담당자 내용이 너무 깁니다. (32자 이내로 입력하십시오.)"_s},
        {"a 40-character 관리(B)", ticking(ChangeInfo2, [&](StatusChangeForm& f) { f.info[1] = forty; }),
         u"지역 내용이 너무 깁니다. (32자 이내로 입력하십시오.)"_s},
        {"관리(C) typed", ticking(ChangeInfo3, [](StatusChangeForm& f) { f.info[2] = u" 3반 "_s; }),
         u"client_info3=3반"_s},
        {"month limit empty", ticking(ChangeMonthMax, [](StatusChangeForm& f) { f.monthMax = u""_s; }),
         u"month_max=0"_s},
        {"month limit 1e2", ticking(ChangeMonthMax, [](StatusChangeForm& f) { f.monthMax = u"1e2"_s; }),
         u"월 청구제한값이 잘못 되었습니다."_s},
        {"month limit 1.5", ticking(ChangeMonthMax, [](StatusChangeForm& f) { f.monthMax = u"1.5"_s; }),
         u"월 청구제한값이 잘못 되었습니다."_s},
        {"year 1999", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.year = u"1999"_s, f.month = u"1"_s; }),
         u"잘못된 이체개시월(년) 입니다. (등록제한 : 2000 ~ 2099 년도)"_s},
        {"year 2000", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.year = u"2000"_s, f.month = u"1"_s; }),
         u"start_date=2000-01"_s},
        {"year 2099", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.year = u"2099"_s, f.month = u"12"_s; }),
         u"start_date=2099-12"_s},
        {"year 2100", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.year = u"2100"_s, f.month = u"1"_s; }),
         u"잘못된 이체개시월(년) 입니다. (등록제한 : 2000 ~ 2099 년도)"_s},
        {"year 2000.5", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.year = u"2000.5"_s, f.month = u"1"_s; }),
         u"잘못된 이체개시월(년) 입니다."_s},
        {"empty month", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.year = u"2024"_s; }),
         u"잘못된 이체개시월(월) 입니다."_s},
        {"month 13", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.year = u"2024"_s, f.month = u"13"_s; }),
         u"잘못된 이체개시월(월) 입니다. (등록제한 : 1 ~ 12 월)"_s},
        {"empty year", ticking(ChangeStartMonth, [](StatusChangeForm& f) { f.month = u"3"_s; }),
         u"변경할 내용이 없습니다."_s},
        {"해당무", ticking(ChangeStatus, [](StatusChangeForm& f) { f.agreeStatus = 9; }), u"cms_agree_status=P"_s},
        {"status lists each on their own",
         ticking(ChangeStatus, [](StatusChangeForm& f) { f.memberState = 3, f.cmsStatus = 13; }),
         u"`remove`=3; cms_status=13"_s},
        {"sales kind", ticking(ChangeSalesKind, [](StatusChangeForm& f) { f.salesKind = 2; }), u"account_divide=2"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(buildStatusChange(s, c.form)), c.expected) << c.what;

    // Several items in the update's order; a later refusal leaves nothing.
    StatusChangeForm all = ticking(ChangeStartMonth, [](StatusChangeForm& f) {
        f.year = u"2024"_s, f.month = u"7"_s, f.receipt = 998, f.branch = 1, f.manager = u"김"_s;
    });
    all.ticked[ChangeReceipt] = all.ticked[ChangeBranch] = all.ticked[ChangeManager] = true;
    EXPECT_EQ(described(buildStatusChange(s, all)),
              u"branch_inx=1; client_manager=김; p_tax=998; start_date=2024-07"_s);
    all.month = u"0"_s;
    EXPECT_TRUE(buildStatusChange(s, all).assignments.isEmpty());
}

TEST(StatusChangeTest, SupportItemsAndTheLoginsScope)
{
    core::SessionState s;
    const StatusChangeForm status = ticking(ChangeStatus, [](StatusChangeForm& f) { f.memberState = 2; });
    EXPECT_EQ(described(buildStatusChange(s, status)), u"변경대상을 체크하여 주십시오."_s) << "support mode only";
    const StatusChangeForm kind = ticking(ChangeSalesKind, [](StatusChangeForm& f) { f.salesKind = 1; });
    EXPECT_EQ(described(buildStatusChange(s, kind)), u"변경대상을 체크하여 주십시오."_s);

    s.BranchIndex = 2;
    s.AgencyIndex = 21;
    StatusChangeForm org = ticking(ChangeBranch, [](StatusChangeForm& f) { f.branch = 1, f.agency = 11; });
    org.ticked[ChangeAgency] = true;
    EXPECT_EQ(described(buildStatusChange(s, org)), u"branch_inx=2; agency_inx=21"_s);
}

// One UPDATE over the selection: exactly its members change, every value bound.
TEST(StatusChangeTest, OneUpdateChangesExactlyTheSelectedMembers)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::MemberSeed seed(t);
    seed.addStandardMembers();
    members::SearchFilters f;
    f.memberState = members::AllStates;
    f.branch = 2;
    const MemberSelection sel = buildMemberSelection(t.session, f).selection;
    StatusChangeForm form = ticking(ChangeManager, [](StatusChangeForm& c) {
        c.manager = u"O'Hara"_s, c.day = u"7"_s, c.year = u"2025"_s, c.month = u"3"_s;
    });
    form.ticked[ChangeDay] = form.ticked[ChangeStartMonth] = true;
    const StatusChange change = buildStatusChange(t.session, form);
    ASSERT_FALSE(change.refused()) << change.refusal.toStdString();
    t.db.setStatementCounting(true);
    EXPECT_EQ(applyStatusChange(t.db, sel, change.assignments), 2);
    EXPECT_EQ(t.db.statementsSent(), 1);
    t.db.setStatementCounting(false);
    EXPECT_EQ(seed.keys(u"SELECT member_inx FROM "_s + seed.clientDb
                            + u".member_user WHERE client_manager = ? AND payday = 7 AND inday = 7 "
                              u"AND start_date = '2025-03' ORDER BY member_inx"_s,
                        {u"O'Hara"_s}),
              (QList<qlonglong>{5, 999}));
    EXPECT_EQ(seed.keys(u"SELECT COUNT(*) FROM "_s + seed.clientDb + u".member_user WHERE client_manager = '박'"_s),
              QList<qlonglong>{0});
}

} // namespace
