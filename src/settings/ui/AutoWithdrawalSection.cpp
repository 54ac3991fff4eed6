/*
 * Builds the automatic withdrawal group box and keeps its day boxes and target choice in step with
 * the service picked in the combo box. Control runs through the combo's index signal: a changed
 * index reaches chooseService, which reads that service's days from the database and hands them to
 * showDays. prepare and showCompany set the index from code, so they rely on the same signal and
 * have to allow for its absence when the index stays the same. apply goes the other way, from the
 * boxes through a day list into the database. Day boxes hold list positions, not days of the
 * month.
 */
#include "settings/ui/AutoWithdrawalSection.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "settings/ProgramSettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

} // namespace

// Creates the widgets first, then the layout, and connects the signals last. The service and
// processing combos start disabled; the code below changes their index, and showCompany decides
// whether the service may be chosen by hand.
AutoWithdrawalSection::AutoWithdrawalSection(core::AppContext& context, QWidget* parent)
    : QGroupBox(u"자동출금 설정"_s, parent), m_context(context)
{
    setObjectName(u"autoPan"_s);

    m_service = new QComboBox(this);
    m_service->setObjectName(u"Combo10"_s);
    m_service->addItems({u"효성CMS"_s, u"신용카드결제"_s, u"금결원CMS(자동출금 서비스 출시  예정)"_s});
    m_service->setEnabled(false);

    m_processing = new QComboBox(this);
    m_processing->setObjectName(u"Combo6"_s);
    m_processing->addItems({u"파일 자동처리 불가"_s, u"이체파일 수동생성"_s, u"이체파일 자동생성"_s});
    m_processing->setEnabled(false);
    auto* processingHelp = new QLabel(u"？"_s, this);
    processingHelp->setObjectName(u"Label6"_s);
    processingHelp->setToolTip(
        u"[자동출금 처리방법]의 수정을 원하시는 경우 도른Kelt 고객센터(1600-0000)으로 연락 주시기 "
        u"바랍니다."_s);

    // Position 0 is the "선택" entry and stands for no day; the days 2 to 25 follow, so position 1
    // is day 2 and position 24 is day 25. Code that reads or sets an index must keep this offset
    // of one.
    auto* dayRow = new QHBoxLayout;
    QStringList dayItems{u"선택"_s};
    for (int d = 2; d <= 25; ++d)
        dayItems << QString::number(d);
    for (int i = 0; i < 5; ++i) {
        m_days[i] = new QComboBox(this);
        m_days[i]->setObjectName(u"outDay_"_s + QString::number(i));
        m_days[i]->addItems(dayItems);
        dayRow->addWidget(m_days[i]);
    }
    dayRow->addStretch();

    auto* targetRow = new QHBoxLayout;
    m_target[0] = new QRadioButton(u"정기분+미납분"_s, this);
    m_target[1] = new QRadioButton(u"정기분"_s, this);
    for (int i = 0; i < 2; ++i) {
        m_target[i]->setObjectName(u"AutoOpt_"_s + QString::number(i));
        targetRow->addWidget(m_target[i]);
    }
    auto* targetNote = caption(u"※ 자동청구시 정기분+미납분 기준으로 청구"_s, this);
    targetRow->addWidget(targetNote);
    targetRow->addStretch();

    m_apply = new QPushButton(u"적용"_s, this);
    m_apply->setObjectName(u"scrBTN_4"_s);
    m_applyNote = new QLabel(u"？"_s, this);
    m_applyNote->setObjectName(u"Label7"_s);
    m_applyNote->setToolTip(u"[자동출금 처리방법]이 [이체파일 자동생성]이 아닌 경우 [자동출금] 관련 설정을 적용 할 수 "
                            u"없습니다."_s);

    auto* serviceCaption = caption(u"자동출금 서비스 선택"_s, this);
    auto* processingCaption = caption(u"자동출금 처리방법"_s, this);
    auto* daysCaption = caption(u"자동출금 처리일자"_s, this);
    auto* targetCaption = caption(u"자동출금 처리대상"_s, this);
    targetCaption->setToolTip(u"동일한 정기분 미납분 일자는 합산청구 됩니다."_s);
    // These are the labels that grey() recolours; a new caption that should fade with the section
    // has to be added here.
    m_captions = {daysCaption, targetCaption, targetNote, processingCaption, serviceCaption};

    auto* grid = new QGridLayout(this);
    grid->addWidget(serviceCaption, 0, 0);
    grid->addWidget(m_service, 0, 1);
    grid->addWidget(processingCaption, 0, 2);
    auto* processingRow = new QHBoxLayout;
    processingRow->addWidget(m_processing);
    processingRow->addWidget(processingHelp);
    grid->addLayout(processingRow, 0, 3);
    grid->addWidget(daysCaption, 1, 0);
    grid->addLayout(dayRow, 1, 1, 1, 3);
    grid->addWidget(targetCaption, 2, 0);
    grid->addLayout(targetRow, 2, 1, 1, 2);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch();
    applyRow->addWidget(m_applyNote);
    applyRow->addWidget(m_apply);
    grid->addLayout(applyRow, 2, 3);
    auto* note = caption(u"※ 자동출금은 효성CMS와 카드자동이체만 가능합니다.(출금일자에 출금파일 자동생성)"_s, this);
    grid->addWidget(note, 3, 0, 1, 4);

    // Connected after addItems, because filling an empty combo moves its index from -1 to 0 and
    // would already run chooseService and its database read.
    connect(m_service, &QComboBox::currentIndexChanged, this, &AutoWithdrawalSection::chooseService);
    connect(m_apply, &QPushButton::clicked, this, &AutoWithdrawalSection::apply);
    setAutomaticMaking(false);
}

// Selects the client's own bank service when the transfer mode names one and leaves the combo
// alone otherwise.
void AutoWithdrawalSection::prepare()
{
    AutoService own{};
    if (ownBankService(m_context.session().TransferMode, own))
        m_service->setCurrentIndex(static_cast<int>(own));
    // Comes after the service is set: a changed index runs chooseService, which may fill the boxes
    // with stored days, and this clears them again.
    for (QComboBox* box : m_days)
        box->setCurrentIndex(0);
}

// Takes all its decisions from autoSectionState and applies them in a fixed order: processing
// method, service with its days, then the enabled states.
void AutoWithdrawalSection::showCompany(const CompanySettings& row)
{
    const QString& mode = m_context.session().TransferMode;
    const AutoSectionState state = autoSectionState(mode, row);
    setAutomaticMaking(state.automaticMaking);
    m_service->setEnabled(false);
    if (state.hasService) {
        // Setting the index a combo already has emits no signal, so chooseService would not run;
        // the days then come straight from the row. With a different index the signal fires and
        // chooseService reads them from the database.
        if (m_service->currentIndex() == static_cast<int>(state.service))
            showDays(storedServiceDays(row, state.service));
        else
            m_service->setCurrentIndex(static_cast<int>(state.service));
    }
    m_service->setEnabled(state.serviceChoice);
    // Has to be last, since showDays enables the day boxes again on either path above.
    if (state.greyed)
        grey();
}

// The processing combo only displays the state: position 2 is automatic making, position 1 manual.
// The apply button and the note explaining why it is blocked are exact opposites.
void AutoWithdrawalSection::setAutomaticMaking(bool on)
{
    m_processing->setCurrentIndex(on ? 2 : 1);
    m_apply->setEnabled(on);
    m_applyNote->setVisible(!on);
}

void AutoWithdrawalSection::grey()
{
    for (QLabel* label : std::as_const(m_captions))
        label->setStyleSheet(u"color: rgb(192, 192, 192);"_s);
    for (QComboBox* box : m_days)
        box->setEnabled(false);
    for (QRadioButton* option : m_target)
        option->setEnabled(false);
}

// Runs for a pick by the operator and for an index set from code alike. An index of -1 means no
// entry and is ignored.
void AutoWithdrawalSection::chooseService(int item)
{
    if (item < 0)
        return;
    const QString& mode = m_context.session().TransferMode;
    if (serviceRefused(mode, static_cast<AutoService>(item))) {
        // The days are cleared before the message, so the previous service's days do not stand
        // beside the refused one while it is shown.
        for (QComboBox* box : m_days)
            box->setCurrentIndex(0);
        m_context.messages().show(kOtherInstitutionMessage, platform::Buttons::Ok,
                                  platform::MessageBox::programTitle());
        // If ownBankService leaves own untouched, its zero value selects the first entry. Setting
        // the index calls this method again for the client's own service, and that nested call
        // loads the days, hence the plain return.
        AutoService own{};
        ownBankService(mode, own);
        m_service->setCurrentIndex(static_cast<int>(own));
        return;
    }
    showDays(readServiceDays(m_context.db(), static_cast<AutoService>(item)));
}

// parseDayList gives one combo position per box, so the values go in unchanged. The two radio
// buttons share a parent and exclude each other, so checking one clears the other.
void AutoWithdrawalSection::showDays(const ServiceDays& days)
{
    const DayBoxes boxes = parseDayList(days.days);
    for (int i = 0; i < 5; ++i) {
        m_days[i]->setEnabled(true);
        m_days[i]->setCurrentIndex(boxes[i]);
    }
    m_target[days.regularAndUnpaid ? 0 : 1]->setChecked(true);
}

// Collects the positions, drops repeats and writes the result back to the boxes before saving, so
// the screen shows the same days as the list that is stored. The target is true for "정기분+미납분".
void AutoWithdrawalSection::apply()
{
    const int item = m_service->currentIndex();
    if (item < 0)
        return;
    DayBoxes boxes{};
    for (int i = 0; i < 5; ++i)
        boxes[i] = m_days[i]->currentIndex();
    removeRepeatedDays(boxes);
    for (int i = 0; i < 5; ++i)
        m_days[i]->setCurrentIndex(boxes[i]);
    const auto service = static_cast<AutoService>(item);
    applyServiceDays(m_context.db(), service, buildDayList(boxes), m_target[0]->isChecked());
    m_context.messages().show(appliedMessage(service));
}

} // namespace velto::settings
