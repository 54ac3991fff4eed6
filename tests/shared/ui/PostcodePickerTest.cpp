/*
 * Runs the postcode picker against a test database holding one road-name row and one parcel row
 * per test. A search goes from the combo and text boxes through a query into the list, and picking
 * a row writes postcode, address and detail into the caller's three boxes. The tests follow both
 * search kinds, the refusals and the Escape path, where the caller's boxes must keep their old
 * text.
 */
#include "shared/ui/PostcodePicker.h"

#include "platform/ui/CheckList.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

// Positions in the two combo boxes, where index 0 is the "please choose" entry; the district index
// counts within the list loaded for that province.
constexpr int kSeoul = 9;
constexpr int kGangnam = 1;

class PostcodePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        // A number unique to this test becomes part of the street and place names, so searches
        // meet just the rows inserted here and TearDown can delete them by name.
        tag = QString::number(test::TestDatabase::uniqueClientNumber());
        street = u"선릉"_s + tag + u"로"_s;
        // The road table holds the code as 135080 and the parcel table as 135-080; the picker
        // shows both as 135-080. A second building number of 0 stands for none.
        t.db.ExecuteSql(
            u"INSERT INTO zip_address.Seoul (zipcode, sido, gugun, eupmyun, street, buildingnum1,"
            " buildingnum2, building) VALUES ('135080', '서울특별시', '강남구', '', ?, 428, 0, '선릉빌딩')"_s,
            {street});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.zipcode (zipcode, sido, gugun, dong, ri, bungi)"
                        " VALUES ('135-080', '서울특별시', '강남구', ?, '', '1-1')"_s,
                        {QString(u"대치"_s + tag + u"동"_s)});
        // Old values in the caller's boxes, so that a test can tell an untouched box from one that
        // was overwritten or cleared.
        postcode.setText(u"000-000"_s);
        address.setText(u"예전 주소"_s);
        detail.setText(u"예전 상세"_s);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the connection is
        // checked again before any statement.
        if (!t.connected())
            return;
        t.db.ExecuteSql(u"DELETE FROM zip_address.Seoul WHERE street = ?"_s, {street});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.zipcode WHERE dong = ?"_s, {QString(u"대치"_s + tag + u"동"_s)});
    }
    void expectBoxesUnchanged()
    {
        EXPECT_EQ(postcode.text(), u"000-000"_s);
        EXPECT_EQ(address.text(), u"예전 주소"_s);
        EXPECT_EQ(detail.text(), u"예전 상세"_s);
    }

    test::TestDatabase t;
    QString tag;
    QString street;
    QLineEdit postcode, address, detail;
};

TEST_F(PostcodePickerTest, OpensOnRoadNamesAndAsksForAProvinceAndDistrict)
{
    shared::PostcodePicker w(t.ctx);
    w.setTarget({&postcode, &address, &detail});
    EXPECT_EQ(w.objectName(), u"selectpost"_s);
    EXPECT_EQ(w.windowTitle(), u"우편번호 조회"_s);
    EXPECT_TRUE(find<QRadioButton>(w, u"Option1_0"_s)->isChecked());
    auto* province = find<QComboBox>(w, u"Combo1"_s);
    auto* district = find<QComboBox>(w, u"Combo2"_s);
    EXPECT_EQ(province->currentText(), u"시도 선택"_s);
    EXPECT_EQ(district->count(), 1);
    EXPECT_EQ(district->currentText(), u"시구군 선택"_s);
    EXPECT_EQ(find<QLabel>(w, u"Label3"_s)->text(), u"도로명 입력"_s);
    EXPECT_EQ(find<QLabel>(w, u"Label4"_s)->text(), u"건물번호 입력"_s);

    // The text is valid here, so the refusal that follows can come only from the unchosen province
    // and district.
    find<QLineEdit>(w, u"Text1"_s)->setText(street);
    find<QPushButton>(w, u"search1"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"조회할 시도/시구군 등을 선택 하십시오."_s});

    province->setCurrentIndex(kSeoul);
    // The chooser entry plus the 25 districts of Seoul; before a province is chosen the list holds
    // the chooser entry alone.
    EXPECT_EQ(district->count(), 26);
    EXPECT_EQ(district->currentIndex(), 0);
    district->setCurrentIndex(kGangnam);
    // Return in the text box starts the same search as the button.
    QTest::keyClick(find<QLineEdit>(w, u"Text1"_s), Qt::Key_Return);
    ASSERT_EQ(w.list()->ListCount(), 1);
    EXPECT_EQ(w.list()->ListIndex(), 0);
    EXPECT_EQ(w.list()->Cell(0, 0), u"135-080"_s);
    // The building number reads 428, not 428-0, because the second number is 0. The empty eupmyun
    // leaves no gap between district and street.
    EXPECT_EQ(w.list()->Cell(0, 1), u"서울특별시 강남구 "_s + street + u" 428 선릉빌딩"_s);
    EXPECT_TRUE(w.list()->ColHidden(2));

    // A blank text is refused in both kinds, and the list keeps its rows.
    t.messages.clear();
    find<QLineEdit>(w, u"Text1"_s)->setText(u"  "_s);
    find<QPushButton>(w, u"search1"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"조회할 동/읍면리 등을 입력 하십시오."_s});
    EXPECT_EQ(w.list()->ListCount(), 1);

    // Picking splits the row: the address box gets everything up to the street, the detail box the
    // building number and name.
    w.pick(0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(postcode.text(), u"135-080"_s);
    EXPECT_EQ(address.text(), u"서울특별시 강남구 "_s + street);
    EXPECT_EQ(detail.text(), u"428 선릉빌딩"_s);
}

TEST_F(PostcodePickerTest, ParcelKindSearchesPlacesAndClearsTheDetail)
{
    shared::PostcodePicker w(t.ctx);
    w.setTarget({&postcode, &address, &detail});
    // Switching to parcels relabels the text box and disables the province combo and the building
    // number box, so this search works on the place name alone.
    find<QRadioButton>(w, u"Option1_1"_s)->setChecked(true);
    EXPECT_EQ(find<QLabel>(w, u"Label3"_s)->text(), u"읍면동리 입력"_s);
    EXPECT_EQ(find<QLabel>(w, u"Label4"_s)->text(), QString());
    EXPECT_FALSE(find<QComboBox>(w, u"Combo1"_s)->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(w, u"Text2"_s)->isEnabled());

    find<QLineEdit>(w, u"Text1"_s)->setText(u"없는"_s + tag);
    find<QPushButton>(w, u"search1"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"조회결과가 없습니다. 다시 입력하십시오."_s});
    EXPECT_EQ(w.list()->ListCount(), 0);

    // Typed without its last syllable, so the search has to find the place by part of its name.
    find<QLineEdit>(w, u"Text1"_s)->setText(u"대치"_s + tag);
    find<QPushButton>(w, u"search1"_s)->click();
    ASSERT_EQ(w.list()->ListCount(), 1);
    // The empty ri still takes its place between two blanks, hence the double blank here and the
    // trailing one in the address box below.
    EXPECT_EQ(w.list()->Cell(0, 1), u"서울특별시 강남구 대치"_s + tag + u"동  1-1"_s);
    w.pick(0);
    EXPECT_EQ(postcode.text(), u"135-080"_s);
    EXPECT_EQ(address.text(), u"서울특별시 강남구 대치"_s + tag + u"동 "_s);
    // The lot number 1-1 appears in the list but is not carried over; the old detail is replaced
    // by nothing.
    EXPECT_EQ(detail.text(), QString());
}

TEST_F(PostcodePickerTest, EscapeLeavesTheCallersBoxes)
{
    shared::PostcodePicker w(t.ctx);
    w.setTarget({&postcode, &address, &detail});
    w.show();
    QApplication::setActiveWindow(&w);
    find<QComboBox>(w, u"Combo1"_s)->setCurrentIndex(kSeoul);
    find<QComboBox>(w, u"Combo2"_s)->setCurrentIndex(kGangnam);
    find<QLineEdit>(w, u"Text1"_s)->setText(street);
    find<QPushButton>(w, u"search1"_s)->click();
    // Lets pending focus changes happen before focusWidget is read; the same is needed after the
    // list is given the focus below.
    QApplication::processEvents();
    EXPECT_EQ(w.list()->ListCount(), 1);
    // The focus ends in Text1, ready for the next search, even when the list is clicked.
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, u"Text1"_s));
    w.list()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, u"Text1"_s));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    expectBoxesUnchanged();
}

} // namespace
