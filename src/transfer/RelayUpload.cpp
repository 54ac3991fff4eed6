/*
 * Sends the ticked files to the bank relay's queue and turns the status of a queued file into an
 * outcome and its message box. sendRelayFiles() takes the rows one at a time, checking each for an
 * earlier send before queueing it, and answers the last inx, which pollRelayFile() can then watch.
 * showRelayPollEnd() shows nothing while the outcome is Waiting.
 */
#include "transfer/RelayUpload.h"

#include "core/AppContext.h"
#include "core/SessionState.h"
#include "transfer/RelayQueue.h"

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

constexpr int kOrgCodeLength = 8;

} // namespace

bool relayOrgCodeAccepted(const QString& orgCode)
{
    return orgCode.size() == kOrgCodeLength
           && (orgCode.startsWith(u"HS"_s) || orgCode.startsWith(u"hv"_s) || orgCode.startsWith(u"hh"_s));
}

qint64 sendRelayFiles(core::Database& db, const QList<RelaySendRow>& rows)
{
    const platform::MessageBox& messages = db.context().messages();
    if (rows.isEmpty()) {
        messages.show(u"선택한 파일이 없습니다."_s);
        return 0;
    }
    qint64 last = 0;
    for (const RelaySendRow& row : rows) {
        if (!relayRowsOfFile(db, row.fileName).isEmpty()) {
            if (!db.session().SupportMode) {
                messages.show(
                    u"이미 전송한 파일입니다. 잘못된 파일인 경우 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
                return 0;
            }
            if (!messages.ask(u"이미 전송한 파일입니다. 재 전송 하시겠습니까?"_s))
                return 0;
            // Must come before the queueing, because it deletes by file name and institution and
            // would take the new row as well.
            removeRelayRows(db, row.fileName);
        }
        last = queueRelayFile(db, row.fileName, row.count, row.amount, row.sendDeadline, row.expectedResult);
    }
    return last;
}

RelayPoll pollRelayFile(core::Database& db, qint64 inx)
{
    const std::optional<int> stat = relayFileStatus(db, inx);
    if (!stat)
        return RelayPoll::Failed;
    // 1 is the status that queueRelayRecords() leaves on a finished run row, so a file stays
    // Waiting until that value changes.
    if (*stat == 1)
        return RelayPoll::Waiting;
    if (*stat == 3 || *stat == 4 || *stat == 9)
        return RelayPoll::Failed;
    return RelayPoll::Completed;
}

void showRelayPollEnd(core::Database& db, RelayPoll outcome)
{
    const platform::MessageBox& messages = db.context().messages();
    if (outcome == RelayPoll::Completed)
        messages.show(u"파일전송을 완료 하였습니다."_s);
    else if (outcome == RelayPoll::Failed)
        messages.show(
            u"파일전송을 실패 하였습니다. 처리불가능한 파일입니다.\r\n\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
}

} // namespace velto::transfer
