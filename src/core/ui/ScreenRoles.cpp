/*
 * A null opener, no open screen or a widget lacking the role all leave the cast null, so one check
 * covers them.
 */
#include "core/ui/ScreenRoles.h"

#include <QWidget>

namespace velto::core {

std::optional<std::pair<QString, QString>> openScheduleFilterTexts(ScreenOpener* opener)
{
    const auto* screen =
        dynamic_cast<const ScheduleFiltersRole*>(opener ? opener->findOpen(ScreenId::Schedule) : nullptr);
    if (!screen)
        return std::nullopt;
    return std::make_pair(screen->branchFilterText(), screen->agencyFilterText());
}

} // namespace velto::core
