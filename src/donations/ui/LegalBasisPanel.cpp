/*
 * Lets the user pick a legal basis from a catalogue, edit its text and store it. toggle() refills
 * the catalogue and the stored choice from the database and then shows or hides the panel. A
 * selection, by the user or by toggle(), runs pickLegalBasis(), which splits the entry into the
 * code label and the text box. saveLegalBasis() reads those two widgets, not the catalogue entry,
 * so an edited text is what gets checked, stored and sent out through stored().
 */
#include "donations/ui/LegalBasisPanel.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "donations/LegalBasis.h"
#include "donations/ui/PanelFrame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

// 11310 by 9255 twips.
constexpr int kWidth = 754;
// At 15 twips to the pixel: 11310 / 15 = 754 and 9255 / 15 = 617.
constexpr int kHeight = 617;

} // namespace

LegalBasisPanel::LegalBasisPanel(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"Pic_ordinancepopup"_s);
    const PanelFrame parts =
        buildPanelFrame(*this, u"기부금공제대상 기부금단체 근거법령 설정"_s, u"img2"_s, kWidth, kHeight);
    QFrame* frame = parts.frame;
    parts.heading->setObjectName(u"Label17"_s);

    m_catalogue = new QComboBox(frame);
    m_catalogue->setObjectName(u"Combo_ordinance_setting"_s);
    m_catalogue->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_catalogue->setMinimumContentsLength(40);
    m_code = new QLabel(frame);
    m_code->setObjectName(u"Txt_ordinance_code_setting"_s);
    m_code->setFrameShape(QFrame::StyledPanel);
    m_code->setMinimumWidth(60);
    m_text = new QLineEdit(frame);
    m_text->setObjectName(u"Txt_ordinance_setting"_s);
    m_store = new QPushButton(u"근거법령 설정"_s, frame);
    m_store->setObjectName(u"btn_ordinance_setting"_s);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(u"근거법령 선택"_s, frame), 0, 0);
    fields->addWidget(m_catalogue, 0, 1, 1, 2);
    fields->addWidget(new QLabel(u"근거법령 코드"_s, frame), 1, 0);
    fields->addWidget(m_code, 1, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(u"근거법령"_s, frame), 2, 0);
    fields->addWidget(m_text, 2, 1);
    fields->addWidget(m_store, 2, 2);
    fields->setColumnStretch(1, 1);
    m_helpArea = new QVBoxLayout;
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(parts.top);
    layout->addLayout(fields);
    layout->addLayout(m_helpArea, 1);
    hide();

    // A click on an entry, and the program's own selection of one.
    connect(m_catalogue, &QComboBox::activated, this, &LegalBasisPanel::pickLegalBasis);
    connect(m_catalogue, &QComboBox::currentIndexChanged, this, &LegalBasisPanel::pickLegalBasis);
    connect(m_store, &QPushButton::clicked, this, &LegalBasisPanel::saveLegalBasis);
    connect(parts.close, &QToolButton::clicked, this, &QWidget::hide);
}

void LegalBasisPanel::toggle()
{
    {
        // Refilling moves the current index several times; the blocker keeps those moves from
        // reaching pickLegalBasis(). It ends with this block, so the selection further down does
        // reach it.
        const QSignalBlocker quiet(m_catalogue);
        m_catalogue->clear();
        m_catalogue->addItem(u"기부금단체 근거법령 선택"_s);
        m_catalogue->addItems(ListLegalBasisCatalogue(m_context.db()));
        m_catalogue->setCurrentIndex(0);
    }
    // The browser starts its engine: only a panel that is opened needs it.
    if (!m_help) {
        m_help = new QWebEngineView(this);
        m_help->setObjectName(u"WB1"_s);
        m_helpArea->addWidget(m_help);
    }
    m_help->setUrl(QUrl(legalBasisHelpPageUrl(m_context.install())));

    if (const std::optional<LegalBasisChoice> stored = ReadLegalBasis(m_context.db())) {
        m_code->setText(stored->code);
        m_text->setText(stored->text);
        // Starts at 1 because entry 0 is the prompt. An entry matches when its first three
        // characters equal the stored code; with no match the prompt stays selected, and the code
        // and text set above remain.
        for (int i = 1; i < m_catalogue->count(); ++i) {
            if (m_catalogue->itemText(i).left(3) == stored->code) {
                // This fires currentIndexChanged, so pickLegalBasis() writes the code and text
                // again, now from the catalogue entry.
                m_catalogue->setCurrentIndex(i);
                break;
            }
        }
    }
    resize(kWidth, kHeight);
    // The panel's own state: the screen behind it may itself be hidden.
    setVisible(isHidden());
    if (!isHidden())
        raise();
}

void LegalBasisPanel::pickLegalBasis(int index)
{
    // -1 is an emptied box and 0 the prompt; neither holds a basis, so the fields keep what they
    // show.
    if (index <= 0)
        return;
    if (const std::optional<LegalBasisChoice> entry = splitLegalBasis(m_catalogue->itemText(index))) {
        m_code->setText(entry->code);
        m_text->setText(entry->text);
    }
}

void LegalBasisPanel::saveLegalBasis()
{
    const LegalBasisChoice choice{m_code->text(), m_text->text()};
    // Index 0, the prompt, counts as nothing chosen. A refusal leaves the store untouched and puts
    // the cursor in the text box.
    if (const std::optional<QString> refusal = checkLegalBasis(m_catalogue->currentIndex() > 0, choice)) {
        m_context.messages().show(*refusal, platform::Buttons::Ok, QString::fromUtf16(kLegalBasisCaption));
        m_text->setFocus();
        return;
    }
    SaveLegalBasis(m_context.db(), choice);
    Q_EMIT stored(choice.code, choice.text);
    m_context.messages().show(u"정상 설정되었습니다."_s, platform::Buttons::Ok, QString::fromUtf16(kLegalBasisCaption));
}

} // namespace velto::donations
