#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velto::test {

// The bytes of a file. A file that cannot be read fails the test and reads as empty.
QByteArray readFile(const QString& path);

// The bytes of a file, or empty bytes when there is none: for a look at what
// the code under test may or may not have written.
QByteArray readFileOrEmpty(const QString& path);

// Writes the bytes as the whole file, making its folder first. A file that
// cannot be written fails the test.
void writeFile(const QString& path, const QByteArray& bytes);

// Records written back to back, as a KFTC file holds them.
inline QByteArray joinRecords(const QList<QByteArray>& records)
{
    QByteArray out;
    for (const QByteArray& r : records)
        out += r;
    return out;
}

} // namespace velto::test
