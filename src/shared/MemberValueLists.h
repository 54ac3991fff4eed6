#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// A branch or agency of the client: its name and number.
struct OrgUnit
{
    QString name;
    int index = 0;
};

// The client's branches, ordered by number so that a saved list position
// names the same branch next time.
QList<OrgUnit> readBranches(core::Database& db);
// The client's agencies; with a branch (0: the head office itself) only those under it.
QList<OrgUnit> readAgencies(core::Database& db, const std::optional<int>& branch);

// The value lists read from the members in use (`remove` <> 4), each within
// the login's own branch and agency. An empty value is listed as "없음".
// Days: "payday" or "inday", in day order; day 0 is "없음".
QStringList dayValues(core::Database& db, const QString& column);
// Managers, within the chosen branch and agency.
QStringList managerValues(core::Database& db, const std::optional<int>& branch, const std::optional<int>& agency);
// 관리 A to C: n is 1, 2 or 3 (client_info<n>); NULL and '' are both "없음".
QStringList infoValues(core::Database& db, int n);

} // namespace velto::shared
