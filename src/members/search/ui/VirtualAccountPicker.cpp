/*
 * Lets the user narrow one bank's free virtual accounts by two segment lists and typed digits,
 * then hands the chosen account to the caller's box. loadBank has to run before the picker is
 * shown, since it sets the bank that each query uses and the box that pick writes to. Typing and
 * segment choices filter quietly, while the search button goes through the same filter but reports
 * unsuitable digits.
 */
#include "members/search/ui/VirtualAccountPicker.h"

#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"
#include "members/search/VirtualAccounts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {
const QString kAll = u"전체"_s;
} // namespace

VirtualAccountPicker::VirtualAccountPicker(core::AppContext& context, QWidget* parent)
    : PopupDialog(parent, context.wheelHook(), Wheel::FollowActivation), m_context(context)
{
    setObjectName(u"popupVIR"_s);
    setModal(true);
    resize(460, 420);

    m_first = new QComboBox(this);
    m_first->setObjectName(u"Combo1"_s);
    m_second = new QComboBox(this);
    m_second->setObjectName(u"Combo2"_s);
    m_digits = new QLineEdit(this);
    m_digits->setObjectName(u"Text1"_s);
    m_search = new QPushButton(u"조회"_s, this);
    m_search->setObjectName(u"search1"_s);
    // Push buttons in a dialog are auto-default, so without this Enter in the digits box would
    // also press the search button.
    m_search->setAutoDefault(false);
    m_search->setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout;
    row->addWidget(m_first);
    row->addWidget(new QLabel(u"-"_s, this));
    row->addWidget(m_second);
    row->addWidget(new QLabel(u"-"_s, this));
    row->addWidget(m_digits, 1);
    row->addWidget(m_search);

    m_list = new platform::CheckList(this);
    m_list->setObjectName(u"pv1"_s);
    followWheel(m_list);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 1, 6, 6);
    layout->addLayout(row);
    layout->addWidget(m_list, 1);
    core::DialogFrame* frame = installFrame(u"가상계좌 선택"_s);
    frame->closeImage()->setObjectName(u"img2"_s);

    connect(m_digits, &QLineEdit::textChanged, this, &VirtualAccountPicker::filter);
    for (QComboBox* combo : {m_first, m_second}) {
        // activated fires only on a user's choice, so the refill in loadBank starts no query;
        // currentIndexChanged would run one for each list being filled.
        connect(combo, &QComboBox::activated, this, [this] {
            filter();
            m_digits->setFocus();
        });
    }
    connect(m_search, &QPushButton::clicked, this, &VirtualAccountPicker::searchDigits);
    connect(m_list, &platform::CheckList::rowDoubleClicked, this, &VirtualAccountPicker::pick);
}

void VirtualAccountPicker::loadBank(const QString& bank, const shared::VirtualAccountTarget& target)
{
    m_bank = bank;
    m_account = target.account;
    const AccountSegments segments = readAccountSegments(m_context.db(), m_bank);
    fillSegments(m_first, segments.first);
    fillSegments(m_second, segments.second);
}

void VirtualAccountPicker::fillSegments(QComboBox* combo, const QStringList& values)
{
    combo->clear();
    combo->addItem(kAll);
    combo->addItems(values);
    combo->setCurrentIndex(0);
}

QString VirtualAccountPicker::segment(const QComboBox* combo) const
{
    // Index 0 is "전체" and -1 an empty list; both yield an empty string instead of the caption,
    // which would otherwise be searched for as a segment.
    return combo->currentIndex() <= 0 ? QString() : combo->currentText();
}

void VirtualAccountPicker::filter()
{
    if (accountDigitsProblem(m_digits->text()))
        return;
    const QList<VirtualAccountHit> hits =
        findFreeAccounts(m_context.db(), m_bank, segment(m_first), segment(m_second), m_digits->text());
    m_list->Clear();
    // Columns are added only while they are lacking, so repeated filtering does not pile up
    // further sets.
    if (m_list->Cols() < 3) {
        m_list->AddColumn(u"키"_s, 30 * 15, 1);
        m_list->AddColumn(u"은행"_s, 80 * 15, 1);
        m_list->AddColumn(u"가상 계좌번호"_s, 150 * 15, 1);
    }
    m_list->setColHidden(0, false);
    // The tabs split a row into cells 0 to 2. Their order is fixed by pick, which reads the
    // account's index from cell 0, hidden from the user, and the account number from cell 2.
    for (const VirtualAccountHit& h : hits)
        m_list->AddItem(QString::number(h.rInx) + u'\t' + h.bank + u'\t' + h.account);
    m_list->setColHidden(0, true);
}

void VirtualAccountPicker::searchDigits()
{
    if (const std::optional<QString> problem = accountDigitsProblem(m_digits->text())) {
        m_context.messages().show(*problem);
        return;
    }
    filter();
}

void VirtualAccountPicker::pick(int row)
{
    if (row < 0 || row >= m_list->ListCount())
        return;
    // The QPointer turns null if the caller's box is destroyed meanwhile; the pick then only
    // closes the picker.
    if (m_account) {
        m_account->setText(m_list->Cell(row, 2));
        shared::VirtualAccountTarget::setTag(m_account, m_list->Cell(row, 0).toLongLong());
    }
    accept();
}

} // namespace velto::members
