#include "shared/ui/FileScreenParts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::shared;

namespace {

TEST(FileScreenParts, MenuButtonsAreNamedBoldUnderThePointerAndReportTheirIndex)
{
    QWidget screen;
    auto* row = new QHBoxLayout(&screen);
    QList<int> clicked;
    const QList<QPushButton*> menu =
        addMenuButtons(row, &screen, {u"EB21생성"_s, u"취소"_s, u"이전화면"_s}, [&clicked](int i) { clicked << i; });
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[2]->objectName(), u"scrmenu_2"_s);
    EXPECT_EQ(menu[1]->text(), u"취소"_s);
    menu[2]->click();
    menu[0]->click();
    EXPECT_EQ(clicked, (QList<int>{2, 0}));

    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu[1], &enter);
    EXPECT_TRUE(menu[1]->font().bold());
    EXPECT_FALSE(menu[0]->font().bold());
    QCoreApplication::sendEvent(menu[1], &leave);
    EXPECT_FALSE(menu[1]->font().bold());
}

TEST(FileScreenParts, HeldCommandsComeBackBeforeTheScreenTakesOver)
{
    QPushButton make;
    QPushButton cancel;
    cancel.setEnabled(false);
    bool enabledInStep = false;
    {
        HeldCommands held({&make, &cancel});
        held.turn()();
        EXPECT_FALSE(make.isEnabled()) << "a turn keeps the commands held";
        const auto reload = held.releasing([&] { enabledInStep = make.isEnabled(); });
        reload();
        EXPECT_TRUE(enabledInStep) << "the reload sees the commands given back";
        held.turn()(); // a turn after the release holds nothing again
        EXPECT_TRUE(make.isEnabled());
    }
    EXPECT_TRUE(make.isEnabled());
    EXPECT_FALSE(cancel.isEnabled()) << "each command gets back the state it had";
}

} // namespace
