#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velto::test {

// GR15 statements byte by byte: 120-byte records, each field put at its
// 1-based byte position, so that a case can spoil exactly one field.
class Gr15Builder
{
public:
    // A record of spaces with text at a 1-based position.
    static QByteArray record(const QByteArray& kind);
    static void put(QByteArray& record, int position, const QByteArray& text);

    Gr15Builder(const QString& account = QStringLiteral("123456789"), const QString& date = QStringLiteral("230115"));

    // A payment: the inquiry number as given (19 characters, zero-filled when
    // shorter), channel and processing codes one character each.
    QByteArray line(int serial, const QByteArray& inquiry, qint64 amount, qint64 fee = 0, char channel = ' ',
                    char processing = ' ') const;
    QByteArray header() const;
    QByteArray trailer(qint64 count, qint64 money = 0, qint64 fee = 0) const;

    // A whole file: header, the lines and a trailer that counts them.
    QByteArray file(const QList<QByteArray>& lines) const;

    QString account;
    QString date; // YYMMDD
};

} // namespace velto::test
