/*
 * Shows the dialog that exchanges files with KFTC: pages for sending, receiving, real-time
 * requests and notices, stacked over one shared KftcSession. The file and notice commands go
 * through runCommand, which blocks a second command, shows the busy panel and lets the window
 * process events while the work runs. A query's work sets the session's period, calls KFTC and
 * copies the resulting view into a list. Rows carry their data as column text, which later
 * commands read back. runModal opens the session before exec, and the closing paths log it out.
 */
#include "transfer/ui/KftcTransferScreen.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/StepMarker.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/SplashWindow.h"
#include "shared/ServerClock.h"
#include "shared/WorkFolders.h"
#include "transfer/Eb11KftcSummary.h"
#include "transfer/KftcBookkeeping.h"
#include "transfer/KftcWorkLists.h"
#include "transfer/ui/AddServiceFrame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// Divides the column widths of a KftcListView into pixels: a width of 1500 becomes 100.
constexpr int kTwipsPerPixel = 15;
const QString kWait = u"잠시만 기다려 주십시오."_s;
// Headings shared by the list of files to send and the list of files received. The first column
// stays blank, so the file name is in column 1 and the date in column 2; code that reads a row
// back depends on these positions.
const QStringList kFileColumns{QString(),
                               u"파일명"_s,
                               u"일자"_s,
                               u"전체건수"_s,
                               u"전액출금건수/신규"_s,
                               u"전액출금금액/변경"_s,
                               u"부분출금건수/해지"_s,
                               u"부분출금금액/임의해지"_s};

QTreeWidget* makeList(QWidget* parent, const QString& name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    return list;
}

// Replaces the whole content of a file list. An empty rows list leaves just the headings, which is
// how the frames look before their first query. The totals follow the date, so they start at
// column 3 and are right-aligned from there on.
void fillFiles(QTreeWidget* list, const QList<WorkFileRow>& rows)
{
    list->clear();
    list->setHeaderLabels(kFileColumns);
    for (const WorkFileRow& r : rows) {
        auto* item = new QTreeWidgetItem(list, QStringList{QString(), r.name, r.date} + r.totals);
        for (int c = 3; c < kFileColumns.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
}

// The two date boxes of a frame's period, "처리 일자" before them.
void addPeriod(std::array<QDateEdit*, 2>& edits, QWidget* parent, QHBoxLayout* row)
{
    row->addWidget(new QLabel(u"처리 일자"_s, parent));
    for (int i = 0; i < 2; ++i) {
        edits[static_cast<std::size_t>(i)] = new QDateEdit(parent);
        edits[static_cast<std::size_t>(i)]->setDisplayFormat(u"yyyy-MM-dd"_s);
        edits[static_cast<std::size_t>(i)]->setCalendarPopup(true);
        row->addWidget(edits[static_cast<std::size_t>(i)]);
        if (i == 0)
            row->addWidget(new QLabel(u"∼"_s, parent));
    }
}

} // namespace

// The session is a member built before buildControls runs, because AddServiceFrame takes a
// reference to it. The callbacks are set after buildControls, since the busy text they write to is
// created there.
KftcTransferScreen::KftcTransferScreen(core::AppContext& context, KftcModule& module, KftcSendRefresh refresh,
                                       Eb11Export exportEb11, KftcPause pause, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_session(context, module, std::move(pause)),
      m_refresh(std::move(refresh)),
      m_exportEb11(std::move(exportEb11))
{
    setObjectName(u"frmFileSend_kftc"_s);
    setWindowTitle(u"금결원 파일 송수신"_s);
    buildControls();
    m_session.busyText = [this](const QString& line) { m_busyText->setText(line + u"\n"_s + kWait); };
    // Outside runCommand there is no yield object, so a turn asked for then, as while the session
    // is being opened, does nothing.
    m_session.yieldTurn = [this] {
        if (m_yield)
            (*m_yield)();
    };
    // The returned time is not used here; the date is taken from the session through
    // lastServerTime, so this call has to come first. With today the 15th, the send period runs
    // from the 1st to the 22nd and the receive period from the 1st to the 16th.
    shared::ServerNow(context.db());
    const QDate today = shared::lastServerTime(context.session()).date();
    m_sendPeriod[0]->setDate(today.addDays(-14));
    m_sendPeriod[1]->setDate(today.addDays(7));
    m_recvPeriod[0]->setDate(today.addDays(-14));
    m_recvPeriod[1]->setDate(today.addDays(1));
    m_addService->load();
}

// Covers a dialog destroyed without being closed. After a normal close this is a repeated logout,
// so logout has to tolerate being called again.
KftcTransferScreen::~KftcTransferScreen()
{
    m_session.logout();
}

// Needs only the context, not an open session. The organisation code must be ten characters
// starting with 99; one of nine characters, or one starting with 98, shows the message and returns
// before the table check.
bool KftcTransferScreen::loadChecks(core::AppContext& context)
{
    const QString org = context.session().OrgCode;
    if (org.size() != 10 || !org.startsWith(u"99"_s)) {
        context.messages().show(u"잘못된 이용기관 코드입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
        return false;
    }
    chkAddServTable(context.db());
    return true;
}

void KftcTransferScreen::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildMenu());
    m_frames = new QStackedWidget(this);
    layout->addWidget(m_frames, 1);
    // The order of these addWidget calls fixes the page numbers that the show functions pass to
    // setCurrentIndex: 0 send, 1 receive, 2 real-time service, 3 notices. A page inserted in
    // between shifts those after it.
    m_frames->addWidget(buildSendFrame());
    m_frames->addWidget(buildRecvFrame());
    // The service frame gets runCommand as a function, so its requests share the same guard and
    // busy panel as this window's own commands.
    m_addService = new AddServiceFrame(
        m_context, m_session, [this](const std::function<void()>& work) { runCommand(work); }, m_frames);
    m_frames->addWidget(m_addService);
    m_frames->addWidget(buildInfoFrame());
    layout->addWidget(buildBusyPanel());
    // The timer is not started here. showBusy starts and stops it, and its running state doubles
    // as the window's busy flag.
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &KftcTransferScreen::tick);
    resize(1000, 700);
}

QHBoxLayout* KftcTransferScreen::buildMenu()
{
    auto* menu = new QHBoxLayout;
    const QStringList captions{u"송신 업무 (EB12/13/21)"_s, u"수신 업무 (EB11/14/22)"_s, u"실시간 조회/등록"_s,
                               u"월간한도조회"_s, u"금결원 공지사항"_s};
    for (int i = 0; i < 5; ++i) {
        m_menu[static_cast<std::size_t>(i)] = new QPushButton(captions[i], this);
        m_menu[static_cast<std::size_t>(i)]->setObjectName(u"scrBTN_menu"_s + QString::number(i));
        menu->addWidget(m_menu[static_cast<std::size_t>(i)]);
    }
    connect(m_menu[0], &QPushButton::clicked, this, &KftcTransferScreen::showSendFrame);
    connect(m_menu[1], &QPushButton::clicked, this, &KftcTransferScreen::showRecvFrame);
    connect(m_menu[2], &QPushButton::clicked, this, &KftcTransferScreen::showServiceFrame);
    connect(m_menu[3], &QPushButton::clicked, this, &KftcTransferScreen::monthLimit);
    connect(m_menu[4], &QPushButton::clicked, this, &KftcTransferScreen::showNoticesFrame);
    return menu;
}

// Besides creating the button, this records it in m_buttons, from which commands() builds the list
// handed to UiYield. A button made without this function would have to be added to commands()
// separately to be held during a command.
QPushButton* KftcTransferScreen::commandButton(int number, const QString& caption, QWidget* parent,
                                               void (KftcTransferScreen::*command)())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(u"scrBTN"_s + QString::number(number));
    m_buttons.append(b);
    connect(b, &QPushButton::clicked, this, command);
    return b;
}

QWidget* KftcTransferScreen::buildSendFrame()
{
    auto* send = new QWidget(m_frames);
    send->setObjectName(u"Frame_Send"_s);
    auto* sendLayout = new QVBoxLayout(send);
    auto* sendTop = new QHBoxLayout;
    m_cancellableOnly = new QCheckBox(u"송신취소가능파일만 보기"_s, send);
    sendTop->addWidget(m_cancellableOnly);
    addPeriod(m_sendPeriod, send, sendTop);
    sendTop->addWidget(commandButton(1, u"조회"_s, send, &KftcTransferScreen::refreshSendFrame));
    sendTop->addStretch();
    sendLayout->addLayout(sendTop);
    m_sendCount = new QLabel(u"0"_s, send);
    sendLayout->addWidget(new QLabel(u"파일 송신 대상 내역"_s, send));
    m_sendList = makeList(send, u"LV2"_s);
    fillFiles(m_sendList, {});
    sendLayout->addWidget(m_sendList, 1);
    auto* sendButtons = new QHBoxLayout;
    sendButtons->addWidget(new QLabel(u"송신할 파일을 선택한 후 송신버튼을 클릭하여 파일을 송신합니다."_s, send), 1);
    sendButtons->addWidget(m_sendCount);
    sendButtons->addWidget(new QLabel(u"건"_s, send));
    sendButtons->addWidget(commandButton(3, u"파일 송신"_s, send, &KftcTransferScreen::sendSelectedFile));
    sendLayout->addLayout(sendButtons);
    sendLayout->addWidget(new QLabel(u"파일 송신 결과 내역"_s, send));
    m_sendResults = makeList(send, u"LV3"_s);
    sendLayout->addWidget(m_sendResults, 1);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addWidget(new QLabel(u"취소할 파일을 선택한 후 취소버튼을 클릭하여 파일을 취소합니다."_s, send), 1);
    m_sendDoneCount = new QLabel(u"0"_s, send);
    cancelRow->addWidget(m_sendDoneCount);
    cancelRow->addWidget(new QLabel(u"건"_s, send));
    cancelRow->addWidget(commandButton(4, u"송신 취소"_s, send, &KftcTransferScreen::cancelSelectedFile));
    sendLayout->addLayout(cancelRow);
    // clicked fires for the user's press but not for setChecked, so changing the box from code
    // does not start a query.
    connect(m_cancellableOnly, &QCheckBox::clicked, this, &KftcTransferScreen::refreshSendFrame);
    return send;
}

QWidget* KftcTransferScreen::buildRecvFrame()
{
    auto* recv = new QWidget(m_frames);
    recv->setObjectName(u"Frame_Recv"_s);
    auto* recvLayout = new QVBoxLayout(recv);
    auto* recvTop = new QHBoxLayout;
    recvTop->addWidget(new QLabel(u"조회 대상 설정"_s, recv));
    m_recvMode = new QComboBox(recv);
    m_recvMode->setObjectName(u"CmB_Send"_s);
    // The position of each item is cast straight to RecvMode in queryRecvFrame and
    // receiveTickedFiles, so the items must stay in the order of that enumeration.
    m_recvMode->addItems({u"전체"_s, u"미수신내역만 보기"_s, u"EB11기간만료내역만 보기"_s, u"역수신내역만 보기"_s});
    // Adding items to an empty combo box selects the first one. Going back to no selection lets
    // the first showRecvFrame change the index to 0 and so trigger the refresh. It is done before
    // the handler is connected below, or building the window would already start a query.
    m_recvMode->setCurrentIndex(-1);
    recvTop->addWidget(m_recvMode);
    addPeriod(m_recvPeriod, recv, recvTop);
    recvTop->addWidget(commandButton(2, u"조회"_s, recv, &KftcTransferScreen::refreshRecvFrame));
    recvTop->addStretch();
    recvLayout->addLayout(recvTop);
    recvLayout->addWidget(new QLabel(u"파일 수신 대상 내역"_s, recv));
    m_recvList = makeList(recv, u"LV4"_s);
    recvLayout->addWidget(m_recvList, 1);
    auto* recvButtons = new QHBoxLayout;
    recvButtons->addWidget(new QLabel(u"수신할 파일을 체크한 후 수신버튼을 클릭하여 파일을 수신합니다."_s, recv), 1);
    m_recvCount = new QLabel(u"0"_s, recv);
    recvButtons->addWidget(m_recvCount);
    recvButtons->addWidget(new QLabel(u"건"_s, recv));
    QPushButton* receive = commandButton(5, u"파일 수신"_s, recv, &KftcTransferScreen::receiveTickedFiles);
    receive->setToolTip(u"체크박스에 선택된 내역을 모두 수신한다."_s);
    QPushButton* reverse = commandButton(6, u"파일 역수신"_s, recv, &KftcTransferScreen::reverseReceiveSelected);
    reverse->setToolTip(u"체크박스에 선택된 내역에 관계없이 현재선택된 1건에 대한 파일을 역수신한다."_s);
    QPushButton* deposits = commandButton(8, u"출금내역"_s, recv, &KftcTransferScreen::requestDepositNotice);
    deposits->setToolTip(u"체크박스에 선택된 내역에 관계없이 현재선택된 1건에 대한 출금내역을 요청한다."_s);
    for (QPushButton* b : {receive, reverse, deposits})
        recvButtons->addWidget(b);
    recvLayout->addLayout(recvButtons);
    recvLayout->addWidget(new QLabel(u"파일 수신 완료 내역"_s, recv));
    m_receivedList = makeList(recv, u"LV5"_s);
    fillFiles(m_receivedList, {});
    recvLayout->addWidget(m_receivedList, 1);
    m_recvDoneCount = new QLabel(u"0"_s, recv);
    recvLayout->addWidget(m_recvDoneCount);
    m_eb11Detail = makeList(recv, u"LV_EB11Detail"_s);
    m_eb11Detail->setHeaderLabels({u"일련번호"_s, u"납부자번호(도른)"_s, u"납부자번호(원본)"_s, u"은행코드"_s,
                                   u"계좌번호"_s, u"예금주번호"_s, u"신청일자"_s, u"취급점코드"_s, u"접수채널"_s});
    // Stays hidden until a received EB11 file is double-clicked.
    m_eb11Detail->setVisible(false);
    recvLayout->addWidget(m_eb11Detail, 1);
    connect(m_recvMode, &QComboBox::currentIndexChanged, this, [this](int) { refreshRecvFrame(); });
    connect(m_receivedList, &QTreeWidget::itemDoubleClicked, this, [this] { showEb11Detail(); });
    return recv;
}

QWidget* KftcTransferScreen::buildInfoFrame()
{
    auto* info = new QWidget(m_frames);
    info->setObjectName(u"Frame_Info"_s);
    auto* infoLayout = new QVBoxLayout(info);
    m_noticeList = makeList(info, u"LV1"_s);
    m_noticeList->setHeaderLabels({QString(), u"inx"_s, u"공지일자"_s, u"공지제목"_s});
    // The hidden column holds the number that the click handler below turns back into an integer
    // to look up the notice's body.
    m_noticeList->setColumnHidden(1, true);
    infoLayout->addWidget(m_noticeList, 1);
    m_noticeText = new QTextEdit(info);
    m_noticeText->setReadOnly(true);
    infoLayout->addWidget(m_noticeText, 1);
    infoLayout->addWidget(commandButton(0, u"공지 새로고침"_s, info, &KftcTransferScreen::refreshNotices));
    connect(m_noticeList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { m_noticeText->setPlainText(m_notices.body(item->text(1).toInt())); });
    return info;
}

QFrame* KftcTransferScreen::buildBusyPanel()
{
    m_busyPanel = new QFrame(this);
    m_busyPanel->setObjectName(u"Picture2"_s);
    m_busyPanel->setFrameShape(QFrame::Box);
    auto* busyLayout = new QVBoxLayout(m_busyPanel);
    m_busyFrame = new QLabel(m_busyPanel);
    m_busyText = new QLabel(u"처리중입니다."_s, m_busyPanel);
    busyLayout->addWidget(m_busyFrame);
    busyLayout->addWidget(m_busyText);
    m_busyPanel->setVisible(false);
    return m_busyPanel;
}

// Collects the controls held while a command runs: the menu, the buttons from commandButton, the
// two filters that start a query themselves, and the service frame's own. The pointers are
// borrowed from the window.
QList<QWidget*> KftcTransferScreen::commands() const
{
    QList<QWidget*> out;
    for (QPushButton* b : m_menu)
        out.append(b);
    for (QPushButton* b : m_buttons)
        out.append(b);
    out << m_cancellableOnly << m_recvMode;
    out += m_addService->commands();
    return out;
}

// Reads the timer instead of a separate flag, so the answer changes exactly when showBusy does.
bool KftcTransferScreen::busy() const
{
    return m_timer->isActive();
}

void KftcTransferScreen::showBusy(bool on)
{
    m_busyPanel->setVisible(on);
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

// Steps the busy animation, one picture per 100 ms tick. m_loadingFrame counts from 1: at 1 it
// shows frames[0] and becomes 2; at 4 it shows frames[3], drops to 0 and is raised to 1, so the
// cycle repeats after four ticks. The check for 0 covers a counter that starts there.
void KftcTransferScreen::tick()
{
    static const QStringList frames{u"●○○○"_s, u"○●○○"_s, u"○○●○"_s, u"○○○●"_s};
    if (m_loadingFrame == 0)
        m_loadingFrame = 1;
    m_busyFrame->setText(frames[(m_loadingFrame - 1) % frames.size()]);
    if (m_loadingFrame == frames.size())
        m_loadingFrame = 0;
    ++m_loadingFrame;
}

// Runs outside runCommand, so it drives the busy panel itself. A failure is reported while the
// panel is still up, and the caller gets false to stop with.
bool KftcTransferScreen::initKftcSession()
{
    showBusy(true);
    m_busyText->setText(u"금결원 송수신 초기화중입니다.\n"_s + kWait);
    const bool open = m_session.open();
    if (!open)
        m_session.showKftcError(kKftcInitWork);
    showBusy(false);
    return open;
}

// Opens the session and makes the first receive query before the dialog's event loop starts. If
// the session does not open, it logs out and returns without showing the dialog.
void KftcTransferScreen::runModal()
{
    if (!initKftcSession()) {
        m_session.logout();
        return;
    }
    showRecvFrame();
    // Lives until exec returns, so it spans the whole time the dialog is open.
    const platform::StepWindow window;
    exec();
}

// Runs the check on this window's session without showing the window itself. The hooks hold
// references to the local splash, so they must not be kept beyond this call. Closing before
// anything was shown does nothing, and a second show replaces the first splash.
QString KftcTransferScreen::EB11KFTCCheck()
{
    std::unique_ptr<core::SplashWindow> splash;
    Eb11CheckSplash hooks;
    hooks.show = [this, &splash](const QString& text) {
        splash = std::make_unique<core::SplashWindow>(m_context);
        splash->setMessage(text);
        splash->show();
        splash->repaint();
    };
    hooks.close = [&splash] {
        if (!splash)
            return;
        // close only hides the splash; the object itself goes when this function returns or a new
        // one takes its place.
        splash->close();
        splash->setMessage(core::SplashWindow::defaultMessage());
    };
    return transfer::EB11KFTCCheck(m_session, hooks);
}

// Refuses to close while the busy timer runs, with one exception: a last result of 15 lets the
// window go even then. Both closeEvent and reject ask here before they log out.
bool KftcTransferScreen::mayClose()
{
    if (busy() && m_session.lastResult != 15) {
        m_context.messages().show(u"작업 중 화면 종료 불가"_s);
        return false;
    }
    return true;
}

void KftcTransferScreen::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    m_session.logout();
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the check and the logout are needed here too.
// QDialog::closeEvent itself calls reject on a visible dialog, so closing by the window frame
// passes through both.
void KftcTransferScreen::reject()
{
    if (!mayClose())
        return;
    m_session.logout();
    QDialog::reject();
}

void KftcTransferScreen::showSendFrame()
{
    m_frames->setCurrentIndex(0);
    refreshSendFrame();
}

void KftcTransferScreen::showRecvFrame()
{
    m_frames->setCurrentIndex(1);
    // Just one branch refreshes. On the first visit the index goes from -1 to 0 and the combo
    // box's handler does it; on later visits setting the same index would emit nothing, so the
    // refresh is called directly.
    if (m_recvMode->currentIndex() < 0)
        m_recvMode->setCurrentIndex(0); // its handler refreshes the frame
    else
        refreshRecvFrame();
}

void KftcTransferScreen::showServiceFrame()
{
    m_frames->setCurrentIndex(2);
}

void KftcTransferScreen::showNoticesFrame()
{
    m_frames->setCurrentIndex(3);
    refreshNotices();
}

// Writes the chosen days into the session as eight digits without separators. The send and receive
// frames share these two fields, so each query has to set them just before it calls KFTC.
void KftcTransferScreen::periodFrom(const std::array<QDateEdit*, 2>& period)
{
    m_session.fromDate = period[0]->date().toString(u"yyyyMMdd"_s);
    m_session.toDate = period[1]->date().toString(u"yyyyMMdd"_s);
}

// Rebuilds a list from a query's view: headings, widths, rows, then a final widening. The view's
// column order is kept, because the file commands later read columns 1 and 3 of a row. With checks
// set, the rows start out ticked.
void KftcTransferScreen::query(QTreeWidget* list, const KftcListView& view, bool checks)
{
    list->clear();
    list->setHeaderLabels(view.titles);
    for (int c = 0; c < view.widths.size(); ++c) {
        // A width of 0 marks a column to hide, and its text can still be read from the row. Column
        // 0 is exempt because it carries the tick boxes.
        list->setColumnHidden(c, view.widths[c] == 0 && c > 0);
        if (view.widths[c] > 0)
            list->setColumnWidth(c, view.widths[c] / kTwipsPerPixel);
    }
    for (int r = 0; r < view.rows.size(); ++r) {
        auto* item = new QTreeWidgetItem(list, view.rows[r]);
        // Alignment code 1 is right, 2 is centre and any other value is left.
        for (int c = 0; c < view.aligns.size(); ++c)
            item->setTextAlignment(c, view.aligns[c] == 1   ? Qt::AlignRight | Qt::AlignVCenter
                                      : view.aligns[c] == 2 ? Qt::AlignCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
        // An item has no tick box until a check state is set, so rows added without checks cannot
        // be ticked and count as unticked in receiveTickedFiles.
        if (checks)
            item->setCheckState(0, Qt::Checked);
        if (view.emphasised.contains(r)) {
            for (int c : {8, 9}) {
                item->setForeground(c, Qt::red);
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            }
        }
    }
    // The widths are laid out for the module's own font; a wider one would cut the file names.
    for (int c = 1; c < view.widths.size(); ++c) {
        if (list->isColumnHidden(c))
            continue;
        // Takes the larger of the two widths: laid out at 100, a column whose content needs 130
        // gets 130, while one that needs 60 stays at 100. Hidden columns are skipped above so that
        // they stay hidden.
        const int laidOut = list->columnWidth(c);
        list->resizeColumnToContents(c);
        list->setColumnWidth(c, std::max(laidOut, list->columnWidth(c)));
    }
}

// Keeps m_sendRows and the visible list in step, since sendSelectedFile uses a list position as an
// index into m_sendRows. On a database error both keep their former content and still match.
// Sorting the list on screen would break the pairing.
void KftcTransferScreen::loadSendList()
{
    m_busyText->setText(u"송신할 파일 내역 조회 중입니다.\n"_s + kWait);
    const auto rows = transfer::loadSendList(m_context.db());
    if (!rows) {
        m_context.messages().show(rows.error());
        return;
    }
    m_sendRows = *rows;
    fillFiles(m_sendList, m_sendRows);
    m_sendCount->setText(kftcNumber(QString::number(m_sendRows.size())));
}

void KftcTransferScreen::loadRecvList()
{
    m_busyText->setText(u"수신된 파일 내역 조회 중입니다.\n"_s + kWait);
    const auto rows = transfer::loadRecvList(m_context.db());
    if (!rows) {
        m_context.messages().show(rows.error());
        return;
    }
    fillFiles(m_receivedList, *rows);
    m_recvDoneCount->setText(kftcNumber(QString::number(rows->size())));
}

// Runs one command at a time. The work can hand turns back to the event loop, so another press or
// signal may arrive in the middle; a set m_yield turns it away. Work that is already running must
// therefore call querySendFrame or queryRecvFrame, because the refresh functions come back here
// and would do nothing.
void KftcTransferScreen::runCommand(const std::function<void()>& work)
{
    if (m_yield) // a press while a call runs waits for it (its commands are disabled)
        return;
    // Held until this function returns. When the marker cannot be taken, the work is dropped and
    // the busy panel never appears.
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    platform::UiYield yield(commands());
    // Points at a local object, so it has to be cleared before this function ends. In between, the
    // session's yieldTurn reaches the event loop through it.
    m_yield = &yield;
    m_addService->hideRates();
    showBusy(true);
    m_busyText->setText(u"요청작업을 처리 중입니다.\n"_s + kWait);
    work();
    showBusy(false);
    m_yield = nullptr;
}

void KftcTransferScreen::querySendFrame()
{
    m_session.busy(u"송신파일내역 새로고침 중입니다."_s);
    loadSendList();
    periodFrom(m_sendPeriod);
    const QTreeWidgetItem* selected = m_sendList->currentItem();
    const auto view =
        querySendList(m_session, m_cancellableOnly->isChecked(), selected ? selected->text(1) : QString());
    // Without a view the earlier results and their count stay on screen.
    if (view) {
        query(m_sendResults, *view, false);
        m_sendDoneCount->setText(kftcNumber(QString::number(view->count)));
    }
}

// Must run inside a command. The list of files already received comes from the database, so it is
// reloaded last whether or not the KFTC query gave a view.
void KftcTransferScreen::queryRecvFrame()
{
    m_session.busy(u"수신파일내역 새로고침 중입니다."_s);
    periodFrom(m_recvPeriod);
    // The combo box reports -1 when nothing is selected; max turns that into the first mode.
    const RecvMode mode = static_cast<RecvMode>(std::max(0, m_recvMode->currentIndex()));
    const auto view = queryRecvList(m_session, mode);
    if (view) {
        // Reverse mode lists its rows without tick boxes, since that command acts on the selected
        // row alone.
        query(m_recvList, *view, mode != RecvMode::Reverse);
        m_recvCount->setText(kftcNumber(QString::number(view->count)));
    }
    loadRecvList();
}

void KftcTransferScreen::refreshNotices()
{
    runCommand([this] { notices(); });
}

void KftcTransferScreen::refreshSendFrame()
{
    runCommand([this] { querySendFrame(); });
}

void KftcTransferScreen::refreshRecvFrame()
{
    runCommand([this] { queryRecvFrame(); });
}

void KftcTransferScreen::sendSelectedFile()
{
    runCommand([this] {
        const QTreeWidgetItem* item = m_sendList->currentItem();
        // indexOfTopLevelItem takes a pointer to a non-const item, hence the cast; the item is not
        // changed. No selection gives -1, which the range check below rejects together with a
        // position beyond m_sendRows.
        const int row = item ? m_sendList->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
        if (row < 0 || row >= m_sendRows.size()) {
            m_context.messages().show(u"선택한 파일이 없습니다."_s);
            return;
        }
        sendFile(m_session, m_sendRows[row], m_refresh);
        // Queries again within the same command so that both lists reflect the sending.
        querySendFrame();
    });
}

// Returns the current row, or null after telling the user that nothing is selected, so callers
// just return. The pointer belongs to the list and dies when the list is next cleared; use it
// before any new query.
const QTreeWidgetItem* KftcTransferScreen::chosenFile(const QTreeWidget* list) const
{
    const QTreeWidgetItem* item = list->currentItem();
    if (!item)
        m_context.messages().show(u"선택한 파일이 없습니다."_s);
    return item;
}

void KftcTransferScreen::cancelSelectedFile()
{
    runCommand([this] {
        const QTreeWidgetItem* item = chosenFile(m_sendResults);
        if (!item)
            return;
        cancelSentFile(m_session, item->text(1), item->text(3));
        querySendFrame();
    });
}

void KftcTransferScreen::receiveTickedFiles()
{
    runCommand([this] {
        // The texts are copied out of the rows first, so the receiving works from its own list and
        // does not depend on the items, which queryRecvFrame clears afterwards.
        QList<RecvTarget> ticked;
        for (int r = 0; r < m_recvList->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = m_recvList->topLevelItem(r);
            if (item->checkState(0) == Qt::Checked)
                ticked.append({item->text(1), item->text(3)});
        }
        if (ticked.isEmpty()) {
            m_context.messages().show(u"선택한 파일이 없습니다."_s);
            return;
        }
        receiveFiles(m_session, static_cast<RecvMode>(std::max(0, m_recvMode->currentIndex())), ticked, m_exportEb11);
        queryRecvFrame();
    });
}

void KftcTransferScreen::reverseReceiveSelected()
{
    runCommand([this] {
        const QTreeWidgetItem* item = chosenFile(m_recvList);
        if (!item)
            return;
        reverseReceive(m_session, {item->text(1), item->text(3)});
    });
}

void KftcTransferScreen::requestDepositNotice()
{
    runCommand([this] {
        const QTreeWidgetItem* item = chosenFile(m_recvList);
        if (!item)
            return;
        depositNotice(m_session, item->text(1));
    });
}

// Asks KFTC for the monthly limit and what remains of it, and derives the claimed amount as the
// difference: a limit of 1000000 with 300000 remaining gives 700000 claimed. A reply that is not a
// number is read as 0.
void KftcTransferScreen::monthLimit()
{
    m_busyText->setText(u"월간출금한도 정보 조회 중입니다.\n"_s + kWait);
    KftcReplyBuffer limit, remainder;
    // The result is stored in the session before the test, where mayClose also reads it.
    m_session.lastResult = m_session.module().CP_MonthLimitReq(limit, remainder);
    if (m_session.lastResult != 0) {
        m_session.showKftcError(u"월간출금한도 정보 조회"_s);
        return;
    }
    const qlonglong l = kftcText(limit).toLongLong();
    const qlonglong r = kftcText(remainder).toLongLong();
    m_context.messages().show(u"월간 출금한도 : "_s + kftcNumber(QString::number(l)) + u" 원\n\n월간 청구금액 : "_s
                                  + kftcNumber(QString::number(l - r)) + u" 원\n\n잔여 출금한도 : "_s
                                  + kftcNumber(QString::number(r)) + u" 원"_s,
                              platform::Buttons::Ok, u"월간출금한도 정보 조회"_s);
}

// Fetches into a local first, so a failed fetch leaves the former notices and their list in place.
// On success the body numbered 0 is shown without waiting for a click.
void KftcTransferScreen::notices()
{
    auto notices = fetchKftcNotices(m_session);
    if (!notices)
        return;
    m_notices = std::move(*notices);
    m_noticeList->clear();
    for (const QStringList& row : m_notices.rows)
        new QTreeWidgetItem(m_noticeList, QStringList{QString()} + row);
    if (!m_notices.rows.isEmpty())
        m_noticeText->setPlainText(m_notices.body(0));
}

// Acts only on received files whose name starts with EB11; a double-click on another kind leaves
// the detail table as it was. The file is read from the EB11 work folder under the name in column
// 1, and the table stays visible from then on.
void KftcTransferScreen::showEb11Detail()
{
    const QTreeWidgetItem* item = m_receivedList->currentItem();
    if (!item || !item->text(1).startsWith(u"EB11"_s))
        return;
    const QString path = platform::joinPath(shared::KftcWorkFolder(m_context, u"EB11"_s), item->text(1));
    const Eb11Detail detail = readEb11Detail(m_context.db(), path);
    m_eb11Detail->clear();
    for (const Eb11DetailRow& r : detail.rows)
        new QTreeWidgetItem(m_eb11Detail, {r.seq, r.payerDorn, r.payerOriginal, r.bank, r.account, r.holder, r.date,
                                           r.branch, r.channel});
    m_eb11Detail->setVisible(true);
}

} // namespace velto::transfer
