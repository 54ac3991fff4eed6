#include "core/ScreenCatalogue.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "app/CompositionRoot.h"
#include "support/TestContext.h"

#include <QSet>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using core::ScreenEntry;
using core::ScreenId;
using core::ScreenKind;

namespace {

std::string nameOf(const ScreenEntry& e)
{
    return "id " + std::to_string(static_cast<int>(e.id)) + " (" + e.window.toStdString() + " at "
           + std::to_string(e.group) + "/" + std::to_string(e.entry) + ")";
}

// Every screen and action of the catalogue is registered in the registry the
// program builds, or listed as not built yet; a listed one that is registered
// must leave the list.
void walk(const core::ScreenRegistry& screens, const QList<ScreenId>& notBuilt = core::screensNotBuiltYet())
{
    for (const ScreenEntry& e : core::ScreenCatalogue()) {
        SCOPED_TRACE(nameOf(e));
        const bool listed = notBuilt.contains(e.id);
        const bool screen = screens.hasScreen(e.id);
        const bool action = screens.hasAction(e.id);
        switch (e.kind) {
        case ScreenKind::Screen:
            EXPECT_FALSE(action) << "a screen registered as an action";
            EXPECT_TRUE(screen || listed) << "neither registered nor listed as not built yet";
            EXPECT_FALSE(screen && listed) << "registered: take it off screensNotBuiltYet()";
            break;
        case ScreenKind::Action:
            EXPECT_FALSE(screen) << "an action registered as a screen";
            EXPECT_TRUE(action || listed) << "neither registered nor listed as not built yet";
            EXPECT_FALSE(action && listed) << "registered: take it off screensNotBuiltYet()";
            break;
        case ScreenKind::View:
        case ScreenKind::Notice:
        case ScreenKind::Inert:
            // A view shows its host, whose own row is walked; the others open nothing.
            EXPECT_FALSE(screen || action || listed) << "nothing to build here";
            break;
        }
    }
}

} // namespace

TEST(ScreenCatalogueTest, EveryEntryIsRegisteredOrListedAsNotBuiltYet)
{
    test::TestContext t;
    app::CompositionRoot root(t.ctx);
    walk(root.screens());

    const QList<ScreenId> notBuilt = core::screensNotBuiltYet();
    EXPECT_EQ(QSet<ScreenId>(notBuilt.cbegin(), notBuilt.cend()).size(), notBuilt.size()) << "listed twice";
    // What is built today: the resources pane and the transfer program.
    EXPECT_TRUE(root.screens().hasScreen(ScreenId::ResourcesPane));
    EXPECT_TRUE(root.screens().hasAction(ScreenId::TransferProgram));
}

TEST(ScreenCatalogueTest, TheWalkFailsOnAnEntryNeitherRegisteredNorListed)
{
    // The program's registry without the transfer program: the walk must complain.
    core::ScreenRegistry screens;
    app::registerAllScreens(screens);
    screens.registerAction(ScreenId::TransferProgram, {});
    EXPECT_NONFATAL_FAILURE(walk(screens), "neither registered nor listed");

    // And on a listed entry that is registered.
    core::ScreenRegistry every;
    app::registerAllScreens(every);
    EXPECT_NONFATAL_FAILURE(walk(every, {ScreenId::ResourcesPane}), "take it off screensNotBuiltYet()");
}

TEST(ScreenCatalogueTest, RowsAreCompleteAndUnique)
{
    const QList<ScreenEntry>& rows = core::ScreenCatalogue();
    QSet<QString> windows;
    QSet<std::pair<int, int>> menuPlaces;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ScreenEntry& e = rows.at(i);
        SCOPED_TRACE(nameOf(e));
        // One row per id, in the ids' own order, so entryOf finds each.
        EXPECT_EQ(static_cast<qsizetype>(e.id), i);
        EXPECT_EQ(&core::entryOf(e.id), &e);
        const bool hasWindow = e.kind == ScreenKind::Screen || e.kind == ScreenKind::Action;
        EXPECT_EQ(!e.window.isEmpty(), hasWindow);
        if (hasWindow) {
            EXPECT_FALSE(windows.contains(e.window)) << "window named twice";
            windows.insert(e.window);
            EXPECT_EQ(core::entryByWindow(e.window), &e);
        }
        if (e.kind == ScreenKind::View)
            EXPECT_EQ(core::entryOf(e.host).kind, ScreenKind::Screen);
        else
            EXPECT_EQ(e.host, e.id);
        for (const core::ScreenRule& rule : e.rules)
            EXPECT_FALSE(rule.refusal.isEmpty()) << "a rule without its box";
        EXPECT_EQ(e.kind == ScreenKind::Notice, !e.rules.isEmpty() && e.rules.first().who == core::Openers());
        EXPECT_TRUE(e.question.isEmpty() || e.kind == ScreenKind::Action);
        if (!e.menuCaption.isEmpty()) {
            EXPECT_FALSE(menuPlaces.contains({e.group, e.entry})) << "two captions for one menu place";
            menuPlaces.insert({e.group, e.entry});
        }
    }
}
