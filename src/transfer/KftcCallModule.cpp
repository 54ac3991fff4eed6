/*
 * Turns every module routine except CP_GetLastErrorMesg into a KftcCall, passes it through run to
 * the virtual call, and unpacks the outputs of the KftcAnswer by position into the caller's
 * arguments. CP_CMSInit has to come first, since it sets m_root, under which files to send,
 * received files and evidence copies are found or stored. Failures leave their text in
 * m_lastError, which CP_GetLastErrorMesg hands out. The three receipts share receive, which checks
 * the name, makes the call and stores the file.
 */
#include "transfer/KftcCallModule.h"

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "shared/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// Callers write qint64{size} because a std::int16_t converts equally well to qint64 and to double,
// which would leave the choice of overload ambiguous.
QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

// Format 'f' with no decimals keeps a large size in plain digits: 1234567 goes out as "1234567",
// where the default format would give "1.23457e+06".
QByteArray number(double n)
{
    return QByteArray::number(n, 'f', 0);
}

QByteArray byte(char c)
{
    return QByteArray(1, c);
}

// Output i goes back to CP949, the encoding of the module's texts. value(i) gives an empty text
// past the end of the list, so an answer with fewer outputs, such as a link failure, ends in an
// empty assign and not in an index error.
template<std::size_t N>
void put(KftcBuffer<N>& buffer, const KftcAnswer& a, int i)
{
    buffer.assign(platform::Cp949::encode(a.out.value(i)));
}

// Takes the integer counts and info values. A missing or non-numeric output sets 0, so a number
// the caller held from a former call does not survive a failed one.
template<typename T>
void put(T& count, const KftcAnswer& a, int i)
{
    bool ok = false;
    const qint64 n = a.out.value(i).trimmed().toLongLong(&ok);
    count = ok ? static_cast<T>(n) : T{};
}

// A plain function wins over the template for a double, so sizes are parsed here. "2048.0" gives
// 2048, while toLongLong would refuse it and leave 0.
void put(double& size, const KftcAnswer& a, int i)
{
    bool ok = false;
    const double n = a.out.value(i).trimmed().toDouble(&ok);
    size = ok ? n : 0.0;
}

// Both callers have passed the name through isKftcWorkFileName before, so it holds ASCII only and
// Latin-1 loses nothing.
QString localName(const QByteArray& name)
{
    return QString::fromLatin1(name);
}

} // namespace

// EB210315 passes, while eb210315 and EB21031 do not. The pattern admits no dot or separator,
// which is what lets the callers use the first four characters as a folder name. Month and day are
// not checked as a date: EB219999 passes too.
bool isKftcWorkFileName(const QByteArray& name)
{
    // Anchored at the true end: "$" alone would let a final line break through.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"E[A-Z][0-9]{6}"_s));
    return pattern.match(QString::fromLatin1(name)).hasMatch();
}

bool isKftcPartnerId(const QString& id)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[A-Z]{4}[0-9]{6}"_s));
    return pattern.match(id).hasMatch();
}

// Lets a routine record its message and return in one statement. It serves refusals before a call
// as well as local file errors after one.
std::int16_t KftcCallModule::fail(const QString& text)
{
    m_lastError = text;
    return kKftcLinkFailure;
}

// Routines go through here and not straight to call, so that the error text is kept. A result of 0
// leaves m_lastError as it was, so the text belongs to the latest failure and is worth reading
// only after a non-zero result.
KftcAnswer KftcCallModule::run(KftcCall c)
{
    KftcAnswer a = call(c);
    if (a.result != 0)
        m_lastError = a.error;
    return a;
}

std::int16_t KftcCallModule::CP_CMSInit(const QByteArray& root, const QByteArray& orgCode,
                                        const QByteArray& orgPassword, const QByteArray& empty,
                                        const QByteArray& partnerId, std::int16_t size, std::int32_t& info,
                                        KftcListBuffer& buffer)
{
    // The root is taken over before the call and stays even when the start fails. It arrives in
    // CP949 and is decoded for use in local paths.
    m_root = platform::Cp949::decode(root);
    const KftcAnswer a =
        run({u"CP_CMSInit"_s, {root, orgCode, orgPassword, empty, partnerId, number(qint64{size})}, {}});
    put(info, a, 0);
    put(buffer, a, 1);
    return a.result;
}

std::int16_t KftcCallModule::CP_CMSLogout(std::int16_t lastResult)
{
    return run({u"CP_CMSLogout"_s, {number(qint64{lastResult})}, {}}).result;
}

// Answers from memory without going through run, so asking for the message makes no call and
// cannot replace the text being asked for.
std::int16_t KftcCallModule::CP_GetLastErrorMesg(KftcReplyBuffer& buffer)
{
    buffer.assign(platform::Cp949::encode(m_lastError));
    return 0;
}

std::int16_t KftcCallModule::CP_MonthLimitReq(KftcReplyBuffer& limit, KftcReplyBuffer& remainder)
{
    const KftcAnswer a = run({u"CP_MonthLimitReq"_s, {}, {}});
    put(limit, a, 0);
    put(remainder, a, 1);
    return a.result;
}

std::int16_t KftcCallModule::CP_CMSNotice(std::int16_t size, std::int16_t& count, std::int32_t& info,
                                          KftcListBuffer& buffer)
{
    const KftcAnswer a = run({u"CP_CMSNotice"_s, {number(qint64{size})}, {}});
    put(count, a, 0);
    put(info, a, 1);
    put(buffer, a, 2);
    return a.result;
}

// zero stands between count and info in the signature but is an input, so it travels last among
// the inputs, and the outputs keep positions 0 to 2 as in the other counted lists.
std::int16_t KftcCallModule::CP_GetCnfResultSendFile(const QByteArray& code, const QByteArray& from,
                                                     const QByteArray& to, std::int16_t size, std::int16_t& count,
                                                     const QByteArray& zero, std::int32_t& info, KftcListBuffer& buffer)
{
    const KftcAnswer a = run({u"CP_GetCnfResultSendFile"_s, {code, from, to, number(qint64{size}), zero}, {}});
    put(count, a, 0);
    put(info, a, 1);
    put(buffer, a, 2);
    return a.result;
}

std::int16_t KftcCallModule::CP_GetCancelFileCnf(const QByteArray& code, const QByteArray& from, const QByteArray& to,
                                                 std::int16_t size, std::int16_t& count, std::int32_t& info,
                                                 KftcListBuffer& buffer)
{
    const KftcAnswer a = run({u"CP_GetCancelFileCnf"_s, {code, from, to, number(qint64{size})}, {}});
    put(count, a, 0);
    put(info, a, 1);
    put(buffer, a, 2);
    return a.result;
}

std::int16_t KftcCallModule::CP_GetReverseRecvFileCnf(const QByteArray& code, const QByteArray& from,
                                                      const QByteArray& to, std::int16_t size, std::int16_t& count,
                                                      std::int32_t& info, KftcListBuffer& buffer)
{
    const KftcAnswer a = run({u"CP_GetReverseRecvFileCnf"_s, {code, from, to, number(qint64{size})}, {}});
    put(count, a, 0);
    put(info, a, 1);
    put(buffer, a, 2);
    return a.result;
}

// The order of the inputs is the contract with the other side, as they travel without names: code,
// from, to, kind, size. Moving one here would silently change its meaning there.
std::int16_t KftcCallModule::CP_GetRecvFileContents(const QByteArray& code, const QByteArray& from,
                                                    const QByteArray& to, char kind, std::int16_t size,
                                                    std::int16_t& count, std::int32_t& info, KftcListBuffer& buffer)
{
    const KftcAnswer a = run({u"CP_GetRecvFileContents"_s, {code, from, to, byte(kind), number(qint64{size})}, {}});
    put(count, a, 0);
    put(info, a, 1);
    put(buffer, a, 2);
    return a.result;
}

// Both refusals come before run, so nothing has gone out and kKftcLinkFailure tells the caller
// that it may undo what it prepared.
std::int16_t KftcCallModule::CP_SendCMSFile(const QByteArray& fileName, double size, KftcReplyBuffer& buffer)
{
    if (!isKftcWorkFileName(fileName))
        return fail(u"송신할 파일명이 올바르지 않습니다."_s);
    const QString name = localName(fileName);
    // The folder is the first four characters of the name: EB210315 is looked for as EB21/EB210315
    // under the root.
    const QString path = platform::joinPath(m_root, name.left(4), name);
    if (m_root.isEmpty() || !QFileInfo(path).isFile())
        return fail(u"송신할 파일을 찾을 수 없습니다."_s);
    const KftcAnswer a = run({u"CP_SendCMSFile"_s, {fileName, number(size)}, path});
    put(buffer, a, 0);
    return a.result;
}

// This list has no count, so info and buffer sit at positions 0 and 1, one lower than in the
// counted lists.
std::int16_t KftcCallModule::CP_GetResultSendFile(const QByteArray& code, const QByteArray& fileDate,
                                                  const QByteArray& fileName, std::int16_t size, std::int32_t& info,
                                                  KftcListBuffer& buffer)
{
    const KftcAnswer a = run({u"CP_GetResultSendFile"_s, {code, fileDate, fileName, number(qint64{size})}, {}});
    put(info, a, 0);
    put(buffer, a, 1);
    return a.result;
}

std::int16_t KftcCallModule::CP_CancelSendFile(const QByteArray& code, const QByteArray& fileDate,
                                               const QByteArray& fileName, KftcReplyBuffer& reply)
{
    const KftcAnswer a = run({u"CP_CancelSendFile"_s, {code, fileDate, fileName}, {}});
    put(reply, a, 0);
    return a.result;
}

// size is both input and output: the caller's value goes out with the request, then the answer's
// value replaces it, also when the call failed, where a missing output makes it 0.
std::int16_t KftcCallModule::receive(const QString& routine, const QByteArray& fileName, const QByteArray& fileDate,
                                     double& size, KftcReplyBuffer& buffer)
{
    if (!isKftcWorkFileName(fileName))
        return fail(u"수신할 파일명이 올바르지 않습니다."_s);
    KftcAnswer a = run({routine, {fileName, fileDate, number(size)}, {}});
    put(size, a, 0);
    put(buffer, a, 1);
    // A failed call and an answer without a file both end here with the result as it came, and the
    // work folder is left alone.
    if (a.result != 0 || !a.hasFile)
        return a.result;
    const QString name = localName(fileName);
    const QString folder = platform::joinPath(m_root, name.left(4));
    if (m_root.isEmpty() || !QDir().mkpath(folder))
        return fail(u"수신한 파일을 저장할 수 없습니다."_s);
    // A file of that name in the work folder has not been applied yet (an applied one
    // leaves for the archive): the same file again changes nothing, another one never
    // takes its place.
    const QString existing = shared::findEntry(folder, name);
    if (QFileInfo(existing).isFile()) {
        QFile old(existing);
        // The comparison covers the whole content, so receiving the same file twice succeeds
        // without a write. A file that cannot be opened counts as a different one and is refused
        // below.
        if (old.open(QIODevice::ReadOnly) && old.readAll() == a.file)
            return 0;
        return fail(u"작업폴더에 아직 적용하지 않은 같은 이름의 파일("_s + QFileInfo(existing).fileName()
                    + u")이 있어 수신한 파일을 저장하지 않았습니다. 그 파일을 먼저 적용하여 주십시오."_s);
    }
    // Written under a temporary name and renamed into place once complete.
    QSaveFile file(platform::joinPath(folder, name));
    // commit has to come last: when opening or a full write fails it is not reached, and QSaveFile
    // drops its temporary file, so no partial file shows up under the real name.
    if (!file.open(QIODevice::WriteOnly) || file.write(a.file) != a.file.size() || !file.commit())
        return fail(u"수신한 파일을 저장할 수 없습니다."_s);
    return 0;
}

// The three receipts differ only in the routine name they pass on, so a change to the checks or
// the storing in receive reaches all of them.
std::int16_t KftcCallModule::CP_GetCMSFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                           KftcReplyBuffer& buffer)
{
    return receive(u"CP_GetCMSFile"_s, fileName, fileDate, size, buffer);
}

std::int16_t KftcCallModule::CP_GetExpiredCMSFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                                  KftcReplyBuffer& buffer)
{
    return receive(u"CP_GetExpiredCMSFile"_s, fileName, fileDate, size, buffer);
}

std::int16_t KftcCallModule::CP_GetReverseRecvFile(const QByteArray& fileName, const QByteArray& fileDate, double& size,
                                                   KftcReplyBuffer& buffer)
{
    return receive(u"CP_GetReverseRecvFile"_s, fileName, fileDate, size, buffer);
}

// The type of each argument picks the put overload: the two counts are parsed as numbers, while
// the amounts, fee and deposit stay text in their buffers. Positions 0 to 7 follow the signature.
std::int16_t KftcCallModule::CP_ReceiptInfoReq(const QByteArray& fileName, KftcReplyBuffer& bank,
                                               KftcReplyBuffer& depositDate, std::int32_t& billedCount,
                                               KftcReplyBuffer& billedAmount, std::int32_t& withdrawnCount,
                                               KftcReplyBuffer& withdrawnAmount, KftcReplyBuffer& fee,
                                               KftcReplyBuffer& netDeposit)
{
    const KftcAnswer a = run({u"CP_ReceiptInfoReq"_s, {fileName}, {}});
    put(bank, a, 0);
    put(depositDate, a, 1);
    put(billedCount, a, 2);
    put(billedAmount, a, 3);
    put(withdrawnCount, a, 4);
    put(withdrawnAmount, a, 5);
    put(fee, a, 6);
    put(netDeposit, a, 7);
    return a.result;
}

std::int16_t KftcCallModule::CP_AdditionalServiceInfoReq(char service, const QByteArray& from, const QByteArray& to,
                                                         std::int32_t& count, KftcListBuffer& buffer)
{
    const KftcAnswer a = run({u"CP_AdditionalServiceInfoReq"_s, {byte(service), from, to}, {}});
    put(count, a, 0);
    put(buffer, a, 1);
    return a.result;
}

// When no evidence copy is found the path stays empty and the request still goes out, just without
// a file.
std::int16_t KftcCallModule::CP_AdditionalServiceSendEimgFile(char service, const QByteArray& bankCode,
                                                              const QByteArray& account, const QByteArray& payerNumber,
                                                              const QByteArray& holderId, const QByteArray& agreed,
                                                              char evidenceKind, const QByteArray& extension,
                                                              double size, KftcReplyBuffer& buffer)
{
    // The evidence copy of the request: <root>/EVDC/<yyyymmdd>/<payer>.<extension>,
    // of the newest date that holds one.
    QString path;
    const QString name = platform::Cp949::decode(payerNumber) + u'.' + platform::Cp949::decode(extension);
    // Letters and digits around a single dot keep separators and ".." out of the path: "0012.jpg"
    // is searched for, "../12.jpg" is not.
    static const QRegularExpression plain(u"^[0-9A-Za-z]+\\.[0-9A-Za-z]+$"_s);
    if (!m_root.isEmpty() && !extension.isEmpty() && plain.match(name).hasMatch()) {
        QDir evidence(platform::joinPath(m_root, u"EVDC"_s));
        // Names of eight digits with the year first sort as text in date order, so the reversed
        // listing starts at the newest day and the first hit can end the loop.
        const QStringList days = evidence.entryList({u"[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]"_s}, QDir::Dirs,
                                                    QDir::Name | QDir::Reversed);
        for (const QString& day : days) {
            const QString candidate = platform::joinPath(evidence.filePath(day), name);
            if (QFileInfo(candidate).isFile()) {
                path = candidate;
                break;
            }
        }
    }
    const KftcAnswer a = run(
        {u"CP_AdditionalServiceSendEimgFile"_s,
         {byte(service), bankCode, account, payerNumber, holderId, agreed, byte(evidenceKind), extension, number(size)},
         path});
    put(buffer, a, 0);
    return a.result;
}

std::int16_t KftcCallModule::CP_AdditionalServiceReq(char service, const QByteArray& bankCode,
                                                     const QByteArray& account, const QByteArray& payerNumber,
                                                     const QByteArray& holderId, KftcReplyBuffer& buffer)
{
    const KftcAnswer a =
        run({u"CP_AdditionalServiceReq"_s, {byte(service), bankCode, account, payerNumber, holderId}, {}});
    put(buffer, a, 0);
    return a.result;
}

// The outputs are written whatever the result, so after a link failure, which carries none, both
// buffers are assigned empty text. Check the result before using them.
std::int16_t KftcCallModule::CP_AdditionalServiceRes(char service, const QByteArray& requestKey, KftcReplyBuffer& code,
                                                     KftcReplyBuffer& holderName)
{
    const KftcAnswer a = run({u"CP_AdditionalServiceRes"_s, {byte(service), requestKey}, {}});
    put(code, a, 0);
    put(holderName, a, 1);
    return a.result;
}

} // namespace velto::transfer
