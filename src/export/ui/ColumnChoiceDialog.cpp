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
      m_scrmenu0(new QPushButton(this)),
      m_scrBTN0(new QToolButton(this)),
      m_Label1(new QLabel(u"계좌정보 및 주민번호 제외됨"_s, this)),
      m_Check1(new QCheckBox(u"전체선택"_s, this)),
      m_LV1(new platform::CheckList(this))
{
    setObjectName(u"frmMSHtoExcel"_s);
    setModal(true);
    setAutoFillBackground(true);
    setStyleSheet(u"QDialog#frmMSHtoExcel { background: #1F3A68; } QLabel, QCheckBox { color: white; }"_s);

    m_scrmenu0->setObjectName(u"scrmenu_0"_s);
    auto* caption = new QLabel(u"Excel저장(F5)"_s, m_scrmenu0);
    caption->setObjectName(u"Label10"_s);
    caption->setStyleSheet(u"color: black;"_s);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* captionLayout = new QHBoxLayout(m_scrmenu0);
    captionLayout->setContentsMargins(4, 2, 4, 2);
    captionLayout->addWidget(caption);
    m_scrmenu0->setMinimumSize(110, 28);

    m_scrBTN0->setObjectName(u"scrBTN_0"_s);
    m_scrBTN0->setText(u"?"_s);
    m_Label1->setObjectName(u"Label1"_s);
    m_Label1->setStyleSheet(u"color: yellow;"_s);
    m_Check1->setObjectName(u"Check1"_s);
    m_Check1->setChecked(true);
    m_LV1->setObjectName(u"LV1"_s);

    auto* note = new QHBoxLayout;
    note->addWidget(m_Label1);
    note->addWidget(m_scrBTN0);
    note->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_Check1);
    bottom->addStretch();
    bottom->addWidget(m_scrmenu0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addLayout(note);
    body->addWidget(m_LV1, 1);
    body->addLayout(bottom);
    layout->addLayout(body, 1);
    resize(300, 420);

    m_Image1 = installFrame(u"엑셀파일로 저장할 항목 선택"_s);
    m_Image1->setBackground(u"#102448"_s);
    m_Label7 = m_Image1->titleLabel();
    m_Label7->setObjectName(u"Label7"_s);
    // The close image goes through reject(), which leaves no choice.
    m_img2 = m_Image1->closeImage();
    m_img2->setObjectName(u"img2"_s);

    for (const OfferedColumn& column : columns)
        addColumn(column.column, column.title);

    connect(m_scrmenu0, &QPushButton::clicked, this, &ColumnChoiceDialog::save);
    connect(m_scrBTN0, &QToolButton::clicked, this, &ColumnChoiceDialog::showPrivacyInfo);
    connect(m_Check1, &QCheckBox::toggled, this, &ColumnChoiceDialog::selectAll);
}

void ColumnChoiceDialog::addColumn(int column, const QString& title)
{
    const int row = m_LV1->AddItem(title, u"TM"_s + QString::number(column));
    m_LV1->setSelected(row, true);
}

void ColumnChoiceDialog::save()
{
    const core::SessionState& session = m_db.session();
    const QString permit = ReadExcelPermit(m_db);
    QList<ChoiceItem> items;
    for (int i = 0; i < m_LV1->ListCount(); ++i)
        items.append({m_LV1->ItemKey(i), m_LV1->List(i), m_LV1->Selected(i)});
    const QString choice = columnChoiceFrom(items, permit, session.SupportMode);
    if (choice.isEmpty()) {
        m_context.messages().show(u"하나 이상의 항목을 체크 하십시오."_s);
        return;
    }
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

void ColumnChoiceDialog::selectAll(bool ticked)
{
    m_LV1->setAllSelected(ticked);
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
    QDialog::keyPressEvent(event);
}

} // namespace velto::exporting
