/*
 * Builds a page with a search row, a result list, request fields and a panel about the rates. A
 * search fills the list from the customers, the request history or KFTC; clicking a customer row
 * copies it into the request fields, and request() hands a copy of those to requestAddService().
 * Combo changes act at once and decide which boxes show and which are locked, while the command
 * buttons and the Return key go through m_run. The constructor leaves the source and request
 * combos unselected, so load() must follow to bring the page to its first state.
 */
#include "transfer/ui/AddServiceFrame.h"

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ui/CodeCombo.h"
#include "transfer/KftcAddServiceSearch.h"
#include "transfer/KftcNotices.h"
#include "transfer/KftcSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// A twip is 1/1440 inch, so at 96 dpi 15 of them make one pixel.
constexpr int kTwipsPerPixel = 15;
// Shared by the request combo and the KFTC search combo, which are read by position: 0 is no
// choice, 1 the name check, and 2 and 3 the requests that lock their fields. The order must
// therefore stay.
const QStringList kRequestKinds{u"선택"_s, u"계좌실명조회"_s, u"신규신청(출금이체신청등록)"_s,
                                u"해지신청(출금이체해지등록)"_s};

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength = 32)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

QComboBox* combo(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

} // namespace

AddServiceFrame::AddServiceFrame(core::AppContext& context, KftcSession& session, RunCommand run, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(session), m_run(std::move(run))
{
    setObjectName(u"Frame_Serv"_s);
    auto* layout = new QVBoxLayout(this);

    // The buttons keep the numbers of the window's command buttons in their object names.
    auto button = [this](int number, const QString& caption, void (AddServiceFrame::*work)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(u"scrBTN"_s + QString::number(number));
        connect(b, &QPushButton::clicked, this, [this, work] { m_run([this, work] { (this->*work)(); }); });
        return b;
    };

    // The search row.
    auto* top = new QHBoxLayout;
    m_searchSource = combo(this, u"Cmb_SelDiv"_s);
    m_searchSource->addItems({u"고객 조회"_s, u"도른-결과조회"_s, u"금결원-결과조회"_s});
    // addItems() on an empty combo selects its first entry. Going back to -1 makes the
    // setCurrentIndex(0) of load() a real change, which fires the signal that fills the search
    // fields. m_requestKind is left unselected for the same reason.
    m_searchSource->setCurrentIndex(-1);
    m_searchField = combo(this, u"Cmb_Search"_s);
    m_searchText = textBox(this, u"Txt_search"_s, 50);
    m_cmsStatus = combo(this, u"Cmb_CmsStatus"_s);
    m_kftcKind = combo(this, u"Cmb_SelServiceReq"_s);
    m_kftcKind->addItems(kRequestKinds);
    // Both dates sit in one widget so that showKindFields() can show or hide them together.
    m_dates = new QWidget(this);
    m_dates->setObjectName(u"Pic_ServReqDate"_s);
    auto* dates = new QHBoxLayout(m_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    const QDate today = context.clock().pcToday();
    for (std::size_t i = 0; i < m_kftcPeriod.size(); ++i) {
        m_kftcPeriod[i] = new QDateEdit(today, m_dates);
        m_kftcPeriod[i]->setObjectName(u"DT3_"_s + QString::number(i));
        m_kftcPeriod[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        m_kftcPeriod[i]->setCalendarPopup(true);
        dates->addWidget(m_kftcPeriod[i]);
        if (i == 0)
            dates->addWidget(new QLabel(u"∼"_s, m_dates));
    }
    // The period starts as the last week by the PC's date: on 2025-03-17 it runs from 2025-03-10
    // to 2025-03-17.
    m_kftcPeriod[0]->setDate(today.addDays(-7));
    // The casts give all entries one type, without which the braced list could not be looped over.
    for (QWidget* w :
         {static_cast<QWidget*>(m_searchSource), static_cast<QWidget*>(m_searchField), m_dates,
          static_cast<QWidget*>(m_searchText), static_cast<QWidget*>(m_cmsStatus), static_cast<QWidget*>(m_kftcKind)})
        top->addWidget(w);
    m_searchButton = button(10, u"조회"_s, &AddServiceFrame::search);
    top->addWidget(m_searchButton);
    top->addStretch();
    top->addWidget(new QLabel(u"조회건수"_s, this));
    m_count = new QLabel(u"0"_s, this);
    m_count->setObjectName(u"LBL_SearchCnt"_s);
    top->addWidget(m_count);
    m_ratesButton = button(7, u"서비스요금안내"_s, &AddServiceFrame::showRates);
    top->addWidget(m_ratesButton);
    layout->addLayout(top);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"LV_Search"_s);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    layout->addWidget(m_list, 1);

    // The request fields.
    auto* grid = new QGridLayout;
    m_requestKind = combo(this, u"Cmb_ServiceReq"_s);
    m_requestKind->addItems(kRequestKinds);
    m_requestKind->setCurrentIndex(-1);
    m_bank = combo(this, u"Cmb_Servicebank"_s);
    shared::FillCentralCodeCombo(context.db(), m_bank, context.session().BankCodeKey, u"선택"_s);
    m_bankCode = textBox(this, u"Txt_BankCode"_s, 3);
    m_account = textBox(this, u"Txt_Account"_s, 16);
    m_payerNo = textBox(this, u"Txt_PayerNo"_s, 20);
    m_socialNo = textBox(this, u"Txt_SocialNo"_s, 13);
    m_userName = textBox(this, u"Txt_UsrName"_s, 32);
    m_removeText = textBox(this, u"Txt_Remove"_s);
    m_cmsText = textBox(this, u"Txt_CmsStatus"_s);
    m_removeText->setReadOnly(true);
    m_cmsText->setReadOnly(true);
    // These four boxes are hidden below; they carry the key and codes of a found customer from
    // takeFoundRow() to form().
    m_extKey = textBox(this, u"Txt_Extkey"_s);
    m_removeCode = textBox(this, u"Txt_RemoveCode"_s);
    m_cmsCode = textBox(this, u"Txt_CmsStatusCode"_s);
    m_agreeCode = textBox(this, u"Txt_CmsAgreeStatusCode"_s);
    for (QLineEdit* hidden : {m_extKey, m_removeCode, m_cmsCode, m_agreeCode})
        hidden->setVisible(false);
    const QList<std::pair<QString, QWidget*>> fields{
        {u"서비스 구분"_s, m_requestKind}, {u"은행"_s, m_bank},           {u"은행코드"_s, m_bankCode},
        {u"계좌번호"_s, m_account},        {u"납부자번호"_s, m_payerNo},  {u"예금주번호"_s, m_socialNo},
        {u"고객명"_s, m_userName},         {u"회원상태"_s, m_removeText}, {u"CMS상태"_s, m_cmsText}};
    // Three pairs of label and box go on a row: index 4 lands on row 1, its label in column 2 and
    // its box in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new QLabel(fields[i].first, this), i / 3, (i % 3) * 2);
        grid->addWidget(fields[i].second, i / 3, (i % 3) * 2 + 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_requestButton = button(11, u"선택대기"_s, &AddServiceFrame::request);
    m_lastResultButton = button(12, u"최종결과재확인"_s, &AddServiceFrame::lastResult);
    buttons->addWidget(m_requestButton);
    buttons->addWidget(m_lastResultButton);
    layout->addLayout(buttons);

    // The rates page opens in the browser; the panel says so.
    m_rates = new QFrame(this);
    m_rates->setObjectName(u"Pic_Srvpaypopup"_s);
    m_rates->setFrameShape(QFrame::Box);
    m_rates->setAutoFillBackground(true);
    auto* rates = new QVBoxLayout(m_rates);
    m_ratesCaption = new QLabel(m_rates);
    m_ratesCaption->setObjectName(u"Label17"_s);
    rates->addWidget(m_ratesCaption);
    auto* note = new QLabel(u"요금안내 페이지를 기본 브라우저로 열었습니다."_s, m_rates);
    note->setObjectName(u"LabelRatesNote"_s);
    rates->addWidget(note);
    auto* close = new QPushButton(u"닫기"_s, m_rates);
    close->setObjectName(u"img2"_s);
    rates->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &AddServiceFrame::hideRates);
    m_rates->setVisible(false);
    layout->addWidget(m_rates);

    // Connected after the combos are filled, so that building the page runs none of these
    // handlers.
    connect(m_searchSource, &QComboBox::currentIndexChanged, this, [this](int) { showKindFields(); });
    connect(m_searchField, &QComboBox::currentIndexChanged, this, [this](int) { showSearchValueBox(); });
    connect(m_requestKind, &QComboBox::currentIndexChanged, this, [this](int) { prepareRequest(); });
    connect(m_bank, &QComboBox::currentIndexChanged, this, [this](int) { showBankCode(); });
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { takeFoundRow(item); });
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] { m_run([this] { search(); }); });
}

AddServiceFrame::~AddServiceFrame() = default;

void AddServiceFrame::load()
{
    m_requestKind->setCurrentIndex(0);
    m_searchSource->setCurrentIndex(0);
    m_searchField->setCurrentIndex(0);
    // Needed when the combos already stood at 0: setCurrentIndex() then sends no signal, and
    // nothing else would set the value boxes.
    showSearchValueBox();
}

QList<QWidget*> AddServiceFrame::commands() const
{
    QList<QWidget*> out;
    out << m_ratesButton << m_searchButton << m_requestButton << m_lastResultButton;
    out << m_searchSource << m_searchField << m_requestKind << m_searchText;
    return out;
}

// Loads the status codes at each call, since showSearchValueBox() may have put its three request
// kinds into this combo in the meantime.
void AddServiceFrame::fillCmsStatus()
{
    shared::FillCentralCodeCombo(m_context.db(), m_cmsStatus, u"cmsstat"_s, u"전체"_s);
    m_cmsStatus->setCurrentIndex(0);
}

void AddServiceFrame::showKindFields()
{
    m_dates->setVisible(false);
    const int div = m_searchSource->currentIndex();
    // Clearing and refilling would call showSearchValueBox() for index changes on the way. The
    // blocker holds those signals back, and the one call at the end sees the finished list.
    const QSignalBlocker block(m_searchField);
    m_searchField->clear();
    m_searchField->addItems(addServiceSearchFields(div));
    m_searchField->setCurrentIndex(0);
    if (div == 0)
        fillCmsStatus();
    else if (div == 2)
        m_dates->setVisible(true);
    showSearchValueBox();
}

// Picks the value box that fits the source and the search field; all three are hidden first, so
// exactly one shows afterwards. Position 5 uses the status combo for every source, position 6 the
// text box for customers and the status combo otherwise, and position 7 the status combo again.
// The remaining positions use the request kinds for KFTC and the text box for the other two
// sources.
void AddServiceFrame::showSearchValueBox()
{
    m_cmsStatus->setVisible(false);
    m_searchText->setVisible(false);
    m_kftcKind->setVisible(false);
    const int div = m_searchSource->currentIndex();
    const int field = m_searchField->currentIndex();
    if (field == 5) {
        fillCmsStatus();
        m_cmsStatus->setVisible(true);
    } else if (field == 6) {
        if (div != 0) {
            fillCmsStatus();
            m_cmsStatus->setVisible(true);
        } else {
            m_searchText->setVisible(true);
        }
    } else if (field == 7) {
        m_cmsStatus->setVisible(true);
        if (div != 0) {
            // The combo now lists request kinds in place of status codes, each with its code as
            // item data, where search() reads it.
            m_cmsStatus->clear();
            m_cmsStatus->addItem(u"계좌조회"_s, kAddServiceNameCheck);
            m_cmsStatus->addItem(u"출금이체신청"_s, kAddServiceRegister);
            m_cmsStatus->addItem(u"출금해지"_s, kAddServiceCancel);
            m_cmsStatus->setCurrentIndex(0);
        } else {
            fillCmsStatus();
        }
    } else if (div == 2) {
        m_kftcKind->setVisible(true);
        m_kftcKind->setCurrentIndex(0);
    } else {
        m_searchText->setVisible(true);
    }
}

// Sets the button's caption and decides which fields can be typed in. A name check takes free
// input except for the payer number, which is disabled; registration and cancellation lock the
// bank, account, payer number and holder number. Read-only stops typing alone, so takeFoundRow()
// can still fill the locked boxes.
void AddServiceFrame::prepareRequest()
{
    const int item = m_requestKind->currentIndex();
    QPushButton* const send = m_requestButton;
    static const QStringList captions{u"선택대기"_s, u"계좌실명조회"_s, u"신규신청"_s, u"해지신청"_s};
    // With nothing selected the position is -1, which std::max() turns into the first caption.
    send->setText(captions.value(std::max(0, item)));
    send->setEnabled(item > 0);
    const bool locked = item >= 2;
    if (item >= 1)
        m_payerNo->setEnabled(locked);
    m_bank->setEnabled(!locked);
    m_bankCode->setReadOnly(locked);
    for (QLineEdit* box : {m_account, m_payerNo, m_socialNo})
        box->setReadOnly(locked);
}

// The number form drops leading zeros, "004" giving "4"; an entry without data gives "0".
void AddServiceFrame::showBankCode()
{
    const QVariant code = m_bank->currentData();
    m_bankCode->setText(code.isValid() ? QString::number(code.toLongLong()) : u"0"_s);
}

void AddServiceFrame::resetRequestFields()
{
    m_bank->setCurrentIndex(0);
    // Set after the combo, whose change may run showBankCode() and write that entry's own code.
    m_bankCode->setText(u"0"_s);
    for (QLineEdit* box : {m_account, m_payerNo, m_socialNo, m_userName, m_removeText, m_cmsText, m_extKey,
                           m_removeCode, m_cmsCode, m_agreeCode})
        box->clear();
}

// Fills the form only while the customer source is chosen, by fixed column numbers that must match
// the columns searchAddServiceCustomers() returns. With another source chosen, a click empties the
// form instead.
void AddServiceFrame::takeFoundRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (m_searchSource->currentIndex() != 0) {
        resetRequestFields();
        return;
    }
    const QString bank = item->text(5).left(3);
    shared::SelectComboByData(m_bank, bank);
    // Written after the combo, because a selection there can run showBankCode(), which would leave
    // "4" where the row has "004".
    m_bankCode->setText(bank);
    m_account->setText(item->text(3));
    m_payerNo->setText(item->text(7));
    m_socialNo->setText(item->text(6));
    m_userName->setText(item->text(2));
    m_removeText->setText(item->text(8));
    m_cmsText->setText(item->text(9));
    m_extKey->setText(item->text(10).mid(1));
    m_removeCode->setText(item->text(11));
    m_cmsCode->setText(item->text(12));
    m_agreeCode->setText(item->text(13));
}

// Takes titles, widths and alignments from the view, so one list serves all three sources. A width
// of 0 hides a column but keeps its text, which takeFoundRow() can still read.
void AddServiceFrame::fillList(const KftcListView& view)
{
    m_list->clear();
    m_list->setColumnCount(static_cast<int>(view.titles.size()));
    m_list->setHeaderLabels(view.titles);
    for (int c = 0; c < view.widths.size(); ++c) {
        m_list->setColumnHidden(c, view.widths[c] == 0);
        // Widths come in twips, so 1500 gives 100 pixels.
        if (view.widths[c] > 0)
            m_list->setColumnWidth(c, view.widths[c] / kTwipsPerPixel);
    }
    for (const QStringList& row : view.rows) {
        auto* item = new QTreeWidgetItem(m_list, row);
        for (int c = 0; c < view.aligns.size(); ++c)
            item->setTextAlignment(c, view.aligns[c] == 1   ? Qt::AlignRight | Qt::AlignVCenter
                                      : view.aligns[c] == 2 ? Qt::AlignCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Thousands are grouped with commas whatever the PC's locale, 12345 showing as "12,345".
    m_count->setText(QLocale(QLocale::English).toString(static_cast<qulonglong>(view.count)));
}

// Runs the search of the chosen source. When no view comes back the list stays as it stands; for
// KFTC with no kind chosen, the focus then moves to that combo.
void AddServiceFrame::search()
{
    const int div = m_searchSource->currentIndex();
    if (div == 2) {
        const auto view =
            searchAddServiceKftc(m_session, m_kftcKind->currentIndex(), m_kftcPeriod[0]->date().toString(u"yyyyMMdd"_s),
                                 m_kftcPeriod[1]->date().toString(u"yyyyMMdd"_s));
        if (view)
            fillList(*view);
        else if (m_kftcKind->currentIndex() <= 0)
            m_kftcKind->setFocus();
        return;
    }
    // The trimmed text is written back, so the box shows just what was searched for.
    m_searchText->setText(m_searchText->text().trimmed());
    AddServiceSearch s;
    s.field = m_searchField->currentIndex();
    s.text = m_searchText->text();
    // "전체" stands first; the kinds of 처리구분 have no such entry.
    if (s.field == 7 || m_cmsStatus->currentIndex() > 0)
        s.cmsCode = QString::number(m_cmsStatus->currentData().toLongLong());
    const auto view =
        div == 0 ? searchAddServiceCustomers(m_context.db(), s) : searchAddServiceHistory(m_context.db(), s);
    if (view)
        fillList(*view);
}

// Copies the fields as they stand, without checking them. The hidden boxes supply the customer's
// key and codes and are empty after a reset.
AddServiceForm AddServiceFrame::form() const
{
    AddServiceForm f;
    f.requestPosition = m_requestKind->currentIndex();
    f.requestText = m_requestKind->currentText();
    f.bankText = m_bank->currentText();
    f.bankCode = m_bankCode->text();
    f.account = m_account->text();
    f.payerNo = m_payerNo->text();
    f.socialNo = m_socialNo->text();
    f.name = m_userName->text();
    f.removeText = m_removeText->text();
    f.cmsStatusText = m_cmsText->text();
    f.extKey = m_extKey->text();
    f.removeCode = m_removeCode->text();
    f.cmsStatusCode = m_cmsCode->text();
    f.agreeCode = m_agreeCode->text();
    return f;
}

void AddServiceFrame::request()
{
    requestAddService(m_session, form());
}

void AddServiceFrame::lastResult()
{
    showLastAddServiceResult(m_session);
}

// The panel has its place in the page's layout below the buttons and stays until hideRates() hides
// it.
void AddServiceFrame::showRates()
{
    m_ratesCaption->setText(kKftcRatesCaption);
    openKftcRatesPage(m_context);
    m_rates->setVisible(true);
}

void AddServiceFrame::hideRates()
{
    m_rates->setVisible(false);
}

} // namespace velto::transfer
