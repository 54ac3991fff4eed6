/*
 * Builds the SMS usage screen, runs its search and exports the grid. The constructor lays out the
 * filters, sets the dates to the server's current month and opens the SMS connection, which the
 * destructor closes. A search derives table names from the two dates, keeps those that
 * ExistingSmsTables returns, has a query built from the filter texts, then fills the grid and the
 * count. The export takes what the grid holds at that moment, so it follows the last search and
 * not filters changed since.
 */
#include "reports/ui/SmsUsageScreen.h"

#include "platform/ProgramEnd.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "shared/ui/FileScreenParts.h"
#include "export/ui/ExportGridToExcel.h"
#include "sms/SmsSender.h"
#include "reports/SmsUsageReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// The parent owns the combo. The first item is preselected, so the order in which a caller lists
// the items also decides the filter's default.
QComboBox* list(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    return combo;
}

} // namespace

SmsUsageScreen::SmsUsageScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_sms(std::make_unique<sms::SmsModule>(context))
{
    setObjectName(u"frmDoc46"_s);
    for (int i = 0; i < 2; ++i) {
        m_dates[i] = new QDateEdit(this);
        m_dates[i]->setObjectName(u"DT1_"_s + QString::number(i));
        m_dates[i]->setCalendarPopup(true);
        m_dates[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    // The item texts themselves are handed to smsUsageQuery, so a changed caption changes the
    // query's input as well as the display.
    m_result =
        list(u"Combo3"_s, {u"전송완료"_s, u"전송전"_s, u"음영지역"_s, u"번호오류"_s, u"기타에러"_s, u"전체"_s}, this);
    m_type = list(u"Combo2"_s, {u"전체"_s, u"SMS"_s, u"LMS"_s}, this);
    // The first item has to stay the one without a condition: listMessages asks for a search text
    // as soon as the index is above 0.
    m_field =
        list(u"Combo1"_s, {u"전체"_s, u"내용"_s, u"수신자명"_s, u"수신번호"_s, u"발신번호"_s, u"납부자번호"_s}, this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"Text1"_s);
    auto* searchButton = new QPushButton(u"조회"_s, this);
    searchButton->setObjectName(u"scrBTN_0"_s);
    m_count = new QLabel(u"건 "_s, this);
    m_count->setObjectName(u"rtnSearch2"_s);
    auto* excel = new QToolButton(this);
    excel->setObjectName(u"imgSubmnu_0"_s);
    excel->setText(u"엑셀"_s);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"조 회 기 간"_s, this));
    filterRow->addWidget(m_dates[0]);
    filterRow->addWidget(new QLabel(u"∼"_s, this));
    filterRow->addWidget(m_dates[1]);
    filterRow->addWidget(new QLabel(u"송신상태 & 구분"_s, this));
    filterRow->addWidget(m_result);
    filterRow->addWidget(m_type);
    filterRow->addWidget(m_field);
    filterRow->addWidget(m_text, 1);
    filterRow->addWidget(searchButton);
    auto* countRow = new QHBoxLayout;
    countRow->addStretch();
    countRow->addWidget(m_count);
    countRow->addWidget(excel);
    m_messages = new platform::FlexGrid(this);
    m_messages->setObjectName(u"MSH1"_s);

    auto* layout = new QVBoxLayout(this);
    shared::addScreenHeading(layout, this, u"▶ 통계,보고서 > SMS 사용 현황"_s, u"SMS 사용 현황"_s);
    layout->addLayout(filterRow);
    layout->addLayout(countRow);
    layout->addWidget(m_messages, 1);

    connect(searchButton, &QPushButton::clicked, this, &SmsUsageScreen::listMessages);
    connect(excel, &QToolButton::clicked, this, &SmsUsageScreen::exportList);
    if (context.session().WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_messages);
        m_messages->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    }

    // The server's calendar month.
    shared::ServerNow(context.db());
    const QDate today = shared::lastServerTime(context.session()).date();
    // Both ends come from the first of the next month, so month lengths and leap years need no
    // table. For 2024-02-15, next is 2024-03-01, the end is 2024-02-29 and the start is
    // 2024-02-01.
    const QDate next = QDate(today.year(), today.month(), 1).addMonths(1);
    m_dates[1]->setDate(next.addDays(-1));
    m_dates[0]->setDate(next.addMonths(-1));
    if (!m_sms->OpenSmsConnection()) {
        m_context.messages().show(u"SMS 서버에 연결하지 못했습니다. 잠시후 다시 시도 하십시오."_s);
        m_context.programEnd().now(0);
    }
}

SmsUsageScreen::~SmsUsageScreen()
{
    m_sms->CloseSmsConnection();
}

// Leaves one header row and one blank row, so the grid keeps its shape when there is nothing to
// list.
void SmsUsageScreen::emptyList()
{
    m_messages->Clear();
    m_messages->setRows(2);
    m_messages->setFixedCols(0);
    m_messages->setFixedRows(1);
    m_count->setText(u"0 건 "_s);
}

void SmsUsageScreen::listMessages()
{
    const QDate from = m_dates[0]->date();
    const QDate to = m_dates[1]->date();
    // With no table for the period there is nothing to query, so the list is emptied before the
    // search text is even looked at.
    const QStringList tables = ExistingSmsTables(*m_sms, smsMonthTables(from, to));
    if (tables.isEmpty()) {
        emptyList();
        return;
    }
    const QString text = cleanSmsSearchText(m_text->text());
    // The cleaned text goes back into the field, so the user sees what is really searched for. A
    // text that cleaning empties counts as missing in the check below.
    m_text->setText(text);
    if (text.isEmpty() && m_field->currentIndex() > 0) {
        m_context.messages().show(QString::fromUtf16(kSmsNeedsTextText));
        return;
    }
    const SmsUsageQuery q = smsUsageQuery(tables, {from, to, m_result->currentText(), m_type->currentText(),
                                                   m_field->currentText(), text, m_context.session().ClientNumber});
    core::Recordset rs;
    m_sms->OpenSmsRecordset(q.sql, q.values, rs);
    // A recordset that is still closed after the call means the query failed, which ends the
    // program; an empty result is an open recordset and passes.
    if (!rs.isOpen())
        m_context.programEnd().now(0);
    core::fillGrid(*m_messages, rs, smsUsageColumns());
    m_count->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    m_messages->setRow(1);
}

void SmsUsageScreen::exportList()
{
    exporting::ExportGridToExcel(m_context, *m_messages, u"보고서_SMS사용내역"_s, m_messages->Cols() - 1, false);
}

} // namespace velto::reports
