/*
 * Turns the stored state of a transfer file into the status text of a list. statusText decides
 * which of the codes speaks, by the kind of list, the progress of applying and the transfer mode,
 * and hands the send code to sendStatText or the relay code to relayStatText. Nothing is stored or
 * looked up, and a code without a text of its own gives an empty string.
 */
#include "shared/TransferStatusCodes.h"

using namespace Qt::StringLiterals;

namespace velto::shared::TransferStatusCodes {

namespace {

bool isPending(StatusList list)
{
    return list == StatusList::PendingEb13 || list == StatusList::PendingEb21;
}

// "22" for the withdrawal lists, "14" for the others.
QString resultKindNumber(StatusList list)
{
    return list == StatusList::Eb21 || list == StatusList::PendingEb21 ? u"22"_s : u"14"_s;
}

} // namespace

QString sendStatText(StatusList list, int sendStat, const QString& fileName)
{
    // This list knows two texts only: every code other than 5, a failed send included, reads as
    // not yet sent.
    if (list == StatusList::Ei13Rollback)
        return sendStat == 5 ? u"파일송신 완료"_s : u"파일송신전"_s;
    if (list == StatusList::Ei13) {
        switch (sendStat) {
        case 0:
            return u"파일송신 전"_s;
        case 1:
            return u"파일송신 중"_s;
        case 2:
            return u"송신결과 확인중"_s;
        case 4:
            return u"파일송신 실패"_s;
        case 5:
            return u"파일처리 완료"_s;
        default:
            return {};
        }
    }
    // Codes 4 and 5 have no text in the pending lists and leave the status blank.
    if (isPending(list)) {
        switch (sendStat) {
        case 0:
            return u"파일송신전"_s;
        case 1:
            return u"파일송신중"_s;
        case 2:
            return u"파일송신결과 확인중(이 상태가 1분 이상 지속될 경우 도른 고객센터로 문의바람)"_s;
        default:
            return {};
        }
    }
    switch (sendStat) {
    case 0:
        return u"파일송신전"_s;
    case 1:
        return u"파일송신중"_s;
    case 2:
        return u"송신결과 확인중"_s;
    case 4:
        return u"파일송신 실패"_s;
    case 5:
        // Names the result file still awaited: a file name starting with "EB" gives "EB14 미수신" in
        // the Eb13 list and "EB22 미수신" in the Eb21 list.
        return fileName.left(2) + resultKindNumber(list) + u" 미수신"_s;
    default:
        return {};
    }
}

QString relayStatText(StatusList list, std::optional<int> relayStat, const QString& recvdate)
{
    // No relay code at all gives a blank, unlike code 0, which reads as not yet sent.
    if (!relayStat)
        return {};
    switch (*relayStat) {
    case 0:
        return u"파일송신전"_s;
    case 1:
    case 2:
        return u"송신중"_s;
    case 3:
        return u"송신오류"_s;
    case 5:
        if (list == StatusList::PendingEb13)
            return recvdate.mid(2, 2) + u"월"_s + recvdate.mid(4, 2) + u"일 13시  수신예정 자동처리됩니다."_s;
        if (list == StatusList::PendingEb21)
            return recvdate.mid(2, 2) + u"월"_s + recvdate.mid(4, 2) + u"일 13시 수신예정 자동처리됩니다."_s;
        // recvdate is cut as yymmdd: "250314" gives "03/14 수신예정". A four-digit year would shift
        // both parts.
        return recvdate.mid(2, 2) + u'/' + recvdate.mid(4, 2) + u" 수신예정"_s;
    case 6:
        return u"수신중"_s;
    case 7:
        return u"수신완료"_s;
    case 8:
        return u"수신오류"_s;
    case 9:
        return u"처리불가"_s;
    case 10:
        return list == StatusList::CardWithdrawal ? u"결과 적용중"_s : u"파일적용중"_s;
    case 11:
        return list == StatusList::CardWithdrawal ? u"결과 처리완료"_s : u"파일 처리완료"_s;
    case 12:
        return list == StatusList::CardWithdrawal ? u"결과처리 오류"_s : u"파일처리 오류"_s;
    default:
        return {};
    }
}

QString statusText(StatusList list, const FileState& state)
{
    switch (list) {
    case StatusList::Ei13:
    case StatusList::Ei13Rollback:
        return sendStatText(list, state.sendStat, state.fileName);
    case StatusList::CardRegistration:
        // Only Applied overrides the relay code here; while the file is being applied, the relay
        // code still speaks. The transfer mode is not asked.
        if (state.prossStat == Applied)
            return u"파일처리 완료"_s;
        return relayStatText(list, state.relayStat, state.recvdate);
    case StatusList::CardWithdrawal:
        if (state.prossStat == Applied)
            return u"결과처리 완료"_s;
        return relayStatText(list, state.relayStat, state.recvdate);
    case StatusList::PendingEb13:
    case StatusList::PendingEb21:
        if (state.transferMode == u"2"_s) {
            // Through the relay, a pending file has a text only until applying begins.
            if (state.prossStat != NotApplied)
                return {};
            return relayStatText(list, state.relayStat, state.recvdate);
        }
        // Must stand before the NotApplied test below, which would otherwise blank a file that is
        // being applied.
        if (state.prossStat == Applying)
            return u"파일적용중"_s;
        if (state.prossStat != NotApplied)
            return {};
        return sendStatText(list, state.sendStat, state.fileName);
    case StatusList::Eb13:
    case StatusList::Eb21:
        break;
    }
    // Applied outranks both transfer modes, so a finished file no longer shows its send or relay
    // code.
    if (state.prossStat == Applied)
        return u"파일처리 완료"_s;
    if (state.transferMode == u"2"_s)
        return relayStatText(list, state.relayStat, state.recvdate);
    // Reached only outside mode "2"; there the relay's own code 10 tells that applying is under
    // way.
    if (state.prossStat == Applying)
        return u"파일적용중"_s;
    return sendStatText(list, state.sendStat, state.fileName);
}

} // namespace velto::shared::TransferStatusCodes
