/*
 * Exercises the address search by road name and by parcel against real tables, along with the
 * built-in province lists and the postcode format. The fixture loads the schemas and makes a
 * unique tag, which goes into the seeded rows and into the search texts, so that rows of other
 * running programs stay out of the results. A search returns rows holding a postcode, a display
 * line and a carrier; pickedAddress later splits the carrier into address and detail. Refused
 * input is checked by its message and by an unchanged statement count.
 */
#include "shared/Postcodes.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// Positions in provinceNames(), where position 0 is the prompt. Seoul has districts to choose from
// and Sejong has none, which decides whether a search may leave the district at 0.
constexpr int kSeoul = 9;
constexpr int kSejong = 10;

// Every case seeds streets and places of its own (the tables are shared by the
// test programs running at once) and removes them again.
class PostcodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"zip_address.sql"_s);
        t.loadSchemaFile(u"dornsystem.sql"_s);
        // The tag must be set before street and place, which embed it. TearDown finds the rows to
        // delete by the same tag.
        tag = QString::number(test::TestDatabase::uniqueClientNumber());
        street = u"테헤란"_s + tag + u"로"_s;
        place = u"역삼"_s + tag;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp. Without a connection the
        // tag is still empty, and the pattern below would be "%%", which matches every non-null
        // street.
        if (!t.connected())
            return;
        // These are the province tables the tests insert into; a test that seeds another one has
        // to add it here, or its rows stay behind.
        for (const QString& table : {u"Seoul"_s, u"Sejong"_s})
            t.db.ExecuteSql(u"DELETE FROM zip_address."_s + table + u" WHERE street LIKE ?"_s,
                            {QString(u"%"_s + tag + u"%"_s)});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.zipcode WHERE bungi = ?"_s, {tag});
    }

    // The table name is joined into the text because a placeholder can't stand for an identifier.
    // Pass fixed names here; the values themselves are bound.
    void addRoad(const QString& table, const QString& zip, const QString& sido, const QString& gugun,
                 const QString& eupmyun, const QString& name, int n1, int n2, const QString& building)
    {
        t.db.ExecuteSql(u"INSERT INTO zip_address."_s + table
                            + u" (zipcode, sido, gugun, eupmyun, street, buildingnum1, buildingnum2, building)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        {zip, sido, gugun, eupmyun, name, n1, n2, building});
    }
    // Stores the tag as bungi, so parcel rows can be removed by equality whatever their dong and
    // ri hold.
    void addParcel(const QString& zip, const QString& gugun, const QString& dong, const QString& ri)
    {
        t.db.ExecuteSql(u"INSERT INTO dornsystem.zipcode (zipcode, sido, gugun, dong, ri, bungi)"
                        " VALUES (?, '서울특별시', ?, ?, ?, ?)"_s,
                        {zip, gugun, dong, ri, tag});
    }
    // Flattens each row to "postcode|line|carrier", so one list comparison covers content, order
    // and row count. It reads value() without checking for an error, so it is meant for searches
    // expected to succeed.
    QStringList lines(const core::Result<QList<shared::AddressRow>>& found)
    {
        QStringList out;
        for (const shared::AddressRow& r : found.value())
            out << r.postcode + u'|' + r.line + u'|' + r.carrier;
        return out;
    }

    test::TestDatabase t;
    QString tag;
    QString street;
    QString place;
};

TEST_F(PostcodesTest, ProvincesAndDistrictsAreTheBuiltInLists)
{
    const QStringList names = shared::provinceNames();
    // The prompt plus 17 provinces, which makes 17 the last valid position.
    ASSERT_EQ(names.size(), 18);
    EXPECT_EQ(names.first(), u"시도 선택"_s);
    EXPECT_EQ(names.at(kSeoul), u"서울특별시"_s);
    EXPECT_EQ(shared::provinceTable(kSeoul), u"Seoul"_s);
    EXPECT_EQ(shared::provinceTable(17), u"Chungcheongbuk"_s);
    EXPECT_EQ(shared::provinceTable(0), QString());
    EXPECT_EQ(shared::districtsOf(kSeoul).size(), 25);
    EXPECT_EQ(shared::districtsOf(kSeoul).first(), u"강남구"_s);
    EXPECT_EQ(shared::districtsOf(2).size(), 45);
    EXPECT_TRUE(shared::districtsOf(kSejong).isEmpty());
    EXPECT_TRUE(shared::districtsOf(0).isEmpty());
}

TEST_F(PostcodesTest, RoadNameSearchRefusesMissingInput)
{
    const qlonglong before = t.statementsSent();
    struct Case
    {
        shared::RoadNameSearch search;
        QString message;
    };
    // Text made of blanks counts as missing. In the last case Seoul is chosen but its district is
    // not, which is refused because Seoul has districts.
    const Case cases[] = {
        {{kSeoul, 1, u"   "_s, {}, {}}, u"조회할 동/읍면리 등을 입력 하십시오."_s},
        {{0, 0, street, {}, {}}, u"조회할 시도/시구군 등을 선택 하십시오."_s},
        {{kSeoul, 0, street, {}, {}}, u"조회할 시도/시구군 등을 선택 하십시오."_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shared::searchRoadName(t.db, c.search).error(), c.message);
    EXPECT_EQ(shared::searchParcel(t.db, u" "_s).error(), u"조회할 동/읍면리 등을 입력 하십시오."_s);
    // The refusals come before any SQL is sent.
    EXPECT_EQ(t.statementsSent(), before);
}

TEST_F(PostcodesTest, RoadNameRowsBuildTheirLinesAndCarriers)
{
    // Seeded out of order on purpose, so the expected order can't come from insertion. The fourth
    // row shares the street and number but lies in another district and must not be found.
    addRoad(u"Seoul"_s, u"135080"_s, u"서울특별시"_s, u"강남구"_s, u""_s, street, 152, 0, u"강남파이낸스센터"_s);
    addRoad(u"Seoul"_s, u"06236"_s, u"서울특별시"_s, u"강남구"_s, u"역삼동"_s, street, 152, 3, u"별관"_s);
    addRoad(u"Seoul"_s, u"06237"_s, u"서울특별시"_s, u"강남구"_s, u""_s, street, 200, 0, u""_s);
    addRoad(u"Seoul"_s, u"04524"_s, u"서울특별시"_s, u"중구"_s, u""_s, street, 152, 0, u"다른구"_s);

    // Districts are counted from 1 in a search, since 0 means none is chosen; 1 is the first entry
    // of districtsOf(kSeoul).
    const int gangnam = 1;
    // Ordered by street, main number, then postcode.
    const QStringList all = lines(shared::searchRoadName(t.db, {kSeoul, gangnam, u" 헤란"_s + tag, {}, {}}));
    // Number 152 with second number 3 prints as "152-3", while a second number of 0 is left out.
    // An empty building leaves no trailing blank. For the same street and number, "06236" precedes
    // "135080" because its text sorts first, even though the latter is shown as "135-080".
    EXPECT_EQ(all, (QStringList{
                       u"06236|서울특별시 강남구 역삼동 "_s + street + u" 152-3 별관|서울특별시 강남구 역삼동 "_s
                           + street + u"[S]152-3 별관"_s,
                       u"135-080|서울특별시 강남구 "_s + street + u" 152 강남파이낸스센터|서울특별시 강남구 "_s + street
                           + u"[S]152 강남파이낸스센터"_s,
                       u"06237|서울특별시 강남구 "_s + street + u" 200|서울특별시 강남구 "_s + street + u"[S]200"_s,
                   }));
    // The main number alone matches both 152 and 152-3; adding the second number narrows it to
    // one. Blanks around a number are ignored, and an unmatched number gives an empty list, not an
    // error.
    EXPECT_EQ(shared::searchRoadName(t.db, {kSeoul, gangnam, street, u"152"_s, {}}).value().size(), 2);
    EXPECT_EQ(shared::searchRoadName(t.db, {kSeoul, gangnam, street, u" 152 "_s, u"3"_s}).value().size(), 1);
    EXPECT_EQ(shared::searchRoadName(t.db, {kSeoul, gangnam, street, u"999"_s, {}}).value().size(), 0);

    // The carrier is cut at "[S]": the part before it becomes the address, the part after it the
    // detail.
    const shared::PickedAddress picked = shared::pickedAddress(
        shared::searchRoadName(t.db, {kSeoul, gangnam, street, u"152"_s, u"3"_s}).value().first());
    EXPECT_EQ(picked.postcode, u"06236"_s);
    EXPECT_EQ(picked.address, u"서울특별시 강남구 역삼동 "_s + street);
    EXPECT_EQ(picked.detail, u"152-3 별관"_s);
}

TEST_F(PostcodesTest, ProvinceWithoutDistrictsSearchesTheWholeProvince)
{
    addRoad(u"Sejong"_s, u"30151"_s, u"세종특별자치시"_s, u""_s, u"보람동"_s, street, 20, 0, u"세종시청"_s);
    const QStringList found = lines(shared::searchRoadName(t.db, {kSejong, 0, street, {}, {}}));
    ASSERT_EQ(found.size(), 1);
    // The empty gugun still contributes its separator, hence the two blanks after the province.
    EXPECT_TRUE(found.first().startsWith(u"30151|세종특별자치시  보람동 "_s)) << found.first().toStdString();
}

TEST_F(PostcodesTest, ParcelSearchFindsGugunDongOrRiAndCarriesNoParcelNumber)
{
    // The first row matches by dong, the second by ri, and the third by neither.
    addParcel(u"135-080"_s, u"강남구"_s, place + u"동"_s, u""_s);
    addParcel(u"135-081"_s, u"강남구"_s, u"개포동"_s, place + u"리"_s);
    addParcel(u"135-082"_s, u"강남구"_s, u"대치동"_s, u""_s);

    const QStringList found = lines(shared::searchParcel(t.db, u" "_s + place + u" "_s));
    // The display line ends with the bungi, here the tag, but the carrier has nothing after "[S]".
    // An empty ri keeps its separator, which gives two blanks in the line and one before "[S]".
    EXPECT_EQ(found, (QStringList{
                         u"135-080|서울특별시 강남구 "_s + place + u"동  "_s + tag + u"|서울특별시 강남구 "_s + place
                             + u"동 [S]"_s,
                         u"135-081|서울특별시 강남구 개포동 "_s + place + u"리 "_s + tag
                             + u"|서울특별시 강남구 개포동 "_s + place + u"리[S]"_s,
                     }));
    const shared::PickedAddress picked = shared::pickedAddress(shared::searchParcel(t.db, place).value().at(1));
    EXPECT_EQ(picked.address, u"서울특별시 강남구 개포동 "_s + place + u"리"_s);
    // Nothing follows "[S]" in a parcel carrier, so the detail is left for the user to fill in.
    EXPECT_EQ(picked.detail, QString());
    EXPECT_TRUE(shared::searchParcel(t.db, u"없는"_s + tag).value().isEmpty());
}

TEST(PostcodeTextTest, OnlySixDigitsAreSplit)
{
    // Six digits are split after the third. Five digits and text that already has a hyphen pass
    // unchanged, and surrounding blanks are trimmed before the length counts.
    const std::pair<QString, QString> cases[] = {{u"135080"_s, u"135-080"_s},
                                                 {u"06236"_s, u"06236"_s},
                                                 {u"135-080"_s, u"135-080"_s},
                                                 {u" 135080 "_s, u"135-080"_s},
                                                 {u""_s, u""_s}};
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(shared::roadNamePostcode(stored), shown);
}

} // namespace
