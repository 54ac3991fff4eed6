/*
 * Carries text between Unicode strings and the CP949 bytes, "|" lists and undashed dates of the
 * module calls. Answers pass through kftcText, which stops at the first NUL, and then
 * splitKftcRecords, which proves the field count before a caller indexes it; inputs go the other
 * way through kftcUndash and kftcBytes.
 */
#include "transfer/KftcModule.h"

#include "platform/Cp949.h"

using namespace Qt::StringLiterals;

namespace velto::transfer {

const QStringList& kftcRoutineNames()
{
    static const QStringList names{
        u"CP_CMSInit"_s,
        u"CP_CMSLogout"_s,
        u"CP_GetLastErrorMesg"_s,
        u"CP_MonthLimitReq"_s,
        u"CP_CMSNotice"_s,
        u"CP_GetCnfResultSendFile"_s,
        u"CP_GetCancelFileCnf"_s,
        u"CP_GetReverseRecvFileCnf"_s,
        u"CP_GetRecvFileContents"_s,
        u"CP_SendCMSFile"_s,
        u"CP_GetResultSendFile"_s,
        u"CP_CancelSendFile"_s,
        u"CP_GetCMSFile"_s,
        u"CP_GetExpiredCMSFile"_s,
        u"CP_GetReverseRecvFile"_s,
        u"CP_ReceiptInfoReq"_s,
        u"CP_AdditionalServiceInfoReq"_s,
        u"CP_AdditionalServiceSendEimgFile"_s,
        u"CP_AdditionalServiceReq"_s,
        u"CP_AdditionalServiceRes"_s,
    };
    return names;
}

QString kftcText(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return platform::Cp949::decode(nul < 0 ? bytes : bytes.left(nul)).trimmed();
}

bool splitKftcRecords(const QString& text, int count, int width, QStringList& fields)
{
    fields.clear();
    if (count < 0 || width <= 0)
        return false;
    // No records is a success without fields, since splitting an empty text would still give one
    // empty part.
    if (count == 0)
        return true;
    const QStringList parts = text.split(u'|');
    // Two records of width 10 need 20 parts; more are accepted, such as the empty part after a
    // closing "|".
    if (parts.size() < static_cast<qsizetype>(count) * width)
        return false;
    fields = parts;
    return true;
}

QByteArray kftcBytes(const QString& text)
{
    return platform::Cp949::encode(text);
}

QString kftcUndash(QString date)
{
    return date.remove(u'-').remove(u'/');
}

QList<int> kftcNumberList(const QString& text)
{
    QList<int> out;
    // A part that is no number becomes 0 and keeps its place, so later columns do not shift.
    for (const QString& t : text.split(u','))
        out.append(t.toInt());
    return out;
}

QString fmtKftcDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 8 && t.size() != 14)
        return {};
    QString out = t.left(4) + u'-' + t.mid(4, 2) + u'-' + t.mid(6, 2);
    if (t.size() == 14)
        out += u' ' + t.mid(8, 2) + u':' + t.mid(10, 2) + u':' + t.mid(12, 2);
    return out;
}

} // namespace velto::transfer
