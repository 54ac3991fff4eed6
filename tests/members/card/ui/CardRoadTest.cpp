// The road to the card from the main window: 고객카드 (20, 2) on the member
// search's selected row opens that member on the real customer card.

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/ScreenHost.h"
#include "support/Find.h"
#include "../../search/MemberSeed.h"
#include "members/card/CardModel.h"
#include "members/card/ui/CustomerCardScreens.h"
#include "members/registration/ui/MemberFieldSet.h"
#include "members/search/ui/MemberSearchScreens.h"
#include "worklog/ui/WorklogScreens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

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
    main.openMenuEntry(20, 0);
    QWidget* search = main.findChild<QWidget*>(u"frmDoc20"_s);
    ASSERT_NE(search, nullptr);
    find<QPushButton>(search, u"scrBTN_0"_s)->click();
    platform::FlexGrid* grid = find<platform::FlexGrid>(search, u"MSH1"_s);
    grid->setRow(2);
    const QString key = grid->TextMatrix(2, grid->Cols() - 1);
    ASSERT_FALSE(key.isEmpty());

    main.openMenuEntry(20, 2);
    auto* card = main.findChild<members::CustomerCardWindow*>(u"frmDoc22"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->memberSetinx(), key);
    EXPECT_EQ(card->fields()->indata(members::Field::PayerNumber)->text(), key.rightJustified(10, u'0'));
    EXPECT_EQ(card->fields()->indata(members::Field::CustomerName)->text(),
              u"회원"_s + QString::number(key.toLongLong()));
    EXPECT_EQ(main.activeWindowName(), u"frmDoc20"_s);

    // Deleting the member closes the card with its frame in the client area.
    QPointer<QWidget> frame = card->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame.data()));
    card->scrBTN(0)->setEnabled(true);
    t.messages.answerYes();
    card->scrBTN(0)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

// A card left open beneath other screens shows the member as the database holds
// it when it comes back to the front, unless the user has typed into it.
TEST(CardRoadTest, TheCardReadsItsMemberAgainWhenItComesBackToTheFront)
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
    // The bulk sales and the withdrawal files, whose steps post to the member
    // while the card lies beneath them.
    for (core::ScreenId id : {core::ScreenId::BulkSales, core::ScreenId::WithdrawalRequests})
        registry.registerScreen(id, [](core::AppContext&) { return new QWidget; });

    mainwin::MainWindow main(t.ctx, registry);
    // Screens come to the front in a shown main window only.
    main.show();
    main.openMenuEntry(20, 0);
    QWidget* search = main.findChild<QWidget*>(u"frmDoc20"_s);
    ASSERT_NE(search, nullptr);
    find<QPushButton>(search, u"scrBTN_0"_s)->click();
    platform::FlexGrid* grid = find<platform::FlexGrid>(search, u"MSH1"_s);
    grid->setRow(2);
    const QString key = grid->TextMatrix(2, grid->Cols() - 1);
    ASSERT_FALSE(key.isEmpty());
    main.openMenuEntry(20, 2);
    auto* card = main.findChild<members::CustomerCardWindow*>(u"frmDoc22"_s);
    ASSERT_NE(card, nullptr);
    QLineEdit* unpaid = card->fields()->indata(members::Field::Unpaid);
    ASSERT_EQ(unpaid->text(), u"10,000"_s);

    mainwin::ScreenHost& host = *main.screens();
    const auto postAndClose = [&](int receivable) {
        t.db.ExecuteSql(u"UPDATE "_s + seed.clientDb + u".member_user SET pay_nonpayment = ? WHERE member_inx = ?"_s,
                        {QVariant(receivable), QVariant(key.toLongLong())});
        ASSERT_TRUE(host.close(core::ScreenId::WithdrawalRequests));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The walk of the month: the bulk sales from the menu, its withdrawal
    // files in its place; the card is in front again when they close.
    main.openMenuEntry(20, 3);
    ASSERT_NE(host.show(core::ScreenId::WithdrawalRequests), nullptr);
    ASSERT_TRUE(host.close(core::ScreenId::BulkSales));
    EXPECT_EQ(unpaid->text(), u"10,000"_s);
    postAndClose(30000);
    EXPECT_EQ(unpaid->text(), u"30,000"_s);
    EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.texts().join(u" / "_s).toStdString();

    // A step that closes its screen itself comes first: the card waits for the next return.
    ASSERT_NE(host.show(core::ScreenId::WithdrawalRequests), nullptr);
    {
        const platform::StepMarker step(t.ctx.messages());
        ASSERT_TRUE(step.held());
        postAndClose(38000);
    }
    EXPECT_EQ(unpaid->text(), u"30,000"_s);

    // The work log in view lists its entries again.
    card->openPanel(2);
    const int listed = card->workLog()->listings();
    ASSERT_NE(host.show(core::ScreenId::WithdrawalRequests), nullptr);
    postAndClose(35000);
    EXPECT_EQ(unpaid->text(), u"35,000"_s);
    EXPECT_EQ(card->workLog()->listings(), listed + 1);

    // What the user typed and has not saved stays on the card.
    QLineEdit* name = card->fields()->indata(members::Field::CustomerName);
    name->setText(u"고친이름"_s);
    ASSERT_NE(host.show(core::ScreenId::WithdrawalRequests), nullptr);
    postAndClose(40000);
    EXPECT_EQ(name->text(), u"고친이름"_s);
    EXPECT_EQ(unpaid->text(), u"35,000"_s);
}

namespace {

// What a control shows, as the walk below reads it.
QString shownOf(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return QString::number(combo->currentIndex()) + u'|' + combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return QString::number(button->isChecked());
    if (const auto* list = qobject_cast<const platform::CheckList*>(w))
        return QString::number(list->Selected(0));
    return {};
}

// Changes a control as a user could; false when it takes no change.
bool changeAsAUser(QWidget* w)
{
    const QString before = shownOf(w);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setText(box->text().isEmpty() ? u"9"_s : box->text().chopped(1));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->count() > 1)
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        else if (combo->isEditable())
            combo->setEditText(combo->currentText() + u"9"_s);
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
        // The first step the box shows: a day, a month, a minute.
        date->setDateTime(date->dateTime().addDays(1));
        if (date->text() == before)
            date->setDateTime(date->dateTime().addMonths(1));
        if (date->text() == before)
            date->setDateTime(date->dateTime().addSecs(60));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
    } else if (auto* list = qobject_cast<platform::CheckList*>(w)) {
        list->setSelected(0, !list->Selected(0));
    }
    return shownOf(w) != before;
}

// The controls of a page that a user could change, when shown and enabled:
// boxes, lists, dates, options and ticks; not the inner parts of a list or a date box.
QList<QWidget*> userControls(const QWidget* page)
{
    QList<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        bool inner = w->isWindow();
        for (const QWidget* up = w->parentWidget(); up && up != page; up = up->parentWidget())
            inner = inner || up->isWindow() || qobject_cast<const QComboBox*>(up)
                    || qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QAbstractItemView*>(up);
        if (inner)
            continue;
        const auto* box = qobject_cast<const QLineEdit*>(w);
        const auto* spin = qobject_cast<const QAbstractSpinBox*>(w);
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        const auto* list = qobject_cast<const platform::CheckList*>(w);
        if ((box && !box->isReadOnly()) || (spin && !spin->isReadOnly()) || qobject_cast<const QComboBox*>(w)
            || (button && button->isCheckable()) || (list && list->ListCount() > 0))
            out << w;
    }
    return out;
}

// The customer card with its work-log panel in a shown main window, member 1
// loaded, and the screens that come to the front over it.
class CardOnTheMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        seed.addStandardMembers();
        t.session.FastSearchUse = u"N"_s;
        t.session.LoginId = u"head01"_s;
        t.session.CompanyStatus = u"1"_s;
        members::registerCustomerCardScreens(registry, {}, &worklog::makeCardWorkLog);
        registry.registerScreen(core::ScreenId::WithdrawalRequests, [](core::AppContext&) { return new QWidget; });
        main = std::make_unique<mainwin::MainWindow>(t.ctx, registry);
        main->show();
        card = dynamic_cast<members::CustomerCardWindow*>(main->screens()->show(core::ScreenId::CustomerCard));
        ASSERT_NE(card, nullptr);
        t.runScript(u"INSERT INTO "_s + seed.clientDb + u".item (item_name) VALUES ('회비'), ('교재비')"_s);
        t.runScript(u"INSERT INTO "_s + seed.clientDb
                    + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_code, settle_title, regdate,"
                      u" pros_nonpayment, memo, item_name) VALUES (1, 0, 9000, '26-11-25', 1, 'CMS출금', 1000, 9000,"
                      u" '', '회비')"_s);
        t.runScript(u"INSERT INTO "_s + seed.clientDb
                    + u".iltable (illinkinx, ildate, ilcombo, ilsang, ilstat) VALUES (1, '2026-11-02 10:00', '방문',"
                      u" '첫 방문', '1')"_s);
        t.runScript(u"INSERT INTO "_s + seed.clientDb
                    + u".user_item (ui_perinx, ui_name, ui_pay, ui_cnt, ui_payment) VALUES (1, '회비', 5000, 1, 5000),"
                      u" (1, '교재비', 4000, 1, 4000)"_s);
        card->loadMember(u"1"_s);
    }

    QLineEdit* unpaid() const { return card->fields()->indata(members::Field::Unpaid); }

    // Another screen comes to the front, posts to the member and closes: the card is in front again.
    void returnAfterPosting()
    {
        mainwin::ScreenHost& host = *main->screens();
        ASSERT_NE(host.show(core::ScreenId::WithdrawalRequests), nullptr);
        receivable += 1000;
        t.db.ExecuteSql(u"UPDATE "_s + seed.clientDb + u".member_user SET pay_nonpayment = ? WHERE member_inx = 1"_s,
                        {receivable});
        ASSERT_TRUE(host.close(core::ScreenId::WithdrawalRequests));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::TestDatabase t;
    test::MemberSeed seed{t};
    core::ScreenRegistry registry;
    std::unique_ptr<mainwin::MainWindow> main;
    members::CustomerCardWindow* card = nullptr;
    int receivable = 9000;
};

// Every control of every tab the user can change, changed in its turn: the
// card comes back to the front without reading anything again, the change and
// the tab still there. Untouched, the card is read again in the tab it shows.
TEST_F(CardOnTheMainWindow, EveryTabKeepsWhatTheUserChangedWhenTheCardComesBack)
{
    // The card's own page holds every control of the member that its read compares.
    const QWidget* cardPage = find<QWidget>(card, u"rePan_0"_s);
    members::MemberFieldSet* f = card->fields();
    for (int n = 0; n < members::kCardTextBoxes; ++n)
        EXPECT_TRUE(!f->indata(n) || cardPage->isAncestorOf(f->indata(n))) << "indata " << n;
    for (int n = 0; n < members::kCombos; ++n)
        EXPECT_TRUE(!f->cbo1(n) || cardPage->isAncestorOf(f->cbo1(n))) << "cbo1 " << n;
    const QList<const QWidget*> others = {f->giroNo(),   f->mppMax(),        f->txtSeday(),
                                          card->items(), card->virAccount(), card->virPaychk(1)};
    for (const QWidget* w : others)
        EXPECT_TRUE(cardPage->isAncestorOf(w)) << w->objectName().toStdString();

    // What a change makes the card ask is not the point here.
    t.messages.answerEveryOtherPrompt(platform::Answer::No);
    const struct
    {
        int index;
        QString page;
        int least; // controls that at least take a change
    } tabs[] = {{0, u"rePan_0"_s, 60}, {1, u"rePan_1"_s, 12}, {2, u"rePan_2"_s, 70}};
    for (const auto& tab : tabs) {
        card->openPanel(tab.index);
        const QWidget* page = find<QWidget>(card, tab.page);
        int walked = 0;
        // Twice: a control that a change shows (a filter's box) is walked on the second round.
        const QList<QWidget*> controls = userControls(page) + userControls(page);
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(page) || !control->isEnabledTo(page))
                continue;
            const QString shownUnpaid = unpaid()->text();
            if (!changeAsAUser(control))
                continue;
            ++walked;
            const QString changed = shownOf(control);
            const std::string name = QString(tab.page + u' ' + control->objectName() + u' '
                                             + QString::fromLatin1(control->metaObject()->className()))
                                         .toStdString();
            returnAfterPosting();
            if (control != unpaid()) {
                EXPECT_EQ(unpaid()->text(), shownUnpaid) << "read again over a change of " << name;
            }
            EXPECT_EQ(shownOf(control), changed) << name;
            EXPECT_EQ(card->panels()->currentIndex(), tab.index) << name;
            // Read afresh for the next control.
            card->loadMember(u"1"_s);
            card->openPanel(tab.index);
        }
        EXPECT_GE(walked, tab.least) << tab.page.toStdString();

        // Untouched: read again, in the same tab, the item row chosen on the card still chosen, and no box.
        card->items()->setRow(2);
        t.messages.clear();
        returnAfterPosting();
        EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.texts().join(u'|').toStdString();
        EXPECT_EQ(unpaid()->text(), QLocale(QLocale::English).toString(receivable)) << tab.page.toStdString();
        EXPECT_EQ(card->panels()->currentIndex(), tab.index);
        EXPECT_EQ(card->items()->Row(), 2) << tab.page.toStdString();
    }
}

} // namespace
