#pragma once

#include "BenchContext.h"
#include "kftcfiles/withdrawal/TargetList.h"

#include <QString>

namespace velto::bench {

// The head office of a withdrawal benchmark: its data root and scratch folder
// (readable by this user only, as the client's local files must be), a signed-in
// session of client number client with its login and institution code, a fresh
// client database clientDb and the company row the EB21 writer reads.
void prepareWithdrawalClient(BenchContext& b, const QString& client, const QString& clientDb, const QString& loginId,
                             const QString& orgCode);

// The checked target row of generated member m: 10,000 + m won from account
// "1100" + m at bank 088.
kftcfiles::TargetRow withdrawalTarget(int m);

} // namespace velto::bench
