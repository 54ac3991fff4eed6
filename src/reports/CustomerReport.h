#pragma once

#include "print/HandOffFile.h"
#include "reports/ReportFrame.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::reports {

// The per-customer report: per member and settle code, the sales
// and collections of a period beside the member's data, with the chosen
// columns, and its print (template 5).

inline constexpr int kCustomerTemplate = 5;
inline constexpr char16_t kCustomerForm[] = u"frmDoc44";

// One row per member and settle code with a posting in the period; members
// deleted never listed. Here a collection is 대체수금 when its settle_title
// says so, whatever its code.
ReportGrid LoadCustomerList(core::Database& db, const ReportFilters& filters, const ReportPeriod& period);

struct CustomerPrintHeader
{
    QString company;
    ReportPeriod period; // the pickers' current dates
    QString branchText;
    QString agencyText;
    QString managerText;
};

// The print of the list (template 5): cells row 0 the titles.
print::HandOff customerHandOff(const CustomerPrintHeader& header, const QList<QStringList>& cells);

} // namespace velto::reports
