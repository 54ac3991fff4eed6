#pragma once

#include "core/ScreenCatalogue.h"

#include <functional>
#include <map>

class QWidget;

namespace velto::core {

class AppContext;
class ScreenOpener;

// The windows and actions the running program has, by catalogue id. The
// composition root owns one and each subsystem's ui library fills it through
// its register…Screens(); tests make their own.
class ScreenRegistry final
{
public:
    // Makes a child screen, not yet shown; the caller names it and owns it.
    // nullptr when the screen cannot be made.
    using ScreenFactory = std::function<QWidget*(AppContext& context)>;
    // Runs a modal window or an outside program to its end.
    using Action = std::function<void(AppContext& context)>;
    // A modal window that works with the screen that ran it (hands its choice
    // back through that screen's role): it gets the host that ran it, or
    // nullptr when run without one.
    using OpenerAction = std::function<void(AppContext& context, ScreenOpener* opener)>;

    ScreenRegistry() = default;
    ScreenRegistry(const ScreenRegistry&) = delete;
    ScreenRegistry& operator=(const ScreenRegistry&) = delete;

    // A later registration of the same id replaces the earlier one; an empty
    // factory or action removes it.
    void registerScreen(ScreenId id, ScreenFactory factory);
    void registerAction(ScreenId id, Action action);
    void registerOpenerAction(ScreenId id, OpenerAction action);

    bool hasScreen(ScreenId id) const;
    bool hasAction(ScreenId id) const;

    // nullptr when nothing is registered for the id or its factory made nothing.
    QWidget* makeScreen(ScreenId id, AppContext& context) const;
    // False when no action is registered for the id.
    bool runAction(ScreenId id, AppContext& context) const;
    bool runAction(ScreenId id, AppContext& context, ScreenOpener* opener) const;

private:
    std::map<ScreenId, ScreenFactory> m_screens;
    std::map<ScreenId, OpenerAction> m_actions;
};

} // namespace velto::core
