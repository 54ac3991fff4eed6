#pragma once

#include "transfer/KftcModule.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace velto::transfer {

// A module call as data: the routine, its inputs in argument order (texts as
// CP949 bytes, numbers and bytes as their text) and, for a send or an
// evidence file, the path of the file that goes with it.
struct KftcCall
{
    QString routine;
    QList<QByteArray> inputs;
    QString filePath;
};

// What a call brought back: the result, the error text for
// CP_GetLastErrorMesg, the outputs in argument order (counts and sizes as
// their text) and, for a receipt, the file's bytes.
struct KftcAnswer
{
    std::int16_t result = 0;
    QString error;
    QList<QString> out;
    QByteArray file;
    bool hasFile = false;
    QString session; // the session a CP_CMSInit opened
};

// The result of a call that reached nothing: no link, no connection, the
// request refused by the link itself (a 4xx status), or one the module would
// not send. The centre did nothing; the caller may undo what it prepared.
inline constexpr std::int16_t kKftcLinkFailure = 99;
// The result of a call whose request went out and whose complete answer never
// came back: silence, a reset or a cut answer, a 5xx status, or an answer that
// cannot be read. The centre may have acted on it: the caller keeps what it
// handed over as held and never sends it again until the outcome is known.
inline constexpr std::int16_t kKftcLinkUnknown = 98;

// Whether a name from the module may become part of a path: a kind and
// MMDD, "E", a capital and six digits.
bool isKftcWorkFileName(const QByteArray& name);
// Four capitals and six digits.
bool isKftcPartnerId(const QString& id);

// The twenty routines over one call function: the inputs are gathered in
// argument order, the answer's outputs are written into the caller's buffers
// and counts, and a received file is stored under root/<kind>/<name> through a
// temporary name. CP_GetLastErrorMesg answers the error text of the last call.
class KftcCallModule : public KftcModule
{
public:
    std::int16_t CP_CMSInit(const QByteArray& root, const QByteArray& orgCode, const QByteArray& orgPassword,
                            const QByteArray& empty, const QByteArray& partnerId, std::int16_t size, std::int32_t& info,
                            KftcListBuffer& buffer) override;
    std::int16_t CP_CMSLogout(std::int16_t lastResult) override;
    std::int16_t CP_GetLastErrorMesg(KftcReplyBuffer& buffer) override;
    std::int16_t CP_MonthLimitReq(KftcReplyBuffer& limit, KftcReplyBuffer& remainder) override;
    std::int16_t CP_CMSNotice(std::int16_t size, std::int16_t& count, std::int32_t& info,
                              KftcListBuffer& buffer) override;
    std::int16_t CP_GetCnfResultSendFile(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                         std::int16_t size, std::int16_t& count, const QByteArray& zero,
                                         std::int32_t& info, KftcListBuffer& buffer) override;
    std::int16_t CP_GetCancelFileCnf(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                     std::int16_t size, std::int16_t& count, std::int32_t& info,
                                     KftcListBuffer& buffer) override;
    std::int16_t CP_GetReverseRecvFileCnf(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                          std::int16_t size, std::int16_t& count, std::int32_t& info,
                                          KftcListBuffer& buffer) override;
    std::int16_t CP_GetRecvFileContents(const QByteArray& code, const QByteArray& from, const QByteArray& to, char kind,
                                        std::int16_t size, std::int16_t& count, std::int32_t& info,
                                        KftcListBuffer& buffer) override;
    std::int16_t CP_SendCMSFile(const QByteArray& fileName, double size, KftcReplyBuffer& buffer) override;
    std::int16_t CP_GetResultSendFile(const QByteArray& code, const QByteArray& fileDate, const QByteArray& fileName,
                                      std::int16_t size, std::int32_t& info, KftcListBuffer& buffer) override;
    std::int16_t CP_CancelSendFile(const QByteArray& code, const QByteArray& fileDate, const QByteArray& fileName,
                                   KftcReplyBuffer& reply) override;
    std::int16_t CP_GetCMSFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                               KftcReplyBuffer& buffer) override;
    std::int16_t CP_GetExpiredCMSFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                      KftcReplyBuffer& buffer) override;
    std::int16_t CP_GetReverseRecvFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                       KftcReplyBuffer& buffer) override;
    std::int16_t CP_ReceiptInfoReq(const QByteArray& fileName, KftcReplyBuffer& bank, KftcReplyBuffer& depositDate,
                                   std::int32_t& billedCount, KftcReplyBuffer& billedAmount,
                                   std::int32_t& withdrawnCount, KftcReplyBuffer& withdrawnAmount, KftcReplyBuffer& fee,
                                   KftcReplyBuffer& netDeposit) override;
    std::int16_t CP_AdditionalServiceInfoReq(char service, const QByteArray& from, const QByteArray& to,
                                             std::int32_t& count, KftcListBuffer& buffer) override;
    std::int16_t CP_AdditionalServiceSendEimgFile(char service, const QByteArray& bankCode, const QByteArray& account,
                                                  const QByteArray& payerNumber, const QByteArray& holderId,
                                                  const QByteArray& agreed, char evidenceKind,
                                                  const QByteArray& extension, double size,
                                                  KftcReplyBuffer& buffer) override;
    std::int16_t CP_AdditionalServiceReq(char service, const QByteArray& bankCode, const QByteArray& account,
                                         const QByteArray& payerNumber, const QByteArray& holderId,
                                         KftcReplyBuffer& buffer) override;
    std::int16_t CP_AdditionalServiceRes(char service, const QByteArray& requestKey, KftcReplyBuffer& code,
                                         KftcReplyBuffer& holderName) override;

    // The work-folder root the last CP_CMSInit named (as a local path).
    QString root() const { return m_root; }

protected:
    // Makes the call; a call that reached nothing gives kKftcLinkFailure and a
    // text, one whose answer was lost after it went out kKftcLinkUnknown.
    virtual KftcAnswer call(const KftcCall& call) = 0;

private:
    // Runs the call; a failed answer keeps its error text for CP_GetLastErrorMesg.
    KftcAnswer run(KftcCall c);
    std::int16_t receive(const QString& routine, const QByteArray& fileName, const QByteArray& fileDate, double& size,
                         KftcReplyBuffer& buffer);
    std::int16_t fail(const QString& text);

    QString m_root;
    QString m_lastError;
};

} // namespace velto::transfer
