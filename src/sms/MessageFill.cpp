#include "sms/MessageFill.h"

#include "shared/ByteString.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::sms {

namespace {

// In the order the fill replaces them: "[@P]" after "[@PM]", so a [@PM] is never
// half taken for a [@P]; the zero forms last.
constexpr const char16_t* kCodes[7] = {u"[@C]", u"[@U]", u"[@PM]", u"[@P]", u"[@D]", u"[@PM0]", u"[@P0]"};

void replaceAll(QString& text, const char16_t* (&pairs)[14])
{
    for (int i = 0; i < 14; i += 2)
        text.replace(QString::fromUtf16(pairs[i]), QString::fromUtf16(pairs[i + 1]), Qt::CaseSensitive);
}

} // namespace

int byteLimit(MessageType type)
{
    return type == MessageType::Lms ? kLmsLimit : kSmsLimit;
}

QString generalGuideLine()
{
    return u"메시지 작성 : [@C] 업체명 [@U] 고객명 [@PM] 매출예정액 [@P] 미수금 [@D] 이체예정일 "
           u"[@PM0] 매출예정액(,) [@P0] 미수금(,)"_s;
}

QString convertOldForm(QString text)
{
    // The order matters only in that it is the order templates were always
    // converted in: "[$pm0" is caught by "[$pm" first, with the same outcome.
    const char16_t* lower[14] = {u"[$pm", u"[@PM", u"[$c", u"[@C",   u"[$u",   u"[@U",  u"[$p",
                                 u"[@P",  u"[$d",  u"[@D", u"[$pm0", u"[@PM0", u"[$p0", u"[@P0"};
    const char16_t* upper[14] = {u"[$PM", u"[@PM", u"[$C", u"[@C",   u"[$U",   u"[@U",  u"[$P",
                                 u"[@P",  u"[$D",  u"[@D", u"[$PM0", u"[@PM0", u"[$P0", u"[@P0"};
    replaceAll(text, lower);
    replaceAll(text, upper);
    return text;
}

QString raiseCase(QString text)
{
    const char16_t* pairs[14] = {u"[@pm", u"[@PM", u"[@c", u"[@C",   u"[@u",   u"[@U",  u"[@p",
                                 u"[@P",  u"[@d",  u"[@D", u"[@pm0", u"[@PM0", u"[@p0", u"[@P0"};
    replaceAll(text, pairs);
    return text;
}

QString thousands(const QString& value)
{
    const QString t = value.trimmed();
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    // Whole units, half away from zero; QLocale::C has no group separator.
    const auto whole = static_cast<qint64>(std::llround(number));
    QLocale en(QLocale::English, QLocale::UnitedStates);
    return en.toString(whole);
}

MessageFiller::MessageFiller(QString templateText, QString senderName, int limit)
    : m_template(std::move(templateText)), m_sender(std::move(senderName)), m_limit(limit)
{
    for (int i = 0; i < 7; ++i)
        m_has[i] = m_template.contains(QString::fromUtf16(kCodes[i]));
}

FilledMessage MessageFiller::fill(const RecipientFields& row) const
{
    QString text = m_template;
    const QString values[7] = {
        m_sender,
        row.name,
        row.amount,
        row.unpaid,
        row.day,
        m_has[5] ? thousands(row.amount) : QString(),
        m_has[6] ? thousands(row.unpaid) : QString(),
    };
    for (int i = 0; i < 7; ++i) {
        if (m_has[i])
            text.replace(QString::fromUtf16(kCodes[i]), values[i], Qt::CaseSensitive);
    }
    FilledMessage out;
    out.bytes = shared::ByteLength(text);
    out.over = out.bytes > m_limit;
    // ByteMid fails only for a negative start or length, never here.
    out.text = out.over ? shared::ByteMid(text, 1, m_limit).valueOr(QString()) : text;
    return out;
}

QString byteCounterText(qsizetype bytes, int limit)
{
    return QString::number(bytes) + u" / "_s + QString::number(limit) + u" byte"_s;
}

QString overLimitMessage(int32_t count, int limit)
{
    const QString what = limit == kLmsLimit ? u"한글 1000자, 영문 2000자"_s : u"한글 45자, 영문 90자"_s;
    return u"고객 별 보낼 메세지 중 "_s + QString::number(count) + u" 건이 제한 길이보다 길어\n"_s
           + u"메세지 끝부분이 잘려 보내지게 됩니다.\n\n"_s + u"※ 제한 길이 : "_s + QString::number(limit) + u"Byte ("_s
           + what + u")\n\n"_s + u"보낼 메세지를 수정하시거나 LMS를 이용해 주시기 바랍니다."_s;
}

} // namespace velto::sms
