#pragma once

#include "shared/TransferStart.h"

#include <QString>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The close of a request-file writer (EB13, EB21): the report of the file
// written and the question that follows: with the switch to send at once the
// request screen closes and the transfer link is offered (head-office logins
// only), otherwise the user goes back or stays with the targets listed again.
void reportRequestFile(core::Database& db, const QString& kindAndMmdd, int count, const shared::TransferLinks& links,
                       const std::function<void()>& closeScreen, const std::function<void()>& reloadTargets);

} // namespace velto::kftcfiles
