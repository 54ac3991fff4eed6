/*
 * Keeps screens and actions in two separate maps, so one id may have both. Plain and opener
 * actions share one map and one stored signature, so the later registration replaces the earlier
 * whichever kind it was, and runAction has a single path.
 */
#include "core/ui/ScreenRegistry.h"

#include <utility>

namespace velto::core {

void ScreenRegistry::registerScreen(ScreenId id, ScreenFactory factory)
{
    // Empty functions are never stored, because calling one throws; makeScreen can therefore call
    // what it finds unchecked.
    if (factory)
        m_screens[id] = std::move(factory);
    else
        m_screens.erase(id);
}

void ScreenRegistry::registerAction(ScreenId id, Action action)
{
    // The wrapper drops the opener, which a plain action does not take.
    if (action)
        m_actions[id] = [run = std::move(action)](AppContext& context, ScreenOpener*) { run(context); };
    else
        m_actions.erase(id);
}

void ScreenRegistry::registerOpenerAction(ScreenId id, OpenerAction action)
{
    if (action)
        m_actions[id] = std::move(action);
    else
        m_actions.erase(id);
}

bool ScreenRegistry::hasScreen(ScreenId id) const
{
    return m_screens.contains(id);
}

bool ScreenRegistry::hasAction(ScreenId id) const
{
    return m_actions.contains(id);
}

QWidget* ScreenRegistry::makeScreen(ScreenId id, AppContext& context) const
{
    const auto it = m_screens.find(id);
    return it == m_screens.end() ? nullptr : it->second(context);
}

bool ScreenRegistry::runAction(ScreenId id, AppContext& context) const
{
    return runAction(id, context, nullptr);
}

bool ScreenRegistry::runAction(ScreenId id, AppContext& context, ScreenOpener* opener) const
{
    const auto it = m_actions.find(id);
    if (it == m_actions.end())
        return false;
    it->second(context, opener);
    return true;
}

} // namespace velto::core
