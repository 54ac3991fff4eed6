/*
 * Fills a modal list with the members that match one field and text, and hands the chosen one to
 * the opener. searchUser runs the lookup and answers whether there is anything to show, so it has
 * to succeed before the dialog is opened. Double-click and Enter both end in pick, which reads the
 * list's current row, loads that member and closes with accept.
 */
#include "members/search/ui/MemberPicker.h"

#include "platform/ui/CheckList.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"
#include "members/search/MemberLookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {
// The list's columns (heading, width in twips); the labels above it are the headings the user reads.
struct Column
{
    QString heading;
    int width;
};
const Column kColumns[] = {{u"inx"_s, 1500},    {u"조회항목"_s, 2200}, {u"상호"_s, 1800},
                           {u"고객명"_s, 1500}, {u"예금주명"_s, 1500}, {u"상태"_s, 800}};
} // namespace

MemberPicker::MemberPicker(core::AppContext& context, shared::MemberOpener& opener, QWidget* parent)
    : PopupDialog(parent, context.wheelHook(), Wheel::FollowActivation), m_context(context), m_opener(opener)
{
    setObjectName(u"frmSelectUser"_s);
    setModal(true);
    resize(640, 420);

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"Label1"_s);

    m_list = new platform::CheckList(this);
    m_list->setObjectName(u"LV1"_s);
    for (const Column& c : kColumns)
        m_list->AddColumn(c.heading, c.width, 0);
    // The labels above the list are its visible headings, the first naming the searched field.
    m_list->setHeaderHidden(true);
    m_list->installEventFilter(this);
    followWheel(m_list);

    // The first text stays blank until searchUser names the field. Heading i stands over column i
    // + 1, because column 0 has no label and the spacing below only takes up its width.
    const QString headings[] = {QString(), u"상      호"_s, u"고  객  명"_s, u"예 금 주 명"_s, u"상 태"_s};
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(0);
    headingRow->addSpacing(kColumns[0].width / platform::CheckList::kTwipsPerPixel + 2);
    for (int i = 0; i < 5; ++i) {
        m_headings[i] = new QLabel(headings[i], this);
        m_headings[i]->setObjectName(u"Label4_"_s + QString::number(i));
        m_headings[i]->setFixedWidth(kColumns[i + 1].width / platform::CheckList::kTwipsPerPixel);
        headingRow->addWidget(m_headings[i]);
    }
    headingRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 1, 6, 6);
    layout->addWidget(m_caption);
    layout->addLayout(headingRow);
    layout->addWidget(m_list, 1);
    core::DialogFrame* frame = installFrame(QString());
    frame->closeImage()->setObjectName(u"img2"_s);

    connect(m_list, &platform::CheckList::rowDoubleClicked, this, [this](int) { pick(); });
}

// A failed lookup leaves the earlier rows in place, since the list is cleared only after the error
// check; an empty result leaves the list empty. Both show a message and answer false, with the
// heading already changed to the new field.
bool MemberPicker::searchUser(const QString& field, const QString& text)
{
    m_headings[0]->setText(field);
    m_list->setColTitle(1, field);
    const core::Result<QList<MemberHit>> found = findMembers(m_context.db(), field, text);
    if (!found) {
        m_context.messages().show(found.error());
        return false;
    }
    const QList<MemberHit>& hits = *found;
    m_list->Clear();
    int n = 0;
    for (const MemberHit& h : hits) {
        m_list->AddRow({h.payerNumber, h.value, h.company, h.name, h.accountName, h.state},
                       u"TM"_s + QString::number(++n));
    }
    if (hits.isEmpty()) {
        m_context.messages().show(u"조회결과가 없습니다. 다시 입력하십시오."_s);
        return false;
    }
    // Row 0 is selected so that Enter works at once; without a current row pick returns without
    // loading or closing.
    m_list->setListIndex(0);
    m_caption->setText(u"변경할 회원을 선택한후 더블 클릭하십시오. ["_s + QString::number(hits.size()) + u" 건]"_s);
    return true;
}

void MemberPicker::pick()
{
    const int row = m_list->ListIndex();
    if (row < 0)
        return;
    m_opener.loadMember(m_list->List(row));
    accept();
}

bool MemberPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Return and the keypad's Enter are consumed here, so neither goes on to the list's own key
    // handling.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick();
            return true;
        }
    }
    return PopupDialog::eventFilter(watched, event);
}

} // namespace velto::members
