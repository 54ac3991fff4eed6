/*
 * Lets the user correct one donor's entry of a receipt run in a panel over the receipt screen.
 * openFor sets the management number and loads the fields; the number in the label then decides
 * which row is loaded again or saved. m_loaded keeps the fields as read, so that a save can
 * compare them with the edited ones. The postcode pickers write only into the boxes, and nothing
 * reaches the database before a save. Closing the panel sends a signal on which the screen lists
 * its donors again.
 */
#include "donations/ui/DonorCorrectionPanel.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/ui/WheelHook.h"
#include "shared/ui/PickerTargets.h"
#include "shared/ui/PostcodePicker.h"
#include "shared/ui/WebPostWindow.h"
#include "donations/GiftTables.h"
#include "donations/ui/PanelFrame.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

// 7155 by 5340 twips wide and high, taller by the room the two-line note and
// the legal-basis box need at this program's fonts.
constexpr int kWidth = 477;
// At 15 twips to the pixel, 7155 gives the width of 477 and 5340 gives 356, so the added room is
// 64 pixels.
constexpr int kHeight = 420;

// The boxes of the one-line fields, in the order of DonorField.
constexpr std::array<const char16_t*, kDonorFieldCount - 1> kLineNames{
    u"txt_mod_extkey",   u"txt_mod_comno",   u"txt_mod_company",  u"txt_mod_jumin",
    u"txt_mod_username", u"txt_mod_zipcode", u"txt_mod_address1",
};

QPushButton* button(QWidget* parent, int index, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(u"scrBTN_mod_"_s + QString::number(index));
    return b;
}

void tell(core::AppContext& context, const QString& text)
{
    context.messages().show(text, platform::Buttons::Ok, platform::MessageBox::programTitle());
}

} // namespace

DonorCorrectionPanel::DonorCorrectionPanel(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(u"Pic_gifttax_mod"_s);
    const PanelFrame parts = buildPanelFrame(*this, u"기부금영수증 개별수정"_s, u"Image1"_s, kWidth, kHeight);
    QFrame* frame = parts.frame;
    auto* note = new QLabel(u"※ 고객카드와 무관하게 기부금영수증에만 수정내용이 반영되며 아래의 항목만 수정가능하고 "
                            u"이외의 항목은 재발행하여 수정해야합니다."_s,
                            frame);
    note->setWordWrap(true);
    m_number = new QLabel(frame);
    m_number->setObjectName(u"lbl_mod_subinx"_s);

    // The index is the value of DonorField, as box, boxTexts and showFields expect. The legal
    // basis is the one field with a box of its own and must be the value after the seven named
    // lines.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i] = new QLineEdit(frame);
        m_lines[i]->setObjectName(QString::fromUtf16(kLineNames[i]));
    }
    m_ordinance = new QPlainTextEdit(frame);
    m_ordinance->setObjectName(u"txt_mod_ordinance"_s);
    // Fixed at the height of two one-line boxes, so with lines of 22 pixels it is 44 high.
    m_ordinance->setFixedHeight(m_lines[0]->sizeHint().height() * 2);
    m_detail = new QLineEdit(frame);
    m_detail->setObjectName(u"txt_mod_address2"_s);
    // Stays hidden: it only receives the detail part of an address from the postcode pickers.
    m_detail->hide();

    auto* save = button(frame, 0, u"수  정"_s);
    auto* cancel = button(frame, 1, u"취  소"_s);
    auto* post = button(frame, 2, u"조회"_s);
    auto* guide = button(frame, 3, u"근거법령안내표"_s);
    auto* webPost = button(frame, 4, u"웹조회"_s);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"관리번호 : "_s, frame), 0, 0);
    grid->addWidget(m_number, 0, 1);
    const auto label = [frame](DonorField f) { return new QLabel(QString::fromUtf16(donorFieldSpec(f).label), frame); };
    // Row 0 holds the management number, so field i stands in row i + 1.
    int row = 1;
    for (int i = 0; i < kDonorFieldCount; ++i) {
        const auto field = static_cast<DonorField>(i);
        grid->addWidget(label(field), row, 0);
        if (field == DonorField::Zipcode) {
            auto* line = new QHBoxLayout;
            line->addWidget(box(field));
            line->addWidget(post);
            line->addWidget(webPost);
            line->addStretch();
            grid->addLayout(line, row, 1);
        } else if (field == DonorField::Ordinance) {
            auto* line = new QHBoxLayout;
            line->addWidget(m_ordinance, 1);
            line->addWidget(guide, 0, Qt::AlignTop);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(box(field), row, 1);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    box(DonorField::Zipcode)->setFixedWidth(80);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(parts.top);
    layout->addWidget(note);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(m_detail);
    hide();

    connect(save, &QPushButton::clicked, this, &DonorCorrectionPanel::saveDonorEdit);
    // Cancel reads the stored fields again and leaves the panel open; only the close button hides
    // it.
    connect(cancel, &QPushButton::clicked, this, &DonorCorrectionPanel::loadDonorEdit);
    connect(post, &QPushButton::clicked, this, &DonorCorrectionPanel::pickPostcode);
    connect(webPost, &QPushButton::clicked, this, &DonorCorrectionPanel::pickWebPostcode);
    connect(guide, &QPushButton::clicked, this, &DonorCorrectionPanel::legalBasisGuideRequested);
    connect(parts.close, &QToolButton::clicked, this, &DonorCorrectionPanel::closePanel);
}

QWidget* DonorCorrectionPanel::box(DonorField field) const
{
    if (field == DonorField::Ordinance)
        return m_ordinance;
    return m_lines[static_cast<std::size_t>(field)];
}

DonorFields DonorCorrectionPanel::boxTexts() const
{
    DonorFields fields;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        fields[i] = m_lines[i]->text();
    fields[static_cast<std::size_t>(DonorField::Ordinance)] = m_ordinance->toPlainText();
    return fields;
}

// The counterpart of boxTexts: both use the same index for a field, so a change in the order must
// reach both.
void DonorCorrectionPanel::showFields(const DonorFields& fields)
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->setText(fields[i]);
    m_ordinance->setPlainText(fields[static_cast<std::size_t>(DonorField::Ordinance)]);
}

// Shows the panel for one management number. A text that gives no donor row number still opens it,
// but with empty boxes.
void DonorCorrectionPanel::openFor(const QString& managementNumber)
{
    resize(kWidth, kHeight);
    show();
    raise();
    // The label has to be set before loading, because loadDonorEdit takes the number from it.
    m_number->setText(managementNumber);
    if (donorRowNumber(managementNumber)) {
        UpgradeGiftTables(m_context.db());
        loadDonorEdit();
    } else {
        // No donor row: nothing of an earlier donor stays on show, to be saved nowhere.
        m_loaded = DonorFields{};
        showFields(m_loaded);
        m_detail->clear();
    }
}

// Fills the boxes from the database and keeps the same values in m_loaded, the state a later save
// is compared with.
void DonorCorrectionPanel::loadDonorEdit()
{
    const std::optional<qint64> number = donorRowNumber(m_number->text());
    if (!number)
        return;
    if (const std::optional<DonorFields> fields = LoadDonorEdit(m_context.db(), *number)) {
        m_loaded = *fields;
        showFields(m_loaded);
    }
}

// Cleans the texts and shows them before any check, so the user sees exactly what is checked and
// saved. Without a donor row number it stops there.
void DonorCorrectionPanel::saveDonorEdit()
{
    const DonorFields edited = cleanDonorFields(boxTexts());
    showFields(edited);
    const std::optional<qint64> number = donorRowNumber(m_number->text());
    if (!number)
        return;
    // A refusal names its field, and the focus goes to that box. Nothing has been written at this
    // point.
    if (const std::optional<DonorFieldRefusal> refusal = checkDonorFields(edited)) {
        tell(m_context, refusal->message);
        box(refusal->field)->setFocus();
        return;
    }
    // An unchanged donor gives no message. If the row has vanished, the user is told so instead of
    // getting the saved text.
    switch (SaveDonorEdit(m_context.db(), *number, m_loaded, edited)) {
    case DonorSave::Unchanged:
        break;
    case DonorSave::Saved:
        tell(m_context, donorSavedText());
        break;
    case DonorSave::Vanished:
        tell(m_context, donorVanishedText());
        break;
    }
}

void DonorCorrectionPanel::pickPostcode()
{
    QLineEdit* zipcode = m_lines[static_cast<std::size_t>(DonorField::Zipcode)];
    QLineEdit* address = m_lines[static_cast<std::size_t>(DonorField::Address)];
    core::WheelHook& wheel = m_context.wheelHook();
    // The wheel hook is taken off this window while the picker is in use and put back afterwards.
    // The inner block destroys the picker before the hook returns.
    wheel.deactivate(window());
    {
        shared::PostcodePicker picker(m_context, this);
        picker.setPost(shared::AddressTarget{zipcode, address, m_detail});
    }
    wheel.activate(window());
    // The receipt has one address field, so the detail part is joined on after a space: "A" with
    // the detail "B" becomes "A B".
    address->setText(address->text() + u' ' + m_detail->text());
    address->setFocus();
}

// Hands the same three boxes to the web page; here the method itself does not join the detail to
// the address.
void DonorCorrectionPanel::pickWebPostcode()
{
    QLineEdit* address = m_lines[static_cast<std::size_t>(DonorField::Address)];
    shared::WebPostWindow page(m_context, this);
    page.setPost(m_lines[static_cast<std::size_t>(DonorField::Zipcode)], address, m_detail);
    address->setFocus();
}

// Hides the panel before the signal goes out, so the screen's handler uncovers the grids with the
// panel already gone.
void DonorCorrectionPanel::closePanel()
{
    hide();
    Q_EMIT closed();
}

} // namespace velto::donations
