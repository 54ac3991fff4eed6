/*
 * Searches addresses by road name or by parcel and copies the chosen row into the caller's boxes.
 * The radio buttons decide which inputs are enabled and which query search() runs. Results go into
 * the list as three columns, the last one hidden, and pick() reads them back from the cells, has
 * pickedAddress split them for the boxes and closes the dialog. The target has to be set before a
 * pick, or nothing is written.
 */
#include "shared/ui/PostcodePicker.h"

#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::shared {

PostcodePicker::PostcodePicker(core::AppContext& context, QWidget* parent)
    : PopupDialog(parent, context.wheelHook(), Wheel::FollowActivation), m_context(context)
{
    setObjectName(u"selectpost"_s);
    setModal(true);
    resize(560, 460);

    auto* kind = new QGroupBox(u"조회 구분"_s, this);
    m_roadName = new QRadioButton(u"도로명 주소"_s, kind);
    m_roadName->setObjectName(u"Option1_0"_s);
    m_parcel = new QRadioButton(u"지번 주소"_s, kind);
    m_parcel->setObjectName(u"Option1_1"_s);
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_roadName);
    kinds->addButton(m_parcel);
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(m_roadName);
    kindRow->addWidget(m_parcel);
    kindRow->addStretch();

    m_province = new QComboBox(this);
    m_province->setObjectName(u"Combo1"_s);
    m_province->addItems(provinceNames());
    m_district = new QComboBox(this);
    m_district->setObjectName(u"Combo2"_s);
    m_district->setMinimumWidth(150);

    m_placeLabel = new QLabel(this);
    m_placeLabel->setObjectName(u"Label3"_s);
    m_place = new QLineEdit(this);
    m_place->setObjectName(u"Text1"_s);
    m_numberLabel = new QLabel(this);
    m_numberLabel->setObjectName(u"Label4"_s);
    m_mainNumber = new QLineEdit(this);
    m_mainNumber->setObjectName(u"Text2"_s);
    m_mainNumber->setFixedWidth(60);
    m_tilde = new QLabel(this);
    m_tilde->setObjectName(u"Label5"_s);
    m_subNumber = new QLineEdit(this);
    m_subNumber->setObjectName(u"Text3"_s);
    m_subNumber->setFixedWidth(60);
    m_searchButton = new QPushButton(u"조회"_s, this);
    m_searchButton->setObjectName(u"search1"_s);
    // Enter in the place box already runs search through returnPressed. As an auto-default button
    // this one would be clicked by the same key press, and the query would run twice.
    m_searchButton->setAutoDefault(false);
    m_searchButton->setCursor(Qt::PointingHandCursor);

    auto* inputs = new QGridLayout;
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_province);
    lists->addWidget(m_district);
    lists->addStretch();
    inputs->addLayout(lists, 0, 0, 1, 2);
    inputs->addWidget(m_placeLabel, 1, 0);
    inputs->addWidget(m_place, 1, 1);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_mainNumber);
    numbers->addWidget(m_tilde);
    numbers->addWidget(m_subNumber);
    numbers->addStretch();
    numbers->addWidget(m_searchButton);
    inputs->addWidget(m_numberLabel, 2, 0);
    inputs->addLayout(numbers, 2, 1);

    m_list = new platform::CheckList(this);
    m_list->setObjectName(u"pv1"_s);
    m_list->installEventFilter(this);
    followWheel(m_list);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 1, 6, 6);
    layout->addWidget(kind);
    layout->addLayout(inputs);
    layout->addWidget(m_list, 1);
    core::DialogFrame* frame = installFrame(u"우편번호 조회"_s);
    frame->closeImage()->setObjectName(u"img2"_s);

    // Connected after the province box was filled, so filling it did not run provinceChosen; the
    // direct call at the end of the constructor fills the districts instead.
    connect(m_province, &QComboBox::currentIndexChanged, this, &PostcodePicker::provinceChosen);
    // One connection is enough: the two buttons exclude each other, so choosing either one toggles
    // m_roadName.
    connect(m_roadName, &QRadioButton::toggled, this, &PostcodePicker::kindChosen);
    connect(m_searchButton, &QPushButton::clicked, this, &PostcodePicker::search);
    connect(m_place, &QLineEdit::returnPressed, this, &PostcodePicker::search);
    connect(m_list, &platform::CheckList::rowDoubleClicked, this, &PostcodePicker::pick);

    provinceChosen(0);
    // Has to follow the connect above, because the toggled signal it sends is what gives the
    // labels their first text and sets the enabled state.
    m_roadName->setChecked(true);
}

void PostcodePicker::setTarget(const AddressTarget& target)
{
    m_postcode = target.postcode;
    m_address = target.address;
    m_detail = target.detail;
}

void PostcodePicker::setPost(const AddressTarget& target)
{
    // The boxes are set before exec, which blocks until the dialog closes; pick writes into them
    // while it runs.
    setTarget(target);
    exec();
}

void PostcodePicker::provinceChosen(int index)
{
    // The prompt takes index 0, so a district's index in the box is one more than its position in
    // districtsOf: the first district is 1. Index 0 reaches searchRoadName when no district was
    // chosen.
    m_district->clear();
    m_district->addItem(u"시구군 선택"_s);
    m_district->addItems(districtsOf(index));
    m_district->setCurrentIndex(0);
}

void PostcodePicker::kindChosen()
{
    const bool road = m_roadName->isChecked();
    m_placeLabel->setText(road ? u"도로명 입력"_s : u"읍면동리 입력"_s);
    m_numberLabel->setText(road ? u"건물번호 입력"_s : QString());
    m_tilde->setText(road ? u"~"_s : QString());
    // The place box is not in this set because both searches read it. Text typed in the number
    // boxes stays there while they are disabled, but the parcel search does not pass it on.
    for (QWidget* w : std::initializer_list<QWidget*>{m_province, m_district, m_mainNumber, m_subNumber})
        w->setEnabled(road);
    if (road)
        m_province->setFocus();
    else
        m_place->setFocus();
}

void PostcodePicker::search()
{
    const core::Result<QList<AddressRow>> found =
        m_roadName->isChecked()
            ? searchRoadName(m_context.db(), {m_province->currentIndex(), m_district->currentIndex(), m_place->text(),
                                              m_mainNumber->text(), m_subNumber->text()})
            : searchParcel(m_context.db(), m_place->text());
    // A failed query returns before the list is cleared, so the earlier results stay on screen and
    // can still be picked.
    if (!found) {
        m_context.messages().show(found.error());
        return;
    }
    m_rows = *found;
    m_list->Clear();
    // Adds the columns only while there are fewer than three, so a repeated search does not append
    // them again.
    if (m_list->Cols() < 3) {
        m_list->AddColumn(u"우편번호"_s, 80 * 15, 1);
        m_list->AddColumn(u"주소"_s, 250 * 15, 0);
        m_list->AddColumn(u"주소2"_s, 0, 0);
    }
    // The hidden column holds each row's carrier text, which pick needs to work out the address
    // and detail.
    m_list->setColHidden(2, true);
    // The order of the joined fields must match the columns above and the cell numbers pick reads.
    for (const AddressRow& row : m_rows)
        m_list->AddItem(row.postcode + u'\t' + row.line + u'\t' + row.carrier);
    if (m_rows.isEmpty()) {
        m_context.messages().show(u"조회결과가 없습니다. 다시 입력하십시오."_s);
        return;
    }
    m_list->setListIndex(0);
    m_list->setFocus();
}

bool PostcodePicker::eventFilter(QObject* watched, QEvent* event)
{
    // The list passes any focus it gets on to the place box, where the next search is typed.
    if (watched == m_list && event->type() == QEvent::FocusIn)
        m_place->setFocus();
    return PopupDialog::eventFilter(watched, event);
}

void PostcodePicker::pick(int row)
{
    // Ignores a row outside the list, such as -1, and leaves the dialog open.
    if (row < 0 || row >= m_list->ListCount())
        return;
    const PickedAddress picked = pickedAddress({m_list->Cell(row, 0), m_list->Cell(row, 1), m_list->Cell(row, 2)});
    // The boxes are held in QPointers, which turn null when a box is destroyed. A box that is gone
    // or was not given is skipped and the others are still filled.
    if (m_postcode)
        m_postcode->setText(picked.postcode);
    if (m_address)
        m_address->setText(picked.address);
    if (m_detail)
        m_detail->setText(picked.detail);
    accept();
}

} // namespace velto::shared
