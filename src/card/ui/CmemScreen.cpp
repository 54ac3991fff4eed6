/*
 * Lists the card registration files of a period and the lines of the chosen one. The constructor
 * creates the tables before the first read, but stops short of both when the session has no card
 * merchant id, leaving search and creation disabled. reloadList is the centre: the search button
 * and a rollback run it, and it refreshes the due count on which the creation button and
 * openCreation depend.
 */
#include "card/ui/CmemScreen.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "sms/ResultTargets.h"
#include "sms/ui/Lms2Window.h"
#include "card/CardTables.h"
#include "card/CmemFile.h"
#include "card/CmemList.h"
#include "card/ui/CardFileScreenParts.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::card {

CmemScreen::CmemScreen(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db()), m_sms(sms)
{
    setObjectName(u"frmDoc38"_s);
    shared::FileScreenTexts texts;
    texts.path = u"▶ 파일관리 > 신용카드 > 신규해지"_s;
    texts.caption = u"신용카드 신규해지"_s;
    texts.periodLabel = u"◈ 신규해지 일자 검색"_s;
    texts.detailHeading = u"◈ 신규/해지 상세내역"_s;
    texts.filters = {u"전체"_s, u"정상"_s, u"불능"_s};
    texts.menu = {u"신규해지 생성"_s};
    texts.rollback = u"신규해지 롤백"_s;
    texts.rollbackName = u"cmdrollCMEM"_s;
    m_ui = buildCardFileScreen(this, texts);

    // The button's place becomes the filter number, 0 for 전체, 1 for 정상, 2 for 불능, and
    // ListCmemDetail casts it to CmemLineFilter. The order of the captions and of that enum must
    // stay in step.
    for (int i = 0; i < m_ui.filters.size(); ++i)
        connect(m_ui.filters[i], &QRadioButton::clicked, this, [this, i] { filterChosen(i); });
    connect(m_ui.menu[0], &QPushButton::clicked, this, &CmemScreen::openCreation);
    connect(m_ui.search, &QPushButton::clicked, this, &CmemScreen::reloadList);
    connect(m_ui.files, &QTableView::clicked, this, [this](const QModelIndex&) { fileClicked(); });
    connect(m_ui.sms, &QToolButton::clicked, this, &CmemScreen::sendSms);
    connectCardExports(context, this, m_ui, u"CMEMLIST"_s, CmemColumn::kExported, CmemColumn::FileName);
    // The opener is fetched through a lambda because setScreenOpener can only run after
    // construction; a copy taken here would stay null.
    connectCardRollback(
        context, this, m_ui, [this] { return m_opener; }, core::ScreenId::CardMemberRollback, [this] { reloadList(); });

    shared::loadFileScreen(context, this, m_ui);
    m_ui.findSet->hide();
    const bool card = !m_db.session().CardMerchantId.isEmpty();
    m_ui.search->setEnabled(card);
    m_ui.menu[0]->setEnabled(card);
    if (!card)
        return;
    CreateCardMemberTables(m_db);
    reloadList();
}

CmemScreen::~CmemScreen() = default;

void CmemScreen::reloadList()
{
    if (m_db.session().CardMerchantId.isEmpty())
        return;
    m_due = cmemDueCount(m_db);
    // Replaces the state set in the constructor: with 0 members due the button is off, from 1 on
    // it is on.
    m_ui.menu[0]->setEnabled(m_due >= 1);
    const QDate from = m_ui.period[0]->date();
    const QDate to = m_ui.period[1]->date();
    const qint64 files = cmemFileCount(m_db, from, to);
    const channels::Listing list = ListCmemFiles(m_db, from, to);
    if (showCardFiles(m_ui, list, files))
        ListCmemDetail(1);
}

void CmemScreen::ListCmemDetail(int row)
{
    // Row 0 is the heading and Rows() counts it: in a grid of 4 rows the valid ones are 1 to 3.
    // Other rows leave the detail as it was.
    if (m_db.session().CardMerchantId.isEmpty() || row < 1 || row >= m_ui.files->Rows())
        return;
    const QString name = m_ui.files->TextMatrix(row, CmemColumn::FileName);
    showCardDetail(m_ui, cmemDetailHeading(name),
                   card::ListCmemDetail(m_db, name, static_cast<CmemLineFilter>(m_filter)));
}

void CmemScreen::fileClicked()
{
    const int row = m_ui.files->Row();
    // A row without a file name stands for no file, so a click on it keeps the present detail.
    if (row < 1 || m_ui.files->TextMatrix(row, CmemColumn::FileName).isEmpty())
        return;
    ListCmemDetail(row);
}

void CmemScreen::filterChosen(int filter)
{
    if (filter == m_filter)
        return;
    // Stored before the call, since ListCmemDetail reads it from the member. With no valid row
    // selected, the new filter still holds for the next file listed.
    m_filter = filter;
    ListCmemDetail(m_ui.files->Row());
}

void CmemScreen::openCreation()
{
    // Uses the count of the last reloadList, not a new query.
    if (m_due > 0) {
        if (m_opener)
            m_opener->show(core::ScreenId::CardMemberCreate);
    } else {
        m_context.messages().show(u"신규신청 또는 해지 대상이 없습니다."_s);
    }
}

void CmemScreen::sendSms()
{
    const int row = m_ui.files->Row();
    const QString name = row >= 1 ? m_ui.files->TextMatrix(row, CmemColumn::FileName) : QString();
    if (name.isEmpty()) {
        m_context.messages().show(u"SMS 대상이 없습니다."_s);
        return;
    }
    // One filled column is enough, creation or deletion; the notice is refused only when both are
    // empty.
    if (m_ui.files->TextMatrix(row, CmemColumn::CreatedOk).isEmpty()
        && m_ui.files->TextMatrix(row, CmemColumn::DeletedOk).isEmpty()) {
        m_context.messages().show(u"신규해지파일은 신규신청완료, 해지신청완료만 SMS전송이 가능합니다."_s);
        return;
    }
    sms::showFileNotice(m_context, m_sms, this, name, sms::NoticeKind::CardRegistration);
}

} // namespace velto::card
