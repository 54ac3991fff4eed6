/*
 * Opens the service information window for a client with a virtual account bank and a list of
 * passbook texts, then follows the passbook panel from opening through a refused copy to a
 * successful one, and checks that the scroll bar depends on the window height.
 */
#include "settings/ui/ServiceInfoWindow.h"

#include "support/Find.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

TEST(ServiceInfoWindowTest, ThePassbookPanelCopiesToTheClipboard)
{
    test::TestDatabase t;
    t.loadSchemaFile(u"dornsystem.sql"_s);
    t.loadSchemaFile(u"virk.sql"_s);
    const QString n = QString::number(test::TestDatabase::uniqueClientNumber());
    t.session.CompanyIndex = n.toInt();
    // The text '회비, 후원금 ,' gives two entries: blanks around them are trimmed and the empty piece
    // after the last comma is dropped. With the prompt at index 0 the list counts 3, and 후원금 is
    // index 2.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, vir_bank, cms_print) "
                    u"VALUES (?, ?, 11, '회비, 후원금 ,')"_s,
                    {n, QString(u"svw"_s + n)});

    settings::ServiceInfoWindow w(t.ctx);
    QStringList copied;
    // Replaces the real clipboard, so the test can see each copied text and leaves the desktop's
    // clipboard alone.
    w.setClipboardWriter([&](const QString& text) { copied << text; });
    w.resize(800, 300);
    w.show();
    EXPECT_EQ(find<QLineEdit>(w, u"indata_10"_s)->text(), u"농협중앙회"_s);
    EXPECT_TRUE(find<QLabel>(w, u"Label5"_s)->text().endsWith(u") "_s));
    EXPECT_TRUE(find<QScrollBar>(w, u"VScroll1"_s)->isEnabled()) << "the panel is taller than the window";

    auto* panel = find<QWidget>(w, u"Pic_Info_AcntPrt"_s);
    find<QToolButton>(w, u"Btn_AcntPrt_PI"_s)->click();
    EXPECT_TRUE(panel->isVisible());
    auto* list = find<QComboBox>(w, u"Cbo_AcntPrtList"_s);
    EXPECT_EQ(list->count(), 3);
    find<QPushButton>(w, u"scrBTN_0"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"복사할 통장기장내역을 선택해 주시기 바랍니다."_s);
    EXPECT_TRUE(copied.isEmpty());
    list->setCurrentIndex(2);
    find<QPushButton>(w, u"scrBTN_0"_s)->click();
    EXPECT_EQ(copied, QStringList{u"후원금"_s});
    EXPECT_EQ(t.messages.lastText(), u"선택한 통장기장내역 : [후원금]\n\n 클립보드로 복사되었습니다."_s);
    EXPECT_TRUE(panel->isVisible()) << "the panel stays open after copying";

    w.resize(800, 2000);
    EXPECT_FALSE(find<QScrollBar>(w, u"VScroll1"_s)->isEnabled());
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
}

} // namespace
