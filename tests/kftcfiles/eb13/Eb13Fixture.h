#pragma once

#include "support/TestDatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velto::test {

// One line of an EB13 file as file_ea13 keeps it.
struct Eb13Line
{
    QString regDate;
    int seq = 1;
    QString kind = QStringLiteral("1");
    QString userNo;
    QString result;
    QString resultCode;
    QString idNo = QStringLiteral("8001011234567");
    QString rpErr;
    QString certifiKind;
    QString certifiResult;
};

// A client database with EB13 files and their lines, and builders of EB14
// result files in the login's EB14 work folder.
class Eb13Fixture
{
public:
    Eb13Fixture();

    static QString org() { return QStringLiteral("1234567890"); }

    // An ea13 row made at the given time (Korean time).
    void addFile(const QString& name, const QString& prossStat, int sendStat, const QDateTime& made, int total = 0);
    void addLine(const Eb13Line& line);
    void addLine(const QString& regDate, int seq, const QString& kind, const QString& userNo,
                 const QString& result = {}, const QString& resultCode = {},
                 const QString& idNo = QStringLiteral("8001011234567"));
    void addMember(qlonglong inx, const QString& name, const QString& remove = QStringLiteral("1"),
                   const QString& cmsStatus = QStringLiteral("0"));

    static QByteArray header(const QString& name, const QString& yymmdd);
    // A data record; flag "N" marks a failed line.
    static QByteArray data(int seq, const QString& flag, const QString& code = QStringLiteral("0000"));
    static QByteArray trailer();
    // Writes a file into the EB14 work folder; answers its path.
    QString writeEb14(const QString& name, const QList<QByteArray>& records);
    QString writeEb14Bytes(const QString& name, const QByteArray& bytes);
    QString eb14Folder();
    QString eb14Rejected();

    QString prossStat(const QString& fileName);
    qlonglong count(const QString& sql, const core::SqlValues& values = {});
    // The process-log texts of kind 5 about EB14 files, oldest first.
    QStringList logLines();

    TestDatabase t;
    QString client; // kelt_<n>
};

} // namespace velto::test
