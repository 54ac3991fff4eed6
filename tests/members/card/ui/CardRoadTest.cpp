// The road to the card from the main window: 고객카드 (20, 2) on the member
// search's selected row opens that member on the real customer card.

#include "platform/ui/FlexGrid.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwin/ui/MainWindow.h"
#include "support/Find.h"
#include "../../search/MemberSeed.h"
#include "members/card/ui/CustomerCardScreens.h"
#include "members/registration/ui/MemberFieldSet.h"
#include "members/search/ui/MemberSearchScreens.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

TEST(CardRoadTest, TheMenuEntryOnASearchRowOpensThatMember)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::MemberSeed seed{t};
    seed.addStandardMembers();
    t.session.FastSearchUse = u"N"_s;
    t.session.LoginId = u"head01"_s;
    t.session.CompanyStatus = u"1"_s;
    core::ScreenRegistry registry;
    members::registerMemberSearchScreens(registry);
    members::registerCustomerCardScreens(registry, {});

    mainwin::MainWindow main(t.ctx, registry);
    main.frmShow(20, 0);
    QWidget* search = main.findChild<QWidget*>(u"frmDoc20"_s);
    ASSERT_NE(search, nullptr);
    find<QPushButton>(search, u"scrBTN_0"_s)->click();
    platform::FlexGrid* grid = find<platform::FlexGrid>(search, u"MSH1"_s);
    grid->setRow(2);
    const QString key = grid->TextMatrix(2, grid->Cols() - 1);
    ASSERT_FALSE(key.isEmpty());

    main.frmShow(20, 2);
    auto* card = main.findChild<members::CustomerCardWindow*>(u"frmDoc22"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->memberSetinx(), key);
    EXPECT_EQ(card->fields()->indata(members::Field::PayerNumber)->text(), key.rightJustified(10, u'0'));
    EXPECT_EQ(card->fields()->indata(members::Field::CustomerName)->text(),
              u"회원"_s + QString::number(key.toLongLong()));
    EXPECT_EQ(main.activeFrmName(), u"frmDoc20"_s);

    // Deleting the member closes the card with its frame in the client area.
    QPointer<QWidget> frame = card->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame.data()));
    card->scrBTN(0)->setEnabled(true);
    t.messages.answerYes();
    card->scrBTN(0)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}
