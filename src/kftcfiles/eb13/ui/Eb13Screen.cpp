/*
 * Lists the EB13 files of a chosen period, shows the lines of the selected one and starts the work
 * that belongs to them, from creating and applying files to notices, exports and the rollback.
 * reloadList fills the file grid and hands its first row to loadEb13Detail, which fills the detail
 * grid under the current period, find conditions and filter. A re-query runs across events:
 * requery queues a request and starts the timer, and pollAnswer reads the database until the
 * request is no longer pending.
 */
#include "kftcfiles/eb13/ui/Eb13Screen.h"

#include "platform/EventTurns.h"
#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/SplashWindow.h"
#include "core/ui/WheelHook.h"
#include "core/ui/WindowHelpers.h"
#include "shared/ServerClock.h"
#include "shared/ui/FileScreenParts.h"
#include "shared/ui/LineFindPanel.h"
#include "shared/ui/RollbackPasswordDialog.h"
#include "export/ui/ExportGridToExcel.h"
#include "export/ui/SetViewListDialog.h"
#include "sms/ResultTargets.h"
#include "sms/SmsSender.h"
#include "sms/ui/Lms2Window.h"
#include "kftcfiles/eb11/Eb11Lists.h"
#include "kftcfiles/eb13/AuthRequery.h"
#include "kftcfiles/eb13/Eb14Apply.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

const QString kWaitingText = u"인증결과 조회 중...(최대 1분 소요)"_s;

} // namespace

// buildControls has to come first, since loadFileScreen and reloadList work on the controls in
// m_ui. The listing comes last because it reads the period fields, which are set by then.
Eb13Screen::Eb13Screen(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db()), m_sms(sms)
{
    setObjectName(u"frmDoc31"_s);
    buildControls();
    // Load: the support-mode commands, the period of the server date, the road's command, the lists.
    shared::loadFileScreen(context, this, m_ui);
    const core::SessionState& s = m_db.session();
    const bool relay = s.transfersThroughRelay();
    // The session's road decides which of the two is visible: the EB14 application without the
    // relay, the re-query with it.
    m_ui.menu[1]->setVisible(!relay);
    m_ui.menu[2]->setVisible(relay);
    m_find = {};
    reloadList();
}

Eb13Screen::~Eb13Screen()
{
    closeWaitingWindow();
    // No parent widget is passed when the splash is made, so this screen has to delete it. It is
    // still null when no re-query was started.
    delete m_splash;
}

void Eb13Screen::buildControls()
{
    shared::FileScreenTexts texts;
    texts.path = u"▶ 파일관리 > CMS > 신규해지(EB13/14)"_s;
    texts.caption = u"신규해지 (EB13/EB14)"_s;
    texts.periodLabel = u"◈ EB13파일 일자 검색"_s;
    texts.detailHeading = u"◈ 신규신청/해지 파일상세"_s;
    // A button's position here becomes m_filter and is cast to Eb13ResultFilter in loadEb13Detail,
    // so this order and the enum's have to agree.
    texts.filters = {u"전체"_s, u"정상"_s, u"불능"_s};
    // These positions are the menu indexes used throughout: 0 creates, 1 applies EB14, 2
    // re-queries. Reordering them would wire and enable the wrong buttons.
    texts.menu = {u"EB13생성"_s, u"EB14적용"_s, u"인증결과조회"_s};
    texts.rollback = u"EB13 롤백"_s;
    texts.rollbackName = u"cmdroll13"_s;
    texts.busy = u"EB14화일을 적용하고 있습니다. 잠시만 기다려 주십시오"_s;
    m_ui = shared::buildFileScreen(this, texts);

    for (int i = 0; i < m_ui.filters.size(); ++i)
        connect(m_ui.filters[i], &QRadioButton::clicked, this, [this, i] { resultFilterChosen(i); });
    connect(m_ui.menu[0], &QPushButton::clicked, this, &Eb13Screen::openCreateScreen);
    connect(m_ui.menu[1], &QPushButton::clicked, this, &Eb13Screen::applyEb14Pressed);
    connect(m_ui.menu[2], &QPushButton::clicked, this, &Eb13Screen::requery);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Eb13Screen::pollAnswer);

    connect(m_ui.search, &QPushButton::clicked, this, &Eb13Screen::reloadList);
    connect(m_ui.files, &QTableView::clicked, this, [this](const QModelIndex&) { fileClicked(); });
    connect(m_ui.detail, &QTableView::clicked, this, [this](const QModelIndex&) { detailClicked(); });
    connect(m_ui.findSet, &QPushButton::clicked, this, [this] { m_ui.findPanel->toggle(m_find.active); });
    connect(m_ui.findPanel, &shared::LineFindPanel::applyClicked, this, [this] { m_ui.findPanel->apply(m_find); });
    connect(m_ui.sms, &QToolButton::clicked, this, &Eb13Screen::sendSms);
    connect(m_ui.exportFiles, &QToolButton::clicked, this, &Eb13Screen::exportFiles);
    connect(m_ui.detailButtons[0], &QToolButton::clicked, this, &Eb13Screen::exportDetail);
    connect(m_ui.detailButtons[1], &QToolButton::clicked, this, &Eb13Screen::chooseColumns);
    connect(m_ui.rollback, &QPushButton::clicked, this, &Eb13Screen::openRollback);
    connect(m_ui.rollbackShortcut, &QShortcut::activated, this, &Eb13Screen::rollbackShortcut);
}

Eb13Period Eb13Screen::period() const
{
    return {m_ui.period[0]->date(), m_ui.period[1]->date()};
}

// Sets buttons, heading, grid and count from one fresh listing. The detail follows in either case:
// it is cleared, or loaded from the first file, so it cannot keep lines of a file no longer
// listed.
void Eb13Screen::reloadList()
{
    {
        // The commands come back as they were before the enabling rules below decide.
        const platform::UiYield yield({m_ui.menu[0], m_ui.menu[1], m_ui.menu[2], m_ui.search});
        m_list = kftcfiles::ListEb13Files(m_db, period(), m_find, [&yield] { yield(); });
    }
    if (!m_list.folderError.isEmpty())
        m_context.messages().show(m_list.folderError);
    m_ui.menu[1]->setEnabled(m_list.waiting() > 0);
    m_ui.menu[0]->setEnabled(m_list.awaiting > 0);
    m_ui.heading->setText(m_list.heading());
    core::fillGrid(*m_ui.files, eb13FileColumns(), m_list.rows);
    m_ui.files->setRow(1);
    m_ui.count->setText(m_list.countText());
    if (m_list.listed < 1) {
        clearDetail();
        return;
    }
    loadEb13Detail(1);
}

void Eb13Screen::clearDetail()
{
    m_detail = {};
    shared::clearFileDetail(m_ui);
    m_ui.menu[2]->setEnabled(false);
}

void Eb13Screen::loadEb13Detail(int row)
{
    // Row 0 holds the headings and a row at or past Rows() does not exist; either leaves the
    // current detail as it is.
    if (row < 1 || row >= m_ui.files->Rows())
        return;
    const QString name = m_ui.files->TextMatrix(row, Eb13Column::FileName);
    Eb13DetailQuery query;
    query.fileName = name;
    query.period = period();
    query.find = m_find;

    query.filter = static_cast<Eb13ResultFilter>(m_filter);
    m_detail = kftcfiles::ListEb13Detail(m_db, query);
    // A first answer from the listing. On the relay road detailClicked may replace it with one for
    // the selected line, so that call stays last, after the grid is filled and row 1 is set.
    m_ui.menu[2]->setEnabled(m_detail.requeryByDate);
    m_ui.heading->setText(m_detail.heading);
    core::fillGrid(*m_ui.detail, m_detail.columns, m_detail.rows);
    m_ui.detail->setRow(1);
    m_ui.count2->setText(m_detail.countText());
    detailClicked();
}

QString Eb13Screen::detailCell(int row, const QString& title) const
{
    // Looked up by title because the detail listing brings its own columns. An unknown title, the
    // heading row or a row outside the grid gives an empty text.
    const int col = m_detail.column(title);
    if (col < 0 || row < 1 || row >= m_ui.detail->Rows())
        return {};
    return m_ui.detail->TextMatrix(row, col);
}

void Eb13Screen::detailClicked()
{
    // Without the relay, or with two columns or fewer, the button keeps the state that
    // loadEb13Detail gave it.
    if (!m_db.session().transfersThroughRelay() || m_ui.detail->Cols() <= 2)
        return;
    const int row = m_ui.detail->Row();
    m_ui.menu[2]->setEnabled(requeryQualifies(detailCell(row, u"처리상태"_s), detailCell(row, u"인증결과"_s)));
}

void Eb13Screen::fileClicked()
{
    const int row = m_ui.files->Row();
    if (row < 1 || m_ui.files->TextMatrix(row, Eb13Column::FileName).isEmpty())
        return;
    loadEb13Detail(row);
}

void Eb13Screen::resultFilterChosen(int filter)
{
    if (filter == m_filter)
        return;
    // Stored before the row test, so a filter chosen with no file selected still applies to the
    // next file loaded.
    m_filter = filter;
    const int row = m_ui.files->Row();
    if (row >= 1 && !m_ui.files->TextMatrix(row, Eb13Column::FileName).isEmpty())
        loadEb13Detail(row);
}

void Eb13Screen::openCreateScreen()
{
    if (m_list.awaiting > 0) {
        if (m_opener)
            m_opener->show(core::ScreenId::NewAndClosedCreate);
    } else {
        m_context.messages().show(u"신규신청 또는 해지 대상이 없습니다."_s);
    }
}

void Eb13Screen::applyEb14Pressed()
{
    shared::pressApplyWaiting(
        m_ui.menu[1], m_list.waiting(), [this] { applyWaitingEb14(); }, m_context.messages(),
        u"EB14(승인의뢰결과) 파일이 없습니다."_s);
}

void Eb13Screen::applyWaitingEb14()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held()) {
        m_ui.menu[1]->setEnabled(m_list.waiting() > 0);
        return;
    }
    shared::HeldCommands held({m_ui.menu[0], m_ui.menu[1], m_ui.menu[2], m_ui.search, m_ui.rollback});
    Eb14Hooks hooks;
    hooks.yield = held.turn();
    hooks.busyPanel = [this](bool shown) { m_ui.busy->setVisible(shown); };
    hooks.reload = held.releasing([this] { reloadList(); });
    const Eb14Run run = kftcfiles::applyWaitingEb14(m_db, hooks);
    // Released before the rules below, so that they have the last word on the button: off when
    // nothing was waiting, on again when the run stopped.
    held.release();
    if (run.waiting == 0)
        m_ui.menu[1]->setEnabled(false);
    else if (run.stopped)
        m_ui.menu[1]->setEnabled(true);
}

// Queues one request for the selected detail line and returns while it is still open; pollAnswer
// later reports the outcome and closes the waiting window.
void Eb13Screen::requery()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    const int row = m_ui.detail->Row();
    const platform::MessageBox messages = m_context.messages();
    if (!messages.ask(u"선택된 ["_s + detailCell(row, u"예금주명"_s) + u"]고객님의 인증결과를 재조회 하시겠습니까?"_s))
        return;
    if (shared::IsHoliday(m_db, m_context.clock().pcToday())) {
        messages.show(u"휴일은 인증결과를 재조회 할 수 없습니다."_s, platform::Buttons::Ok, u"인증결과 재조회 불가"_s);
        return;
    }
    if (!m_splash)
        m_splash = new core::SplashWindow(m_context);
    core::SetTopmost(m_splash, true);
    m_splash->setMessage(kWaitingText);
    m_splash->show();
    m_splash->repaint();
    platform::eventturns::take();

    const QString memInx = detailCell(row, u"납부자번호"_s);
    // The line's key stands hidden right after 예금주명.
    const int holder = m_detail.column(u"예금주명"_s);
    // With 예금주명 in column 3, for example, the key is read from column 4. A missing title, or one
    // in the last column, gives an empty key instead of a read outside the grid.
    const QString file13Inx =
        holder >= 0 && holder + 1 < m_ui.detail->Cols() ? m_ui.detail->TextMatrix(row, holder + 1) : QString();
    bool numeric = false;
    memInx.trimmed().toLongLong(&numeric);
    // The waiting window is already up, so each way out from here that queues nothing has to close
    // it.
    if (!numeric) {
        closeWaitingWindow();
        return;
    }
    // The test that enables the button is repeated, because requery is public and can be reached
    // without the button.
    if (requeryQualifies(detailCell(row, u"처리상태"_s), detailCell(row, u"인증결과"_s))) {
        m_ui.menu[2]->setEnabled(false);
        platform::eventturns::take();
        // pollAnswer reads by this key, so it is stored before the timer starts. The waiting
        // window stays open on this path.
        m_queryKey = queueAuthRequery(m_db, memInx, file13Inx, RelayPartner::of(m_context.install()),
                                      m_context.clock().pcToday());
        m_timer->start();
        m_ui.menu[2]->setEnabled(true);
        platform::eventturns::take();
        return;
    }
    messages.show(u"신규신청이 완료되었으나 인증하지 못한 데이터만 조회가능합니다."_s);
    closeWaitingWindow();
}

bool Eb13Screen::polling() const
{
    return m_timer->isActive();
}

void Eb13Screen::pollAnswer()
{
    if (m_queryKey == 0)
        return;
    const AuthAnswer answer = readAuthAnswer(m_db, m_queryKey);
    if (answer.state == AuthState::Pending)
        return;
    // Stopped before any message: timer events can still arrive while a message box is open, and a
    // tick would then report the same answer twice.
    m_timer->stop();
    if (answer.state == AuthState::Answered) {
        const QString text = authAnswerText(answer.letter);
        if (!text.isEmpty())
            m_context.messages().show(text, platform::Buttons::Ok, u"인증조회 결과"_s);
    } else {
        m_context.messages().show(authFailureText());
    }
    closeWaitingWindow();
}

void Eb13Screen::closeWaitingWindow()
{
    // The window is closed but kept, so the next re-query uses it again; before the first one
    // there is nothing to close.
    if (m_splash) {
        core::SetTopmost(m_splash, false);
        m_splash->close();
    }
}

void Eb13Screen::closeEvent(QCloseEvent* event)
{
    // The poll and its waiting window end with the screen.
    m_timer->stop();
    closeWaitingWindow();
    QWidget::closeEvent(event);
}

void Eb13Screen::sendSms()
{
    const int row = m_ui.files->Row();
    const QString name = row >= 1 ? m_ui.files->TextMatrix(row, Eb13Column::FileName) : QString();
    if (name.isEmpty()) {
        m_context.messages().show(u"SMS 대상이 없습니다."_s);
        return;
    }
    // One filled column is enough: the notice is refused only when both are empty.
    if (m_ui.files->TextMatrix(row, Eb13Column::CreatedOk).isEmpty()
        && m_ui.files->TextMatrix(row, Eb13Column::DeletedOk).isEmpty()) {
        m_context.messages().show(u"EB13파일은 신규신청 완료, 해지신청완료만 SMS전송이 가능합니다."_s);
        return;
    }
    sms::showFileNotice(m_context, m_sms, this, name, sms::NoticeKind::BankRegistration);
}

void Eb13Screen::exportFiles()
{
    exporting::ExportGridToExcel(m_context, *m_ui.files, u"EB13LIST"_s, Eb13Column::kExported, false);
}

void Eb13Screen::exportDetail()
{
    const int row = m_ui.files->Row();
    const QString title = m_find.active && !m_find.oneScreen && row >= 1
                              ? m_ui.files->TextMatrix(row, Eb13Column::FileName)
                              : u"EB13설정조회결과"_s;
    exporting::ExportGridToExcel(m_context, *m_ui.detail, title, m_ui.detail->Cols() - 1, true);
}

void Eb13Screen::chooseColumns()
{
    exporting::SetViewListDialog dialog(m_context, this);
    (void)dialog.preLoad(u"frmDoc31"_s, u"CMS"_s);
    dialog.exec();
}

void Eb13Screen::openRollback()
{
    // The list is read again once run returns, since a rollback may have changed which files
    // exist.
    if (m_opener)
        m_opener->run(core::ScreenId::Eb13Rollback);
    reloadList();
}

void Eb13Screen::rollbackShortcut()
{
    if (!shared::askRollbackPassword(m_context, this))
        return;
    openRollback();
}

} // namespace velto::kftcfiles
