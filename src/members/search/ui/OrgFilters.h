#pragma once

#include "members/search/MemberSearch.h"

#include <QString>

#include <array>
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

// The manager filter under the branch and agency chosen: "전체", then (with
// values) the managers in use there, "전체" chosen. Its signals are held while it fills.
void fillManagerFilter(core::Database& db, QComboBox* managers, const QComboBox* branch, const QComboBox* agency,
                       bool withValues = true);

// The choices of the filter lists cbo1(i) of the member filter bars (the ones
// that exist): member state, branch, agency, manager, method, sales kind,
// receivable, withdrawal day, 관리 A to C, receipt kind and CMS state. The
// caller adds what its bar has beside them.
SearchFilters filtersOfLists(const std::array<QComboBox*, 15>& cbo);

} // namespace velto::members
