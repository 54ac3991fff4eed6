#pragma once

#include "transfer/KftcSend.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::transfer {

class KftcSession;

// The search fields of each search source (0 customers, 1 the requests
// recorded, 2 KFTC's record).
QStringList addServiceSearchFields(int selDiv);

// The customer list's value-list field (CMS상태) and the history's three.
inline constexpr int kCustomerCmsField = 5;

// What a search of the real-time frame reads from its controls. cmsCode: the
// code of the CMS state chosen, nothing for "전체" (or none chosen).
struct AddServiceSearch
{
    int field = 0;
    QString text;
    std::optional<QString> cmsCode;
};

// The client's CMS members for a request (search source 0), the latest first;
// nothing (the list stays as it was) when the field wants a text and none is
// typed. "Contains" keeps "%" and "_" as the user's wildcards. "전체" lists
// the members of every CMS state.
std::optional<KftcListView> searchAddServiceCustomers(core::Database& db, const AddServiceSearch& search);

// The requests recorded in kftc_addserv (search source 1), the latest first;
// nothing when the field wants a text and none is typed. Rows of name checks
// made without a picked member (no member state) are never listed.
std::optional<KftcListView> searchAddServiceHistory(core::Database& db, const AddServiceSearch& search);

// KFTC's own record of the requests of a kind (the position of the kind
// chosen, 1 to 3) and date range (yyyymmdd or with "-" or "/")
// through the module. Nothing after a box: no kind chosen, or a failed call
// (the list keeps its former rows).
std::optional<KftcListView> searchAddServiceKftc(KftcSession& session, int kindPosition, const QString& from,
                                                 const QString& to);

} // namespace velto::transfer
