/*
 * Checks the panel in which a client picks and stores its legal basis for receipts. The choices
 * come from a catalogue table shared by all clients, while the stored choice is a row of the
 * client's own comboload table holding code and wording joined by a bar. A case prepares that row
 * or leaves it absent, opens the panel with toggle, picks or edits, presses store, and compares
 * the row, the message and the signal. The stored choice is read on opening, so a case that needs
 * one inserts it before toggle.
 */
#include "donations/ui/LegalBasisPanel.h"

#include "platform/MessageBox.h"
#include "core/Recordset.h"
#include "support/Find.h"
#include "support/Grids.h"
#include "support/TestDatabase.h"
#include "donations/DonationsClient.h"
#include "donations/LegalBasis.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

const QString kCaption = u"근거법령 설정"_s;
// Expected whenever store is pressed while the list stands on entry 0, including when a code and a
// wording are already showing.
const QString kMissing = u"설정하신 근거법령 정보가 부족하여 설정할 수 없습니다.\n"
                         u"선택하신 데이터를 다시한번 확인해주시기 바랍니다."_s;

class LegalBasisPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        t = test::openDonationsClient(client);
        ASSERT_TRUE(t->connected());
        // The catalogue is shared by every test program of the run, and each
        // case of this suite runs in a program of its own: the two entries are
        // added once and stay, so no case takes them away from another.
        for (const auto& [code, wording] : {std::pair{u"Z9A"_s, u"「법인세법」 제24조제2항"_s},
                                            std::pair{u"Z9B"_s, u"「소득세법」 [~]에 따른 단체"_s}})
            t->db.ExecuteSql(
                u"INSERT INTO dornsystem.donation_regulations (dr_law_code, dr_lawtxt) SELECT ?, ? "
                u"WHERE NOT EXISTS (SELECT 1 FROM dornsystem.donation_regulations WHERE dr_law_code = ?)"_s,
                {code, wording, code});
    }
    static void TearDownTestSuite() { t.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(t && t->connected());
        // Without a stored row the panel behaves as on first use. The whole table is emptied, so
        // nothing stored by an earlier case can preselect an entry.
        t->db.ExecuteSql(u"DELETE FROM "_s + client + u".comboload"_s);
        t->messages.clear();
        panel = std::make_unique<donations::LegalBasisPanel>(t->ctx, &host);
        host.resize(1000, 700);
        host.show();
    }

    QComboBox* catalogue() const { return find<QComboBox>(*panel, u"Combo_ordinance_setting"_s); }
    QString code() const { return find<QLabel>(*panel, u"Txt_ordinance_code_setting"_s)->text(); }
    QLineEdit* text() const { return find<QLineEdit>(*panel, u"Txt_ordinance_setting"_s); }
    void store() const { find<QPushButton>(*panel, u"btn_ordinance_setting"_s)->click(); }
    // Looks the entry up by its code because the catalogue is shared and its length and order are
    // not fixed here. The separator is part of the comparison, so a code that merely begins
    // another one does not match. The result is -1 when the code is missing.
    int entryOf(const QString& code) const
    {
        for (int i = 0; i < catalogue()->count(); ++i)
            if (catalogue()->itemText(i).startsWith(code + u" | "_s))
                return i;
        return -1;
    }
    // Collects every lawcode row rather than the first, so that a second store which inserted
    // instead of updating would show up as a second element.
    static QStringList stored()
    {
        core::Recordset rs;
        t->db.OpenRecordset(u"SELECT combotext FROM "_s + client + u".comboload WHERE combodivide = 'lawcode'"_s, {},
                            rs);
        QStringList rows;
        for (; !rs.EOF_(); rs.MoveNext())
            rows << rs.text(0);
        return rows;
    }

    static std::unique_ptr<test::TestDatabase> t;
    static QString client;
    QWidget host;
    std::unique_ptr<donations::LegalBasisPanel> panel;
};

std::unique_ptr<test::TestDatabase> LegalBasisPanelTest::t;
QString LegalBasisPanelTest::client;

TEST_F(LegalBasisPanelTest, FirstUseRefusesAStoreWithoutChoiceThenInsertsAndUpdates)
{
    EXPECT_FALSE(panel->isVisible());
    // The browser view is created on the first opening; merely constructing the panel does not
    // bring one up.
    EXPECT_EQ(panel->helpView(), nullptr) << "no browser before the panel is opened";
    panel->toggle();
    ASSERT_TRUE(panel->isVisible());
    // Entry 0 is the prompt text, not a code, which is why the code label and the wording are
    // empty beside it.
    EXPECT_EQ(catalogue()->currentIndex(), 0);
    EXPECT_EQ(catalogue()->itemText(0), u"기부금단체 근거법령 선택"_s);
    EXPECT_EQ(code(), u""_s);
    EXPECT_EQ(text()->text(), u""_s);
    ASSERT_NE(panel->helpView(), nullptr);
    EXPECT_EQ(find<QWebEngineView>(*panel, u"WB1"_s)->url().toString(), donations::legalBasisHelpPageUrl(t->install));

    store();
    ASSERT_EQ(t->messages.entries().size(), 1);
    EXPECT_EQ(t->messages.entries()[0].text, kMissing);
    EXPECT_EQ(t->messages.entries()[0].title, kCaption);
    // The refused store left no row behind, so the later store has to insert one.
    EXPECT_TRUE(stored().isEmpty());

    // Attached after the refused store, so the count of one belongs to the successful store alone.
    QSignalSpy spy(panel.get(), &donations::LegalBasisPanel::stored);
    catalogue()->setCurrentIndex(entryOf(u"Z9A"_s));
    EXPECT_EQ(code(), u"Z9A"_s);
    EXPECT_EQ(text()->text(), u"「법인세법」 제24조제2항"_s);
    // The two trailing blanks are deliberate: the wording is stored and signalled exactly as
    // typed, without trimming.
    text()->setText(u"「법인세법」 제24조제2항 (학교법인)  "_s);
    store();
    EXPECT_EQ(stored(), QStringList{u"Z9A | 「법인세법」 제24조제2항 (학교법인)  "_s});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), u"Z9A"_s);
    EXPECT_EQ(spy[0][1].toString(), u"「법인세법」 제24조제2항 (학교법인)  "_s);
    EXPECT_EQ(t->messages.lastText(), u"정상 설정되었습니다."_s);
    EXPECT_EQ(t->messages.entries().last().title, kCaption);
    EXPECT_TRUE(panel->isVisible());

    // Reopened: the catalogue's wording of the stored code, while the store keeps the adapted one.
    panel->toggle();
    EXPECT_FALSE(panel->isVisible());
    panel->toggle();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(catalogue()->currentIndex(), entryOf(u"Z9A"_s));
    // The wording adapted for this client is in the table at this point, yet the box is filled
    // from the catalogue entry.
    EXPECT_EQ(text()->text(), u"「법인세법」 제24조제2항"_s);
    store();
    // Storing again replaces the adapted wording by the one in the box, and the single element
    // shows that the row was updated, not added to.
    EXPECT_EQ(stored(), QStringList{u"Z9A | 「법인세법」 제24조제2항"_s});
}

TEST_F(LegalBasisPanelTest, AMultiLawCodeIsRefusedUntilTheTildeIsGone)
{
    panel->toggle();
    // The catalogue wording of this code contains [~], a gap to be filled with the law that
    // applies, and storing is refused while it is there.
    catalogue()->setCurrentIndex(entryOf(u"Z9B"_s));
    store();
    EXPECT_EQ(t->messages.lastText(), u"선택하신 근거 법령 코드는 여러 법령에서 사용되는 코드입니다.\n"
                                      u"[~] 부분의 내용을 제거 후 알맞은 법령을 기입해주시기 바랍니다."_s);
    EXPECT_EQ(t->messages.entries().last().title, kCaption);
    EXPECT_TRUE(stored().isEmpty());

    // No tilde any more, so the check for it passes and the length check is reached with 61
    // characters against a limit of 60.
    text()->setText(QString(61, u'법'));
    store();
    EXPECT_EQ(t->messages.lastText(), u"근거법령은 60자 이내로 입력하십시오."_s);
    EXPECT_TRUE(stored().isEmpty());

    text()->setText(u"「소득세법」 제34조제3항제1호에 따른 단체"_s);
    store();
    // The wording was replaced completely but the code of the chosen entry goes with it unchanged.
    EXPECT_EQ(stored(), QStringList{u"Z9B | 「소득세법」 제34조제3항제1호에 따른 단체"_s});
}

TEST_F(LegalBasisPanelTest, AStoredCodeTheCatalogueLacksShowsAsStoredOnEntryZero)
{
    // Inserted before toggle because the panel picks up the stored row when it opens.
    t->db.ExecuteSql(u"INSERT INTO "_s + client
                     + u".comboload (combodivide, combotext, combodata) VALUES ('lawcode', 'ZZ0 | 예전 근거', '0')"_s);
    panel->toggle();
    EXPECT_EQ(catalogue()->currentIndex(), 0);
    EXPECT_EQ(code(), u"ZZ0"_s);
    EXPECT_EQ(text()->text(), u"예전 근거"_s);
    // Code and wording are filled from the row, but entry 0 still counts as no choice. The store
    // is refused and the old row stays as it was.
    store();
    EXPECT_EQ(t->messages.lastText(), kMissing);
    EXPECT_EQ(stored(), QStringList{u"ZZ0 | 예전 근거"_s});

    find<QToolButton>(*panel, u"img2"_s)->click();
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
