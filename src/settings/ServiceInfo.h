#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::settings {

// The boxes of the service information, in their object names' order.
inline constexpr int kServiceBoxes = 54;

// What the service information screen shows, read once when it opens.
struct ServiceInfo
{
    std::array<QString, kServiceBoxes> boxes;
    QString payerStyleLabel;    // support mode only; empty otherwise
    QString virtualCaptionTail; // appended to the virtual-account caption (a blank, then the counts)
    bool hasPassbookList = false;
};
ServiceInfo LoadServiceInfo(core::Database& db);

// The name of a bank of the built-in table by its code as a number ("011" is 11); empty when unknown.
QString builtInBankName(int64_t code);
// "\" and the amount in thousands; a zero amount gives "\" alone.
QString formatMoney(int64_t amount);

// The passbook panel's list: its first entry, then the client's notations.
inline const QString kPassbookFirstEntry = QStringLiteral(u"복사할 통장기장 선택");
QStringList passbookNotations(core::Database& db);
inline const QString kChoosePassbookMessage = QStringLiteral(u"복사할 통장기장내역을 선택해 주시기 바랍니다.");
QString copiedMessage(const QString& notation);

} // namespace velto::settings
