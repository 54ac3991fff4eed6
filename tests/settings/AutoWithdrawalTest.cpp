/*
 * Checks how automatic withdrawal days travel between five combo boxes, a stored text such as
 * "[5],[0],[10],[0],[0]" and the company row in the database. The first two tests cover the
 * conversions alone and the third the state of the settings section for a mode and a company row,
 * all without a database. The last one writes through applyServiceDays and reads back through
 * readServiceDays, with the session's CompanyIndex naming the row.
 */
#include "settings/AutoWithdrawal.h"

#include "support/TestDatabase.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::settings;

namespace {

TEST(AutoWithdrawalDays, BoxesBecomeAListWithoutRepeatedDays)
{
    // Boxes hold item indexes: day d is item d - 1, "선택" item 0.
    DayBoxes boxes{4, 4, 9, 0, 4};
    // The first 4 stays and its repeats at positions 1 and 4 fall back to 0, while zeros may
    // repeat because they mean no choice. Index 4 is then written as [5] and index 9 as [10], but
    // index 0 becomes [0], not [1].
    removeRepeatedDays(boxes);
    EXPECT_EQ(boxes, (DayBoxes{4, 0, 9, 0, 0}));
    EXPECT_EQ(buildDayList(boxes), u"[5],[0],[10],[0],[0]"_s);
    EXPECT_EQ(buildDayList(DayBoxes{}), kNoDays);
}

TEST(AutoWithdrawalDays, StoredListsShowTheirDaysOrChoose)
{
    // Missing entries count as unchosen: "[3]" puts index 2 in the first box and leaves the other
    // four at 0.
    const std::pair<QString, DayBoxes> cases[] = {
        {u"[5],[0],[10],[0],[0]"_s, {4, 0, 9, 0, 0}},
        {u"[1],[25],[0],[0],[0]"_s, {0, 24, 0, 0, 0}}, // "[1]" is no day: stored back as "[0]"
        {u"[31],[26],[x],[2],[0]"_s, {0, 0, 0, 1, 0}}, // beyond 25 or not a number: "선택"
        {u"[3]"_s, {2, 0, 0, 0, 0}},
        {u""_s, {0, 0, 0, 0, 0}},
    };
    for (const auto& [stored, boxes] : cases)
        EXPECT_EQ(parseDayList(stored), boxes) << stored.toStdString();
    EXPECT_EQ(buildDayList(parseDayList(u"[1],[0],[0],[0],[0]"_s)), kNoDays);
}

TEST(AutoWithdrawalSection, TheServiceAndApplyFollowTheOperatorsSwitches)
{
    CompanySettings kftcOn;
    kftcOn.kftcAutoUse = u"Y"_s;
    kftcOn.kftcAutoFileFlags = u"NY"_s;
    kftcOn.settleDiv = u"0000"_s;
    CompanySettings kftcOff = kftcOn;
    kftcOff.kftcAutoFileFlags = u"YN"_s;
    CompanySettings kftcCard = kftcOn;
    kftcCard.settleDiv = u"0001"_s;
    kftcCard.creditAutoUse = u"Y"_s;
    CompanySettings kftcOffCard = kftcOff;
    kftcOffCard.settleDiv = u"0001"_s;
    CompanySettings relayOn;
    // Only the eighth character separates the two relay rows: 2 here for on, 1 below for off.
    relayOn.cmsSet = u"00000002000"_s;
    relayOn.settleDiv = u"0000"_s;
    CompanySettings relayOffCard = relayOn;
    relayOffCard.cmsSet = u"00000001000"_s;
    relayOffCard.settleDiv = u"0001"_s;

    struct Case
    {
        const char* what;
        QString mode;
        CompanySettings row;
        AutoService service;
        bool choice;
        bool automatic;
        bool greyed;
    };
    // With cards in use the outcome depends on the mode: with KFTC off the section moves to Card
    // and offers no choice, while with the relay off it stays on Hyosung and offers one. Greyed is
    // expected only where KFTC is off and there are no cards.
    const Case cases[] = {
        {"KFTC on", u"1"_s, kftcOn, AutoService::Kftc, false, true, false},
        {"KFTC off", u"1"_s, kftcOff, AutoService::Kftc, false, false, true},
        {"KFTC on with cards", u"1"_s, kftcCard, AutoService::Kftc, true, true, false},
        {"KFTC off with cards", u"1"_s, kftcOffCard, AutoService::Card, false, false, false},
        {"relay on", u"2"_s, relayOn, AutoService::Hyosung, false, true, false},
        {"relay off with cards", u"2"_s, relayOffCard, AutoService::Hyosung, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AutoSectionState s = autoSectionState(c.mode, c.row);
        EXPECT_TRUE(s.hasService);
        EXPECT_EQ(s.service, c.service);
        EXPECT_EQ(s.serviceChoice, c.choice);
        EXPECT_EQ(s.automaticMaking, c.automatic);
        EXPECT_EQ(s.greyed, c.greyed);
    }

    EXPECT_TRUE(serviceRefused(u"1"_s, AutoService::Hyosung));
    EXPECT_TRUE(serviceRefused(u"2"_s, AutoService::Kftc));
    EXPECT_FALSE(serviceRefused(u"1"_s, AutoService::Card));
    EXPECT_FALSE(serviceRefused(u"2"_s, AutoService::Card));
    EXPECT_FALSE(serviceRefused(u"1"_s, AutoService::Kftc));
    EXPECT_EQ(appliedMessage(AutoService::Card), u"신용카드결제 자동출금 설정을 정상 적용 하였습니다."_s);
    EXPECT_EQ(appliedMessage(AutoService::Hyosung), u"효성 자동출금 설정을 정상 적용 하였습니다."_s);
}

TEST(AutoWithdrawalApply, EachServiceWritesOnlyItsColumns)
{
    test::TestDatabase t;
    t.loadSchemaFile(u"dornsystem.sql"_s);
    const QString n = QString::number(test::TestDatabase::uniqueClientNumber());
    t.session.CompanyIndex = n.toInt();
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id) VALUES (?, ?)"_s, {n, QString(u"aw"_s + n)});
    // CONCAT_WS skips NULL values, so a column left NULL would shorten the text and fail the
    // comparison instead of showing as an empty part.
    auto row = [&] {
        return t.db
            .QueryValue(u"SELECT CONCAT_WS('|', autofirtday, autosectday, autoopt, credit_autoday, credit_autoopt, "
                        u"kftc_autoday, kftc_autoopt) FROM dornsystem.admin_company WHERE inx = ?"_s,
                        {n})
            .toString();
    };
    const QString days = u"[5],[0],[10],[0],[0]"_s;
    // With false the days go to autofirtday only, and autosectday gets kNoDays with option N; with
    // true the same list goes to both and the option becomes Y.
    applyServiceDays(t.db, AutoService::Hyosung, days, false);
    EXPECT_EQ(row(), days + u"|"_s + kNoDays + u"|N|"_s + kNoDays + u"|N|"_s + kNoDays + u"|N"_s);
    applyServiceDays(t.db, AutoService::Hyosung, days, true);
    EXPECT_EQ(row(), days + u"|"_s + days + u"|Y|"_s + kNoDays + u"|N|"_s + kNoDays + u"|N"_s);
    applyServiceDays(t.db, AutoService::Card, u"[2],[0],[0],[0],[0]"_s, true);
    applyServiceDays(t.db, AutoService::Kftc, u"[0],[0],[0],[0],[25]"_s, false);
    EXPECT_EQ(row(), days + u"|"_s + days + u"|Y|[2],[0],[0],[0],[0]|Y|[0],[0],[0],[0],[25]|N"_s);

    const ServiceDays card = readServiceDays(t.db, AutoService::Card);
    EXPECT_EQ(card.days, u"[2],[0],[0],[0],[0]"_s);
    EXPECT_TRUE(card.regularAndUnpaid);
    EXPECT_FALSE(readServiceDays(t.db, AutoService::Kftc).regularAndUnpaid);
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
}

} // namespace
