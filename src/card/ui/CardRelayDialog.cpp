/*
 * Lists the card files that can and cannot be sent, queues the ticked ones and waits for the relay
 * to finish with the last of them. loadRelayLists fills both lists, sendFiles queues and starts
 * the timer, waitTick polls the status, and endWait reports the outcome and loads the lists again.
 * The running timer is itself the mark of a wait, and reject refuses to close the dialog as long
 * as it runs. m_listed mirrors the rows of the sendable list, which lets a ticked row number find
 * its data.
 */
#include "card/ui/CardRelayDialog.h"

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "card/CardRelay.h"
#include "card/CardTables.h"
#include "transfer/RelayQueue.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

// The pictures of the loading animation.
constexpr int kLoadingPictures = 8;
// Needs at least kLoadingPictures entries, since the frame number is used as an index without a
// further check. The four pictures appear twice to make up the eight.
const QStringList kLoading = {u"◐"_s, u"◓"_s, u"◑"_s, u"◒"_s, u"◐"_s, u"◓"_s, u"◑"_s, u"◒"_s};

platform::CheckList* relayList(QWidget* parent, const QString& name, bool withError)
{
    auto* list = new platform::CheckList(parent);
    list->setObjectName(name);
    const QStringList titles = {u"파일명"_s,        u"상태"_s, u"건수"_s,       u"신규/출금액"_s,
                                u"해지/취소금액"_s, u"금액"_s, u"송신예정일"_s, u"수신예정일"_s};
    const int widths[] = {1900, 1000, 900, 1300, 1300, 1300, 1200, 1200};
    const int alignments[] = {1, 1, 2, 2, 2, 2, 1, 1};
    // The loop is bounded by the titles alone, so widths and alignments need an entry for each of
    // them.
    for (int i = 0; i < titles.size(); ++i)
        list->AddColumn(titles[i], widths[i], alignments[i]);
    if (withError)
        list->AddColumn(u"오류내역"_s, 3000, 0);
    return list;
}

// The order of the cells must follow the columns of relayList, and withError must be the same in
// both, or the error text has no column of its own.
QString cells(const transfer::RelayListRow& r, bool withError)
{
    QStringList c = {r.fileName, r.state, r.count, r.created, r.cancelled, r.amount, r.sendDeadline, r.expectedResult};
    if (withError)
        c << r.error;
    return c.join(u'\t');
}

} // namespace

CardRelayDialog::CardRelayDialog(core::AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmCreditCardSend"_s);
    auto* layout = new QVBoxLayout(this);
    m_lists = new QFrame(this);
    m_lists->setObjectName(u"Picture1"_s);
    auto* listLayout = new QVBoxLayout(m_lists);
    auto* guide = new QLabel(u"전송 대상을 체크 후 파일전송을 클릭 하십시오."_s, m_lists);
    guide->setObjectName(u"Label1"_s);
    m_sendable = relayList(m_lists, u"LV1"_s, false);
    m_send = new QPushButton(u"파일 전송"_s, m_lists);
    m_send->setObjectName(u"scrBTN_0"_s);
    auto* note = new QLabel(u"※ 아래에 처리불능 파일이 있는경우 1600-0000 으로 연락 바랍니다."_s, m_lists);
    note->setObjectName(u"Label3"_s);
    m_blocked = relayList(m_lists, u"LV2"_s, true);
    listLayout->addWidget(guide);
    listLayout->addWidget(m_sendable, 1);
    listLayout->addWidget(m_send);
    listLayout->addWidget(note);
    listLayout->addWidget(m_blocked, 1);

    // The wait panel sits below the lists in the same layout and stays hidden until sendFiles has
    // queued something.
    m_wait = new QFrame(this);
    m_wait->setObjectName(u"Picture2"_s);
    m_wait->setFrameShape(QFrame::StyledPanel);
    auto* waitLayout = new QVBoxLayout(m_wait);
    m_loadingPicture = new QLabel(kLoading[0], m_wait);
    m_loadingPicture->setObjectName(u"Picture3"_s);
    m_progress = new QProgressBar(m_wait);
    m_progress->setObjectName(u"PB2"_s);
    auto* waitText =
        new QLabel(u"파일처리중입니다.\n잠시만 기다려 주십시오.\n\n송신작업은 최대 1분이 소요됩니다."_s, m_wait);
    waitText->setObjectName(u"Label4"_s);
    waitLayout->addWidget(m_loadingPicture, 0, Qt::AlignCenter);
    waitLayout->addWidget(m_progress);
    waitLayout->addWidget(waitText, 0, Qt::AlignCenter);
    m_wait->hide();
    layout->addWidget(m_lists, 1);
    layout->addWidget(m_wait);

    core::DialogFrame* frame = core::DialogFrame::install(u"신용카드 파일 업로드"_s, this);
    frame->titleLabel()->setObjectName(u"Label2"_s);
    frame->closeImage()->setObjectName(u"img2"_s);
    resize(900, 560);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &CardRelayDialog::waitTick);
    connect(m_send, &QPushButton::clicked, this, &CardRelayDialog::sendFiles);

    // The withdrawal files' tables may not be made yet when no withdrawal screen was opened.
    CreateCardMemberTables(m_db);
    CreateCardPayTables(m_db);
    loadRelayLists();
}

CardRelayDialog::~CardRelayDialog() = default;

bool CardRelayDialog::waiting() const
{
    // sendInx() is no substitute for this: it keeps its number after a wait has ended, until the
    // next send resets it.
    return m_timer->isActive();
}

void CardRelayDialog::loadRelayLists()
{
    const transfer::RelayLists lists = loadCardRelayLists(m_db);
    // Replaced together with the widget's rows, so row n of m_sendable is always entry n of
    // m_listed. Sorting or removing rows in the widget alone would make sendFiles send the wrong
    // files.
    m_listed = lists.sendable;
    m_sendable->Clear();
    m_blocked->Clear();
    for (const transfer::RelayListRow& r : lists.sendable)
        m_sendable->AddItem(cells(r, false), r.fileName);
    const QIcon refused = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const transfer::RelayListRow& r : lists.blocked) {
        // The row number returned by AddItem is needed to reach the item and give a refused file
        // its warning icon.
        const int row = m_blocked->AddItem(cells(r, true), r.fileName);
        if (r.refused)
            m_blocked->topLevelItem(row)->setIcon(0, refused);
    }
    // Ticks made by the user are lost on a reload: every sendable file is ticked again. With none
    // left the send button is disabled.
    m_sendable->setAllSelected(true);
    m_send->setEnabled(m_sendable->ListCount() > 0);
}

void CardRelayDialog::sendFiles()
{
    // The marker is held until this function returns and keeps a second send from starting inside
    // it. It does not cover the wait that follows; disabling m_lists does that.
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    // Cleared first, so the early returns below do not leave the number of a former send.
    m_sendInx = 0;
    QList<transfer::RelayListRow> ticked;
    for (int row = 0; row < m_sendable->ListCount(); ++row) {
        if (m_sendable->Selected(row))
            ticked.append(m_listed.value(row));
    }
    if (ticked.isEmpty()) {
        m_context.messages().show(u"선택한 파일이 없습니다."_s);
        return;
    }
    const CardSendRun run = sendCardFiles(m_db, ticked);
    // A stopped run ends without a wait, and the lists stay as they were.
    if (run.stopped)
        return;
    if (run.lastInx == 0) {
        // Every ticked file was gone or done: the lists show what is left.
        loadRelayLists();
        return;
    }
    m_lists->setEnabled(false);
    m_wait->show();
    m_progress->setValue(0);
    // Only the last queued number is watched, so the outcome reported at the end is that of this
    // one file even when several were sent.
    m_sendInx = run.lastInx;
    m_loadingFrame = 0;
    m_timer->start();
}

void CardRelayDialog::waitTick()
{
    // Wraps from 7 back to 0, which keeps the index inside kLoading.
    m_loadingFrame = (m_loadingFrame + 1) % kLoadingPictures;
    m_loadingPicture->setText(kLoading[m_loadingFrame]);
    // The last picture of each round skips the query: of eight ticks, 800 ms in all, seven ask the
    // database. Without a queued number only the picture moves.
    if (m_sendInx == 0 || m_loadingFrame == kLoadingPictures - 1)
        return;
    // Status 1 keeps the wait going. 3, 4, 9 or a missing row end it as failed, and any other
    // status ends it as done, so a new failing status has to be added to the test below.
    const std::optional<int> stat = transfer::relayFileStatus(m_db, m_sendInx, u"quelo"_s);
    if (stat && *stat == 1)
        return;
    // A row that is gone (rolled back on another PC) ends the wait as a refusal does.
    endWait(!stat || *stat == 3 || *stat == 4 || *stat == 9);
}

void CardRelayDialog::endWait(bool failed)
{
    // Stopped before the message is shown, because a modal message runs its own event loop;
    // further ticks would arrive there and end the same wait again.
    m_timer->stop();
    if (failed)
        m_context.messages().show(
            u"파일전송을 실패 하였습니다. 처리불가능한 파일입니다.\r\n\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    else
        m_context.messages().show(u"파일전송을 완료 하였습니다."_s);
    // Reloaded while m_lists is still disabled, so the user cannot send from the old rows.
    loadRelayLists();
    m_lists->setEnabled(true);
    m_wait->hide();
}

// QDialog sends both the Esc key and its close event through reject, so this one check covers
// both.
void CardRelayDialog::reject()
{
    // The close button does nothing while the wait runs.
    if (waiting())
        return;
    QDialog::reject();
}

void showCardRelay(core::AppContext& context)
{
    // Without an active window the parent is null and the dialog stands alone. The constructor has
    // already loaded the lists by the time exec starts.
    CardRelayDialog dialog(context, QApplication::activeWindow());
    const platform::StepWindow window;
    dialog.exec();
}

} // namespace velto::card
