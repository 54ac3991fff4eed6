#include "members/card/ui/LedgerPage.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "export/ui/ExportListToExcel.h"
#include "ledger/HandPosting.h"
#include "ledger/LedgerFilter.h"
#include "members/card/ui/ChangeTitleDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

LedgerPage::LedgerPage(core::AppContext& context, LedgerCard& card, QWidget* parent)
    : QWidget(parent), m_context(context), m_card(card)
{
    setObjectName(u"rePan_1"_s);
    build();
}

void LedgerPage::build()
{
    auto* column = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    m_userinfo = new QLabel(this);
    m_userinfo->setObjectName(u"userinfo"_s);
    head->addWidget(m_userinfo, 1);
    m_export = makeButton(this, u"imgSubmnu_0"_s, u"엑셀"_s);
    m_export->setToolTip(u"엑셀저장"_s);
    head->addWidget(m_export);
    column->addLayout(head);
    m_settle = new QLabel(this);
    m_settle->setObjectName(u"settle"_s);
    m_settle->hide();
    column->addWidget(m_settle);

    // The filter.
    auto* filter = new QGroupBox(u"원장조회"_s, this);
    auto* filterRow = new QHBoxLayout(filter);
    m_cbowon = new QComboBox(filter);
    m_cbowon->setObjectName(u"cbowon"_s);
    filterRow->addWidget(m_cbowon);
    m_searcbowon = new QComboBox(filter);
    m_searcbowon->setObjectName(u"searcbowon"_s);
    m_searcbowon->hide();
    filterRow->addWidget(m_searcbowon);
    m_searchwon = new QLineEdit(filter);
    m_searchwon->setObjectName(u"searchwon"_s);
    m_searchwon->hide();
    filterRow->addWidget(m_searchwon);
    m_dt1 = makeDate(filter, u"DT1"_s);
    m_dt1->setDate(m_context.clock().pcToday());
    m_dt1->hide();
    filterRow->addWidget(m_dt1);
    m_reload = makeButton(filter, u"btnsearch_1"_s, u"조회"_s);
    filterRow->addWidget(m_reload);
    filterRow->addStretch(1);
    column->addWidget(filter);

    // The totals.
    auto* totals = new QGridLayout;
    const QString titles[] = {u"총매출액"_s, u"총수금액"_s, u"매출예정액"_s, u"미수금"_s, u"매출회차"_s, u"수금회차"_s};
    for (int k = 0; k < 6; ++k) {
        totals->addWidget(new QLabel(titles[k], this), 0, k);
        auto* box = new QLineEdit(this);
        box->setObjectName(u"wondta_"_s + QString::number(k));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        m_wondta[static_cast<size_t>(k)] = box;
        totals->addWidget(box, 1, k);
    }
    column->addLayout(totals);

    m_pv1 = new platform::CheckList(this);
    m_pv1->setObjectName(u"pv1"_s);
    const QList<ledger::LedgerColumn> columns = ledger::ledgerColumns();
    for (const ledger::LedgerColumn& c : columns)
        m_pv1->AddColumn(c.title, c.width * platform::CheckList::kTwipsPerPixel, c.align);
    m_pv1->setColHidden(ledger::kPayInxColumn, true);
    m_pv1->setColHidden(ledger::kSettleTitleColumn, true);
    column->addWidget(m_pv1, 1);

    // The entry area.
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(u"매출/수금"_s, this), 0, 0);
    auto* kinds = new QHBoxLayout;
    const QString kindNames[] = {u"매출"_s, u"수금"_s};
    for (int k = 0; k < 2; ++k) {
        m_option1[static_cast<size_t>(k)] = new QRadioButton(kindNames[k], this);
        m_option1[static_cast<size_t>(k)]->setObjectName(u"Option1_"_s + QString::number(k));
        kinds->addWidget(m_option1[static_cast<size_t>(k)]);
    }
    entry->addLayout(kinds, 0, 1);
    entry->addWidget(new QLabel(u"품 목 명"_s, this), 0, 2);
    m_cbo5 = new QComboBox(this);
    m_cbo5->setObjectName(u"cbo5"_s);
    m_cbo5->setMinimumContentsLength(12);
    entry->addWidget(m_cbo5, 0, 3);
    entry->addWidget(new QLabel(u"처리일자"_s, this), 0, 4);
    m_dt2 = makeDate(this, u"DT2"_s);
    entry->addWidget(m_dt2, 0, 5);
    m_amountLabel = new QLabel(this);
    m_amountLabel->setObjectName(u"amountLabel"_s);
    entry->addWidget(m_amountLabel, 1, 0);
    for (int k = 0; k < 2; ++k) {
        m_wonindata[static_cast<size_t>(k)] = new QLineEdit(this);
        m_wonindata[static_cast<size_t>(k)]->setObjectName(u"wonindata_"_s + QString::number(k));
    }
    m_wonindata[0]->setAlignment(Qt::AlignRight);
    entry->addWidget(m_wonindata[0], 1, 1);
    entry->addWidget(new QLabel(u"비    고"_s, this), 1, 2);
    entry->addWidget(m_wonindata[1], 1, 3, 1, 3);
    auto* buttons = new QHBoxLayout;
    const QString buttonCaptions[] = {u"매출추가"_s, u"매출취소"_s, u"수금취소"_s};
    for (int k = 0; k < 3; ++k) {
        m_scrmenu[static_cast<size_t>(k)] = makeButton(this, u"scrmenu_"_s + QString::number(k), buttonCaptions[k]);
        buttons->addWidget(m_scrmenu[static_cast<size_t>(k)]);
        connect(m_scrmenu[static_cast<size_t>(k)], &QPushButton::clicked, this, [this, k] { scrmenu_Click(k); });
    }
    buttons->addStretch(1);
    entry->addLayout(buttons, 2, 0, 1, 6);
    column->addLayout(entry);

    connect(m_cbowon, &QComboBox::currentIndexChanged, this, &LedgerPage::chooseFilter);
    connect(m_option1[0], &QRadioButton::toggled, this, [this](bool sale) {
        const ledger::EntryCaptions captions = ledger::entryCaptions(sale);
        m_amountLabel->setText(captions.amountLabel);
        m_scrmenu[0]->setText(captions.postButton);
    });
    m_option1[0]->setChecked(true);
    m_amountLabel->setText(ledger::entryCaptions(true).amountLabel);
    connect(m_pv1, &platform::CheckList::rowDoubleClicked, this, &LedgerPage::openTitleChange);
    connect(m_export, &QPushButton::clicked, this, &LedgerPage::exportList);
}

void LedgerPage::chooseFilter(int kind)
{
    m_searchwon->clear();
    m_searchwon->hide();
    m_searcbowon->hide();
    m_dt1->hide();
    if (kind < 0)
        return;
    const ledger::FilterChoices choices = ledger::prepareFilter(m_context.db(), static_cast<ledger::FilterKind>(kind));
    switch (choices.control) {
    case ledger::FilterControl::None:
        break;
    case ledger::FilterControl::ValueList:
        m_searcbowon->clear();
        m_searcbowon->addItems(choices.values);
        m_searcbowon->setCurrentIndex(choices.selected);
        m_searcbowon->show();
        break;
    case ledger::FilterControl::DatePicker:
        m_dt1->show();
        break;
    case ledger::FilterControl::MemoText:
        m_searchwon->show();
        break;
    }
}

ledger::LedgerFilter LedgerPage::shownFilter()
{
    m_searchwon->setText(m_searchwon->text().trimmed());
    ledger::LedgerFilter filter;
    filter.kind = static_cast<ledger::FilterKind>(std::max(0, m_cbowon->currentIndex()));
    filter.listIndex = m_searcbowon->currentIndex();
    filter.listText = m_searcbowon->currentText();
    filter.day = m_dt1->date();
    filter.memoText = m_searchwon->text();
    return filter;
}

void LedgerPage::reLoad(const QString& memberKey)
{
    read(memberKey, CardReading::Shown);
    m_readInputs.take();
}

bool LedgerPage::showsLedgerOf(const QString& memberKey) const
{
    return m_view && memberKey.toLongLong() == m_view->member.member;
}

void LedgerPage::readAgainQuietly()
{
    // A ledger never read is read when its tab opens.
    if (!m_view)
        return;
    const Chosen before = chosen();
    read(m_card.cardMemberKey(), CardReading::Quiet);
    keep(before);
    m_readInputs.take();
}

void LedgerPage::read(const QString& memberKey, CardReading how)
{
    const core::Result<ledger::LedgerView> loaded =
        ledger::LoadLedger(m_context.db(), memberKey, shownFilter(), m_context.clock().pcToday());
    if (!loaded) {
        // Quietly the page keeps what it shows; the next read on screen tells.
        if (how == CardReading::Quiet)
            return;
        m_context.messages().show(loaded.error(), platform::Buttons::Ok, u"확인"_s);
        if (loaded.error() == QStringView(ledger::kMemberMissing))
            m_card.closeCard();
        return;
    }
    for (QPushButton* button : m_scrmenu)
        button->setEnabled(true);
    m_view = *loaded;
    show(*m_view, how);
}

void LedgerPage::show(const ledger::LedgerView& view, CardReading how)
{
    // The item chooser of the entry area.
    const ledger::ItemChoices items = ledger::LoadItemChoices(m_context.db(), m_card.itemChoiceInput());
    m_cbo5->clear();
    m_cbo5->addItems(items.entries);
    m_cbo5->setCurrentIndex(items.selected);

    // The list, filled hidden and shown once.
    m_pv1->hide();
    m_pv1->Clear();
    for (const QStringList& row : view.rows)
        m_pv1->AddRow(row);
    m_pv1->setColHidden(ledger::kPayInxColumn, true);
    m_pv1->setColHidden(ledger::kSettleTitleColumn, true);
    m_pv1->show();

    for (size_t k = 0; k < view.totals.size(); ++k)
        m_wondta[k]->setText(view.totals[k]);
    m_userinfo->setText(view.header);
    if (view.dateFloor)
        m_dt2->setMinimumDate(*view.dateFloor);

    m_scrmenu[1]->setEnabled(view.cancel == ledger::CancelButton::Sale);
    m_scrmenu[2]->setEnabled(view.cancel == ledger::CancelButton::Collection);

    m_settle->setVisible(view.instalmentLine.has_value());
    m_settle->setText(view.instalmentLine.value_or(QString()));
    const ledger::InstalmentNotice& notice = view.notice;
    if (notice.kind == ledger::InstalmentNotice::Kind::None)
        return;
    // The notice was the user's when the ledger was read on screen; quietly
    // only the entry it locks stays locked, and nothing closes.
    if (how == CardReading::Shown)
        m_context.messages().show(notice.text, platform::Buttons::Ok, notice.title);
    if (notice.disablesEntry()) {
        for (QPushButton* button : m_scrmenu)
            button->setEnabled(false);
    }
    if (how == CardReading::Shown && notice.closesWindow()) {
        const core::Result<void> closed = ledger::closeAfterNotice(m_context.db(), notice);
        if (!closed)
            m_context.messages().show(closed.error());
        m_card.closeCard();
    }
}

LedgerPage::Chosen LedgerPage::chosen() const
{
    const int row = m_pv1->ListIndex();
    return {m_cbo5->currentText(), row >= 0 ? m_pv1->Cell(row, ledger::kPayInxColumn) : QString()};
}

void LedgerPage::keep(const Chosen& chosen)
{
    if (const int listed = m_cbo5->findText(chosen.item); listed >= 0)
        m_cbo5->setCurrentIndex(listed);
    if (chosen.posting.isEmpty())
        return;
    for (int r = 0; r < m_pv1->ListCount(); ++r) {
        if (m_pv1->Cell(r, ledger::kPayInxColumn) == chosen.posting) {
            m_pv1->setListIndex(r);
            return;
        }
    }
}

void LedgerPage::scrmenu_Click(int index)
{
    if (!m_view || !m_scrmenu[static_cast<size_t>(index)]->isEnabled())
        return;
    if (index == 0)
        post();
    else
        cancelLatest();
}

void LedgerPage::showRefusal(const ledger::Notice& refusal)
{
    // A refusal without a title of its own carries the program's.
    m_context.messages().show(refusal.text, platform::Buttons::Ok,
                              refusal.title.isEmpty() ? platform::MessageBox::programTitle() : refusal.title);
}

void LedgerPage::post()
{
    ledger::PostingForm form;
    form.sale = m_option1[0]->isChecked();
    form.amountText = m_wonindata[0]->text();
    form.memo = m_wonindata[1]->text();
    form.date = m_dt2->date();
    form.itemName = m_cbo5->currentText();
    ledger::PanelState state = ledger::panelState(*m_view);
    state.totalSalesText = m_wondta[0]->text();
    const ledger::PostingCheck checked = ledger::checkPosting(m_context.db(), state, form);
    m_wonindata[1]->setText(checked.memoBox);
    const platform::MessageBox box = m_context.messages();
    if (checked.refusal) {
        showRefusal(*checked.refusal);
        return;
    }
    if (!box.ask(checked.question, u"확인"_s))
        return;
    const core::Result<int64_t> posted = ledger::postByHand(m_context.db(), checked);
    if (!posted)
        box.show(posted.error());
    reloadAfterAction();
}

void LedgerPage::reloadAfterAction()
{
    // The card and the ledger are read again; the item chosen stays chosen.
    const Chosen before = chosen();
    m_card.reloadCard();
    read(m_card.cardMemberKey(), CardReading::Shown);
    keep(before);
    m_readInputs.take();
}

void LedgerPage::cancelLatest()
{
    if (!m_view->latest)
        return;
    const ledger::StoredPosting described = *m_view->latest;
    const ledger::CancelCheck check = ledger::checkCancel(described);
    const platform::MessageBox box = m_context.messages();
    if (check.refusal) {
        showRefusal(*check.refusal);
        return;
    }
    if (!box.ask(check.question, u"확인"_s))
        return;
    const core::Result<ledger::StoredPosting> removed = ledger::cancelByHand(m_context.db(), described);
    if (!removed)
        box.show(removed.error());
    reloadAfterAction();
}

void LedgerPage::openTitleChange(int row)
{
    if (row < 0 || m_pv1->Cell(row, 2).isEmpty())
        return;
    m_pv1->setListIndex(row);
    ChangeTitleDialog dialog(m_context, m_pv1->Cell(row, ledger::kPayInxColumn), m_card.cardMemberKey(),
                             m_pv1->Cell(row, 1), m_pv1, this);
    dialog.exec();
}

void LedgerPage::exportList()
{
    exporting::ExportListToExcel(m_context, *m_pv1, QString::fromUtf16(ledger::kLedgerExportTitle),
                                 static_cast<int16_t>(m_pv1->Cols() - 3),
                                 QString::fromUtf16(ledger::kLedgerExportHeading));
}

ledger::LedgerPrintInput LedgerPage::printInput(const QString& customerName) const
{
    ledger::LedgerPrintInput input;
    input.header = m_userinfo->text();
    input.customerName = customerName;
    for (size_t k = 0; k < input.totals.size(); ++k)
        input.totals[k] = m_wondta[k]->text();
    for (int c = 0; c < m_pv1->Cols(); ++c)
        input.columnTitles << m_pv1->ColTitle(c);
    for (int r = 0; r < m_pv1->ListCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_pv1->Cols(); ++c)
            row << m_pv1->Cell(r, c);
        input.rows << row;
    }
    return input;
}

} // namespace velto::members
