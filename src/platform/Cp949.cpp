/*
 * Converts between UTF-16 and CP949 through two lookup tables that are filled from iconv on first
 * use and shared by all calls. ASCII bypasses the tables in both directions, which leaves 0 free
 * to mean "no mapping" in either one. Text that cannot be converted never fails a call: encoding
 * puts "?" in its place and decoding U+FFFD.
 */
#include "platform/Cp949.h"

#include <QtGlobal>

#include <iconv.h>

#include <array>
#include <memory>

namespace velto::platform {

namespace {

constexpr unsigned FirstLead = 0x81;
constexpr unsigned LastLead = 0xFE;
constexpr unsigned FirstTrail = 0x41;
constexpr unsigned LastTrail = 0xFE;
// 190 trail values for each of 126 leads give 23940 slots. Trail bytes that CP949 does not use
// keep their slot, so the index stays plain arithmetic.
constexpr unsigned TrailCount = LastTrail - FirstTrail + 1;
constexpr unsigned PairCount = (LastLead - FirstLead + 1) * TrailCount;

bool isHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u < 0xDC00;
}

bool isLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u < 0xE000;
}

// Both directions of the code page. Every two-byte sequence is asked of iconv
// once; CP949 maps one-to-one onto the BMP, so the encode table is the decode
// table turned round (a test holds it against iconv in both directions).
struct Tables
{
    std::array<char16_t, PairCount> toUnicode{};
    std::array<quint16, 0x10000> fromUnicode{}; // lead << 8 | trail, 0 = none

    Tables()
    {
        const iconv_t cd = iconv_open("UTF-16LE", "CP949");
        // Both tables stay zero after this, so ASCII still converts while everything else becomes
        // "?" or U+FFFD. The tables are built once, so the open is not tried again.
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            qWarning("CP949 converter unavailable: Korean text cannot be converted");
            return;
        }
        for (unsigned lead = FirstLead; lead <= LastLead; ++lead) {
            for (unsigned trail = FirstTrail; trail <= LastTrail; ++trail) {
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                unsigned char out[8];
                char* src = in;
                char* dst = reinterpret_cast<char*>(out);
                size_t inLeft = 2;
                size_t outLeft = sizeof out;
                // Returns the descriptor to its initial state, so a pair rejected before cannot
                // influence this one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
                // Keeps a pair only if iconv consumed both bytes and produced exactly one UTF-16
                // unit, since a slot holds no more than that.
                if (r == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 2)
                    continue;
                const auto unit = static_cast<char16_t>(out[0] | (out[1] << 8));
                if (unit < 0x80 || isHighSurrogate(unit) || isLowSurrogate(unit))
                    continue;
                // For example, B0 A1 is U+AC00: slot (0xB0 - 0x81) * 190 + (0xA1 - 0x41) = 9026
                // holds 0xAC00, and fromUnicode[0xAC00] holds 0xB0A1.
                toUnicode[(lead - FirstLead) * TrailCount + (trail - FirstTrail)] = unit;
                // Should two pairs give the same character, the lowest pair is the one used for
                // encoding.
                if (fromUnicode[unit] == 0)
                    fromUnicode[unit] = static_cast<quint16>(lead << 8 | trail);
            }
        }
        iconv_close(cd);
    }
};

const Tables& tables()
{
    // Initialisation of a local static runs once even when threads race to it, and the tables are
    // only read afterwards, so lookups need no lock.
    static const std::unique_ptr<Tables> t = std::make_unique<Tables>();
    return *t;
}

inline char16_t lookup(const Tables& t, unsigned lead, unsigned trail)
{
    // Must come before the index: the subtraction is unsigned and would wrap for a byte below the
    // range.
    if (lead < FirstLead || lead > LastLead || trail < FirstTrail || trail > LastTrail)
        return 0;
    return t.toUnicode[(lead - FirstLead) * TrailCount + (trail - FirstTrail)];
}

} // namespace

char16_t Cp949::pairToUnicode(unsigned char lead, unsigned char trail)
{
    return lookup(tables(), lead, trail);
}

quint16 Cp949::unicodeToPair(char16_t unit)
{
    // 0 means that no two-byte code exists, which includes ASCII, although encode writes that as a
    // single byte.
    return unit < 0x80 ? 0 : tables().fromUnicode[unit];
}

QByteArray Cp949::encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    const Tables& t = tables();
    QByteArray out;
    // Two bytes per unit is the worst case, so the loop writes without bounds checks and the
    // excess is cut off at the end.
    out.resize(text.size() * 2);
    char* dst = out.data();
    const char16_t* src = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = src[i];
        if (u < 0x80) {
            *dst++ = static_cast<char>(u);
        } else if (const quint16 code = t.fromUnicode[u]) {
            *dst++ = static_cast<char>(code >> 8);
            *dst++ = static_cast<char>(code & 0xFF);
        } else {
            // One "?" per character, so a pair of surrogates stands for one.
            if (isHighSurrogate(u) && i + 1 < n && isLowSurrogate(src[i + 1]))
                ++i;
            *dst++ = '?';
        }
    }
    out.resize(dst - out.data());
    return out;
}

qsizetype Cp949::encodedSize(QStringView text)
{
    // Takes the same branches as encode and has to stay in step with it: "A가" counts 1 + 2 = 3, an
    // unpaired or paired surrogate 1.
    const Tables& t = tables();
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    qsizetype size = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = src[i];
        if (u < 0x80) {
            ++size;
        } else if (t.fromUnicode[u]) {
            size += 2;
        } else {
            if (isHighSurrogate(u) && i + 1 < n && isLowSurrogate(src[i + 1]))
                ++i;
            ++size;
        }
    }
    return size;
}

QString Cp949::decode(const char* data, qsizetype size)
{
    if (size <= 0)
        return {};
    const Tables& t = tables();
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    QString out;
    // No byte yields more than one unit, so size units are enough.
    out.resize(size);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            *dst++ = b;
            ++i;
            continue;
        }
        // A lead byte at the very end has no partner and falls through to U+FFFD. So does B0 20,
        // where only B0 is consumed and the space is then decoded by itself.
        if (i + 1 < size) {
            if (const char16_t u = lookup(t, b, in[i + 1])) {
                *dst++ = u;
                i += 2;
                continue;
            }
        }
        // As iconv reports it: the first byte is bad, the next starts afresh.
        *dst++ = 0xFFFD;
        ++i;
    }
    out.resize(dst - reinterpret_cast<char16_t*>(out.data()));
    return out;
}

QString Cp949::decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

} // namespace velto::platform
