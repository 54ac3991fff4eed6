/*
 * Shows one member's ledger with its filter, totals and postings, and lets the user add a posting
 * by hand or cancel the latest one. read loads a view from the database into m_view, and show puts
 * it into the widgets. After a posting or a cancellation, reloadAfterAction has the card and then
 * the ledger read again. The page reaches the card only through LedgerCard. m_readInputs is taken
 * after each load, once the widgets are filled, so that the page's own filling does not count as a
 * change by the user.
 */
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

namespace {

// The entry area's boxes and buttons, in the order of their object names.
constexpr size_t kAmountBox = 0;
constexpr size_t kMemoBox = 1;
// These three index m_entryButtons and end the object names scrmenu_0 to scrmenu_2, so the
// captions in build have to keep the same order.
constexpr size_t kPostButton = 0; // "매출추가" or "수금추가"
constexpr size_t kCancelSaleButton = 1;
constexpr size_t kCancelCollectionButton = 2;

} // namespace

// The card is held by reference and has to outlive the page. No ledger is read here; m_view stays
// empty until the first successful read.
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
    m_header = new QLabel(this);
    m_header->setObjectName(u"userinfo"_s);
    head->addWidget(m_header, 1);
    m_export = makeButton(this, u"imgSubmnu_0"_s, u"엑셀"_s);
    m_export->setToolTip(u"엑셀저장"_s);
    head->addWidget(m_export);
    column->addLayout(head);
    m_instalmentLine = new QLabel(this);
    m_instalmentLine->setObjectName(u"settle"_s);
    m_instalmentLine->hide();
    column->addWidget(m_instalmentLine);

    // The filter.
    auto* filter = new QGroupBox(u"원장조회"_s, this);
    auto* filterRow = new QHBoxLayout(filter);
    // Left empty here: the card window fills it through cbowon(), in the order of
    // ledger::FilterKind.
    m_filterKind = new QComboBox(filter);
    m_filterKind->setObjectName(u"cbowon"_s);
    filterRow->addWidget(m_filterKind);
    m_filterValues = new QComboBox(filter);
    m_filterValues->setObjectName(u"searcbowon"_s);
    // The three value controls start hidden, and chooseFilter shows at most one of them.
    m_filterValues->hide();
    filterRow->addWidget(m_filterValues);
    m_filterMemo = new QLineEdit(filter);
    m_filterMemo->setObjectName(u"searchwon"_s);
    m_filterMemo->hide();
    filterRow->addWidget(m_filterMemo);
    m_filterDay = makeDate(filter, u"DT1"_s);
    m_filterDay->setDate(m_context.clock().pcToday());
    m_filterDay->hide();
    filterRow->addWidget(m_filterDay);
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
        m_totals[static_cast<size_t>(k)] = box;
        totals->addWidget(box, 1, k);
    }
    column->addLayout(totals);

    m_postings = new platform::CheckList(this);
    m_postings->setObjectName(u"pv1"_s);
    const QList<ledger::LedgerColumn> columns = ledger::ledgerColumns();
    // Column widths are given in pixels and turned into twips for AddColumn.
    for (const ledger::LedgerColumn& c : columns)
        m_postings->AddColumn(c.title, c.width * platform::CheckList::kTwipsPerPixel, c.align);
    // Hidden from the user but still filled: chosen, keep and openTitleChange read the posting's
    // key from this column.
    m_postings->setColHidden(ledger::kPayInxColumn, true);
    m_postings->setColHidden(ledger::kSettleTitleColumn, true);
    column->addWidget(m_postings, 1);

    // The entry area.
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(u"매출/수금"_s, this), 0, 0);
    auto* kinds = new QHBoxLayout;
    const QString kindNames[] = {u"매출"_s, u"수금"_s};
    for (int k = 0; k < 2; ++k) {
        m_kindOptions[static_cast<size_t>(k)] = new QRadioButton(kindNames[k], this);
        m_kindOptions[static_cast<size_t>(k)]->setObjectName(u"Option1_"_s + QString::number(k));
        kinds->addWidget(m_kindOptions[static_cast<size_t>(k)]);
    }
    entry->addLayout(kinds, 0, 1);
    entry->addWidget(new QLabel(u"품 목 명"_s, this), 0, 2);
    m_items = new QComboBox(this);
    m_items->setObjectName(u"cbo5"_s);
    m_items->setMinimumContentsLength(12);
    entry->addWidget(m_items, 0, 3);
    entry->addWidget(new QLabel(u"처리일자"_s, this), 0, 4);
    m_postingDate = makeDate(this, u"DT2"_s);
    entry->addWidget(m_postingDate, 0, 5);
    m_amountLabel = new QLabel(this);
    m_amountLabel->setObjectName(u"amountLabel"_s);
    entry->addWidget(m_amountLabel, 1, 0);
    for (int k = 0; k < 2; ++k) {
        m_entryBoxes[static_cast<size_t>(k)] = new QLineEdit(this);
        m_entryBoxes[static_cast<size_t>(k)]->setObjectName(u"wonindata_"_s + QString::number(k));
    }
    m_entryBoxes[kAmountBox]->setAlignment(Qt::AlignRight);
    entry->addWidget(m_entryBoxes[kAmountBox], 1, 1);
    entry->addWidget(new QLabel(u"비    고"_s, this), 1, 2);
    entry->addWidget(m_entryBoxes[kMemoBox], 1, 3, 1, 3);
    auto* buttons = new QHBoxLayout;
    const QString buttonCaptions[] = {u"매출추가"_s, u"매출취소"_s, u"수금취소"_s};
    for (int k = 0; k < 3; ++k) {
        m_entryButtons[static_cast<size_t>(k)] =
            makeButton(this, u"scrmenu_"_s + QString::number(k), buttonCaptions[k]);
        buttons->addWidget(m_entryButtons[static_cast<size_t>(k)]);
    }
    connect(m_entryButtons[kPostButton], &QPushButton::clicked, this, &LedgerPage::post);
    connect(m_entryButtons[kCancelSaleButton], &QPushButton::clicked, this,
            [this] { cancelLatest(kCancelSaleButton); });
    connect(m_entryButtons[kCancelCollectionButton], &QPushButton::clicked, this,
            [this] { cancelLatest(kCancelCollectionButton); });
    buttons->addStretch(1);
    entry->addLayout(buttons, 2, 0, 1, 6);
    column->addLayout(entry);

    connect(m_filterKind, &QComboBox::currentIndexChanged, this, &LedgerPage::chooseFilter);
    // Listening to the first button is enough. The two exclude each other, so choosing 수금 unchecks
    // 매출 and arrives here as sale == false.
    connect(m_kindOptions[0], &QRadioButton::toggled, this, [this](bool sale) {
        const ledger::EntryCaptions captions = ledger::entryCaptions(sale);
        m_amountLabel->setText(captions.amountLabel);
        m_entryButtons[kPostButton]->setText(captions.postButton);
    });
    // Checked only after the connection, so that the handler runs and sets the captions for a
    // sale.
    m_kindOptions[0]->setChecked(true);
    m_amountLabel->setText(ledger::entryCaptions(true).amountLabel);
    connect(m_postings, &platform::CheckList::rowDoubleClicked, this, &LedgerPage::openTitleChange);
    connect(m_export, &QPushButton::clicked, this, &LedgerPage::exportList);
}

// Starts by clearing the memo and hiding all three value controls, then shows the one the chosen
// kind needs. It does not read the ledger; the choice takes effect at the next read, which picks
// it up through shownFilter.
void LedgerPage::chooseFilter(int kind)
{
    m_filterMemo->clear();
    m_filterMemo->hide();
    m_filterValues->hide();
    m_filterDay->hide();
    // A list without a current entry gives -1, which is no FilterKind and must not reach the cast
    // below.
    if (kind < 0)
        return;
    const ledger::FilterChoices choices = ledger::prepareFilter(m_context.db(), static_cast<ledger::FilterKind>(kind));
    switch (choices.control) {
    case ledger::FilterControl::None:
        break;
    case ledger::FilterControl::ValueList:
        m_filterValues->clear();
        m_filterValues->addItems(choices.values);
        m_filterValues->setCurrentIndex(choices.selected);
        m_filterValues->show();
        break;
    case ledger::FilterControl::DatePicker:
        m_filterDay->show();
        break;
    case ledger::FilterControl::MemoText:
        m_filterMemo->show();
        break;
    }
}

// Not const, because the trimmed memo is written back into its box, so the user sees the text that
// is searched for. All value controls are read, hidden ones too, and kind tells which one is
// meant.
ledger::LedgerFilter LedgerPage::shownFilter()
{
    m_filterMemo->setText(m_filterMemo->text().trimmed());
    ledger::LedgerFilter filter;
    // Without a current entry the index is -1, and max turns it into 0, the first kind.
    filter.kind = static_cast<ledger::FilterKind>(std::max(0, m_filterKind->currentIndex()));
    filter.listIndex = m_filterValues->currentIndex();
    filter.listText = m_filterValues->currentText();
    filter.day = m_filterDay->date();
    filter.memoText = m_filterMemo->text();
    return filter;
}

// The snapshot is taken after the read, when the widgets hold the new values. Taken earlier, the
// fill itself would look like a user's change.
void LedgerPage::reLoad(const QString& memberKey)
{
    read(memberKey, CardReading::Shown);
    m_readInputs.take();
}

// Compares the keys as numbers, so "007" and "7" name the same member. Before the first successful
// read it is false for every key.
bool LedgerPage::showsLedgerOf(const QString& memberKey) const
{
    return m_view && memberKey.toLongLong() == m_view->member.member;
}

void LedgerPage::readAgainQuietly()
{
    // A ledger never read is read when its tab opens.
    if (!m_view)
        return;
    // Remembered first, because show empties the item list and the postings and would lose both
    // selections.
    const Chosen before = chosen();
    // The key comes from the card and not from m_view, so the ledger follows the card when that
    // has moved to another member.
    read(m_card.cardMemberKey(), CardReading::Quiet);
    keep(before);
    m_readInputs.take();
}

// A failed read leaves m_view and the widgets as they were. When shown, it tells the error, and a
// missing member also closes the card, since there is nothing left to show on it.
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
    // A notice of an earlier read may have locked all three buttons, so they are freed first. show
    // then narrows this down from the new view.
    for (QPushButton* button : m_entryButtons)
        button->setEnabled(true);
    m_view = *loaded;
    show(*m_view, how);
}

// Fills the page from the view and applies the locks in a fixed order: first the cancel button
// that fits, then the notice, which may lock everything. With CardReading::Quiet it opens no box
// for the notice and does not close the card.
void LedgerPage::show(const ledger::LedgerView& view, CardReading how)
{
    // The item chooser of the entry area.
    const ledger::ItemChoices items = ledger::LoadItemChoices(m_context.db(), m_card.itemChoiceInput());
    m_items->clear();
    m_items->addItems(items.entries);
    m_items->setCurrentIndex(items.selected);

    // The list, filled hidden and shown once.
    m_postings->hide();
    m_postings->Clear();
    for (const QStringList& row : view.rows)
        m_postings->AddRow(row);
    // The hidden state is set again after the refill, so the key columns stay out of sight when
    // the list is shown.
    m_postings->setColHidden(ledger::kPayInxColumn, true);
    m_postings->setColHidden(ledger::kSettleTitleColumn, true);
    m_postings->show();

    // The view's totals are in the order of the boxes made in build, from 총매출액 at 0 to 수금회차 at 5,
    // and there may be no more of them than boxes.
    for (size_t k = 0; k < view.totals.size(); ++k)
        m_totals[k]->setText(view.totals[k]);
    m_header->setText(view.header);
    // Raising the minimum above the date in the box also moves that date up to the minimum.
    if (view.dateFloor)
        m_postingDate->setMinimumDate(*view.dateFloor);

    // view.cancel holds one value, so at most one of the two cancel buttons is live. With neither
    // Sale nor Collection both are off.
    m_entryButtons[kCancelSaleButton]->setEnabled(view.cancel == ledger::CancelButton::Sale);
    m_entryButtons[kCancelCollectionButton]->setEnabled(view.cancel == ledger::CancelButton::Collection);

    m_instalmentLine->setVisible(view.instalmentLine.has_value());
    m_instalmentLine->setText(view.instalmentLine.value_or(QString()));
    const ledger::InstalmentNotice& notice = view.notice;
    if (notice.kind == ledger::InstalmentNotice::Kind::None)
        return;
    // The notice was the user's when the ledger was read on screen; quietly
    // only the entry it locks stays locked, and nothing closes.
    if (how == CardReading::Shown)
        m_context.messages().show(notice.text, platform::Buttons::Ok, notice.title);
    // Has to come after the cancel buttons are set above, or the one that fits would be enabled
    // again.
    if (notice.disablesEntry()) {
        for (QPushButton* button : m_entryButtons)
            button->setEnabled(false);
    }
    if (how == CardReading::Shown && notice.closesWindow()) {
        // The card closes even when this step fails; the error is told first.
        const core::Result<void> closed = ledger::closeAfterNotice(m_context.db(), notice);
        if (!closed)
            m_context.messages().show(closed.error());
        m_card.closeCard();
    }
}

// Remembers the item by its text and the posting by its key, not by their positions, because a new
// read may shift the rows. Without a selected row the key stays empty.
LedgerPage::Chosen LedgerPage::chosen() const
{
    const int row = m_postings->ListIndex();
    return {m_items->currentText(), row >= 0 ? m_postings->Cell(row, ledger::kPayInxColumn) : QString()};
}

// Selects again what chosen remembered. An item that is no longer listed leaves the selection made
// by show, and a posting that is gone leaves no row chosen here.
void LedgerPage::keep(const Chosen& chosen)
{
    if (const int listed = m_items->findText(chosen.item); listed >= 0)
        m_items->setCurrentIndex(listed);
    if (chosen.posting.isEmpty())
        return;
    for (int r = 0; r < m_postings->ListCount(); ++r) {
        if (m_postings->Cell(r, ledger::kPayInxColumn) == chosen.posting) {
            m_postings->setListIndex(r);
            return;
        }
    }
}

// The buttons are enabled from the moment they are built, so their state alone is not enough. The
// test of m_view also lets post and cancelLatest use it without a check of their own.
bool LedgerPage::entryButtonLive(size_t button) const
{
    return m_view && m_entryButtons[button]->isEnabled();
}

void LedgerPage::showRefusal(const ledger::Notice& refusal)
{
    // A refusal without a title of its own carries the program's.
    m_context.messages().show(refusal.text, platform::Buttons::Ok,
                              refusal.title.isEmpty() ? platform::MessageBox::programTitle() : refusal.title);
}

// Collects the entry area into a form, has it checked, asks the user and stores it. A refusal or a
// "no" ends the method before anything is posted, and the amount and date stay as entered.
void LedgerPage::post()
{
    if (!entryButtonLive(kPostButton))
        return;
    ledger::PostingForm form;
    form.sale = m_kindOptions[0]->isChecked();
    form.amountText = m_entryBoxes[kAmountBox]->text();
    form.memo = m_entryBoxes[kMemoBox]->text();
    form.date = m_postingDate->date();
    form.itemName = m_items->currentText();
    ledger::PanelState state = ledger::panelState(*m_view);
    // The total is taken from the box on the page, so the check works with the figure the user
    // sees.
    state.totalSalesText = m_totals[0]->text();
    const ledger::PostingCheck checked = ledger::checkPosting(m_context.db(), state, form);
    // Written back before the refusal is looked at, so the box shows the memo as the check
    // returned it in either case.
    m_entryBoxes[kMemoBox]->setText(checked.memoBox);
    const platform::MessageBox box = m_context.messages();
    if (checked.refusal) {
        showRefusal(*checked.refusal);
        return;
    }
    if (!box.ask(checked.question, u"확인"_s))
        return;
    // The checked result is stored, not the form, so what is posted is what the question
    // described.
    const core::Result<int64_t> posted = ledger::postByHand(m_context.db(), checked);
    if (!posted)
        box.show(posted.error());
    // Also runs after a failed posting, so that the page shows what the database holds.
    reloadAfterAction();
}

void LedgerPage::reloadAfterAction()
{
    // The card and the ledger are read again; the item chosen stays chosen.
    const Chosen before = chosen();
    // The card goes first, because show asks it for the item choice and would otherwise work from
    // the card's old values.
    m_card.reloadCard();
    read(m_card.cardMemberKey(), CardReading::Shown);
    keep(before);
    // Taken last, since keep changes the item list once more after the read.
    m_readInputs.take();
}

// Both cancel buttons come here. The button is only tested for being live; what gets cancelled is
// the latest posting of the view, and show has enabled the button of its kind.
void LedgerPage::cancelLatest(size_t button)
{
    if (!entryButtonLive(button) || !m_view->latest)
        return;
    // A copy, so the posting put to the user in the question is the very one handed to
    // cancelByHand.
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
    // Rows with nothing in column 2 do not open the dialog.
    if (row < 0 || m_postings->Cell(row, 2).isEmpty())
        return;
    // The dialog writes the new name into the selected row, so the double-clicked row has to be
    // selected before it opens.
    m_postings->setListIndex(row);
    ChangeTitleDialog dialog(m_context, m_postings->Cell(row, ledger::kPayInxColumn), m_card.cardMemberKey(),
                             m_postings->Cell(row, 1), m_postings, this);
    // Blocks until the dialog closes. The dialog updates the list itself, so no read follows.
    dialog.exec();
}

// Hands over the list as it stands, so the export covers the rows of the last read with its
// filter.
void LedgerPage::exportList()
{
    exporting::ExportListToExcel(m_context, *m_postings, QString::fromUtf16(ledger::kLedgerExportTitle),
                                 static_cast<int16_t>(m_postings->Cols() - 3),
                                 QString::fromUtf16(ledger::kLedgerExportHeading));
}

// Takes the texts from the widgets and not from m_view, so the print matches the screen. An item
// name changed through the dialog, for example, is in the list but not in the rows of m_view.
ledger::LedgerPrintInput LedgerPage::printInput(const QString& customerName) const
{
    ledger::LedgerPrintInput input;
    input.header = m_header->text();
    input.customerName = customerName;
    for (size_t k = 0; k < input.totals.size(); ++k)
        input.totals[k] = m_totals[k]->text();
    // Titles and cells run over the same columns in the same order, hidden ones included, so cell
    // c of a row belongs to title c.
    for (int c = 0; c < m_postings->Cols(); ++c)
        input.columnTitles << m_postings->ColTitle(c);
    for (int r = 0; r < m_postings->ListCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_postings->Cols(); ++c)
            row << m_postings->Cell(r, c);
        input.rows << row;
    }
    return input;
}

} // namespace velto::members
