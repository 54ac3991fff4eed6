/*
 * Shows issued bills in two linked grids: the upper one lists the creation batches of a month
 * range, the lower one the bills of the selected batch. ListBillDates fills the upper grid,
 * selects its first data row and calls ListBillsOfDate, which reads the batch stamp back from that
 * selection. Mailing, deleting and previewing also take their keys from the selected cells, so the
 * grid selection is the state these methods share. The mailing methods run under a step marker,
 * ask first and reload the lower grid afterwards. The bill creation is reached through the screen
 * opener, while the layout editor runs here as a dialog.
 */
#include "documents/ui/BillsScreen.h"

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "documents/Bills.h"
#include "documents/OperatorServices.h"
#include "documents/ui/FreeViewWindow.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

QString helpText()
{
    return QStringList{u"1. 청구서 생성후 청구서 발행내역 및 상세내역 확인후 메일발송을 누르시면"_s,
                       u"   이메일이 등록된 회원에게 메일을 발송합니다."_s,
                       u"2. 도장이미지는 세금계산서 프로그램에 등록하신 이미지를 사용합니다."_s,
                       u"3. 상세내역에서 미리보기를 하시면 인쇄가 가능합니다."_s, u"4. 고객별 월 1회만 발행합니다. "_s}
        .join(u"\r\n"_s);
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The selected data row's cell, or empty text when no data row is selected.
QString selectedCell(const platform::FlexGrid& grid, int col)
{
    // Callers treat empty text as "nothing selected", so a header row or a row out of range must
    // end up there too. With one fixed row and four rows in all, rows 1 to 3 give their text, and
    // rows 0 and 4 give the empty string.
    const int row = grid.Row();
    return row >= grid.FixedRows() && row < grid.Rows() ? grid.TextMatrix(row, col) : QString();
}

} // namespace

BillsScreen::BillsScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc54"_s);
    buildControls();

    // The return value is dropped. The next line takes the date from lastServerTime on the
    // session, so this call has to stay ahead of it.
    shared::ServerNow(m_db);
    const MonthRange months = openingMonths(shared::lastServerTime(m_context.session()).date());
    m_months[0]->setDate(months.from);
    m_months[1]->setDate(months.to);
    EnsureCashRenderTable(m_db);
    // Lays out the columns without any data. The batches are not queried until ListBillDates runs,
    // through the 조회 button or reloadBatches.
    core::fillGrid(*m_batches, batchColumns(), {});
    emptyBills();

    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_batches);
    m_context.wheelHook().follow(m_bills);
}

BillsScreen::~BillsScreen() = default;

void BillsScreen::buildControls()
{
    // The index here is the button's identity in the connects below: 0 creates, 1 edits the
    // layout, 2 searches. The order on screen is different, so reorder the layout calls rather
    // than this array.
    const QString commandTexts[] = {u"청구서 생성"_s, u"청구서 설정"_s, u"조회"_s};
    for (int i = 0; i < 3; ++i) {
        m_commands[i] = new QPushButton(commandTexts[i], this);
        m_commands[i]->setObjectName(u"btn01_"_s + QString::number(i));
    }
    // Even indexes act on the whole batch and odd ones on a single bill: 0 and 1 delete, 2 and 3
    // mail. The equal captions make the index the one thing that tells them apart.
    const QString clearTexts[] = {u"삭제"_s, u"삭제"_s, u"메일발송"_s, u"메일발송"_s};
    for (int i = 0; i < 4; ++i) {
        m_clear[i] = new QPushButton(clearTexts[i], this);
        m_clear[i]->setObjectName(u"btnClear_"_s + QString::number(i));
    }
    for (int i = 0; i < 2; ++i) {
        m_months[i] = new QDateEdit(this);
        m_months[i]->setObjectName(u"DT1_"_s + QString::number(i));
        // Just the display is cut to year and month; the widget still holds a full date, and its
        // day travels on into the MonthRange that ListBillDates builds.
        m_months[i]->setDisplayFormat(u"yyyy-MM"_s);
        m_months[i]->setCalendarPopup(true);
    }
    m_batches = new platform::FlexGrid(this);
    m_batches->setObjectName(u"MSH1"_s);
    m_bills = new platform::FlexGrid(this);
    m_bills->setObjectName(u"MSH2"_s);
    m_batchCount = new QLabel(this);
    m_batchCount->setObjectName(u"rtnSearch1"_s);
    m_billCount = new QLabel(this);
    m_billCount->setObjectName(u"rtnSearch2"_s);
    auto* help = new QPlainTextEdit(helpText(), this);
    help->setObjectName(u"Text1"_s);
    help->setReadOnly(true);
    help->setMaximumHeight(90);

    auto* top = new QHBoxLayout;
    top->addWidget(m_months[0]);
    top->addWidget(new QLabel(u"∼"_s, this));
    top->addWidget(m_months[1]);
    top->addWidget(m_commands[2]);
    top->addStretch();
    top->addWidget(m_commands[0]);
    top->addWidget(m_commands[1]);

    auto* batchBar = new QHBoxLayout;
    batchBar->addWidget(heading(u"◈ 청구서 발행 내역"_s, this));
    batchBar->addWidget(m_batchCount);
    batchBar->addStretch();
    batchBar->addWidget(m_clear[2]);
    batchBar->addWidget(m_clear[0]);
    auto* billBar = new QHBoxLayout;
    billBar->addWidget(heading(u"◈ 상세내역 (※ 더블클릭시 미리보기/인쇄)"_s, this));
    billBar->addWidget(m_billCount);
    billBar->addStretch();
    billBar->addWidget(m_clear[3]);
    billBar->addWidget(m_clear[1]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(heading(u"▶ 부가서비스 > 청구서 발행 내역"_s, this));
    layout->addLayout(top);
    layout->addWidget(help);
    layout->addLayout(batchBar);
    layout->addWidget(m_batches, 1);
    layout->addLayout(billBar);
    layout->addWidget(m_bills, 2);

    connect(m_commands[0], &QPushButton::clicked, this, &BillsScreen::openCreation);
    connect(m_commands[1], &QPushButton::clicked, this, &BillsScreen::openLayoutEditor);
    connect(m_commands[2], &QPushButton::clicked, this, &BillsScreen::ListBillDates);
    connect(m_clear[0], &QPushButton::clicked, this, &BillsScreen::DeleteBillsOfDate);
    connect(m_clear[1], &QPushButton::clicked, this, &BillsScreen::DeleteOneBill);
    connect(m_clear[2], &QPushButton::clicked, this, &BillsScreen::MailBillsOfDate);
    connect(m_clear[3], &QPushButton::clicked, this, &BillsScreen::MailOneBill);
    // Clicks on the fixed header rows are ignored, because no batch stamp belongs to them.
    connect(m_batches, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() >= m_batches->FixedRows())
            ListBillsOfDate();
    });
    // The row passed by the signal is not used; PreviewBill reads the bill number from the grid's
    // selected row.
    connect(m_bills, &platform::FlexGrid::rowDoubleClicked, this, [this](int) { PreviewBill(); });
}

void BillsScreen::ListBillDates()
{
    // Batch deletion stays disabled while the list is rebuilt and comes back only when the range
    // holds batches.
    m_clear[0]->setEnabled(false);
    const MonthRange months{m_months[0]->date(), m_months[1]->date()};
    // The count decides whether the listing query runs at all, and it is also the number shown in
    // the label.
    const qint64 count = countBillBatches(m_db, months);
    if (count > 0) {
        const channels::Listing list = documents::ListBillDates(m_db, months);
        core::fillGrid(*m_batches, list.rs, list.columns);
    } else {
        core::fillGrid(*m_batches, batchColumns(), {});
    }
    m_batchCount->setText(QString::number(count) + u" 건 "_s);
    if (count > 0) {
        m_clear[0]->setEnabled(true);
        // Row 1 is the first one under the header. It must be selected before ListBillsOfDate,
        // which finds its batch through the selection.
        m_batches->setRow(1);
        ListBillsOfDate();
    } else {
        emptyBills();
    }
}

// Brings the lower grid to its "no batch" state: headers only, a count of zero and no single-bill
// deletion. The constructor and a search without batches both use it.
void BillsScreen::emptyBills()
{
    m_clear[1]->setEnabled(false);
    core::fillGrid(*m_bills, billColumns(), {});
    m_billCount->setText(u"0 건 "_s);
}

// Reloads the bills of whichever batch is selected above. The single-bill delete button is
// disabled first and enabled again only if the listing has rows.
void BillsScreen::ListBillsOfDate()
{
    m_clear[1]->setEnabled(false);
    const channels::Listing list = documents::ListBillsOfDate(m_db, selectedCell(*m_batches, kBatchStamp));
    core::fillGrid(*m_bills, list.rs, list.columns);
    m_bills->setRow(1);
    if (list.count() > 0)
        m_clear[1]->setEnabled(true);
    m_billCount->setText(list.countText());
}

void BillsScreen::MailBillsOfDate()
{
    // The marker lives until the method returns, so it covers the question, the mailing and the
    // reload. If it is not held, the call ends without a message.
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    // Also true when no data row is selected, since selectedCell then returns empty text; the
    // operator is not asked about a missing batch.
    if (selectedCell(*m_batches, kBatchMonth).isEmpty())
        return;
    const QString stamp = selectedCell(*m_batches, kBatchStamp);
    if (!m_context.messages().ask(batchMailQuestion(stamp)))
        return;
    // Counts the lower grid's rows that carry a bill number, so blank rows do not count: three
    // data rows, one of them blank, give 2. The lower grid must therefore show the batch selected
    // above, or the number passed on would belong to another batch.
    int listed = 0;
    for (int r = m_bills->FixedRows(); r < m_bills->Rows(); ++r)
        listed += m_bills->TextMatrix(r, kBillNumber).isEmpty() ? 0 : 1;
    const MailNotice notice = mailBillBatch(m_db, stamp, listed);
    m_context.messages().show(notice.text, platform::Buttons::Ok, platform::MessageBox::defaultTitle(), notice.icon);
    ListBillsOfDate();
}

void BillsScreen::MailOneBill()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    const QString number = selectedCell(*m_bills, kBillNumber);
    if (number.isEmpty())
        return;
    // Checked before the question, so a bill without a mail address ends with a notice and never
    // reaches mailBill.
    if (selectedCell(*m_bills, kBillMail).isEmpty()) {
        m_context.messages().show(u"송신가능 이메일 주소가 없습니다."_s);
        return;
    }
    // A mail count above zero makes this a repeat: the flag changes the wording of the question
    // and is passed on to mailBill as well.
    const bool resend = billMailCount(m_db, number) > 0;
    if (!m_context.messages().ask(billMailQuestion(selectedCell(*m_bills, kBillName), resend)))
        return;
    const MailNotice notice = mailBill(m_db, number, resend);
    m_context.messages().show(notice.text, platform::Buttons::Ok, platform::MessageBox::defaultTitle(), notice.icon);
    ListBillsOfDate();
}

void BillsScreen::DeleteBillsOfDate()
{
    const QString stamp = selectedCell(*m_batches, kBatchStamp);
    // The empty test comes first and short-circuits, so without a selected batch no question
    // appears and nothing is deleted.
    if (stamp.isEmpty() || !m_context.messages().ask(batchDeleteQuestion(stamp)))
        return;
    deleteBillsOfDate(m_db, stamp);
}

void BillsScreen::DeleteOneBill()
{
    const QString number = selectedCell(*m_bills, kBillNumber);
    if (number.isEmpty() || !m_context.messages().ask(billDeleteQuestion(selectedCell(*m_bills, kBillName))))
        return;
    deleteBill(m_db, number);
}

void BillsScreen::PreviewBill()
{
    const QString number = selectedCell(*m_bills, kBillNumber);
    if (number.isEmpty())
        return;
    m_context.openInDefaultProgram(billPageUrl(m_context.install(), number, m_db.session().ClientNumber));
}

void BillsScreen::openCreation()
{
    // Creation needs a bill layout to exist, so the check stands before the opener and tells the
    // operator why nothing opens.
    if (!hasBillLayout(m_db)) {
        m_context.messages().show(noBillLayoutText());
        return;
    }
    // The opener is null until setScreenOpener is called; until then the button does nothing.
    if (m_opener)
        m_opener->show(core::ScreenId::BillCreation);
}

void BillsScreen::openLayoutEditor()
{
    FreeViewWindow editor(m_context, nullptr, this);
    // exec keeps this method waiting until the dialog closes, which is why the editor can live on
    // the stack.
    editor.exec();
}

void BillsScreen::closeEvent(QCloseEvent* event)
{
    // The creation screen is closed along with this one, before the base class handles the event.
    if (m_opener)
        m_opener->close(core::ScreenId::BillCreation);
    QWidget::closeEvent(event);
}

} // namespace velto::documents
