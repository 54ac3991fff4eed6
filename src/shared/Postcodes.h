#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// The postcode picker's searches: road-name addresses in one zip_address table
// per province, parcel-number addresses in dornsystem.zipcode.

// The province list: index 0 is the prompt "시도 선택", 1 to 17 the provinces.
QStringList provinceNames();
// The province's table in zip_address; empty for the prompt.
QString provinceTable(int provinceIndex);
// The province's districts in the built-in order; none for the prompt and for
// 세종특별자치시.
QStringList districtsOf(int provinceIndex);

// One row of the result list: the postcode as shown, the address line, and
// the carrier text (address and detail joined by "[S]").
struct AddressRow
{
    QString postcode;
    QString line;
    QString carrier;
};

struct RoadNameSearch
{
    int province = 0;
    int district = 0; // index in the district list: 0 is the prompt
    QString street;
    QString mainNumber;
    QString subNumber;
};

// The failures are the user's messages; an empty list is a search that found nothing.
core::Result<QList<AddressRow>> searchRoadName(core::Database& db, const RoadNameSearch& search);
core::Result<QList<AddressRow>> searchParcel(core::Database& db, const QString& place);

// A pick splits the carrier at "[S]": the address, then the detail.
struct PickedAddress
{
    QString postcode;
    QString address;
    QString detail;
};
PickedAddress pickedAddress(const AddressRow& row);

// The road-name postcode as shown: a six-digit code as "123-456", any other as stored.
QString roadNamePostcode(const QString& zipcode);

} // namespace velto::shared
