#include "mainwin/ScreenDispatch.h"

#include "core/SessionState.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

DispatchResult open(const QString& screen)
{
    DispatchResult r;
    r.kind = DispatchKind::Open;
    r.screen = screen;
    return r;
}

DispatchResult refuse(const QString& message, bool errorIcon = false)
{
    DispatchResult r;
    r.kind = DispatchKind::Refuse;
    r.message = message;
    r.errorIcon = errorIcon;
    return r;
}

DispatchResult stay()
{
    return {};
}

QString memberSearchScreen(const core::SessionState& s)
{
    return s.MemberSearchStyle[0] == 0 ? u"frmDoc20"_s : u"frmDoc20_1"_s;
}

DispatchResult settingsGroup(int lastKey, const core::SessionState& s)
{
    const bool head = s.isHeadOffice();
    switch (lastKey) {
    case 1:
        return head ? open(u"frmDoc11"_s) : refuse(u"지사/대리점은 서비스 정보를 보실 수 없습니다."_s);
    case 2:
        return open(u"frmDoc12"_s);
    case 3:
        return open(u"frmDoc13"_s);
    case 4:
        return open(u"frmDoc14"_s);
    case 5:
        return head || s.SupportMode ? open(u"frmDoc15"_s)
                                     : refuse(u"지사/대리점은 프로그램 설정을 하실 수 없습니다."_s);
    default:
        return open(head ? u"frmDoc10"_s : u"frmDoc10_1"_s);
    }
}

DispatchResult memberGroup(int lastKey, const core::SessionState& s, const QString& active)
{
    switch (lastKey) {
    case 0: {
        DispatchResult r = open(memberSearchScreen(s));
        // The current screen's own windows go with it.
        if (active == u"frmDoc39"_s)
            r.closeFirst = {u"frmDoc39_1"_s, u"frmDoc39_2"_s, u"frmDoc39"_s};
        else if (active == u"frmDoc32"_s)
            r.closeFirst = {u"frmDoc32_1"_s, u"frmDoc32"_s};
        else if (active == u"frmDoc53"_s)
            r.closeFirst = {u"frmDoc53_1"_s, u"frmDoc53"_s};
        return r;
    }
    case 1:
        return open(u"frmDoc21"_s);
    case 2: {
        DispatchResult r;
        r.kind = DispatchKind::CustomerCard;
        r.screen = u"frmDoc22"_s;
        return r;
    }
    case 3:
        return open(u"frmDoc24"_s);
    case 4:
        return open(u"frmDoc26"_s);
    case 5:
        return open(u"frmDoc27"_s);
    case 6:
        return open(u"frmDoc27_1"_s);
    case 7:
        return open(u"frmDoc29"_s);
    case 8:
        return open(u"frmDoc28"_s);
    case 9:
        return open(u"frmDoc21_1"_s);
    default:
        return stay();
    }
}

DispatchResult fileGroup(int lastKey, const core::SessionState& s)
{
    switch (lastKey) {
    case 0: {
        if (!s.isHeadOffice())
            return refuse(u"지사/대리점인 경우 파일생성을 하실 수 없습니다.(본사만 처리가능)"_s);
        DispatchResult r = open(u"frmDoc30"_s);
        r.litFirstFileButton = true;
        return r;
    }
    case 1:
        return open(u"frmDoc31"_s);
    case 2:
        return open(u"frmDoc32"_s);
    case 3:
        return open(s.BankReceiptMode ? u"frmDoc33_1"_s : u"frmDoc33"_s);
    case 4:
        return s.AgreementFilesEnabled ? open(u"frmDoc34"_s)
                                       : refuse(u"동의자료 제출 실시 업체만 이용할 수 있습니다."_s);
    case 6:
        return open(u"frmDoc35"_s);
    case 7:
        return open(u"frmDoc36"_s);
    case 8:
        return open(u"frmDoc36_1"_s);
    case 10:
        return open(u"frmDoc37"_s);
    case 11:
        return refuse(u"기능 추가 중입니다. GR17 수신시 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    case 12:
        return open(u"frmDoc38"_s);
    case 13:
        return open(u"frmDoc39"_s);
    default:
        return stay();
    }
}

DispatchResult reportGroup(int lastKey)
{
    if (lastKey >= 1 && lastKey <= 6)
        return open(u"frmDoc4"_s + QString::number(lastKey));
    return stay();
}

DispatchResult serviceGroup(int lastKey, const core::SessionState& s)
{
    switch (lastKey) {
    case 0:
        return open(u"frmDoc50"_s);
    case 1:
        return open(u"frmDoc55"_s);
    case 2:
        return s.isHeadOffice() ? open(u"frmDoc58"_s) : refuse(u"TEXT일괄매출수금 권한이 없습니다."_s);
    case 3:
        return open(u"frmDoc51"_s);
    case 4:
        return open(u"frmDoc59"_s);
    case 5:
        return open(u"frmDoc59_1"_s);
    case 6:
        return open(u"frmDoc53"_s);
    case 7:
        return open(u"frmDoc54"_s);
    case 8:
        return open(u"frmDoc56"_s);
    case 9:
        return refuse(u"VeltoBill 세금계산서 프로그램은 지원이 종료되었습니다.\n"
                      u"자세한 사항은 도른 고객센터(1600-0000)으로 연락 바랍니다."_s,
                      true);
    default:
        return stay();
    }
}

DispatchResult resourcesGroup(int lastKey, const core::SessionState& s, const OutsideSites& sites)
{
    if (lastKey < 0 || lastKey > 8)
        return stay();
    static const char16_t* const kTitles[] = {u"▶ 공지사항", u"▶ FAQ", u"▶ 게시판", u"▶ 자료실"};
    static const char16_t* const kBoards[] = {u"dornboard1", u"dornboard5", u"dornboard2", u"dornboard3"};
    const int board = lastKey < 4 ? lastKey : 3;

    DispatchResult r = open(u"frmDoc60"_s);
    r.paneTitle = QString::fromUtf16(kTitles[board]);
    r.boardPage = sites.supportBoard + u"/dornkelt/dorn_board/member_board.php?act="_s
                  + QString::fromUtf16(kBoards[board]);
    switch (lastKey) {
    case 4:
        r.outsidePage = sites.productSite + u'/';
        break;
    case 5:
        r.outsidePage = s.MakerSiteUrl.isEmpty() ? sites.makerSite : s.MakerSiteUrl;
        break;
    case 6:
        r.outsidePage = sites.taxService + u'/';
        break;
    case 7:
        r.outsidePage = sites.kftcCms + u"/cms"_s;
        break;
    case 8:
        r.outsidePage = sites.hyosungEdi + u'/';
        break;
    default:
        break;
    }
    return r;
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

DispatchResult DispatchScreen(int group, int lastKey, const core::SessionState& session,
                              const QString& activeFrmName, const OutsideSites& sites)
{
    switch (group) {
    case 10:
        return settingsGroup(lastKey, session);
    case 20:
        return memberGroup(lastKey, session, activeFrmName);
    case 30:
        return fileGroup(lastKey, session);
    case 40:
        return reportGroup(lastKey);
    case 50:
        return serviceGroup(lastKey, session);
    case 60:
        return resourcesGroup(lastKey, session, sites);
    default:
        return stay();
    }
}

bool IsMemberSearch(const QString& screenName)
{
    return screenName == u"frmDoc20"_s || screenName == u"frmDoc20_1"_s;
}

CardChoice ChooseCustomerCard(const QString& activeFrmName, qint64 recordCnt, const QString& selectedKey)
{
    static const QString kSelect = u"변경할 회원을 선택 하십시요."_s;
    if (!IsMemberSearch(activeFrmName))
        return {{}, kSelect};
    if (recordCnt == 0)
        return {{}, u"변경할 대상이 없습니다."_s};
    // A header or totals row holds no member number.
    const QString key = selectedKey.trimmed();
    if (!allDigits(key))
        return {{}, kSelect};
    return {key, {}};
}

QString WindowToClose(const QStringList& openInLoadOrder, const QString& activeFrmName)
{
    for (const QString& name : openInLoadOrder) {
        if (name.startsWith(u"frmDoc"_s) && name != activeFrmName)
            return name;
    }
    return {};
}

bool NeedsWebEditionLogout(const QString& activeFrmName, bool webEditionOpen)
{
    return webEditionOpen && activeFrmName != u"frmDoc59_1"_s;
}

QByteArray FormPost::body() const
{
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

FormPost WebEditionLogout(const core::SessionState& session, const OutsideSites& sites)
{
    FormPost post;
    post.url = sites.webEdition + u"/veltocmskr/web_velto/logout.php"_s;
    post.fields = {{u"login_id"_s, session.LoginId},
                   {u"login_pw"_s, session.LoginPassword},
                   {u"usepage"_s, u"sub410"_s}};
    return post;
}

} // namespace velto::mainwin
