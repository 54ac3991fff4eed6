/*
 * Drives the donor correction panel against a live client database: rows are seeded with plain
 * SQL, the panel is opened on one by its number, boxes are filled and buttons clicked by object
 * name, and the outcome is read back from the boxes, the recorded messages and the table. The
 * connection is shared by the suite, while the donor table, the host widget and the panel are
 * built anew for each case. The table has to be seeded before the panel is constructed, and
 * openFor comes before any click, since it decides which row a save or a cancel works on.
 */
#include "donations/ui/DonorCorrectionPanel.h"

#include "platform/MessageBox.h"
#include "shared/WorkTables.h"
#include "shared/ui/PostcodePicker.h"
#include "support/Find.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"
#include "donations/DonationsClient.h"
#include "donations/GiftTables.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

class DonorCorrectionPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QString client;
        t = test::openDonationsClient(client);
        ASSERT_TRUE(t->connected());
        // The client's database name comes back through the reference argument, so the qualified
        // table name can be put together only after the connection is open.
        table = client + u".giftsubbill"_s;
        t->session.LoginId = u"giftpanel"_s;
        ASSERT_TRUE(shared::EnsureWorkTable(t->db, shared::WorkTableKind::DonationReceipts).ok());
    }
    static void TearDownTestSuite() { t.reset(); }
    void SetUp() override
    {
        // The null test comes first so that a suite setup that made no database fails here instead
        // of dereferencing null; a fatal failure in SetUp also keeps the case body from running.
        ASSERT_TRUE(t && t->connected());
        t->messages.clear();
        // Dropping the table rather than emptying it also removes columns an earlier case's panel
        // added, so each case starts from the same old layout.
        t->db.ExecuteSql(u"DROP TABLE IF EXISTS "_s + table);
        // An older donor table, before the later columns: the panel adds them when it opens.
        ASSERT_TRUE(shared::EnsureWorkTable(t->db, shared::WorkTableKind::DonationReceipts).ok());
        // Row 12 is filled throughout, while row 13 has an empty number and company and a NULL
        // legal basis, which lets the cases tell an untouched NULL from a written text.
        t->db.ExecuteSql(u"INSERT INTO "_s + table
                         + u" (subinx, rep_inx, out_key, out_no, out_company, out_jumin, out_name, out_address, "
                           u"in_ordinance) VALUES (12, 3, 7, '2148612345', '한빛상사', '800101-1234567', '정한빛', "
                           u"'서울 강남구', '「소득세법」 제34조'), "
                           u"(13, 3, 8, '', '', '900101-2345678', '오세린', '부산 해운대구', NULL)"_s);
        panel = std::make_unique<donations::DonorCorrectionPanel>(t->ctx, &host);
        host.resize(1000, 700);
        // A child widget counts as visible only while its parents are shown, so without this the
        // isVisible checks on the panel would fail whatever the panel did.
        host.show();
    }

    QLineEdit* line(const QString& name) const { return find<QLineEdit>(*panel, name); }
    QPlainTextEdit* ordinance() const { return find<QPlainTextEdit>(*panel, u"txt_mod_ordinance"_s); }
    // Button 0 saves, 1 brings the stored values back, 2 opens the postcode picker and 3 asks for
    // the guide. The click runs the connected slots before it returns, so a check may follow at
    // once.
    void click(int button) const { find<QPushButton>(*panel, u"scrBTN_mod_"_s + QString::number(button))->click(); }
    // Reads the table directly instead of asking the panel, which proves what was really written.
    // A column name cannot be a bound parameter and is therefore joined into the text; the row
    // number is bound.
    static QVariant column(const QString& name, int subinx = 12)
    {
        return t->db.QueryValue(u"SELECT "_s + name + u" FROM "_s + table + u" WHERE subinx = ?"_s, {subinx});
    }

    static std::unique_ptr<test::TestDatabase> t;
    static QString table;
    // Declared before the panel so that it is destroyed after it: the panel is constructed on this
    // host, and a host that went first would delete its child and leave the unique_ptr to delete
    // it again.
    QWidget host;
    std::unique_ptr<donations::DonorCorrectionPanel> panel;
};

std::unique_ptr<test::TestDatabase> DonorCorrectionPanelTest::t;
QString DonorCorrectionPanelTest::table;

TEST_F(DonorCorrectionPanelTest, OpensOnTheRowAndSavesOnlyWhatChanged)
{
    panel->openFor(u"0000000012"_s);
    EXPECT_TRUE(panel->isVisible());
    // The label keeps the ten-character form it was opened with, while the same text finds the row
    // whose subinx is 12.
    EXPECT_EQ(find<QLabel>(*panel, u"lbl_mod_subinx"_s)->text(), u"0000000012"_s);
    EXPECT_EQ(line(u"txt_mod_company"_s)->text(), u"한빛상사"_s);
    // The postcode and key columns were not in the seeded table, so their boxes come up empty.
    EXPECT_EQ(line(u"txt_mod_zipcode"_s)->text(), u""_s);
    EXPECT_EQ(line(u"txt_mod_extkey"_s)->text(), u""_s);
    EXPECT_EQ(ordinance()->toPlainText(), u"「소득세법」 제34조"_s);

    // Blanks alone are no change: nothing written, no message.
    line(u"txt_mod_username"_s)->setText(u"  정한빛 "_s);
    click(0);
    EXPECT_TRUE(t->messages.entries().isEmpty());
    // The box is trimmed by the save even though nothing was written.
    EXPECT_EQ(line(u"txt_mod_username"_s)->text(), u"정한빛"_s);

    // Changes the name behind the open panel, whose box still holds 정한빛. A save that wrote every
    // box would put the old name back over 정한빛B.
    t->db.ExecuteSql(u"UPDATE "_s + table + u" SET out_name = '정한빛B' WHERE subinx = 12"_s);
    line(u"txt_mod_address1"_s)->setText(u"부산 해운대구 우동 1"_s);
    // The line break is dropped on saving and no blank takes its place, so the two lines are
    // stored as one run of text.
    ordinance()->setPlainText(u"「법인세법」\n제24조"_s);
    click(0);
    ASSERT_EQ(t->messages.entries().size(), 1);
    EXPECT_EQ(t->messages.entries()[0].text, u"정상 수정되었습니다."_s);
    EXPECT_EQ(t->messages.entries()[0].title, platform::MessageBox::programTitle());
    EXPECT_EQ(column(u"out_address"_s).toString(), u"부산 해운대구 우동 1"_s);
    EXPECT_EQ(column(u"in_ordinance"_s).toString(), u"「법인세법」제24조"_s);
    EXPECT_EQ(column(u"out_name"_s).toString(), u"정한빛B"_s) << "another PC's change of another column stays";
    // Boxes that were empty and stayed empty leave NULL in the table; they are not written as
    // empty strings.
    EXPECT_TRUE(column(u"out_zipcode"_s).isNull());
    EXPECT_TRUE(column(u"out_ext_key"_s).isNull());

    // 취소 brings the stored values back.
    line(u"txt_mod_company"_s)->setText(u"바뀐상호"_s);
    click(1);
    EXPECT_EQ(line(u"txt_mod_company"_s)->text(), u"한빛상사"_s);
    // The name shown is the one written by the direct UPDATE, so the panel has read the row again
    // since openFor and does not fall back on the texts it first loaded.
    EXPECT_EQ(line(u"txt_mod_username"_s)->text(), u"정한빛B"_s);
}

TEST_F(DonorCorrectionPanelTest, OverLongTextIsRefusedNamingTheFieldAndAVanishedRowIsTold)
{
    panel->openFor(u"0000000013"_s);
    // Eight characters, one more than the limit of seven.
    line(u"txt_mod_zipcode"_s)->setText(u"123-4567"_s);
    // This address is acceptable by itself; it is changed to show that one refused box holds back
    // the whole save.
    line(u"txt_mod_address1"_s)->setText(u"부산 해운대구 우동 2"_s);
    click(0);
    EXPECT_EQ(t->messages.lastText(), u"우편번호는 7자 이내로 입력하십시오."_s);
    // focusWidget gives the child that last asked for the focus, so the check does not depend on
    // the host being the active window.
    EXPECT_EQ(host.focusWidget(), line(u"txt_mod_zipcode"_s));
    EXPECT_EQ(column(u"out_address"_s, 13).toString(), u"부산 해운대구"_s);

    // Five characters pass the postcode check, so the next save gets as far as the legal basis,
    // which at 61 characters is one over its limit.
    line(u"txt_mod_zipcode"_s)->setText(u"48094"_s);
    ordinance()->setPlainText(QString(61, u'법'));
    click(0);
    EXPECT_EQ(t->messages.lastText(), u"근거법령은 60자 이내로 입력하십시오."_s);
    EXPECT_TRUE(column(u"in_ordinance"_s, 13).isNull());

    // The run was deleted on another PC meanwhile.
    ordinance()->setPlainText(u""_s);
    t->db.ExecuteSql(u"DELETE FROM "_s + table + u" WHERE subinx = 13"_s);
    click(0);
    EXPECT_EQ(t->messages.lastText(), u"해당 기부금영수증 내역이 삭제되어 수정할 수 없습니다."_s);
    EXPECT_EQ(t->messages.entries().last().title, platform::MessageBox::programTitle());
}

TEST_F(DonorCorrectionPanelTest, ARowWithoutNumberClearsTheBoxesAndWritesNothing)
{
    // Row 12 is opened first so that there are texts to clear and a previous row that a wrong save
    // could still reach.
    panel->openFor(u"0000000012"_s);
    panel->openFor(u""_s);
    EXPECT_EQ(line(u"txt_mod_company"_s)->text(), u""_s);
    EXPECT_EQ(line(u"txt_mod_address1"_s)->text(), u""_s);
    EXPECT_EQ(ordinance()->toPlainText(), u""_s);
    line(u"txt_mod_username"_s)->setText(u"누군가"_s);
    click(0);
    click(1);
    EXPECT_TRUE(t->messages.entries().isEmpty());
    // Cancel has no row to read back here, so the typed text stays.
    EXPECT_EQ(line(u"txt_mod_username"_s)->text(), u"누군가"_s);
    EXPECT_EQ(column(u"out_name"_s).toString(), u"정한빛"_s);
}

TEST_F(DonorCorrectionPanelTest, ThePickedAddressIsJoinedWithItsDetail)
{
    panel->openFor(u"0000000012"_s);
    // Plays the user's pick in the modal picker: it writes the three boxes it was given.
    test::ModalDriver<shared::PostcodePicker> pick([this](shared::PostcodePicker& picker) {
        line(u"txt_mod_zipcode"_s)->setText(u"06236"_s);
        line(u"txt_mod_address1"_s)->setText(u"서울특별시 강남구 테헤란로 152"_s);
        find<QLineEdit>(*panel, u"txt_mod_address2"_s)->setText(u"12층"_s);
        picker.accept();
    });
    // The driver has to be in place before this click, because the picker runs modally inside it
    // and the click returns only after the picker has closed.
    click(2);
    EXPECT_TRUE(pick.seen());
    // The address and its detail end up in the one address box with a single blank between them:
    // 테헤란로 152 and 12층 become 테헤란로 152 12층.
    EXPECT_EQ(line(u"txt_mod_address1"_s)->text(), u"서울특별시 강남구 테헤란로 152 12층"_s);
    EXPECT_EQ(host.focusWidget(), line(u"txt_mod_address1"_s));
    EXPECT_EQ(line(u"txt_mod_zipcode"_s)->text(), u"06236"_s);
}

TEST_F(DonorCorrectionPanelTest, CloseAndGuideAreHandedToTheScreen)
{
    // The spies are attached before the clicks because they count only signals sent after they
    // exist.
    QSignalSpy closed(panel.get(), &donations::DonorCorrectionPanel::closed);
    QSignalSpy guide(panel.get(), &donations::DonorCorrectionPanel::legalBasisGuideRequested);
    panel->openFor(u"0000000012"_s);
    click(3);
    EXPECT_EQ(guide.count(), 1);
    find<QToolButton>(*panel, u"Image1"_s)->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
