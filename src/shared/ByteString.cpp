#include "shared/ByteString.h"

#include "platform/Cp949.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

using platform::Cp949;

// Bytes of the character that begins at pos: 2 for a lead byte whose pair is a
// character, else 1 (ASCII, or a bad byte that the decoder turns into U+FFFD).
qsizetype charSize(const unsigned char* data, qsizetype size, qsizetype pos)
{
    const unsigned char b = data[pos];
    if (b < 0x80 || pos + 1 >= size)
        return 1;
    return Cp949::pairToUnicode(b, data[pos + 1]) ? 2 : 1;
}

// Where the character holding byte pos begins. A byte below 0x41 is neither a
// lead nor a trail byte, so a character always begins right after one; the walk
// back stops there and the walk forward finds the boundary.
qsizetype charStart(const unsigned char* data, qsizetype size, qsizetype pos)
{
    qsizetype s = pos;
    while (s > 0 && data[s - 1] >= 0x41)
        --s;
    qsizetype last = s;
    while (s <= pos) {
        last = s;
        s += charSize(data, size, s);
    }
    return last;
}

// Decodes bytes [from, to) of data; the bytes outside the window decide only
// whether a character is cut at its edges.
QString decodeWindow(const unsigned char* data, qsizetype size, qsizetype from, qsizetype to)
{
    // Built on the stack and copied once: a field is a few dozen bytes, and
    // the allocation is most of what cutting one costs.
    QVarLengthArray<char16_t, 256> buffer(to - from);
    char16_t* const begin = buffer.data();
    char16_t* dst = begin;
    qsizetype i = from;
    if (data[from] >= 0x41 && from > 0 && charStart(data, size, from) < from) {
        *dst++ = u' '; // the trail byte of a character begun before the window
        ++i;
    }
    while (i < to) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            *dst++ = b == 0 ? u' ' : char16_t(b);
            ++i;
            continue;
        }
        if (i + 1 < size) {
            if (const char16_t u = Cp949::pairToUnicode(b, data[i + 1])) {
                *dst++ = i + 1 < to ? u : u' '; // a lead byte whose trail lies past the window
                i += i + 1 < to ? 2 : 1;
                continue;
            }
        } else if (b >= 0x81 && b <= 0xFE) {
            // A lead byte whose trail lies past the end of the data is half a
            // character cut off, as it is at the window's edge.
            *dst++ = u' ';
            ++i;
            continue;
        }
        *dst++ = 0xFFFD;
        ++i;
    }
    return QString(reinterpret_cast<const QChar*>(begin), dst - begin);
}

QString cut(QByteArrayView bytes, qint64 start, qint64 length)
{
    const qsizetype size = bytes.size();
    const qint64 from = start - 1;
    if (from >= size || length == 0)
        return u""_s;
    const qint64 to = std::min<qint64>(size, from + length);
    return decodeWindow(reinterpret_cast<const unsigned char*>(bytes.data()), size, from, to);
}

} // namespace

Result<QString> ByteMid(const QString& text, int start, int length)
{
    if (start < 1 || length < 0)
        return Failure{u"잘라낼 위치(%1)나 길이(%2)가 올바르지 않습니다."_s.arg(start).arg(length)};
    if (length == 0)
        return u""_s;
    // Walks the text counting the bytes each character takes, which gives what
    // encoding, cutting and decoding would give without building the bytes:
    // CP949 round-trips every character it holds, the others come back as "?".
    const qint64 from = qint64(start) - 1;
    const qint64 to = from + length;
    QVarLengthArray<char16_t, 256> out;
    out.reserve(std::min<qint64>(length, text.size()));
    const char16_t* src = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qint64 pos = 0;
    for (qsizetype i = 0; i < n && pos < to; ++i) {
        const char16_t u = src[i];
        if (u < 0x80) {
            if (pos >= from)
                out.append(u == 0 ? u' ' : u);
            ++pos;
            continue;
        }
        const bool pair = QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]);
        const qsizetype units = pair ? 2 : 1;
        if (Cp949::encodedSize(QStringView(src + i, units)) == 2) {
            if (pos >= from && pos + 1 < to)
                out.append(u);
            else if (pos + 1 >= from)
                out.append(u' '); // the half of the character that lies in the window
            pos += 2;
        } else {
            if (pos >= from)
                out.append(u'?');
            ++pos;
        }
        i += units - 1;
    }
    return out.isEmpty() ? u""_s : QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

Result<qint16> ByteLen(const QString& text)
{
    const qsizetype size = ByteLength(text);
    if (size > std::numeric_limits<qint16>::max())
        return Failure{u"글이 너무 깁니다(%1바이트, 32767바이트까지)."_s.arg(size)};
    return static_cast<qint16>(size);
}

qsizetype ByteLength(QStringView text)
{
    return Cp949::encodedSize(text);
}

QString FieldOf(QByteArrayView record, int start, int length)
{
    Q_ASSERT(start >= 1 && length >= 0);
    if (start < 1 || length < 0)
        return u""_s;
    return cut(record, start, length);
}

QByteArray ByteLeft(const QString& text, int width)
{
    if (width <= 0)
        return {};
    QByteArray bytes = Cp949::encode(text);
    if (bytes.size() > width) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        const bool split = charStart(data, bytes.size(), width) < width;
        bytes.truncate(width);
        if (split)
            bytes[width - 1] = ' ';
        return bytes;
    }
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

Result<QByteArray> ZeroPad(qint64 number, int width)
{
    const QByteArray digits = QByteArray::number(number);
    if (number < 0 || digits.size() > width)
        return Failure{u"%1은(는) %2자리 숫자 칸에 들어가지 않습니다."_s.arg(number).arg(width)};
    return QByteArray(QByteArray(width - digits.size(), '0') + digits);
}

} // namespace velto::shared
