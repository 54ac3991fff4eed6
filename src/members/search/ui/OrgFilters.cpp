/*
 * Fills a branch list and the agency list that depends on it from the database, each entry
 * carrying its unit index as item data. The branch list must be filled first, because the agency
 * query is narrowed by the entry chosen there. When the session holds a branch or agency index
 * above 0, the matching entry is selected and its list disabled.
 */
#include "members/search/ui/OrgFilters.h"

#include "core/SessionState.h"
#include "members/search/MemberValueLists.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::members {

void fillBranchFilter(core::Database& db, const core::SessionState& s, QComboBox* branch,
                      const std::function<void()>& afterReset)
{
    {
        // The block ends with this scope, before afterReset runs, so selecting the login's own
        // branch further down does reach connected slots.
        const QSignalBlocker block(branch);
        branch->clear();
        branch->addItem(u"전체"_s, -1);
        branch->addItem(u"본사"_s, 0);
        branch->setCurrentIndex(0);
    }
    if (afterReset)
        afterReset();
    branch->setEnabled(true);
    for (const OrgUnit& unit : readBranches(db)) {
        branch->addItem(unit.name, unit.index);
        if (s.BranchIndex > 0 && unit.index == s.BranchIndex) {
            branch->setCurrentIndex(branch->count() - 1);
            branch->setEnabled(false);
        }
    }
}

void fillAgencyFilter(core::Database& db, const core::SessionState& s, QComboBox* agency, const QComboBox* branch,
                      const QString& noAgency)
{
    const QSignalBlocker block(agency);
    agency->clear();
    agency->addItem(u"전체"_s, -1);
    agency->addItem(noAgency, 0);
    agency->setEnabled(true);
    std::optional<int> under;
    // Index 0 is "전체" and leaves under empty, so agencies are not narrowed; "본사" passes 0 and a
    // branch its own index.
    if (branch->currentIndex() > 0)
        under = branch->currentData().toInt();
    for (const OrgUnit& unit : readAgencies(db, under)) {
        agency->addItem(unit.name, unit.index);
        if (s.AgencyIndex > 0 && unit.index == s.AgencyIndex) {
            agency->setCurrentIndex(agency->count() - 1);
            agency->setEnabled(false);
        }
    }
    if (agency->currentIndex() < 0)
        agency->setCurrentIndex(0);
}

} // namespace velto::members
