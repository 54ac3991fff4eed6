#pragma once

#include "shared/MemberSearch.h"

#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QObject;

namespace velto::core {
class AppContext;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {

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

// The branch → agency → manager cascade of the member filters: the branches
// filled (the agencies and managers refilled once the two fixed entries
// stand), a branch chosen refills the agencies under it and then the
// managers, an agency chosen refills the managers under both. Without a
// manager list the cascade ends at the agencies. The lists belong to the
// window that holds the cascade.
class OrgFilterCascade final
{
public:
    // Whether the manager list gets the managers in use or only "전체".
    enum class ManagerValues {
        Always,
        WhenFastSearchOff, // only while the session's FastSearchUse is "N"
    };

    struct Lists
    {
        QComboBox* branch = nullptr;
        QComboBox* agency = nullptr;
        QComboBox* manager = nullptr; // may be missing
    };

    // noAgency: the agency list's entry for members under no agency.
    explicit OrgFilterCascade(core::AppContext& context, QString noAgency = QStringLiteral("없음"),
                              ManagerValues managerValues = ManagerValues::Always);
    OrgFilterCascade(const OrgFilterCascade&) = delete;
    OrgFilterCascade& operator=(const OrgFilterCascade&) = delete;

    // Takes the window's lists and follows the choices of the branch and
    // agency lists for as long as receiver lives.
    void follow(Lists lists, QObject* receiver);
    // The branch list afresh (fillBranchFilter), the lists under it refilled.
    void fillBranches();
    void branchChanged();
    void agencyChanged();

private:
    core::AppContext& m_context;
    Lists m_lists;
    QString m_noAgency;
    ManagerValues m_managerValues;
};

// The choices of the filter lists boxes[i] of the member filter bars (the ones
// that exist): member state, branch, agency, manager, method, sales kind,
// receivable, withdrawal day, 관리 A to C, receipt kind and CMS state. The
// caller adds what its bar has beside them.
SearchFilters filtersOfLists(const std::array<QComboBox*, 15>& boxes);

} // namespace velto::shared
