#include "mainwin/ui/LeftPanel.h"

#include "mainwin/MenuLayout.h"
#include "mainwin/ui/FilePanel.h"

#include <QFrame>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::mainwin;

namespace {

// The lowest pixel row that the open file sections take, in the panel's coordinates.
int sectionsBottom(const LeftPanel& panel)
{
    int bottom = 0;
    for (int s = 0; s < kFileSections; ++s) {
        const QFrame* section = panel.filePanel()->section(s);
        if (section && section->isVisibleTo(panel.filePanel()))
            bottom = std::max(bottom, panel.filePanel()->y() + section->geometry().bottom());
    }
    return bottom;
}

TEST(LeftPanel, TheEb11SummaryNeverLiesOverTheFileSections)
{
    // 1024x768 leaves the panel about 700 pixels; a tall screen leaves room for all.
    for (const int height : {700, 1000}) {
        LeftPanel panel(nullptr);
        panel.resize(panel.width(), height);
        panel.show();
        panel.showFilePanel(true);
        for (int tab = 1; tab <= kFileSections; ++tab) {
            panel.filePanel()->placeSections(tab);
            auto* eb11 = panel.findChild<QWidget*>(u"Frame_eb11"_s);
            ASSERT_NE(eb11, nullptr);
            if (eb11->isVisible()) {
                EXPECT_LT(sectionsBottom(panel), eb11->y()) << "height " << height << ", tab " << tab;
            }
        }
        // The member group's few buttons leave it in sight.
        panel.showFilePanel(false);
        EXPECT_TRUE(panel.findChild<QWidget*>(u"Frame_eb11"_s)->isVisible()) << height;
    }
}

} // namespace
