/*
 * Shows the members due for a request and starts the writing of the EB13 file from them. The
 * constructor builds the controls, sets the file date and loads the targets, which stay in
 * m_targets until the next load. createFile checks date and targets, then hands both to
 * WriteEb13File with hooks through which that run can change the date, reload or leave the screen.
 * Closing the screen refreshes the open file list.
 */
#include "kftcfiles/eb13/ui/Eb13CreateScreen.h"

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "shared/ui/FileScreenParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

Eb13CreateScreen::Eb13CreateScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc31_1"_s);
    // Fills m_ui, which the rest of the constructor uses.
    buildControls();
    const core::SessionState& s = m_db.session();
    if (s.WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_ui.grid);
    }
    setFileDate(shared::Eb13FileDate(m_db), false);
    // The same setting makes the target selection demand an agreement status from new members,
    // which the notice explains.
    m_ui.notice->setVisible(s.AgreementFilesEnabled);
    loadRegistrationTargets();
}

Eb13CreateScreen::~Eb13CreateScreen() = default;

void Eb13CreateScreen::buildControls()
{
    m_ui = shared::buildFileCreateScreen(
        this, u"▶ 파일관리 > CMS > 신규/해지 생성"_s, u"CMS 신규/해지 생성"_s, u"◈ EB13생성일자"_s,
        {u"EB13생성"_s, u"취소"_s, u"이전화면"_s}, {},
        u"* EI13파일을 생성한 신규고객만(동의자료설정상태 : 전송전,전송함) 신규신청이 가능합니다."_s);
    // "취소" reads the targets again.
    connect(m_ui.menu[0], &QPushButton::clicked, this, &Eb13CreateScreen::createFile);
    connect(m_ui.menu[1], &QPushButton::clicked, this, &Eb13CreateScreen::loadRegistrationTargets);
    connect(m_ui.menu[2], &QPushButton::clicked, this, &Eb13CreateScreen::closeScreen);
    connect(m_ui.laterDate, &QCheckBox::clicked, this, &Eb13CreateScreen::refreshFileDate);
}

void Eb13CreateScreen::setFileDate(const QDate& date, bool open)
{
    shared::setFileDate(m_ui.date, date, open);
}

// Runs on ticking and unticking alike and takes the date from Eb13FileDate again, so a date picked
// by hand is replaced.
void Eb13CreateScreen::refreshFileDate()
{
    setFileDate(shared::Eb13FileDate(m_db), m_ui.laterDate->isChecked());
}

void Eb13CreateScreen::loadRegistrationTargets()
{
    // The qualification is needed: the member function of the same name hides the free one.
    // Loading also updates member rows, so "취소" does too.
    m_targets = kftcfiles::loadRegistrationTargets(m_db);
    shared::showFileTargets(m_ui, m_targets.columns, m_targets.cells, m_targets.targetCount());
}

void Eb13CreateScreen::createFile()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    const platform::MessageBox messages = m_context.messages();
    if (shared::IsHoliday(m_db, m_ui.date->date())) {
        messages.show(u"토,일 (지정휴일) 인경우 파일을 생성 할 수 없습니다."_s);
        return;
    }
    if (m_targets.targetCount() <= 0) {
        messages.show(u"신규/해지 대상 회원이 없습니다."_s);
        return;
    }
    shared::HeldCommands held({m_ui.menu[0], m_ui.menu[1], m_ui.menu[2], m_ui.laterDate});
    Eb13Hooks hooks;
    // Without a link provider the run gets default TransferLinks.
    hooks.links = m_transferLinks ? m_transferLinks(m_opener) : shared::TransferLinks{};
    hooks.yield = held.turn();
    hooks.setDate = [this](const QDate& date) { setFileDate(date, m_ui.laterDate->isChecked()); };
    hooks.closeScreen = held.releasing([this] { closeScreen(); });
    hooks.reloadTargets = held.releasing([this] { loadRegistrationTargets(); });
    hooks.openEi13Screen = held.releasing([this] {
        // Copied before closing, so that nothing of this screen is read once closeScreen has run.
        core::ScreenOpener* opener = m_opener;
        closeScreen();
        if (opener) {
            opener->close(core::ScreenId::NewAndClosed);
            opener->show(core::ScreenId::AgreementEvidence);
        }
    });
    // Uses the targets of the last load, the ones shown in the grid, without selecting again
    // first.
    m_outcome = WriteEb13File(m_db, m_ui.date->date(), m_targets.targets, hooks);
}

void Eb13CreateScreen::closeScreen()
{
    shared::closeScreenWindow(this);
}

void Eb13CreateScreen::closeEvent(QCloseEvent* event)
{
    // The EB13 file screen shows the new file.
    if (m_opener) {
        // The cast gives null when the open screen does not have this role, and the reload is
        // skipped. It runs on each close with an opener, whether or not a file was made.
        if (auto* files = dynamic_cast<core::RegistrationFilesRole*>(m_opener->findOpen(core::ScreenId::NewAndClosed)))
            files->reloadList();
    }
    QWidget::closeEvent(event);
}

} // namespace velto::kftcfiles
