/*
 * Lists the card withdrawal files of a chosen period, shows the lines of the selected one and
 * starts the work around them. reloadList is the hub: it refreshes the cached client setting and
 * the due count, refills the file grid, and lets the detail follow. Those two cached values decide
 * in requestWithdrawals whether the card sales run first or the creation screen opens at once. A
 * sales run reports back through setCardSalesChoice, and a date left there is what lets the
 * builder open. The other screens are reached through an opener that is set after construction.
 */
#include "card/ui/CpayScreen.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "sms/ResultTargets.h"
#include "sms/ui/Lms2Window.h"
#include "card/CardTables.h"
#include "card/CpayList.h"
#include "card/ui/CardFileScreenParts.h"
#include "card/ui/CpayCancelScreen.h"
#include "card/ui/CpayCreateScreen.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

// The detail's approval number column.
constexpr int kDetailApproval = 15;

} // namespace

CpayScreen::CpayScreen(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db()), m_sms(sms)
{
    setObjectName(u"frmDoc39"_s);
    shared::FileScreenTexts texts;
    texts.path = u"▶ 파일관리 > 신용카드 > 출금신청"_s;
    texts.caption = u"신용카드 출금파일"_s;
    texts.periodLabel = u"◈ 출금파일 일자 검색"_s;
    texts.detailHeading = u"◈ 출금 상세내역"_s;
    // A filter's position here is the number that filterChosen stores and ListCpayDetail casts to
    // CpayLineFilter, so the captions have to keep the order of that enum. The menu captions below
    // are likewise bound to their slots by position.
    texts.filters = {u"전체"_s, u"정상"_s, u"불능"_s};
    texts.menu = {u"출금파일 생성"_s, u"취소내역 설정"_s};
    texts.rollback = u"출금파일 롤백"_s;
    texts.rollbackName = u"cmdrollCPAY"_s;
    m_ui = buildCardFileScreen(this, texts);

    for (int i = 0; i < m_ui.filters.size(); ++i)
        connect(m_ui.filters[i], &QRadioButton::clicked, this, [this, i] { filterChosen(i); });
    connect(m_ui.menu[0], &QPushButton::clicked, this, &CpayScreen::requestWithdrawals);
    connect(m_ui.menu[1], &QPushButton::clicked, this, &CpayScreen::openCancellations);
    connect(m_ui.search, &QPushButton::clicked, this, &CpayScreen::reloadList);
    connect(m_ui.files, &QTableView::clicked, this, [this](const QModelIndex&) { fileClicked(); });
    connect(m_ui.detail, &platform::FlexGrid::rowDoubleClicked, this, [this](int) { openCardInfo(); });
    connect(m_ui.sms, &QToolButton::clicked, this, &CpayScreen::sendSms);
    connectCardExports(context, this, m_ui, u"CPAYLIST"_s, CpayColumn::kExported, CpayColumn::FileName);
    // The opener goes in as a function because m_opener is still null while the constructor runs;
    // passing its value would fix the null for good.
    connectCardRollback(
        context, this, m_ui, [this] { return m_opener; }, core::ScreenId::CardPayRollback, [this] { reloadList(); });

    shared::loadFileScreen(context, this, m_ui);
    m_ui.findSet->hide();
    const bool card = !m_db.session().CardMerchantId.isEmpty();
    m_ui.search->setEnabled(card);
    m_ui.menu[0]->setEnabled(card);
    m_ui.menu[1]->setEnabled(card);
    // Without a card merchant the screen stays visible but idle: search and menu are disabled, no
    // table is made and no list is read.
    if (!card)
        return;
    // The tables have to exist before reloadList queries them.
    CreateCardPayTables(m_db);
    reloadList();
}

CpayScreen::~CpayScreen() = default;

void CpayScreen::reloadList()
{
    if (m_db.session().CardMerchantId.isEmpty())
        return;
    // The setting is read again on each reload, because requestWithdrawals later decides from this
    // copy.
    m_cmsSet =
        m_db.QueryValue(u"SELECT cms_set FROM dornsystem.admin_company WHERE inx = ?"_s, {m_db.session().CompanyIndex})
            .toString();
    m_due = cpayDueCount(m_db);
    // This narrows the state the constructor gave the button: a merchant alone is not enough, the
    // due count and the client's settings have to allow the entry too.
    m_ui.menu[0]->setEnabled(cpayEntryOpen(m_due, m_db.session().MonthDivide, m_cmsSet));
    const QDate from = m_ui.period[0]->date();
    const QDate to = m_ui.period[1]->date();
    const qint64 files = cpayFileCount(m_db, from, to);
    const channels::Listing list = ListCpayFiles(m_db, from, to);
    if (showCardFiles(m_ui, list, files))
        ListCpayDetail(1);
}

// Row 0 is the heading, so with Rows() at 4 only rows 1 to 3 pass. Callers may hand over the
// grid's current row unchecked.
void CpayScreen::ListCpayDetail(int row)
{
    if (m_db.session().CardMerchantId.isEmpty() || row < 1 || row >= m_ui.files->Rows())
        return;
    const QString name = m_ui.files->TextMatrix(row, CpayColumn::FileName);
    // The card:: prefix reaches the free function that reads the lines; the bare name would find
    // this member.
    showCardDetail(m_ui, u"["_s + name + u"] 상세 내역"_s,
                   card::ListCpayDetail(m_db, name, m_ui.files->TextMatrix(row, CpayColumn::ProssStat),
                                        static_cast<CpayLineFilter>(m_filter)));
}

void CpayScreen::fileClicked()
{
    const int row = m_ui.files->Row();
    if (row < 1 || m_ui.files->TextMatrix(row, CpayColumn::FileName).isEmpty())
        return;
    ListCpayDetail(row);
}

// A radio button also reports a click when it is already checked, so an unchanged filter returns
// before the lines are queried again.
void CpayScreen::filterChosen(int filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    ListCpayDetail(m_ui.files->Row());
}

void CpayScreen::openCancellations()
{
    if (!m_opener)
        return;
    if (auto* cancels = dynamic_cast<CpayCancelScreen*>(m_opener->show(core::ScreenId::CardPayCancels)))
        cancels->setExclusionCriterion(6);
}

// m_due and m_cmsSet are those of the last reloadList; nothing is counted again here.
void CpayScreen::requestWithdrawals()
{
    if (!m_opener)
        return;
    if (salesBeforeWithdrawal(m_db.session().MonthDivide, m_cmsSet)) {
        // The card sales first; only a posted run opens the withdrawal file screen.
        m_withdrawalDate.clear();
        m_billingMonth.clear();
        m_opener->run(core::ScreenId::CardSales);
        // Both values were emptied before the run, since a date from an earlier run would pass for
        // a new one. The test relies on run returning only after the sales screen has finished.
        if (!m_withdrawalDate.isEmpty())
            openBuilder();
        return;
    }
    if (m_due > 0) {
        openBuilder();
        return;
    }
    m_context.messages().show(u"출금신청 대상이 없습니다."_s);
}

// An empty withdrawDate counts as no posted run in requestWithdrawals.
void CpayScreen::setCardSalesChoice(const QString& withdrawDate, const QString& billingMonth)
{
    m_withdrawalDate = withdrawDate;
    m_billingMonth = billingMonth;
}

void CpayScreen::openBuilder()
{
    // m_opener is not tested here because requestWithdrawals, the only caller, has already
    // returned on null. The cast also covers a show that yields no creation screen.
    if (auto* builder = dynamic_cast<CpayCreateScreen*>(m_opener->show(core::ScreenId::CardPayCreate))) {
        builder->setExclusionCriterion(6);
        builder->listTargets();
    }
}

void CpayScreen::openCardInfo()
{
    const QString merchant = m_db.session().CardMerchantId;
    if (merchant.isEmpty())
        return;
    // The approval comes from the detail grid and the file name from the file grid, so the two
    // have to show the same file. A heading row or a blank approval opens nothing.
    const int line = m_ui.detail->Row();
    const QString approval = line >= 1 ? m_ui.detail->TextMatrix(line, kDetailApproval) : QString();
    if (approval.trimmed().isEmpty())
        return;
    const QString file = m_ui.files->TextMatrix(m_ui.files->Row(), CpayColumn::FileName);
    const QUrl page = cardInfoPage(m_context.install().cardGatewaySite, merchant, file, approval);
    (void)m_context.programs().openWithDefault(page.toString(QUrl::FullyEncoded));
}

void CpayScreen::sendSms()
{
    const int row = m_ui.files->Row();
    const QString name = row >= 1 ? m_ui.files->TextMatrix(row, CpayColumn::FileName) : QString();
    // The row test stands first so that the heading is never read as a file. A row with an empty
    // total count has nobody to notify.
    if (row < 1 || m_ui.files->TextMatrix(row, CpayColumn::TotalCount).isEmpty()) {
        m_context.messages().show(u"SMS 대상이 없습니다."_s);
        return;
    }
    sms::showFileNotice(m_context, m_sms, this, name,
                        cpaySmsKind(m_ui.files->TextMatrix(row, CpayColumn::Withdrawn),
                                    m_ui.files->TextMatrix(row, CpayColumn::Refused)));
}

void CpayScreen::closeEvent(QCloseEvent* event)
{
    // The creation screen reloads this list when it closes, so both screens go before the base
    // class handles the event.
    if (m_opener) {
        m_opener->close(core::ScreenId::CardPayCreate);
        m_opener->close(core::ScreenId::CardPayCancels);
    }
    QWidget::closeEvent(event);
}

} // namespace velto::card
