#include "worklog/ui/WorkLogPanel.h"

#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "shared/WorkTables.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::worklog {

namespace {

constexpr int kKeyColumn = 4;
constexpr int kStateColumn = 1;

QString indexed(const QString& name, int n)
{
    return name + u'_' + QString::number(n);
}

QWidget* makeShape(QWidget* parent, int n)
{
    auto* shape = new QWidget(parent);
    shape->setObjectName(indexed(u"Shape1"_s, n));
    shape->setAutoFillBackground(true);
    return shape;
}

QComboBox* makeEditableCombo(QWidget* parent, const QString& name, int maxLength)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

QLineEdit* makeText(QWidget* parent, const QString& name, int maxLength = 32767)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

WorkLogPanel::WorkLogPanel(core::AppContext& context, Front front, QWidget* parent)
    : QWidget(parent), m_context(context), m_front(front), m_editor(context.db(), front)
{
    setObjectName(u"rePan_2"_s);
    build();
}

void WorkLogPanel::build()
{
    auto* column = new QVBoxLayout(this);
    m_usrInfo = new QLabel(u"◆ 고객명"_s, this);
    m_usrInfo->setObjectName(u"ILUsrInfo"_s);
    column->addWidget(m_usrInfo);

    // Filters above the list.
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"상    태"_s, this));
    m_ilstat = new QComboBox(this);
    m_ilstat->setObjectName(u"ILstat"_s);
    m_ilstat->addItems({QString::fromUtf16(kAllStates), u"처리전"_s, u"처리중"_s, u"처리완료"_s});
    filters->addWidget(m_ilstat);
    filters->addWidget(new QLabel(u"작업구분"_s, this));
    m_ilSeCbo = new QComboBox(this);
    m_ilSeCbo->setObjectName(u"ILSeCbo"_s);
    m_ilSeCbo->setMinimumContentsLength(12);
    filters->addWidget(m_ilSeCbo);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(u"Combo1"_s);
    filters->addWidget(m_combo1);
    for (int k = 0; k < 2; ++k) {
        auto* date = new QDateEdit(this);
        date->setObjectName(indexed(u"ILDT1"_s, k));
        date->setCalendarPopup(true);
        date->setDisplayFormat(u"yyyy-MM"_s);
        m_ildt1[static_cast<size_t>(k)] = date;
        filters->addWidget(date);
        if (k == 0) {
            m_label12 = new QLabel(u"∼"_s, this);
            m_label12->setObjectName(u"Label12"_s);
            filters->addWidget(m_label12);
        }
    }
    m_ilSearch = makeText(this, u"ILSearch"_s);
    m_ilSearch->hide();
    filters->addWidget(m_ilSearch, 1);
    m_btn[3] = new QPushButton(u"조회"_s, this);
    filters->addWidget(m_btn[3]);
    filters->addStretch(1);
    column->addLayout(filters);

    m_pv2 = new platform::CheckList(this);
    m_pv2->setObjectName(u"PV2"_s);
    const QStringList headings = u"작업일시,상태,작업구분,상세내역,키"_s.split(u',');
    // The first column holds the tick box beside a whole "yyyy-mm-dd hh:mm".
    const int widths[] = {150, 60, 230, 600, 10};
    const int alignments[] = {1, 0, 0, 0, 0};
    for (int c = 0; c < headings.size(); ++c)
        m_pv2->AddColumn(headings[c], widths[c] * platform::CheckList::kTwipsPerPixel, alignments[c]);
    m_pv2->setColHidden(kKeyColumn, true);
    column->addWidget(m_pv2, 1);

    // The entry editor.
    auto* editor = new QGridLayout;
    m_shape135 = makeShape(this, 135);
    m_shape137 = makeShape(this, 137);
    auto* dateRow = new QHBoxLayout(m_shape135);
    dateRow->setContentsMargins(4, 2, 4, 2);
    dateRow->addWidget(new QLabel(u"작 업 일"_s, m_shape135));
    m_ildt2[0] = new QDateTimeEdit(m_shape135);
    m_ildt2[0]->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_ildt2[0]->setCalendarPopup(true);
    dateRow->addWidget(m_ildt2[0]);
    auto* timeRow = new QHBoxLayout(m_shape137);
    timeRow->setContentsMargins(4, 2, 4, 2);
    timeRow->addWidget(new QLabel(u"작업시간"_s, m_shape137));
    m_ildt2[1] = new QDateTimeEdit(m_shape137);
    m_ildt2[1]->setDisplayFormat(u"HH:mm"_s);
    timeRow->addWidget(m_ildt2[1]);
    for (int k = 0; k < 2; ++k)
        m_ildt2[static_cast<size_t>(k)]->setObjectName(indexed(u"ILDT2"_s, k));
    editor->addWidget(m_shape135, 0, 0);
    editor->addWidget(m_shape137, 0, 1);
    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const QString states[] = {u"처리전"_s, u"처리중"_s, u"처리완료"_s};
    for (int k = 0; k < 3; ++k) {
        auto* option = new QRadioButton(states[k], this);
        option->setObjectName(indexed(u"ILOPT"_s, k));
        group->addButton(option, k);
        options->addWidget(option);
        m_opt[static_cast<size_t>(k)] = option;
        connect(option, &QRadioButton::clicked, this, [this, k] { m_stateCode = QString::number(k + 1); });
    }
    m_opt[0]->setChecked(true);
    editor->addLayout(options, 0, 2);
    editor->addWidget(new QLabel(u"작업구분"_s, this), 1, 0);
    m_ilCombo = makeEditableCombo(this, u"ilCombo"_s, kKindLength);
    editor->addWidget(m_ilCombo, 1, 1, 1, 2);
    editor->addWidget(new QLabel(u"상세내역"_s, this), 2, 0);
    m_iltxt = makeText(this, u"ILtxt"_s);
    editor->addWidget(m_iltxt, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    m_btn[0] = new QPushButton(u"등록"_s, this);
    m_btn[1] = new QPushButton(u"신규"_s, this);
    m_btn[2] = new QPushButton(u"삭제"_s, this);
    for (int k = 0; k < 3; ++k)
        buttons->addWidget(m_btn[static_cast<size_t>(k)]);
    buttons->addStretch(1);
    editor->addLayout(buttons, 3, 0, 1, 3);
    column->addLayout(editor);

    // The extra fields with their shared titles.
    auto* extra = new QGroupBox(u"추가정보"_s, this);
    auto* extraGrid = new QGridLayout(extra);
    for (int i = 0; i < kExtraFields; ++i) {
        QLineEdit* title = makeText(extra, indexed(u"ExtTitle"_s, i), kExtraLength);
        m_extTitle[static_cast<size_t>(i)] = title;
        const int row = i / 4;
        const int col = (i % 4) * 2;
        extraGrid->addWidget(title, row, col);
        if (i < kChoiceFields) {
            QComboBox* choice = makeEditableCombo(extra, indexed(u"ExtCbo1"_s, i), kExtraLength);
            m_extCbo[static_cast<size_t>(i)] = choice;
            extraGrid->addWidget(choice, row, col + 1);
        } else {
            QLineEdit* text = makeText(extra, indexed(u"ExtText"_s, i - kChoiceFields), kExtraLength);
            m_extText[static_cast<size_t>(i - kChoiceFields)] = text;
            extraGrid->addWidget(text, row, col + 1);
        }
    }
    m_btn[4] = new QPushButton(u"추가정보 저장"_s, extra);
    extraGrid->addWidget(m_btn[4], 4, 6, 1, 2);
    column->addWidget(extra);

    for (int k = 0; k < 5; ++k)
        m_btn[static_cast<size_t>(k)]->setObjectName(indexed(u"ILBTN"_s, k));
    connect(m_btn[0], &QPushButton::clicked, this, &WorkLogPanel::save);
    connect(m_btn[1], &QPushButton::clicked, this, &WorkLogPanel::newEntry);
    connect(m_btn[2], &QPushButton::clicked, this, &WorkLogPanel::deleteEntry);
    connect(m_btn[3], &QPushButton::clicked, this, &WorkLogPanel::listEntries);
    connect(m_btn[4], &QPushButton::clicked, this, &WorkLogPanel::saveExtra);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, &WorkLogPanel::showModeFilters);
    connect(m_pv2, &QTreeWidget::itemClicked, this, &WorkLogPanel::showChosenEntry);
    setModeColour();
}

QString WorkLogPanel::mode() const
{
    return m_btn[0]->text();
}

void WorkLogPanel::frontStartUp(const QDateTime& now)
{
    shared::fillWorkLogModes(m_combo1);
    const QDate today = now.date();
    m_ildt1[0]->setDate(today.addMonths(-3));
    m_ildt1[1]->setDate(today.addDays(m_editor.policy().endDayOffset));
    m_ildt2[0]->setDateTime(now);
    m_ildt2[1]->setDateTime(now);
    (void)shared::EnsureScheduleTables(m_context.db());
    loadLists();
    m_ilstat->setCurrentIndex(0);
    m_readInputs.take();
}

void WorkLogPanel::showMember(const QString& memberKey, const QString& memberLine)
{
    m_member = memberKey;
    m_usrInfo->setText(memberLine);
}

void WorkLogPanel::showModeFilters()
{
    const int index = m_combo1->currentIndex();
    if (index < 0)
        return;
    const bool byPeriod = index == 0;
    m_ildt1[0]->setVisible(byPeriod);
    m_ildt1[1]->setVisible(byPeriod);
    m_label12->setVisible(byPeriod);
    m_ilSearch->setVisible(!byPeriod);
}

void WorkLogPanel::loadLists()
{
    const EditorLists lists = m_editor.loadLists(m_member);
    m_ilCombo->clear();
    m_ilSeCbo->clear();
    m_ilSeCbo->addItem(u"전체"_s);
    m_ilCombo->addItems(lists.kinds);
    m_ilSeCbo->addItems(lists.kinds);
    m_ilCombo->setCurrentIndex(lists.kinds.isEmpty() ? -1 : 0);
    m_ilSeCbo->setCurrentIndex(0);
    for (int i = 0; i < kExtraFields; ++i) {
        m_extTitle[static_cast<size_t>(i)]->setText(lists.titles[static_cast<size_t>(i)]);
        m_savedTitles[static_cast<size_t>(i)] = lists.titles[static_cast<size_t>(i)];
    }
    for (int k = 0; k < kChoiceFields; ++k) {
        QComboBox* choice = m_extCbo[static_cast<size_t>(k)];
        const QString shown = choice->currentText();
        const QSignalBlocker quiet(choice);
        choice->clear();
        choice->addItems(lists.choices[static_cast<size_t>(k)]);
        choice->setCurrentIndex(-1);
        choice->setEditText(shown);
    }
}

void WorkLogPanel::listEntries()
{
    if (m_member.isEmpty())
        return;
    m_usrInfo->setText(m_editor.memberLine(m_member));
    m_pv2->hide();
    m_pv2->Clear();
    ListFilter filter;
    filter.state = m_ilstat->currentIndex();
    filter.kind = m_ilSeCbo->currentIndex() > 0 ? m_ilSeCbo->currentText() : QString();
    filter.byDetail = m_combo1->currentIndex() == 1;
    filter.detail = m_ilSearch->text();
    filter.from = m_ildt1[0]->date();
    filter.to = m_ildt1[1]->date();
    for (const EntryRow& row : m_editor.listEntries(m_member, filter)) {
        const int r = m_pv2->AddItem(QString());
        for (int c = 0; c < row.size(); ++c)
            m_pv2->setCell(r, c, row[c]);
    }
    const std::optional<ExtraValues> values = m_editor.extraRow(m_member);
    m_extRowExists = values.has_value();
    setExtraValues(values);
    setModeColour();
    m_pv2->show();
    m_readInputs.take();
}

void WorkLogPanel::readAgainQuietly()
{
    // The entry chosen stays chosen, and in a change the editor shows it as it is stored now.
    const int row = m_pv2->ListIndex();
    const QString chosen = row >= 0 ? m_pv2->Cell(row, kKeyColumn) : QString();
    const bool changing = mode() == u"변경"_s;
    listEntries();
    for (int r = 0; !chosen.isEmpty() && r < m_pv2->ListCount(); ++r) {
        if (m_pv2->Cell(r, kKeyColumn) != chosen)
            continue;
        m_pv2->setListIndex(r);
        if (changing)
            showChosenEntry();
        return;
    }
}

void WorkLogPanel::setExtraValues(const std::optional<ExtraValues>& values)
{
    m_savedValues = values.value_or(ExtraValues{});
    for (int k = 0; k < kChoiceFields; ++k)
        m_extCbo[static_cast<size_t>(k)]->setEditText(m_savedValues[static_cast<size_t>(k)]);
    for (int k = 0; k < 12; ++k)
        m_extText[static_cast<size_t>(k)]->setText(m_savedValues[static_cast<size_t>(kChoiceFields + k)]);
}

void WorkLogPanel::showChosenEntry()
{
    const int row = m_pv2->ListIndex();
    if (row < 0 || m_pv2->Cell(row, kStateColumn).isEmpty())
        return;
    m_btn[0]->setText(u"변경"_s);
    const QString when = m_pv2->Cell(row, 0);
    m_ildt2[0]->setDate(QDate::fromString(when.left(10), u"yyyy-MM-dd"_s));
    m_ildt2[1]->setTime(QTime::fromString(when.mid(11, 5) + u":00"_s, u"HH:mm:ss"_s));
    const QString code = stateCode(m_pv2->Cell(row, kStateColumn));
    if (!code.isEmpty()) {
        m_opt[static_cast<size_t>(code.toInt() - 1)]->setChecked(true);
        m_stateCode = code;
    }
    m_ilCombo->setEditText(m_pv2->Cell(row, 2));
    m_iltxt->setText(m_pv2->Cell(row, 3));
    setModeColour();
    m_readInputs.take();
}

EntryInput WorkLogPanel::entryInput() const
{
    return EntryInput{m_ildt2[0]->date(), m_ildt2[1]->time(), m_stateCode, m_ilCombo->currentText(), m_iltxt->text()};
}

void WorkLogPanel::save()
{
    const platform::MessageBox box = m_context.messages();
    if (m_editor.policy().askBeforeSave && !box.ask(u"일정을 "_s + mode() + u"  하시겠습니까?"_s))
        return;
    if (const core::Result<void> kind = WorkLogEditor::checkKind(m_ilCombo->currentText()); !kind) {
        box.show(kind.error());
        m_ilCombo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_member.isEmpty())
        return;
    if (mode() == u"등록"_s) {
        m_editor.insertEntry(m_member, entryInput());
    } else {
        const int row = m_pv2->ListIndex();
        // A list read since the entry was chosen lets go of it: the text typed stays.
        if (row < 0 || m_pv2->Cell(row, kStateColumn).isEmpty()) {
            box.show(u"변경할 일정을 선택 하십시오."_s);
            return;
        }
        m_editor.updateEntry(m_pv2->Cell(row, kKeyColumn), entryInput());
    }
    completion();
}

void WorkLogPanel::completion()
{
    m_btn[0]->setText(u"등록"_s);
    loadLists();
    m_iltxt->clear();
    listEntries();
}

void WorkLogPanel::newEntry()
{
    if (m_member.isEmpty())
        return;
    m_btn[0]->setText(u"등록"_s);
    const QDateTime now = m_context.clock().pcNow();
    m_ildt2[0]->setDateTime(now);
    m_ildt2[1]->setDateTime(now);
    loadLists();
    m_iltxt->clear();
    setModeColour();
    m_readInputs.take();
}

void WorkLogPanel::deleteEntry()
{
    if (!m_context.messages().ask(u"일정을 삭제 하시겠습니까?"_s))
        return;
    const int row = m_pv2->ListIndex();
    if (m_member.isEmpty() || row < 0 || m_pv2->Cell(row, kStateColumn).isEmpty())
        return;
    m_editor.deleteEntry(m_pv2->Cell(row, kKeyColumn));
    completion();
}

void WorkLogPanel::saveExtra()
{
    const platform::MessageBox box = m_context.messages();
    if (!box.ask(u"추가정보를 변경 하시겠습니까?"_s) || m_member.isEmpty())
        return;
    std::array<QString, kExtraFields> titles;
    ExtraValues values;
    for (int i = 0; i < kExtraFields; ++i)
        titles[static_cast<size_t>(i)] = m_extTitle[static_cast<size_t>(i)]->text();
    for (int k = 0; k < kChoiceFields; ++k)
        values[static_cast<size_t>(k)] = m_extCbo[static_cast<size_t>(k)]->currentText();
    for (int k = 0; k < 12; ++k)
        values[static_cast<size_t>(kChoiceFields + k)] = m_extText[static_cast<size_t>(k)]->text();
    if (const core::Result<void> saved = m_editor.saveExtraFields(m_member, titles, values); !saved) {
        box.show(saved.error());
        return;
    }
    loadLists();
    listEntries();
}

void WorkLogPanel::setModeColour()
{
    const QColor colour = mode() == u"변경"_s ? QColor(255, 255, 192) : QColor(239, 243, 247);
    for (QWidget* shape : {m_shape135, m_shape137}) {
        QPalette palette = shape->palette();
        palette.setColor(QPalette::Window, colour);
        shape->setPalette(palette);
    }
}

WorkLogSnapshot WorkLogPanel::snapshot() const
{
    WorkLogSnapshot s;
    s.member = m_member;
    s.titles = m_savedTitles;
    s.values = m_savedValues;
    for (int r = 0; r < m_pv2->ListCount(); ++r) {
        EntryRow row;
        for (int c = 0; c <= kKeyColumn; ++c)
            row.append(m_pv2->Cell(r, c));
        s.entries.append(row);
    }
    return s;
}

void WorkLogPanel::print(const std::optional<std::pair<QString, QString>>& texts)
{
    if (const core::Result<void> printed = printWorkLog(m_context, m_context.db(), snapshot(), texts); !printed)
        m_context.messages().show(printed.error());
}

shared::WorkLogPrint WorkLogPanel::workLogPrint() const
{
    return panelPrintInput(snapshot());
}

} // namespace velto::worklog
