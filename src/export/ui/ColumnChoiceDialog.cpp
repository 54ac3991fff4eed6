/*
 * Lets the user choose which grid or list columns go into an export and answers them as text such
 * as "1,3,5". The constructor turns each offered column into a ticked item, whose key carries the
 * column number. The save button and F5 both reach save(), which has the ticked items filtered by
 * the company's permit and keeps the result in m_choice before accepting. execChoice() runs the
 * dialog and reads m_choice back only after an accepted close, so closing it in another way yields
 * no value.
 */
#include "export/ui/ColumnChoiceDialog.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "export/GridExport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::exporting {

ColumnChoiceDialog::ColumnChoiceDialog(core::AppContext& context, const QList<OfferedColumn>& columns, QWidget* parent)
    : PopupDialog(parent, Qt::Tool),
      m_context(context),
      m_db(context.db()),
      m_saveButton(new QPushButton(this)),
      m_privacyInfo(new QToolButton(this)),
      m_privacyNote(new QLabel(u"계좌정보 및 주민번호 제외됨"_s, this)),
      m_tickAll(new QCheckBox(u"전체선택"_s, this)),
      m_columns(new platform::CheckList(this))
{
    setObjectName(u"frmMSHtoExcel"_s);
    setModal(true);
    setAutoFillBackground(true);
    setStyleSheet(u"QDialog#frmMSHtoExcel { background: #1F3A68; } QLabel, QCheckBox { color: white; }"_s);

    m_saveButton->setObjectName(u"scrmenu_0"_s);
    auto* caption = new QLabel(u"Excel저장(F5)"_s, m_saveButton);
    caption->setObjectName(u"Label10"_s);
    caption->setStyleSheet(u"color: black;"_s);
    caption->setAlignment(Qt::AlignCenter);
    // The label covers the button's face; without this it would take the mouse clicks meant for
    // the button.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* captionLayout = new QHBoxLayout(m_saveButton);
    captionLayout->setContentsMargins(4, 2, 4, 2);
    captionLayout->addWidget(caption);
    m_saveButton->setMinimumSize(110, 28);

    m_privacyInfo->setObjectName(u"scrBTN_0"_s);
    m_privacyInfo->setText(u"?"_s);
    m_privacyNote->setObjectName(u"Label1"_s);
    m_privacyNote->setStyleSheet(u"color: yellow;"_s);
    m_tickAll->setObjectName(u"Check1"_s);
    // Ticked before toggled is connected below, so this does not run selectAll; it matches the
    // items, which addColumn ticks one by one.
    m_tickAll->setChecked(true);
    m_columns->setObjectName(u"LV1"_s);

    auto* note = new QHBoxLayout;
    note->addWidget(m_privacyNote);
    note->addWidget(m_privacyInfo);
    note->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_tickAll);
    bottom->addStretch();
    bottom->addWidget(m_saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addLayout(note);
    body->addWidget(m_columns, 1);
    body->addLayout(bottom);
    layout->addLayout(body, 1);
    resize(300, 420);

    core::DialogFrame* frame = installFrame(u"엑셀파일로 저장할 항목 선택"_s);
    frame->setBackground(u"#102448"_s);
    frame->titleLabel()->setObjectName(u"Label7"_s);
    // The close image goes through reject(), which leaves no choice.
    frame->closeImage()->setObjectName(u"img2"_s);

    for (const OfferedColumn& column : columns)
        addColumn(column.column, column.title);

    connect(m_saveButton, &QPushButton::clicked, this, &ColumnChoiceDialog::save);
    connect(m_privacyInfo, &QToolButton::clicked, this, &ColumnChoiceDialog::showPrivacyInfo);
    connect(m_tickAll, &QCheckBox::toggled, this, &ColumnChoiceDialog::selectAll);
}

// The key keeps the grid's own column number, which differs from the row once columns are left
// out: columns 0, 2 and 5 become rows 0 to 2 with the keys TM0, TM2 and TM5.
void ColumnChoiceDialog::addColumn(int column, const QString& title)
{
    const int row = m_columns->AddItem(title, u"TM"_s + QString::number(column));
    m_columns->setSelected(row, true);
}

// The permit is read again here rather than carried over from when the columns were offered. All
// items are passed with their ticks, and columnChoiceFrom decides what is left of them. An empty
// answer shows the message and leaves the dialog open, with m_choice untouched.
void ColumnChoiceDialog::save()
{
    const core::SessionState& session = m_db.session();
    const QString permit = ReadExcelPermit(m_db);
    QList<ChoiceItem> items;
    for (int i = 0; i < m_columns->ListCount(); ++i)
        items.append({m_columns->ItemKey(i), m_columns->List(i), m_columns->Selected(i)});
    const QString choice = columnChoiceFrom(items, permit, session.SupportMode);
    if (choice.isEmpty()) {
        m_context.messages().show(u"하나 이상의 항목을 체크 하십시오."_s);
        return;
    }
    // Stored before accept(), because execChoice reads it as soon as exec() returns.
    m_choice = choice;
    Q_EMIT columnsChosen(choice);
    accept();
}

std::optional<QString> ColumnChoiceDialog::execChoice()
{
    if (exec() != Accepted)
        return std::nullopt;
    return m_choice;
}

// Works one way: the box sets all rows, but unticking a single row leaves the box as it is.
void ColumnChoiceDialog::selectAll(bool ticked)
{
    m_columns->setAllSelected(ticked);
}

void ColumnChoiceDialog::showPrivacyInfo()
{
    m_context.messages().show(u"계좌정보 또는 주민번호 엑셀변환을 원하시는 경우"_s + u"\r\n"_s
                              + u"도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
}

void ColumnChoiceDialog::keyPressEvent(QKeyEvent* event)
{
    // F5 saves wherever the focus is: the list and the box leave the key to the dialog.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        save();
        return;
    }
    // Other keys keep QDialog's handling, so Escape rejects the dialog and execChoice answers
    // nothing.
    QDialog::keyPressEvent(event);
}

} // namespace velto::exporting
