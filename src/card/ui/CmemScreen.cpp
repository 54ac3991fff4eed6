#include "card/ui/CmemScreen.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "export/ui/ExportGridToExcel.h"
#include "sms/ResultTargets.h"
#include "card/CardTables.h"
#include "card/CmemFile.h"
#include "card/CmemList.h"
#include "transfer/ui/RollbackPasswordDialog.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::card {

CmemScreen::CmemScreen(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db()), m_sms(sms)
{
    setObjectName(u"frmDoc38"_s);
    kftcfiles::FileScreenTexts texts;
    texts.path = u"▶ 파일관리 > 신용카드 > 신규해지"_s;
    texts.caption = u"신용카드 신규해지"_s;
    texts.periodLabel = u"◈ 신규해지 일자 검색"_s;
    texts.detailHeading = u"◈ 신규/해지 상세내역"_s;
    texts.filters = {u"전체"_s, u"정상"_s, u"불능"_s};
    texts.menu = {u"신규해지 생성"_s};
    texts.rollback = u"신규해지 롤백"_s;
    texts.rollbackName = u"cmdrollCMEM"_s;
    m_ui = kftcfiles::buildFileScreen(this, texts);
    m_ui.detailButtons[0]->setObjectName(u"imgSubmnu2"_s);
    m_ui.detailButtons[1]->hide();

    for (int i = 0; i < m_ui.filters.size(); ++i)
        connect(m_ui.filters[i], &QRadioButton::clicked, this, [this, i] { filterChosen(i); });
    connect(m_ui.menu[0], &QPushButton::clicked, this, &CmemScreen::openCreation);
    connect(m_ui.search, &QPushButton::clicked, this, &CmemScreen::ListdataLoad);
    connect(m_ui.files, &QTableView::clicked, this, [this](const QModelIndex&) { fileClicked(); });
    connect(m_ui.sms, &QToolButton::clicked, this, &CmemScreen::sendSms);
    connect(m_ui.exportFiles, &QToolButton::clicked, this, &CmemScreen::exportFiles);
    connect(m_ui.detailButtons[0], &QToolButton::clicked, this, &CmemScreen::exportDetail);
    connect(m_ui.rollback, &QPushButton::clicked, this, &CmemScreen::openRollback);
    connect(m_ui.rollbackShortcut, &QShortcut::activated, this, &CmemScreen::rollbackShortcut);

    kftcfiles::loadFileScreen(context, this, m_ui);
    m_ui.findSet->hide();
    const bool card = !m_db.session().CardMerchantId.isEmpty();
    m_ui.search->setEnabled(card);
    m_ui.menu[0]->setEnabled(card);
    if (!card)
        return;
    CreateCardMemberTables(m_db);
    ListdataLoad();
}

CmemScreen::~CmemScreen() = default;

void CmemScreen::ListdataLoad()
{
    if (m_db.session().CardMerchantId.isEmpty())
        return;
    m_due = cmemDueCount(m_db);
    m_ui.menu[0]->setEnabled(m_due >= 1);
    const QDate from = m_ui.period[0]->date();
    const QDate to = m_ui.period[1]->date();
    const qint64 files = cmemFileCount(m_db, from, to);
    const channels::Listing list = ListCmemFiles(m_db, from, to);
    core::fillGrid(*m_ui.files, list.rs, list.columns);
    m_ui.files->setRow(1);
    m_ui.count->setText(QString::number(files) + u" 건 "_s);
    if (files < 1) {
        m_ui.count2->clear();
        m_ui.detail->Clear();
        m_ui.detail->setFixedRows(1);
        m_ui.detail->setRows(2);
        return;
    }
    ListCmemDetail(1);
}

void CmemScreen::ListCmemDetail(int row)
{
    if (m_db.session().CardMerchantId.isEmpty() || row < 1 || row >= m_ui.files->Rows())
        return;
    const QString name = m_ui.files->TextMatrix(row, kCmemFileName);
    m_ui.heading->setText(cmemDetailHeading(name));
    const channels::Listing lines = card::ListCmemDetail(m_db, name, static_cast<CmemLineFilter>(m_filter));
    core::fillGrid(*m_ui.detail, lines.rs, lines.columns);
    m_ui.detail->setRow(1);
    m_ui.count2->setText(lines.countText());
}

void CmemScreen::fileClicked()
{
    const int row = m_ui.files->Row();
    if (row < 1 || m_ui.files->TextMatrix(row, kCmemFileName).isEmpty())
        return;
    ListCmemDetail(row);
}

void CmemScreen::filterChosen(int filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    ListCmemDetail(m_ui.files->Row());
}

void CmemScreen::openCreation()
{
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
    const QString name = row >= 1 ? m_ui.files->TextMatrix(row, kCmemFileName) : QString();
    if (name.isEmpty()) {
        m_context.messages().show(u"SMS 대상이 없습니다."_s);
        return;
    }
    if (m_ui.files->TextMatrix(row, kCmemCreatedOk).isEmpty()
        && m_ui.files->TextMatrix(row, kCmemDeletedOk).isEmpty()) {
        m_context.messages().show(u"신규해지파일은 신규신청완료, 해지신청완료만 SMS전송이 가능합니다."_s);
        return;
    }
    kftcfiles::showFileNotice(m_context, m_sms, this, name, sms::NoticeKind::CardRegistration);
}

void CmemScreen::exportFiles()
{
    if (m_db.session().CardMerchantId.isEmpty())
        return;
    exporting::ExportGridToExcel(m_context, *m_ui.files, u"CMEMLIST"_s, m_ui.files->Cols() - 2, false);
}

void CmemScreen::exportDetail()
{
    if (m_db.session().CardMerchantId.isEmpty())
        return;
    const int row = m_ui.files->Row();
    exporting::ExportGridToExcel(m_context, *m_ui.detail,
                                 row >= 1 ? m_ui.files->TextMatrix(row, kCmemFileName) : QString(),
                                 m_ui.detail->Cols() - 1, false);
}

void CmemScreen::openRollback()
{
    if (m_opener)
        m_opener->run(core::ScreenId::CardMemberRollback);
    ListdataLoad();
}

void CmemScreen::rollbackShortcut()
{
    if (!transfer::askRollbackPassword(m_context, this))
        return;
    openRollback();
}

} // namespace velto::card
