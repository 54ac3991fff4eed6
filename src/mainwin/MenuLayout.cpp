#include "mainwin/MenuLayout.h"

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

QString at(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

} // namespace

QString GroupTitle(int group)
{
    return at(u"기초환경|회원관리|파일관리|통계,보고서|부가서비스|자료실|종료"_s.split(u'|'), group);
}

QString MenuTitle(int group)
{
    return at({u"기초환경(&S)"_s, u"회원관리(&U)"_s, u"파일관리(&F)"_s, u"통계,보고서(&A)"_s, u"부가서비스(&E)"_s,
               u"자료실(&H)"_s, u"종료(&X)"_s},
              group);
}

QStringList MenuEntries(int group)
{
    switch (group) {
    case 0:
        return {u"기본정보"_s, u"서비스정보 관리"_s, u"기초코드관리"_s, u"품목관리"_s, u"조직정보"_s,
                u"프로그램 설정"_s};
    case 1:
        return {u"고객 조회 (&S)"_s,    u"신규 등록 (&N)"_s,       u"고객카드(수정/원장)"_s, u"매출관리 (일괄매출)"_s,
                u"수금관리 (일괄수금)"_s, u"미수금 제거"_s,          u"매출예정액 제거"_s,      u"중복회원 체크"_s,
                u"일정관리"_s,           u"동의자료 일괄설정"_s};
    case 2:
        return {u"CMS출금 (&T)"_s, u"KT전화/휴대폰 출금"_s, u"OCR 지로 수금"_s, u"신용카드 출금"_s};
    case 3:
        return {u"월별마감현황"_s, u"수금파일별 현황"_s, u"월별 현황"_s,    u"일자별 현황"_s,
                u"고객별 현황"_s,  u"엑셀 고객별 월현황"_s, u"SMS 사용현황"_s};
    case 4:
        return {u"엑셀일괄등록(VLX)"_s,   u"엑셀신규/해지(XLS)"_s,   u"매출수금일괄등록(TXT)"_s, u"일괄변경/수정"_s,
                u"전자세금계산서(엑셀)"_s, u"전자세금계산서(모듈)"_s, u"기부금영수증"_s,          u"청구서 발행"_s,
                u"주소라벨출력"_s,        u"세금계산서(VeltoBill)"_s};
    case 5:
        return {u"공지사항"_s,          u"FAQ"_s,
                u"게시판"_s,            u"자료실"_s,
                u"웹벨토(WebVelto)"_s,  u"홈페이지 (DornKelt)"_s,
                u"세금계산서조회-도른"_s, u"세금계산서조회-금결원"_s,
                u"세금계산서조회-효성"_s};
    default:
        return {};
    }
}

PanelDefinition PanelOf(int group)
{
    switch (group) {
    case 0:
        return {u"기본정보 관리|서비스정보 관리|기초코드 관리|품목 관리|조직 정보|프로그램 설정"_s.split(u'|'),
                u"00000100"_s, u"00000000"_s};
    case 1:
        return {u"고객 조회|신규 등록|고객카드(수정/원장)|매출관리|수금관리|미수금제거|매출예정액제거|중복회원체크|"
                u"일정관리|동의자료 일괄설정"_s.split(u'|'),
                u"01001001000100"_s, u"00000111110000"_s};
    case 3:
        return {u"월별마감 현황|수금파일별 현황|월별 현황|일자별 현황|고객별 현황|엑셀 고객별 월현황|SMS 사용현황"_s
                    .split(u'|'),
                u"000000100"_s, u"100000000"_s};
    case 4:
        return {u"엑셀일괄등록(VLX)|엑셀신규/해지(XLS)|매출수금일괄등록(TXT)|일괄변경/수정|전자세금계산서(엑셀)|"
                u"전자세금계산서(모듈)|기부금영수증|청구서 발행|주소라벨출력|세금계산서(VeltoBill)"_s.split(u'|'),
                u"00000001001000"_s, u"11110001001000"_s};
    case 5:
        return {u"공지사항|FAQ|게시판|자료실|웹벨토(WebVelto)|홈페이지(DornKelt)|세금계산서조회-도른|"
                u"세금계산서조회-금결원|세금계산서조회-효성"_s.split(u'|'),
                u"0000100000"_s, u"0000100000"_s};
    default:
        return {};
    }
}

std::array<PanelButton, kPanelButtons> LayoutPanel(int group)
{
    const PanelDefinition def = PanelOf(group);
    std::array<PanelButton, kPanelButtons> buttons{};
    for (int i = 0; i < kPanelButtons; ++i) {
        if (i < def.captions.size()) {
            buttons[i].caption = u"     "_s + def.captions.at(i);
            buttons[i].visible = true;
        }
    }
    // "0" places the next button 540 twips lower, "1" and "2" insert gaps,
    // and the hide string takes buttons (and gaps) out of the panel.
    int top = 90;
    int b = 0;
    for (int k = 0; k < def.layout.size(); ++k) {
        const QChar mark = def.layout.at(k);
        if (k < def.hide.size() && def.hide.at(k) == u'1') {
            if (mark == u'0') {
                if (b < kPanelButtons)
                    buttons[b].visible = false;
                ++b;
            }
            continue;
        }
        if (b < kPanelButtons)
            buttons[b].top = top;
        if (mark == u'0') {
            ++b;
            top += 540;
        } else if (mark == u'2') {
            top += 1200;
        } else {
            top += 120;
        }
    }
    return buttons;
}

QList<FileButton> FileButtons()
{
    return {
        {0, 0, u"   미처리 파일내역"_s},
        {1, 0, u"   신규해지(EB13/14)"_s},
        {2, 0, u"   출금신청(EB21/22)"_s},
        {3, 0, u"   은행접수분처리(EB11)"_s},
        {4, 0, u"   동의증빙자료(EI13)"_s},
        {5, 0, u"   파일 송수신"_s},
        {6, 1, u"   회원 신청 / 결과"_s},
        {7, 1, u"   승인 신청 / 결과"_s},
        {8, 1, u"   출금 내역"_s},
        {10, 2, u"   수납명세서(GR15)"_s},
        {11, 2, u"   입금정정(GR17)"_s},
        {12, 3, u"   회원 신청 / 결과"_s},
        {13, 3, u"   출금 신청 / 결과"_s},
        {14, 3, u"   내역 송수신"_s},
    };
}

QString FileTabCaption(int tab)
{
    return u"     "_s
           + at({u"미처리 파일내역(통합)"_s, u"CMS 출금"_s, u"KT전화/휴대폰 출금"_s, u"OCR지로 수금"_s,
                 u"신용카드 출금"_s},
                tab);
}

int FirstFileButton(int sectionTab)
{
    static constexpr int kFirst[] = {0, 6, 10, 12};
    return sectionTab >= 1 && sectionTab <= 4 ? kFirst[sectionTab - 1] : -1;
}

SectionGeometry SectionLayout(int sectionTab)
{
    switch (sectionTab) {
    case 1:
        return {{3075, 525, 525, 525}, {690, 3810, 4350, 4890}};
    case 2:
        return {{525, 2235, 525, 525}, {690, 1290, 3170, 3770}};
    case 3:
        return {{525, 525, 2235, 525}, {690, 1290, 1890, 3350}};
    case 4:
        return {{525, 525, 525, 2235}, {690, 1290, 1890, 2490}};
    default:
        return {};
    }
}

} // namespace velto::mainwin
