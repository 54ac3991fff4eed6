#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// The rules by which the withdrawal target lists (bank and card) untick rows,
// and the value lists they are chosen from (the year-end donor list takes its
// branch and agency lists from them too).

// The exclusion criteria, in the order their list shows them.
enum ExclusionCriterion : int {
    ExcludeByInday = 0,       // 이체예정일
    ExcludeAmountAtLeast = 1, // 출금액(이상)
    ExcludeAmountAtMost = 2,  // 출금액(이하)
    ExcludeByCmsState = 3,    // CMS상태
    ExcludeByBranch = 4,      // 지점
    ExcludeByAgency = 5,      // 대리점
    ExcludeNothing = 6,       // 제외안함
    ExcludeByCmsError = 7,    // CMS오류메세지
    ExcludeBeyondMonths = 8,  // 지정개월수외
};
QStringList exclusionCriteria();

// One entry of the criterion's value list.
struct ExclusionChoice
{
    QString text;
    qint64 value = 0;
};
// The value list of a criterion: the days, the CMS states, the branches (after
// "본점") or the agencies of the client; empty for the typed criteria.
QList<ExclusionChoice> exclusionChoices(core::Database& db, int criterion);

} // namespace velto::shared
