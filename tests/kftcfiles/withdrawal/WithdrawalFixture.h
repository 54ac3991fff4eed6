#pragma once

#include "../RegistrationFixture.h"
#include "kftcfiles/withdrawal/TargetList.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velto::test {

// A head office of the KFTC road with its company row (fees 100 and 300, the
// settlement account, the passbook title "dorn") and members 1..n at '3'.
class WithdrawalFixture : public RegistrationFixture
{
public:
    WithdrawalFixture();
    ~WithdrawalFixture();

    void addMembers(int n);
    // A listed target of member inx for amount won.
    static kftcfiles::TargetRow row(qlonglong inx, qint64 amount, const QString& holderId = QStringLiteral("800101"));
    QList<kftcfiles::TargetRow> rows(int n, qint64 amount = 10000);

    // A written request of day (yymmdd) with lines 1..n of members 1..n at '6'.
    void addRequest(const QString& day, int n, qint64 amount = 10000, const QString& prossStat = QStringLiteral("0"));

    // Records of an EB22 answer.
    static QByteArray header(const QString& name, const QString& day, const QString& orgCode = org());
    static QByteArray data(qint64 seq, qint64 amount, const QString& result = QString(),
                           const QString& code = QString());
    static QByteArray trailer(qint64 count);
    void writeEb22(const QString& name, const QList<QByteArray>& records);
};

} // namespace velto::test
