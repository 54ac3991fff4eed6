/*
 * Carries module calls over HTTP: call posts the inputs as form fields to the routine's address,
 * kftcLinkAnswer sorts the outcome, and readKftcLinkAnswer turns the JSON body into a KftcAnswer.
 * The rule throughout is that trouble before the request leaves gives kKftcLinkFailure and doubt
 * after it gives kKftcLinkUnknown, since the caller decides by this whether it may send again. The
 * session a successful CP_CMSInit brings back goes with the following calls until a logout or a
 * failed start clears it.
 */
#include "transfer/KftcLinkModule.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "platform/NetClient.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// The default fits only cases where nothing went out. Once a request may have arrived, pass
// kKftcLinkUnknown.
KftcAnswer failure(const QString& text, std::int16_t result = kKftcLinkFailure)
{
    KftcAnswer a;
    a.result = result;
    a.error = text;
    return a;
}

// Inputs travel as UTF-8; the module's inputs are CP949.
QByteArray utf8(const QByteArray& cp949)
{
    return platform::Cp949::decode(cp949).toUtf8();
}

} // namespace

// Trailing slashes go because call adds "/cp/" itself. An address of nothing but slashes becomes
// empty, which call refuses.
KftcLinkModule::KftcLinkModule(QString linkUrl, int silenceMs) : m_linkUrl(std::move(linkUrl)), m_silenceMs(silenceMs)
{
    while (m_linkUrl.endsWith(u'/'))
        m_linkUrl.chop(1);
}

KftcAnswer KftcLinkModule::call(const KftcCall& c)
{
    if (m_linkUrl.isEmpty())
        return failure(u"금결원 송수신모듈 연결 주소가 없습니다."_s);
    QList<std::pair<QByteArray, QByteArray>> fields;
    fields.append({"session", m_session.toUtf8()});
    // Inputs are numbered from 1, so CP_CancelSendFile sends its code as a1, the file date as a2
    // and the file name as a3.
    for (qsizetype i = 0; i < c.inputs.size(); ++i)
        fields.append({"a" + QByteArray::number(i + 1), utf8(c.inputs.at(i))});
    if (!c.filePath.isEmpty()) {
        QFile file(c.filePath);
        if (!file.open(QIODevice::ReadOnly))
            return failure(u"송신할 파일을 읽을 수 없습니다."_s);
        // Base64 lets arbitrary file bytes travel in a text field, at four characters for every
        // three bytes.
        fields.append({"file", file.readAll().toBase64()});
    }
    const platform::HttpResult http = platform::NetClient::httpPost((m_linkUrl + u"/cp/"_s + c.routine).toUtf8(),
                                                                    fields, QByteArrayLiteral("VeltoCMS"), m_silenceMs);
    const KftcAnswer a = kftcLinkAnswer(http);
    // A session a failed start or a logout leaves is used no more.
    if (c.routine == u"CP_CMSInit"_s)
        m_session = a.result == 0 ? a.session : QString();
    else if (c.routine == u"CP_CMSLogout"_s)
        m_session.clear();
    return a;
}

KftcAnswer kftcLinkAnswer(const platform::HttpResult& http)
{
    switch (http.outcome) {
    case platform::CallOutcome::NotReached:
        return failure(u"금결원 송수신모듈에 연결할 수 없습니다. ("_s + http.error + u')');
    case platform::CallOutcome::Unknown:
        return failure(u"금결원 송수신모듈에 요청을 보낸 뒤 응답을 받지 못했습니다. ("_s + http.error + u')',
                       kKftcLinkUnknown);
    case platform::CallOutcome::Answered:
        break;
    }
    // The link always writes its answer: one that cannot be read may still stand for work done.
    const std::optional<KftcAnswer> answer = readKftcLinkAnswer(http.body);
    if (!answer)
        return failure(u"금결원 송수신모듈의 응답을 읽을 수 없습니다."_s, kKftcLinkUnknown);
    return *answer;
}

// Only a JSON object with a numeric "result" is accepted. A missing error, out or session just
// becomes empty.
std::optional<KftcAnswer> readKftcLinkAnswer(const QByteArray& body)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    const QJsonObject o = doc.object();
    if (parseError.error != QJsonParseError::NoError || !doc.isObject() || !o.value(u"result"_s).isDouble())
        return std::nullopt;
    KftcAnswer a;
    const double result = o.value(u"result"_s).toDouble();
    // A number outside the 16-bit range, such as 40000, makes the answer unreadable, because the
    // cast could not represent it.
    if (result < -32768 || result > 32767)
        return std::nullopt;
    a.result = static_cast<std::int16_t>(result);
    a.error = o.value(u"error"_s).toString();
    // Numbers are written in plain digits so that the integer put can parse them: 1500000 stays
    // "1500000".
    for (const QJsonValue& v : o.value(u"out"_s).toArray())
        a.out.append(v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : v.toString());
    if (o.value(u"file"_s).isString()) {
        // Broken Base64 rejects the whole answer, which kftcLinkAnswer reports as unknown, so a
        // damaged file is never handed on for storing.
        const auto decoded = QByteArray::fromBase64Encoding(o.value(u"file"_s).toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        a.file = *decoded;
        a.hasFile = true;
    }
    a.session = o.value(u"session"_s).toString();
    return a;
}

// Gives null when no link address is set, so the caller has to test the pointer before use.
std::unique_ptr<KftcModule> makeKftcModule(const platform::InstallSettings& install)
{
    if (install.kftcLinkUrl.trimmed().isEmpty())
        return nullptr;
    return std::make_unique<KftcLinkModule>(install.kftcLinkUrl.trimmed());
}

} // namespace velto::transfer
