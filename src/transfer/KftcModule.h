#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace velto::transfer {

// A writable buffer the module fills with zero-terminated CP949 text. The
// caller owns it; the module writes at most N bytes into it.
template<std::size_t N>
class KftcBuffer final
{
public:
    static constexpr std::size_t capacity = N;

    char* data() { return m_bytes.data(); }
    const char* data() const { return m_bytes.data(); }
    void clear() { m_bytes.fill('\0'); }
    // Copies bytes in, cut to the buffer; the rest is zero.
    void assign(const QByteArray& bytes)
    {
        clear();
        const std::size_t n = std::min<std::size_t>(N, static_cast<std::size_t>(bytes.size()));
        std::copy_n(bytes.constData(), n, m_bytes.data());
    }
    // The bytes up to the first NUL (all of them when there is none).
    QByteArray bytes() const;

private:
    std::array<char, N> m_bytes{};
};

template<std::size_t N>
QByteArray KftcBuffer<N>::bytes() const
{
    std::size_t n = 0;
    while (n < N && m_bytes[n] != '\0')
        ++n;
    return QByteArray(m_bytes.data(), static_cast<qsizetype>(n));
}

using KftcListBuffer = KftcBuffer<30000>;
using KftcReplyBuffer = KftcBuffer<1024>;

// The size the screen passes with every list buffer.
inline constexpr std::int16_t kKftcListSize = 30000;

// The institution's code the screen passes first to its list calls.
inline const QByteArray kKftcListCode = QByteArrayLiteral("EA");

// KFTC's communication module: its twenty routines in their argument order.
// Inputs are CP949 bytes the module cannot change; outputs go into buffers the
// caller owns; every routine answers 0 on success, another code on failure.
class KftcModule
{
public:
    virtual ~KftcModule() = default;

    virtual std::int16_t CP_CMSInit(const QByteArray& root, const QByteArray& orgCode, const QByteArray& orgPassword,
                                    const QByteArray& empty, const QByteArray& partnerId, std::int16_t size,
                                    std::int32_t& info, KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_CMSLogout(std::int16_t lastResult) = 0;
    virtual std::int16_t CP_GetLastErrorMesg(KftcReplyBuffer& buffer) = 0;
    virtual std::int16_t CP_MonthLimitReq(KftcReplyBuffer& limit, KftcReplyBuffer& remainder) = 0;
    virtual std::int16_t CP_CMSNotice(std::int16_t size, std::int16_t& count, std::int32_t& info,
                                      KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_GetCnfResultSendFile(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                                 std::int16_t size, std::int16_t& count, const QByteArray& zero,
                                                 std::int32_t& info, KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_GetCancelFileCnf(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                             std::int16_t size, std::int16_t& count, std::int32_t& info,
                                             KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_GetReverseRecvFileCnf(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                                  std::int16_t size, std::int16_t& count, std::int32_t& info,
                                                  KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_GetRecvFileContents(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                                char kind, std::int16_t size, std::int16_t& count, std::int32_t& info,
                                                KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_SendCMSFile(const QByteArray& fileName, double size, KftcReplyBuffer& buffer) = 0;
    virtual std::int16_t CP_GetResultSendFile(const QByteArray& code, const QByteArray& fileDate,
                                              const QByteArray& fileName, std::int16_t size, std::int32_t& info,
                                              KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_CancelSendFile(const QByteArray& code, const QByteArray& fileDate,
                                           const QByteArray& fileName, KftcReplyBuffer& reply) = 0;
    virtual std::int16_t CP_GetCMSFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                       KftcReplyBuffer& buffer) = 0;
    virtual std::int16_t CP_GetExpiredCMSFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                              KftcReplyBuffer& buffer) = 0;
    virtual std::int16_t CP_GetReverseRecvFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                               KftcReplyBuffer& buffer) = 0;
    virtual std::int16_t CP_ReceiptInfoReq(const QByteArray& fileName, KftcReplyBuffer& bank,
                                           KftcReplyBuffer& depositDate, std::int32_t& billedCount,
                                           KftcReplyBuffer& billedAmount, std::int32_t& withdrawnCount,
                                           KftcReplyBuffer& withdrawnAmount, KftcReplyBuffer& fee,
                                           KftcReplyBuffer& netDeposit) = 0;
    virtual std::int16_t CP_AdditionalServiceInfoReq(char service, const QByteArray& from, const QByteArray& to,
                                                     std::int32_t& count, KftcListBuffer& buffer) = 0;
    virtual std::int16_t CP_AdditionalServiceSendEimgFile(char service, const QByteArray& bankCode,
                                                          const QByteArray& account, const QByteArray& payerNumber,
                                                          const QByteArray& holderId, const QByteArray& agreed,
                                                          char evidenceKind, const QByteArray& extension, double size,
                                                          KftcReplyBuffer& buffer) = 0;
    virtual std::int16_t CP_AdditionalServiceReq(char service, const QByteArray& bankCode, const QByteArray& account,
                                                 const QByteArray& payerNumber, const QByteArray& holderId,
                                                 KftcReplyBuffer& buffer) = 0;
    virtual std::int16_t CP_AdditionalServiceRes(char service, const QByteArray& requestKey, KftcReplyBuffer& code,
                                                 KftcReplyBuffer& holderName) = 0;
};

// The module's routine names, in the order above.
const QStringList& kftcRoutineNames();

// Module text: the bytes up to the first NUL, as Unicode, trimmed.
QString kftcText(const QByteArray& bytes);
template<std::size_t N>
QString kftcText(const KftcBuffer<N>& buffer)
{
    return kftcText(buffer.bytes());
}

// A list answer split at "|" into count records of width fields each; false
// (fields emptied) when the text holds fewer than count × width fields, so
// that no record is read past the end. A negative count or width fails too.
bool splitKftcRecords(const QString& text, int count, int width, QStringList& fields);

// A text as the module's CP949 input.
QByteArray kftcBytes(const QString& text);
// A date of a list cell or a period without its "-" and "/".
QString kftcUndash(QString date);
// The comma-separated widths or alignments of a list's column set.
QList<int> kftcNumberList(const QString& text);

// A module date for the lists: yyyymmdd gives yyyy-mm-dd, yyyymmddhhmmss gives
// yyyy-mm-dd hh:mm:ss (after trimming); any other text gives the empty text.
QString fmtKftcDate(const QString& text);

} // namespace velto::transfer
