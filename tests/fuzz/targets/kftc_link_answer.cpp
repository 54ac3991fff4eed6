#include "platform/Cp949.h"
#include "fuzz/FuzzTarget.h"
#include "transfer/KftcLinkModule.h"

#include <optional>

using namespace Qt::StringLiterals;
using namespace velto::transfer;

namespace {

// The link module with the network taken out: every call gets the one answer
// under test, as the link would have sent it.
class AnsweringModule final : public KftcCallModule
{
public:
    explicit AnsweringModule(std::optional<KftcAnswer> answer) : m_answer(std::move(answer)) {}

protected:
    KftcAnswer call(const KftcCall&) override
    {
        if (m_answer)
            return *m_answer;
        KftcAnswer failed;
        failed.result = kKftcLinkFailure;
        failed.error = u"금결원 송수신모듈의 응답을 읽을 수 없습니다."_s;
        return failed;
    }

private:
    std::optional<KftcAnswer> m_answer;
};

// A list as the send, receive and add-on screens read it: the module's count
// of records of their field width.
void readList(const KftcListBuffer& buffer, int count)
{
    const QString text = kftcText(buffer);
    for (const int width : {7, 10, 12}) {
        QStringList fields;
        if (!splitKftcRecords(text, count, width, fields))
            continue;
        if (count > 0 && fields.size() < static_cast<qsizetype>(count) * width)
            __builtin_trap();
        for (const QString& field : fields) {
            const qsizetype n = fmtKftcDate(field).size();
            if (n != 0 && n != 10 && n != 19)
                __builtin_trap();
            (void)kftcUndash(field);
        }
    }
}

} // namespace

// The answers of the KFTC link (a web peer): read into the module's outputs,
// the buffers and counts the screens read, and a received file stored only
// under the work folder.
VELTO_FUZZ_TARGET(kftc_link_answer)
{
    const std::optional<KftcAnswer> answer = readKftcLinkAnswer(velto::fuzz::bytes(data, size));
    if (answer && !answer->hasFile && !answer->file.isEmpty())
        __builtin_trap();
    AnsweringModule m(answer);
    const QByteArray root = velto::platform::Cp949::encode(velto::fuzz::scratchFolder());
    KftcListBuffer list;
    KftcReplyBuffer reply;
    KftcReplyBuffer reply2;
    KftcReplyBuffer more[6];
    std::int32_t info = 0;
    std::int16_t count = 0;
    std::int32_t count32 = 0;
    double fileSize = 0;

    (void)m.CP_CMSInit(root, "9912345678", "pw", "", "DORN000001", kKftcListSize, info, list);
    readList(list, 0);
    (void)m.CP_MonthLimitReq(reply, reply2);
    (void)m.CP_CMSNotice(kKftcListSize, count, info, list);
    readList(list, count);
    (void)m.CP_GetCnfResultSendFile(kKftcListCode, "20261201", "20261217", kKftcListSize, count, "0", info, list);
    readList(list, count);
    (void)m.CP_GetCancelFileCnf(kKftcListCode, "20261201", "20261217", kKftcListSize, count, info, list);
    readList(list, count);
    (void)m.CP_GetReverseRecvFileCnf(kKftcListCode, "20261201", "20261217", kKftcListSize, count, info, list);
    readList(list, count);
    (void)m.CP_GetRecvFileContents(kKftcListCode, "20261201", "20261217", 'A', kKftcListSize, count, info, list);
    readList(list, count);
    (void)m.CP_SendCMSFile("EB211217", 300, reply);
    (void)m.CP_GetResultSendFile(kKftcListCode, "20261217", "EB211217", kKftcListSize, info, list);
    readList(list, 1);
    (void)m.CP_CancelSendFile(kKftcListCode, "20261217", "EB211217", reply);
    (void)m.CP_GetCMSFile("EB221217", "20261217", fileSize, reply);
    (void)m.CP_GetExpiredCMSFile("EB111217", "20261217", fileSize, reply);
    (void)m.CP_GetReverseRecvFile("EB141217", "20261217", fileSize, reply);
    (void)m.CP_ReceiptInfoReq("EB221217", reply, reply2, count32, more[0], info, more[1], more[2], more[3]);
    (void)fmtKftcDate(kftcText(reply2));
    (void)m.CP_AdditionalServiceInfoReq('1', "20261201", "20261217", count32, list);
    readList(list, static_cast<int>(count32));
    (void)m.CP_AdditionalServiceSendEimgFile('1', "004", "1111", "0000000007", "800101", "Y", '1', "jpg", 10, reply);
    (void)m.CP_AdditionalServiceReq('1', "004", "1111", "0000000007", "800101", reply);
    (void)m.CP_AdditionalServiceRes('1', "KEY", reply, reply2);
    (void)m.CP_GetLastErrorMesg(reply);
    (void)kftcText(reply);
    (void)m.CP_CMSLogout(0);
}
