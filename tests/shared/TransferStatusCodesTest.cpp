/*
 * Table test of statusText, which turns the state of a transfer file into the text shown for it in
 * a given list. Each row is copied into a FileState and the result compared whole. Road 1 takes
 * its text from the send state and road 2 from the relay state, while prossStat can override
 * either; the wording also depends on the list.
 */
#include "shared/TransferStatusCodes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::shared::TransferStatusCodes;

namespace {

struct Case
{
    StatusList list;
    // Becomes transferMode: 1 is the KFTC road, 2 the relay road.
    const char16_t* road;
    const char16_t* pross;
    int send;
    // Empty means there is no relay row, which is not the same as state 0: on the relay road,
    // empty gives no text while 0 gives 파일송신전.
    std::optional<int> relay;
    // Year, month and day in two digits each. Only month and day reach the text: 261218 is shown
    // as 12/18.
    const char16_t* recvdate;
    const char16_t* expected;
};

TEST(TransferStatusCodes, TextOfEveryListRoadAndState)
{
    // Spacing is part of the expected text and differs between similar rows: 파일처리 완료 comes from
    // prossStat 1, 파일 처리완료 from relay state 11, and PendingEb13 has two blanks before 수신예정 where
    // PendingEb21 has one. States without a wording, such as send 3 or relay 4 and 13 in the Eb13
    // list, give an empty text.
    const Case cases[] = {
        // EB13 list, KFTC road: applied first, then applying, then the send state.
        {StatusList::Eb13, u"1", u"1", 2, {}, u"", u"파일처리 완료"},
        {StatusList::Eb13, u"1", u"9", 5, {}, u"", u"파일적용중"},
        {StatusList::Eb13, u"1", u"0", 0, {}, u"", u"파일송신전"},
        {StatusList::Eb13, u"1", u"0", 1, {}, u"", u"파일송신중"},
        {StatusList::Eb13, u"1", u"0", 2, {}, u"", u"송신결과 확인중"},
        {StatusList::Eb13, u"1", u"0", 3, {}, u"", u""},
        {StatusList::Eb13, u"1", u"0", 4, {}, u"", u"파일송신 실패"},
        {StatusList::Eb13, u"1", u"0", 5, {}, u"", u"EB14 미수신"},
        {StatusList::Eb21, u"1", u"0", 5, {}, u"", u"EB22 미수신"},
        // Relay road: applied, else the relay row's state; "9" shows the relay text.
        {StatusList::Eb13, u"2", u"1", 0, 3, u"", u"파일처리 완료"},
        {StatusList::Eb13, u"2", u"9", 0, 1, u"", u"송신중"},
        {StatusList::Eb13, u"2", u"0", 0, {}, u"", u""},
        {StatusList::Eb13, u"2", u"0", 0, 0, u"", u"파일송신전"},
        {StatusList::Eb13, u"2", u"0", 0, 2, u"", u"송신중"},
        {StatusList::Eb13, u"2", u"0", 0, 3, u"", u"송신오류"},
        {StatusList::Eb13, u"2", u"0", 0, 4, u"", u""},
        {StatusList::Eb13, u"2", u"0", 0, 5, u"261218", u"12/18 수신예정"},
        {StatusList::Eb13, u"2", u"0", 0, 6, u"", u"수신중"},
        {StatusList::Eb13, u"2", u"0", 0, 7, u"", u"수신완료"},
        {StatusList::Eb13, u"2", u"0", 0, 8, u"", u"수신오류"},
        {StatusList::Eb13, u"2", u"0", 0, 9, u"", u"처리불가"},
        {StatusList::Eb13, u"2", u"0", 0, 10, u"", u"파일적용중"},
        {StatusList::Eb13, u"2", u"0", 0, 11, u"", u"파일 처리완료"},
        {StatusList::Eb13, u"2", u"0", 0, 12, u"", u"파일처리 오류"},
        {StatusList::Eb13, u"2", u"0", 0, 13, u"", u""},
        // Pending result files.
        {StatusList::PendingEb13,
         u"1",
         u"0",
         2,
         {},
         u"",
         u"파일송신결과 확인중(이 상태가 1분 이상 지속될 경우 도른 고객센터로 문의바람)"},
        {StatusList::PendingEb13, u"1", u"0", 5, {}, u"", u""},
        {StatusList::PendingEb13, u"1", u"9", 0, {}, u"", u"파일적용중"},
        {StatusList::PendingEb13, u"1", u"1", 0, {}, u"", u""},
        {StatusList::PendingEb13, u"2", u"0", 0, 5, u"261218", u"12월18일 13시  수신예정 자동처리됩니다."},
        {StatusList::PendingEb21, u"2", u"0", 0, 5, u"261218", u"12월18일 13시 수신예정 자동처리됩니다."},
        {StatusList::PendingEb21, u"2", u"9", 0, 5, u"261218", u""},
        // Card lists and the EI13 lists.
        {StatusList::CardRegistration, u"2", u"0", 0, 11, u"", u"파일 처리완료"},
        {StatusList::CardWithdrawal, u"2", u"0", 0, 10, u"", u"결과 적용중"},
        {StatusList::CardWithdrawal, u"2", u"0", 0, 11, u"", u"결과 처리완료"},
        {StatusList::CardWithdrawal, u"2", u"0", 0, 12, u"", u"결과처리 오류"},
        {StatusList::CardWithdrawal, u"2", u"1", 0, 12, u"", u"결과처리 완료"},
        {StatusList::Ei13, u"1", u"0", 0, {}, u"", u"파일송신 전"},
        {StatusList::Ei13, u"1", u"0", 1, {}, u"", u"파일송신 중"},
        {StatusList::Ei13, u"1", u"0", 5, {}, u"", u"파일처리 완료"},
        {StatusList::Ei13Rollback, u"1", u"0", 5, {}, u"", u"파일송신 완료"},
        {StatusList::Ei13Rollback, u"1", u"0", 2, {}, u"", u"파일송신전"},
    };
    for (const Case& c : cases) {
        // A new state for each row, so no field carries over from the row before.
        FileState state;
        state.transferMode = QString::fromUtf16(c.road);
        state.prossStat = QString::fromUtf16(c.pross);
        state.sendStat = c.send;
        state.relayStat = c.relay;
        state.recvdate = QString::fromUtf16(c.recvdate);
        // Only Eb21 rows get an EB21 name; the other lists, PendingEb21 included, share the EB13
        // one. A row whose text should depend on another name needs its own case here.
        state.fileName = c.list == StatusList::Eb21 ? u"EB21261201"_s : u"EB13261201"_s;
        // In a failure message a relay of -1 means no relay row; the table itself uses 0 to 13.
        EXPECT_EQ(statusText(c.list, state), QString::fromUtf16(c.expected))
            << "list " << static_cast<int>(c.list) << " road " << state.transferMode.toStdString() << " pross "
            << state.prossStat.toStdString() << " send " << c.send << " relay " << c.relay.value_or(-1);
    }
}

} // namespace
