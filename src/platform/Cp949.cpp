#include "platform/Cp949.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace velto::platform {

namespace {

// One converter per direction, opened once; the program and its tests convert
// on one thread at a time per converter.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t handle() const { return m_cd; }

private:
    iconv_t m_cd;
};

thread_local Converter g_toCp949("CP949", "UTF-16LE");
thread_local Converter g_fromCp949("UTF-16LE", "CP949");

} // namespace

QByteArray Cp949::encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    iconv(g_toCp949.handle(), nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.resize(text.size() * 2 + 8);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        const size_t r = iconv(g_toCp949.handle(), &in, &inLeft, &dst, &outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Skip one UTF-16 unit (two for a surrogate pair) and put "?".
            const auto unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) |
                                                    (static_cast<unsigned char>(in[1]) << 8));
            const size_t skip = (unit >= 0xD800 && unit < 0xDC00 && inLeft >= 4) ? 4 : 2;
            in += skip;
            inLeft -= skip;
            *dst++ = '?';
            --outLeft;
        } else {
            break; // E2BIG cannot happen: two bytes per unit always suffice
        }
    }
    out.resize(dst - out.data());
    return out;
}

QString Cp949::decode(const char* data, qsizetype size)
{
    if (size <= 0)
        return {};
    iconv(g_fromCp949.handle(), nullptr, nullptr, nullptr, nullptr);
    QString out;
    out.resize(size + 2);
    char* in = const_cast<char*>(data);
    size_t inLeft = static_cast<size_t>(size);
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = static_cast<size_t>(out.size()) * 2;
    while (inLeft > 0) {
        const size_t r = iconv(g_fromCp949.handle(), &in, &inLeft, &dst, &outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            ++in;
            --inLeft;
            const char16_t repl = 0xFFFD;
            std::memcpy(dst, &repl, 2);
            dst += 2;
            outLeft -= 2;
        } else {
            break;
        }
    }
    out.resize((dst - reinterpret_cast<char*>(out.data())) / 2);
    return out;
}

QString Cp949::decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

} // namespace velto::platform
