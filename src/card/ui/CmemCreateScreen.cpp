/*
 * Lists the members due for a card registration or cancellation and writes them to a file. The
 * constructor builds the controls, sets the file date and reads the targets once. createFile hands
 * that stored list, not a fresh read, to MakeCmemFile, which works back on the screen through
 * hooks.
 */
#include "card/ui/CmemCreateScreen.h"

#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ui/FileScreenParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::card {

CmemCreateScreen::CmemCreateScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc38_1"_s);
    m_ui =
        shared::buildFileCreateScreen(this, u"▶ 파일관리 > 신용카드 > 신규/해지 생성"_s, u"신용카드 신규/해지 생성"_s,
                                      u"◈ 파일생성일자"_s, {u"신규해지 생성"_s, u"취소"_s, u"이전화면"_s}, {});
    connect(m_ui.menu[0], &QPushButton::clicked, this, &CmemCreateScreen::createFile);
    connect(m_ui.menu[1], &QPushButton::clicked, this, &CmemCreateScreen::ListCmemTargets);
    connect(m_ui.menu[2], &QPushButton::clicked, this, [this] { shared::closeScreenWindow(this); });
    connect(m_ui.laterDate, &QCheckBox::clicked, this, &CmemCreateScreen::refreshFileDate);

    if (m_db.session().WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_ui.grid);
    }
    refreshFileDate();
    ListCmemTargets();
}

CmemCreateScreen::~CmemCreateScreen() = default;

void CmemCreateScreen::setFileDate(const QDate& date)
{
    shared::setFileDate(m_ui.date, date, m_ui.laterDate->isChecked());
}

void CmemCreateScreen::refreshFileDate()
{
    // The tick of the later-date box counts twice: here it picks the date, and setFileDate passes
    // it on again with the date field.
    setFileDate(cardRegisterRange(m_db, m_ui.laterDate->isChecked()).date);
}

void CmemCreateScreen::ListCmemTargets()
{
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // argument, and the call would not compile.
    m_targets = card::ListCmemTargets(m_db);
    shared::showFileTargets(m_ui, m_targets.columns, m_targets.cells, m_targets.count());
}

void CmemCreateScreen::createFile()
{
    // A local of the whole method, so the marker spans the file making and the hooks called from
    // it. A call that does not get it ends before a command is held.
    const platform::StepMarker oneStep(m_db.context().messages());
    if (!oneStep.held())
        return;
    shared::HeldCommands held({m_ui.menu[0], m_ui.menu[1], m_ui.menu[2], m_ui.laterDate});
    CmemHooks hooks;
    hooks.yield = held.turn();
    hooks.setDate = [this](const QDate& date) { setFileDate(date); };
    core::ScreenOpener* opener = m_opener;
    hooks.closeScreen = held.releasing([this] { shared::closeScreenWindow(this); });
    hooks.reloadTargets = held.releasing([this] { ListCmemTargets(); });
    // The screen is closed by then: the send goes through the host kept beforehand.
    hooks.openSender = [opener] {
        if (opener)
            opener->run(core::ScreenId::CardRelay);
    };
    // The date is taken from the field at the call. The setDate hook may change the field during
    // the run, but not the value already passed.
    m_outcome = MakeCmemFile(m_db, m_ui.date->date(), m_targets, hooks);
}

void CmemCreateScreen::closeEvent(QCloseEvent* event)
{
    if (m_opener) {
        // A null from findOpen stays null through the cast, and a screen without the role gives
        // null too, so the window closes normally when no file list is open.
        if (auto* files =
                dynamic_cast<core::CardMemberFilesRole*>(m_opener->findOpen(core::ScreenId::CardMemberRequests)))
            files->reloadList();
    }
    QWidget::closeEvent(event);
}

} // namespace velto::card
