#pragma once

#include "support/TestDatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velto::test {

// One data record of an EB11 file, as a bank sends it.
struct Eb11Request
{
    int seq = 1;
    QString kind = QStringLiteral("1");
    QString payer; // as it stands in bytes 27-46
    QString bank = QStringLiteral("088");
    QString account;
    QString holder;
    QString marker;  // bytes 86-89
    QString channel; // byte 110
    QString org;     // empty: the client's own
};

// A client database with the EB11 tables, an institution code and the bank
// names, and builders of EB11 work files in its work folder.
class Eb11Fixture
{
public:
    Eb11Fixture();

    static QString org() { return QStringLiteral("1234567890"); }

    void addMember(qlonglong inx, const QString& bank, const QString& account, const QString& remove,
                   const QString& cmsStatus, const QString& settle = QStringLiteral("1"),
                   const QString& name = QStringLiteral("홍길동"));
    QStringList member(qlonglong inx); // bank_code, account_no, account_jumin, remove, cms_status, cms_agree_status

    static QByteArray header(const QString& name, const QString& yymmdd, const QString& orgCode = org());
    QByteArray data(const Eb11Request& r) const;
    static QByteArray trailer(const QString& name, const QString& mac = QStringLiteral("MAC0123456"));

    // Writes a work file into the EB11 folder; answers its path.
    QString writeEb11(const QString& name, const QList<QByteArray>& records);
    QString eb11Folder();
    QString eb12Folder();

    // The stored rows of a date: result, result_char, result_code in ea11_inx order.
    QList<QStringList> outcomes(const QString& date);
    qlonglong count(const QString& sql, const core::SqlValues& values = {});

    TestDatabase t;
    QString client; // kelt_<n>
};

} // namespace velto::test
