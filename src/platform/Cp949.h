#pragma once

#include <QByteArray>
#include <QString>

namespace velto::platform {

// CP949 (the Korean Windows ANSI code page) through iconv.
class Cp949 final
{
public:
    // Characters CP949 cannot hold become "?".
    static QByteArray encode(const QString& text);
    // Bytes that do not form a CP949 character become U+FFFD.
    static QString decode(const QByteArray& bytes);
    static QString decode(const char* data, qsizetype size);
};

} // namespace velto::platform
