#include "mainwin/ui/Navigator.h"

#include "mainwin/MenuLayout.h"
#include "mainwin/ui/LeftPanel.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/ScreenHost.h"
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

const QString kNoFilesForBranches = u"지사/대리점인 경우 파일생성을 하실 수 없습니다.(본사만 처리가능)"_s;
const QString kNoTransferForBranches = u"지점/대리점인 경우 송수신프로그램를 실행 할 수 없습니다."_s;

} // namespace

Navigator::Navigator(MainWindow& main) : QObject(&main), m_main(main) {}

void Navigator::menuEntry(int group, int index)
{
    if (group == kFileGroup) {
        fileMenuEntry(index);
        return;
    }
    // The panel follows the menu even when the dispatcher refused the entry.
    m_main.frmShow(10 * (group + 1), index);
    if (m_main.session().MenuGroup != group)
        m_main.BuildSubMenu(group);
    m_main.HighlightMenuButton(index);
}

void Navigator::fileMenuEntry(int index)
{
    if (!m_main.session().isHeadOffice()) {
        m_main.context().messages().show(kNoFilesForBranches);
        return;
    }
    const int section = index + 1;
    fileButton(FirstFileButton(section));
    if (m_main.session().MenuGroup != kFileGroup)
        m_main.BuildSubMenu(kFileGroup);
    m_main.OpenFileSection(section);
}

void Navigator::topButton(int group)
{
    switch (group) {
    case 0:
        m_main.frmShow(10, 0);
        m_main.BuildSubMenu(0);
        break;
    case 1:
        m_main.frmShow(20, 0);
        m_main.BuildSubMenu(1);
        break;
    case 2:
        if (!m_main.session().isHeadOffice()) {
            m_main.context().messages().show(kNoFilesForBranches);
            return;
        }
        m_main.frmShow(30, 0);
        m_main.BuildSubMenu(kFileGroup);
        break;
    case 3:
        m_main.frmShow(40, 1);
        m_main.BuildSubMenu(3);
        m_main.HighlightMenuButton(1);
        m_main.leftPanel()->button(0)->hide();
        break;
    case 4:
        m_main.frmShow(50, 6);
        m_main.BuildSubMenu(4);
        m_main.HighlightMenuButton(6);
        break;
    case 5:
        m_main.frmShow(60, 3);
        m_main.BuildSubMenu(5);
        m_main.HighlightMenuButton(3);
        break;
    case kExitGroup:
        m_main.close();
        break;
    default:
        break;
    }
}

void Navigator::leftButton(int index)
{
    const core::SessionState& s = m_main.session();
    switch (s.MenuGroup) {
    case 0:
    case 1:
    case 3:
    case 5:
        break;
    case 4:
        if (index == 5 && !s.isHeadOffice()) {
            m_main.context().messages().show(u"지점/대리점은 세금계산서 프로그램에 로그인 하실 수 없습니다."_s);
            return;
        }
        if (index == 9) {
            // The dispatcher's own notice: the program is no longer supported.
            m_main.frmShow(50, 9);
            return;
        }
        break;
    default:
        return;
    }
    m_main.frmShow(10 * (s.MenuGroup + 1), index);
    m_main.HighlightMenuButton(index);
}

void Navigator::fileButton(int index)
{
    m_main.HighlightFileTab(index);
    const core::SessionState& s = m_main.session();
    switch (index) {
    case 3:
        if (s.CompanyStatus == u"0"_s) {
            if (m_main.context().messages().ask(
                    u"테스트 계정인경우 EA12 작성만 처리합니다. EA12파일을 작성 하시겠습니까?"_s))
                m_main.screens()->runModal(u"frmEa12Create"_s);
            return;
        }
        m_main.frmShow(30, 3);
        return;
    case 5:
        if (!s.isHeadOffice()) {
            m_main.context().messages().show(kNoTransferForBranches);
            return;
        }
        m_main.screens()->runModal(u"StartTransferProgram"_s);
        return;
    case 14:
        if (s.CardMerchantId.trimmed().isEmpty()) {
            m_main.context().messages().show(u"신용카드 미사용 업체인 경우 송수신프로그램을 실행 할 수 없습니다."_s);
            return;
        }
        if (!s.isHeadOffice()) {
            m_main.context().messages().show(kNoTransferForBranches);
            return;
        }
        m_main.screens()->runModal(u"frmCreditCardSend"_s);
        return;
    case 0:
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
        m_main.frmShow(30, index);
        return;
    default:
        return;
    }
}

void Navigator::fileTab(int n)
{
    if (n == m_main.activeFileSection())
        return;
    if (const int first = FirstFileButton(n); first >= 0)
        fileButton(first);
    m_main.OpenFileSection(n);
}

} // namespace velto::mainwin
