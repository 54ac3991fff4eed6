#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace velto::platform {

// CP949 (the Korean Windows ANSI code page). The mapping is taken from iconv
// once, on first use, into two lookup tables; every conversion after that is a
// table lookup, because the file readers cut hundreds of thousands of small
// fields and a converter call per field costs far more than the field itself.
class Cp949 final
{
public:
    // Characters CP949 cannot hold become "?".
    static QByteArray encode(const QString& text);
    // Bytes that do not form a CP949 character become U+FFFD.
    static QString decode(const QByteArray& bytes);
    static QString decode(const char* data, qsizetype size);

    // The character of a two-byte sequence, or 0 when the two bytes do not form one.
    static char16_t pairToUnicode(unsigned char lead, unsigned char trail);
    // The two bytes (lead << 8 | trail) of a character from 0x80 up, or 0 when
    // CP949 has none: for writers that put out their bytes piece by piece.
    static quint16 unicodeToPair(char16_t unit);
    // The number of bytes encode(text) gives, without building them.
    static qsizetype encodedSize(QStringView text);
};

} // namespace velto::platform
