#include "shared/LoginScope.h"

#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

bool isScopedLogin(const core::SessionState& session)
{
    return session.BranchIndex != 0 || session.AgencyIndex > 0;
}

ScopeTerms loginScopeTerms(const core::SessionState& session, const QString& prefix)
{
    ScopeTerms terms;
    if (!isScopedLogin(session))
        return terms;
    terms.sql = u" AND "_s + prefix + u"branch_inx = ?"_s;
    terms.values.append(session.BranchIndex);
    if (session.AgencyIndex > 0) {
        terms.sql += u" AND "_s + prefix + u"agency_inx = ?"_s;
        terms.values.append(session.AgencyIndex);
    }
    return terms;
}

} // namespace velto::shared
