/*
 * Builds the bulk change dialog, gathers its ticks and choices into one form, and has that form
 * written to the members the filter screen selects. The constructor creates the controls and
 * connects their signals before it fills the lists, so the fill has to hold signals back where a
 * half-built list would set them off. Picking a branch refills the agencies, and that refills the
 * managers; the same chain runs once by hand during the first fill. On apply, form() takes a
 * snapshot of the controls, buildStatusChange either refuses it or turns it into assignments, and
 * applyStatusChange runs those under the filter's condition.
 */
#include "bulkmembers/bulkchange/ui/StatusChangeDialog.h"

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "shared/MemberCodes.h"
#include "shared/MemberSearch.h"
#include "shared/MemberValueLists.h"
#include "shared/ui/CodeCombo.h"
#include "bulkmembers/bulkchange/StatusChange.h"
#include "bulkmembers/bulkchange/ui/BulkChangeRoles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

// The wording of the entry that leaves an item alone. The readers below go by list position 0 and
// never compare this text, so it has to stay the first entry wherever it is used.
QString unchanged()
{
    return u"변경안함"_s;
}

// "없음", the value lists' empty value, is "내용비움" here.
QStringList asClearable(QStringList values)
{
    // Entries are swapped in place, so their order and number stay as they were read. The list
    // came in by value, which leaves the caller's copy untouched.
    for (QString& v : values) {
        if (v == shared::noneEntry())
            v = clearEntry();
    }
    return values;
}

// The number behind a list's chosen entry. A null list, no selection (-1) and the first entry (0)
// give no value, so the filler numbers 0 and -1 stored with first entries are not returned. A real
// entry may still carry 0: 본사 at position 1 yields 0, which differs from having no value.
std::optional<int> chosenNumber(const QComboBox* list)
{
    if (!list || list->currentIndex() <= 0)
        return std::nullopt;
    return list->currentData().toInt();
}

} // namespace

// The controls have to exist before FillChangeCombos touches them, and the three tick captions are
// replaced afterwards with the titles this session uses for its member columns.
StatusChangeDialog::StatusChangeDialog(core::AppContext& context, BulkChangeFilterRole& filter, QWidget* parent)
    : core::PopupDialog(parent, context.wheelHook(), Wheel::FollowActivation), m_context(context), m_filter(filter)
{
    setObjectName(u"frmChgStatUser"_s);
    buildControls();
    FillChangeCombos();
    const core::SessionState& s = m_context.session();
    m_ticks[ChangeInfo1]->setText(s.MemberColumnTitles[5]);
    m_ticks[ChangeInfo2]->setText(s.MemberColumnTitles[6]);
    m_ticks[ChangeInfo3]->setText(s.MemberColumnTitles[7]);
    m_monthMax->setText(QString::number(s.MonthMax));
    m_memberState->setCurrentIndex(0);
    // Hiding the two groups also takes their ticks out of the change, because form() ignores a
    // tick that is hidden within the dialog.
    m_statusGroup->setVisible(s.SupportMode);
    m_salesKindGroup->setVisible(s.SupportMode);
}

StatusChangeDialog::~StatusChangeDialog() = default;

void StatusChangeDialog::buildControls()
{
    // The captions stand in the order of StatusChangeItem, since the same index later picks the
    // tick by its enum value. Moving one here without the enum would put a caption beside another
    // item's choice.
    const QString captions[StatusChangeItemCount] = {u"지사"_s,       u"담당자"_s,  u"영수처리방식"_s, u"관리(A)"_s,
                                                     u"관리(C)"_s,    u"대리점"_s,  u"이체매출일자"_s, u"관리(B)"_s,
                                                     u"월청구제한"_s, u"CMS상태"_s, u"이체개시월"_s,   u"매출구분"_s};
    for (int i = 0; i < StatusChangeItemCount; ++i) {
        m_ticks[i] = new QCheckBox(captions[i], this);
        m_ticks[i]->setObjectName(u"Check1_"_s + QString::number(i));
    }
    // Each list keeps its numbered object name; the numbers 6, 8 and 11 name none.
    const auto list = [this](int number) {
        auto* box = new QComboBox(this);
        box->setObjectName(u"cbo1_"_s + QString::number(number));
        box->setMinimumWidth(150);
        return box;
    };
    m_memberState = list(0);
    m_branch = list(1);
    m_agency = list(2);
    m_manager = list(3);
    m_startYear = list(4);
    m_startMonth = list(5);
    m_day = list(7);
    m_cmsStatus = list(9);
    m_receipt = list(10);
    for (int i = 0; i < 3; ++i)
        m_info[i] = list(12 + i);
    m_agreement = list(15);
    m_salesKind = list(16);
    // These seven lists accept typed text, and form() reads them by that text instead of by
    // position. NoInsert keeps a typed value from being added to the list as a new entry when
    // Enter is pressed.
    for (QComboBox* typed : {m_manager, m_day, m_info[0], m_info[1], m_info[2], m_startYear, m_startMonth}) {
        typed->setEditable(true);
        typed->setInsertPolicy(QComboBox::NoInsert);
    }
    m_startYear->setMinimumWidth(70);
    m_startMonth->setMinimumWidth(50);
    m_monthMax = new QLineEdit(this);
    m_monthMax->setObjectName(u"mppMax"_s);
    m_monthMax->setFixedWidth(60);
    m_apply = new QPushButton(u"일괄 적용"_s, this);
    m_apply->setObjectName(u"scrBTN_0"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 10);
    layout->addWidget(new QLabel(u"※ 조회된 회원을 아래 내용으로 일괄 변경 합니다."_s, this));
    layout->addWidget(new QLabel(u"※ 일괄변경 대상을 체크하시고 변경하십시오."_s, this));

    auto* items = new QGridLayout;
    int row = 0;
    // Places one item per grid row: its tick, its choice and, when given, a note in the third
    // column. The captured row counter moves on with each call, so the order of the calls is the
    // order on screen.
    const auto line = [&](StatusChangeItem check, QWidget* choice, QWidget* extra = nullptr) {
        items->addWidget(m_ticks[check], row, 0);
        items->addWidget(choice, row, 1);
        if (extra)
            items->addWidget(extra, row, 2);
        ++row;
    };
    line(ChangeBranch, m_branch);
    line(ChangeAgency, m_agency);
    line(ChangeManager, m_manager);
    line(ChangeDay, m_day);
    line(ChangeReceipt, m_receipt);
    line(ChangeInfo1, m_info[0]);
    line(ChangeInfo2, m_info[1]);
    line(ChangeInfo3, m_info[2], new QLabel(u"※ \"내용비움\"을 입력하면 빈 내용으로 변경 합니다."_s, this));
    auto* limit = new QWidget(this);
    auto* limitRow = new QHBoxLayout(limit);
    limitRow->setContentsMargins(0, 0, 0, 0);
    limitRow->addWidget(m_monthMax);
    limitRow->addWidget(new QLabel(u"개월"_s, limit));
    limitRow->addStretch();
    line(ChangeMonthMax, limit);
    auto* start = new QWidget(this);
    auto* startRow = new QHBoxLayout(start);
    startRow->setContentsMargins(0, 0, 0, 0);
    startRow->addWidget(m_startYear);
    startRow->addWidget(new QLabel(u"년"_s, start));
    startRow->addWidget(m_startMonth);
    startRow->addWidget(new QLabel(u"월"_s, start));
    startRow->addStretch();
    line(ChangeStartMonth, start);
    layout->addLayout(items);

    // Adding the tick and the lists to this frame's layout makes them children of the frame, so
    // one setVisible on the frame hides them together. The sales kind group below works the same
    // way.
    m_statusGroup = new QFrame(this);
    m_statusGroup->setObjectName(u"Frame_Status"_s);
    auto* status = new QHBoxLayout(m_statusGroup);
    status->setContentsMargins(0, 0, 0, 0);
    status->addWidget(m_ticks[ChangeStatus]);
    status->addWidget(m_memberState);
    status->addWidget(m_cmsStatus);
    status->addWidget(m_agreement);
    layout->addWidget(m_statusGroup);
    m_salesKindGroup = new QFrame(this);
    m_salesKindGroup->setObjectName(u"Frame_SalesKind"_s);
    auto* kind = new QHBoxLayout(m_salesKindGroup);
    kind->setContentsMargins(0, 0, 0, 0);
    kind->addWidget(m_ticks[ChangeSalesKind]);
    kind->addWidget(m_salesKind);
    kind->addStretch();
    layout->addWidget(m_salesKindGroup);

    layout->addWidget(
        new QLabel(u"※ 담당자,이체매출일자,이체개시월,관리정보는 빈 내용이면 변경 하지 않습니다."_s, this));
    layout->addWidget(new QLabel(u"※ 월 청구 제한값이 0 이면  월청구 개월수를 제한하지 않습니다."_s, this));
    layout->addWidget(m_apply, 0, Qt::AlignRight);

    core::DialogFrame* strip = installFrame(u"일괄변경"_s);
    strip->closeImage()->setObjectName(u"img2"_s);

    // Clearing a list reports index -1. Such a report is skipped, so the dependent list is not
    // refilled from a list that is being emptied.
    connect(m_branch, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            branchChanged();
    });
    connect(m_agency, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            agencyChanged();
    });
    // Text that does not read as a number becomes "0", which the note in the dialog describes as
    // no limit. Emptying the field counts as such text: deleting "12" leaves "0". Setting the text
    // fires this handler again, but "0" passes the test and the chain ends there.
    connect(m_monthMax, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool numeric = false;
        text.trimmed().toDouble(&numeric);
        if (!numeric)
            m_monthMax->setText(u"0"_s);
    });
    connect(m_apply, &QPushButton::clicked, this, &StatusChangeDialog::apply);
}

void StatusChangeDialog::FillChangeCombos()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = m_context.session();
    (void)shared::FillClientCodeCombo(db, m_receipt, u"tallysheet"_s, true);
    // Position 0 takes the "unchanged" wording over whatever text the fill gave it, in line with
    // form(), which reads a receipt type only from position 1 on.
    if (m_receipt->count() > 0)
        m_receipt->setItemText(0, unchanged());
    m_receipt->setCurrentIndex(0);
    shared::FillCentralCodeCombo(db, m_cmsStatus, u"cmsstat"_s, unchanged());

    QComboBox* branch = m_branch;
    {
        // The branch signal is already connected, and adding the first entry to an empty list
        // selects it. Without the block, the agencies would be read during this fill as well as by
        // the direct call below.
        const QSignalBlocker block(branch);
        branch->clear();
        branch->addItem(unchanged(), -1);
        branch->addItem(u"본사"_s, 0);
    }
    branch->setCurrentIndex(0);
    // The blocked fill told nobody about the selection, and setting index 0 again reports no
    // change, so the agency and manager lists are filled by calling the handler directly.
    branchChanged();
    for (const shared::OrgUnit& unit : shared::readBranches(db)) {
        branch->addItem(unit.name, unit.index);
        // A login bound to a branch gets that branch chosen and the list locked. The entry just
        // added is the last one, hence count() - 1, and selecting it fires branchChanged, which
        // replaces the agencies filled above. A BranchIndex of 0 leaves the list free.
        if (s.BranchIndex > 0 && unit.index == s.BranchIndex) {
            branch->setCurrentIndex(branch->count() - 1);
            branch->setEnabled(false);
        }
    }

    m_day->clear();
    m_day->addItem(QString());
    m_day->addItems(asClearable(shared::dayValues(db, u"payday"_s)));
    // The blank entry comes first and the clearing entry second. The "none" value is then removed
    // from the stored values, since the clearing entry already stands for it and would otherwise
    // have a twin.
    for (int i = 0; i < 3; ++i) {
        QComboBox* info = m_info[i];
        info->clear();
        info->addItem(QString());
        info->addItem(clearEntry());
        QStringList values = shared::infoValues(db, i + 1);
        values.removeAll(shared::noneEntry());
        info->addItems(values);
    }

    const int year = m_context.clock().pcNow().date().year();
    m_startYear->clear();
    m_startYear->addItem(QString());
    // Offers eight years, from two before the PC's current year to five after it. Another year can
    // still be typed, as the list is editable.
    for (int y = year - 2; y <= year + 5; ++y)
        m_startYear->addItem(QString::number(y));
    m_startMonth->clear();
    m_startMonth->addItem(QString());
    for (int m = 1; m <= 12; ++m)
        m_startMonth->addItem(QString::number(m));

    m_memberState->clear();
    namespace State = shared::MemberState;
    // The first entry's number is 0 here and -1 in the two lists below. The difference has no
    // effect, because chosenNumber gives no value for position 0 before it looks at the number.
    const std::pair<QString, int> states[] = {{unchanged(), 0},
                                              {u"정상"_s, State::Normal.toInt()},
                                              {u"보류"_s, State::OnHold.toInt()},
                                              {u"해지"_s, State::Cancelled.toInt()}};
    for (const auto& [text, code] : states)
        m_memberState->addItem(text, code);
    m_agreement->clear();
    const std::pair<QString, int> agreements[] = {{unchanged(), -1}, {u"미설정"_s, 0}, {u"설정함"_s, 1},
                                                  {u"전송전"_s, 2},  {u"전송함"_s, 3}, {u"해당무"_s, 9}};
    for (const auto& [text, code] : agreements)
        m_agreement->addItem(text, code);
    m_salesKind->clear();
    const std::pair<QString, int> kinds[] = {{unchanged(), -1},
                                             {u"월매출"_s, shared::SalesKind::Monthly.toInt()},
                                             {u"수시매출"_s, shared::SalesKind::Occasional.toInt()}};
    for (const auto& [text, code] : kinds)
        m_salesKind->addItem(text, code);

    // Puts these lists on their blank or "unchanged" entry, so an item nobody touched reads as
    // empty text or as no number. The manager list can be included because branchChanged has
    // filled it by now.
    for (QComboBox* list :
         {m_manager, m_day, m_info[0], m_info[1], m_info[2], m_startYear, m_startMonth, m_agreement, m_salesKind})
        list->setCurrentIndex(0);
}

// Rebuilds the agency list for the chosen branch. With the branch left unchanged there are no
// agencies to offer, only the clearing entry, which carries the number 0.
void StatusChangeDialog::branchChanged()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = m_context.session();
    QComboBox* agency = m_agency;
    {
        // Clearing, adding and selecting would each report a change and read the managers again.
        // The block ends with this scope, and the single call after it fills them once from the
        // finished list.
        const QSignalBlocker block(agency);
        agency->clear();
        agency->addItem(unchanged(), -1);
        // An earlier pass may have locked the list on the login's own agency, so it is unlocked
        // before the new entries decide again.
        agency->setEnabled(true);
        if (m_branch->currentIndex() <= 0) {
            agency->addItem(clearEntry(), 0);
        } else {
            for (const shared::OrgUnit& unit : shared::readAgencies(db, m_branch->currentData().toInt())) {
                agency->addItem(unit.name, unit.index);
                if (s.AgencyIndex > 0 && unit.index == s.AgencyIndex) {
                    agency->setCurrentIndex(agency->count() - 1);
                    agency->setEnabled(false);
                }
            }
        }
    }
    agencyChanged();
}

// Refills the managers for the current branch and agency. An "unchanged" entry is passed on as no
// value: branch 3 with the agency left alone asks for (3, none). A manager picked or typed before
// is dropped, since the list starts again on its blank entry.
void StatusChangeDialog::agencyChanged()
{
    std::optional<int> branch = chosenNumber(m_branch);
    std::optional<int> agency = chosenNumber(m_agency);
    QComboBox* managers = m_manager;
    const QSignalBlocker block(managers);
    managers->clear();
    managers->addItem(QString());
    managers->addItems(asClearable(shared::managerValues(m_context.db(), branch, agency)));
    managers->setCurrentIndex(0);
}

// Copies the controls into a plain form, including the choices of items that are not ticked. The
// ticked flags travel beside them, so buildStatusChange receives both.
StatusChangeForm StatusChangeDialog::form() const
{
    StatusChangeForm f;
    // isVisibleTo asks whether the tick would show if the dialog did, so the answer depends on the
    // group frames and not on the dialog being on screen. A checked tick in a hidden group counts
    // as unticked.
    for (int i = 0; i < StatusChangeItemCount; ++i)
        f.ticked[i] = m_ticks[i]->isChecked() && m_ticks[i]->isVisibleTo(this);
    f.branch = chosenNumber(m_branch);
    f.agency = chosenNumber(m_agency);
    f.manager = m_manager->currentText();
    f.day = m_day->currentText();
    // The receipt type and the CMS state are read as 64-bit numbers, so they repeat the position
    // test here instead of going through chosenNumber, which returns an int.
    if (m_receipt->currentIndex() > 0)
        f.receipt = m_receipt->currentData().toLongLong();
    for (int i = 0; i < 3; ++i)
        f.info[i] = m_info[i]->currentText();
    f.monthMax = m_monthMax->text();
    f.memberState = chosenNumber(m_memberState);
    if (m_cmsStatus->currentIndex() > 0)
        f.cmsStatus = m_cmsStatus->currentData().toLongLong();
    f.agreeStatus = chosenNumber(m_agreement);
    f.year = m_startYear->currentText();
    f.month = m_startMonth->currentText();
    f.salesKind = chosenNumber(m_salesKind);
    const core::SessionState& s = m_context.session();
    f.infoTitles = {s.MemberColumnTitles[5], s.MemberColumnTitles[6], s.MemberColumnTitles[7]};
    return f;
}

// Checks first and writes second. A refused form shows its reason and leaves the dialog open with
// the user's choices, before anything reaches the database.
void StatusChangeDialog::apply()
{
    const StatusChange change = buildStatusChange(m_context.session(), form());
    if (change.refused()) {
        m_context.messages().show(change.refusal);
        return;
    }
    // The condition is fetched from the filter screen at each apply, so a second apply from the
    // open dialog asks for it again.
    applyStatusChange(m_context.db(), m_filter.sendWhere(), change.assignments);
    // Answering no keeps the dialog open for another change and leaves the filter screen as it is.
    // Answering yes reloads that screen after the update and then closes the dialog as accepted.
    if (!m_context.messages().ask(u"정상 적용하였습니다. 현재화면을 닫으시겠습니까?"_s))
        return;
    m_filter.ReloadData(false);
    accept();
}

} // namespace velto::bulkmembers
