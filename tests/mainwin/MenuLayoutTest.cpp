#include "mainwin/MenuLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

struct Shown
{
    int number;
    QString caption;
    int top;
};

std::vector<Shown> visibleButtons(int group)
{
    std::vector<Shown> out;
    const auto buttons = mainwin::LayoutPanel(group);
    for (int i = 0; i < mainwin::kPanelButtons; ++i) {
        if (buttons[i].visible)
            out.push_back({i, buttons[i].caption.trimmed(), buttons[i].top});
    }
    return out;
}

} // namespace

TEST(MenuLayoutTest, LeftPanelsOfEveryGroup)
{
    const struct
    {
        int group;
        std::vector<Shown> expected;
    } cases[] = {
        {0,
         {{0, u"기본정보 관리"_s, 90},
          {1, u"서비스정보 관리"_s, 630},
          {2, u"기초코드 관리"_s, 1170},
          {3, u"품목 관리"_s, 1710},
          {4, u"조직 정보"_s, 2250},
          {5, u"프로그램 설정"_s, 2910}}},
        // 매출관리 to 매출예정액제거 are reachable only through the menu.
        {1,
         {{0, u"고객 조회"_s, 90},
          {1, u"신규 등록"_s, 750},
          {2, u"고객카드(수정/원장)"_s, 1290},
          {7, u"중복회원체크"_s, 1950},
          {8, u"일정관리"_s, 2610},
          {9, u"동의자료 일괄설정"_s, 3150}}},
        {3,
         {{1, u"수금파일별 현황"_s, 90},
          {2, u"월별 현황"_s, 630},
          {3, u"일자별 현황"_s, 1170},
          {4, u"고객별 현황"_s, 1710},
          {5, u"엑셀 고객별 월현황"_s, 2250},
          {6, u"SMS 사용현황"_s, 2910}}},
        {4,
         {{4, u"전자세금계산서(엑셀)"_s, 90},
          {5, u"전자세금계산서(모듈)"_s, 630},
          {6, u"기부금영수증"_s, 1170},
          {7, u"청구서 발행"_s, 1710},
          {8, u"주소라벨출력"_s, 2250},
          {9, u"세금계산서(VeltoBill)"_s, 2790}}},
        {5,
         {{0, u"공지사항"_s, 90},
          {1, u"FAQ"_s, 630},
          {2, u"게시판"_s, 1170},
          {3, u"자료실"_s, 1710},
          {4, u"웹벨토(WebVelto)"_s, 2250},
          {5, u"홈페이지(DornKelt)"_s, 2790},
          {6, u"세금계산서조회-도른"_s, 3330},
          {7, u"세금계산서조회-금결원"_s, 3870},
          {8, u"세금계산서조회-효성"_s, 4410}}},
    };
    for (const auto& c : cases) {
        const std::vector<Shown> shown = visibleButtons(c.group);
        ASSERT_EQ(shown.size(), c.expected.size()) << "group " << c.group;
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].number, c.expected[k].number) << "group " << c.group;
            EXPECT_EQ(shown[k].caption, c.expected[k].caption) << "group " << c.group;
            EXPECT_EQ(shown[k].top, c.expected[k].top) << "group " << c.group << " button " << shown[k].number;
        }
    }
    // Captions carry their five leading spaces.
    EXPECT_EQ(mainwin::LayoutPanel(0)[0].caption, u"     기본정보 관리"_s);
    // The file and exit groups have no button list.
    EXPECT_TRUE(visibleButtons(2).empty());
    EXPECT_TRUE(visibleButtons(6).empty());
}

TEST(MenuLayoutTest, MenusAndFilePanel)
{
    EXPECT_EQ(mainwin::MenuEntries(0).size(), 6);
    EXPECT_EQ(mainwin::MenuEntries(1).size(), 10);
    EXPECT_EQ(mainwin::MenuEntries(2).size(), 4);
    EXPECT_EQ(mainwin::MenuEntries(3).size(), 7);
    EXPECT_EQ(mainwin::MenuEntries(4).size(), 10);
    EXPECT_EQ(mainwin::MenuEntries(5).size(), 9);
    EXPECT_EQ(mainwin::MenuTitle(6), u"종료(&X)"_s);

    // The file panel has no button 9.
    QList<int> numbers;
    for (const mainwin::FileButton& b : mainwin::FileButtons())
        numbers.append(b.number);
    EXPECT_EQ(numbers, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}));
    EXPECT_EQ(mainwin::FileTabCaption(1), u"     CMS 출금"_s);

    EXPECT_EQ(mainwin::FirstFileButton(1), 0);
    EXPECT_EQ(mainwin::FirstFileButton(4), 12);
    EXPECT_EQ(mainwin::FirstFileButton(0), -1);
    const mainwin::SectionGeometry third = mainwin::SectionLayout(3);
    EXPECT_EQ(third.heights, (std::array<int, 4>{525, 525, 2235, 525}));
    EXPECT_EQ(third.tops, (std::array<int, 4>{690, 1290, 1890, 3350}));
}
