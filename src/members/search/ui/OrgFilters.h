#pragma once

#include <QString>

#include <functional>

class QComboBox;

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::members {

// The branch filter of the member searches: "전체" (-1) and "본사" (0), then the
// client's branches. afterReset runs once the two fixed entries stand, before
// the branches come; a branch login's own branch is then chosen and locked.
void fillBranchFilter(core::Database& db, const core::SessionState& s, QComboBox* branch,
                      const std::function<void()>& afterReset);

// The agency filter under the branch chosen in branch: "전체" (-1) and
// noAgency (0: members under no agency), then the agencies; an agency login's
// own agency is chosen and locked, otherwise "전체". The filter's signals are
// held while it fills.
void fillAgencyFilter(core::Database& db, const core::SessionState& s, QComboBox* agency, const QComboBox* branch,
                      const QString& noAgency = QStringLiteral("없음"));

} // namespace velto::members
