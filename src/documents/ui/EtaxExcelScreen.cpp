#include "documents/ui/EtaxExcelScreen.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/CodeLists.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/OrgFilters.h"
#include "export/MemberColumns.h"
#include "documents/ui/EtaxWorkbookExport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

QString usageNotes()
{
    const QStringList lines{
        u"※ 사용방법 안내"_s,
        u"1. 엑셀을 이용하여 TrusBill Agent 프로그램으로 전자세금계산서를 발행하는 기능입니다."_s,
        u"2. VeltoBill 프로그램을 통해 고객들의 세금계산서를 발행하신 후 아래의 내역에서 조회하여 엑셀변환하시면 됩니다."_s,
        u"3. TrusBill을 사용하기 위해서는 TrusBill서비스에 가입해야 합니다. (회원가입버튼 클릭시 TrusBill 사이트 접속)"_s,
    };
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

QComboBox* combo(QWidget* parent, const QString& name, const QStringList& texts = {}, const QList<int>& keys = {})
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int i = 0; i < texts.size(); ++i)
        c->addItem(texts[i], keys.isEmpty() ? i : keys[i]);
    return c;
}

QLabel* label(QWidget* parent, const QString& text, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A grid filled from a statement with the columns' titles, widths and alignments.
int fillFrom(core::Database& db, platform::FlexGrid& grid, const EtaxStatement& st,
             const QList<core::GridColumn>& columns)
{
    core::releaseRows(grid);
    core::Recordset rs;
    db.OpenRecordset(st.sql, st.values, rs);
    core::fillGrid(grid, rs, columns);
    grid.setRow(1);
    return rs.RecordCount();
}

} // namespace

EtaxExcelScreen::EtaxExcelScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc59"_s);
    setWindowTitle(u"전자세금계산서 발행대상 엑셀변환"_s);
    auto* root = new QVBoxLayout(this);
    root->addWidget(label(this, u"▶ 부가서비스 > 전자세금계산서 발행대상 엑셀변환"_s, u"Label1"_s));

    m_rePan = new QWidget(this);
    m_rePan->setObjectName(u"rePan"_s);
    m_rePan->setToolTip(u"전자세금계산서 발행대상 엑셀변환"_s);
    auto* filters = new QGridLayout(m_rePan);
    m_Combo1 = combo(m_rePan, u"Combo1"_s, {u"매출(원장) 기준"_s, u"수금(원장) 기준"_s, u"매출예정액 기준"_s});
    m_Combo4 = combo(m_rePan, u"Combo4"_s, {u"영수"_s, u"청구"_s});
    m_Combo2 = combo(m_rePan, u"Combo2"_s, {u"국세청_홈택스"_s, u"가비아_하이웍스빌"_s, u"금결원_TrusBill"_s});
    m_Combo3 = combo(m_rePan, u"Combo3"_s);
    m_Combo5 = combo(m_rePan, u"Combo5"_s, {u"전체"_s, u"정상"_s, u"보류"_s, u"해지"_s}, {0, 1, 3, 2});
    for (int i = 0; i < 3; ++i) {
        m_DT1[i] = new QDateEdit(m_rePan);
        m_DT1[i]->setObjectName(u"DT1_"_s + QString::number(i));
        m_DT1[i]->setCalendarPopup(true);
        m_DT1[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    for (int i = 1; i <= 3; ++i)
        m_cbo1[i] = combo(m_rePan, u"cbo1_"_s + QString::number(i));
    m_Label4_2 = label(m_rePan, u"조 회 기 간"_s, u"Label4_2"_s);
    m_tilde = label(m_rePan, u"∼"_s);
    m_scrBTN0 = new QPushButton(u"검색"_s, m_rePan);
    m_scrBTN0->setObjectName(u"scrBTN_0"_s);

    filters->addWidget(label(m_rePan, u"발행 기준 / 발행 구분"_s), 0, 0);
    filters->addWidget(m_Combo1, 0, 1);
    filters->addWidget(m_Combo4, 0, 2);
    filters->addWidget(label(m_rePan, u"발 행 기 관"_s), 0, 3);
    filters->addWidget(m_Combo2, 0, 4, 1, 2);
    filters->addWidget(m_Label4_2, 1, 0);
    filters->addWidget(m_DT1[0], 1, 1);
    filters->addWidget(m_tilde, 1, 2);
    filters->addWidget(m_DT1[1], 1, 3);
    filters->addWidget(m_Combo5, 1, 4);
    filters->addWidget(label(m_rePan, u"작 성 일 자"_s), 2, 0);
    filters->addWidget(m_DT1[2], 2, 1);
    filters->addWidget(label(m_rePan, u"수 금 방 식"_s), 2, 3);
    filters->addWidget(m_Combo3, 2, 4);
    filters->addWidget(label(m_rePan, u"지       사"_s), 3, 0);
    filters->addWidget(m_cbo1[1], 3, 1);
    filters->addWidget(label(m_rePan, u"대  리  점"_s), 3, 2);
    filters->addWidget(m_cbo1[2], 3, 3);
    filters->addWidget(label(m_rePan, u"담  당  자"_s), 3, 4);
    filters->addWidget(m_cbo1[3], 3, 5);
    filters->addWidget(m_scrBTN0, 0, 6, 4, 1);
    m_Text3 = new QPlainTextEdit(m_rePan);
    m_Text3->setObjectName(u"Text3"_s);
    m_Text3->setReadOnly(true);
    // The notes go under the filters, across their width: beside them the
    // screen would be wider than a 1024-pixel display leaves it.
    m_Text3->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_Text3->setFixedHeight(m_Text3->fontMetrics().lineSpacing() * 5 + 8);
    filters->addWidget(m_Text3, 4, 0, 1, 7);
    root->addWidget(m_rePan);

    m_summary = new QWidget(this);
    m_summary->setObjectName(u"Shape1_0"_s);
    auto* summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(0, 0, 0, 0);
    m_rtnSearch = label(this, u"건"_s, u"rtnSearch"_s);
    m_MSH1 = new platform::FlexGrid(m_summary);
    m_MSH1->setObjectName(u"MSH1"_s);
    m_MSH1->setSortOnHeaderClick(false);
    summary->addWidget(m_MSH1);
    root->addWidget(m_rtnSearch);
    root->addWidget(m_summary, 1);

    auto* detailBar = new QHBoxLayout;
    m_Label8 = label(this, u"상세 내역"_s, u"Label8"_s);
    m_Label3 = label(this, {}, u"Label3"_s);
    m_rtnSearch2 = label(this, u"건"_s, u"rtnSearch2"_s);
    m_imgSubmnu2 = new QToolButton(this);
    m_imgSubmnu2->setObjectName(u"imgSubmnu_2"_s);
    m_imgSubmnu2->setText(u"엑셀변환"_s);
    detailBar->addWidget(m_Label8);
    detailBar->addWidget(m_Label3, 1);
    detailBar->addWidget(m_rtnSearch2);
    detailBar->addWidget(m_imgSubmnu2);
    root->addLayout(detailBar);
    m_MSH2 = new platform::FlexGrid(this);
    m_MSH2->setObjectName(u"MSH2"_s);
    root->addWidget(m_MSH2, 2);

    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_MSH1);
    m_context.wheelHook().follow(m_MSH2);

    connect(m_Combo1, &QComboBox::currentIndexChanged, this, &EtaxExcelScreen::basisChanged);
    connect(m_Combo2, &QComboBox::currentIndexChanged, this, &EtaxExcelScreen::clearIssueGrids);
    connect(m_scrBTN0, &QPushButton::clicked, this, &EtaxExcelScreen::search);
    connect(m_imgSubmnu2, &QToolButton::clicked, this, &EtaxExcelScreen::exportClicked);
    connect(m_MSH1, &QTableView::clicked, this, [this](const QModelIndex&) { summaryReleased(); });

    // Opening.
    const QDate today = m_context.clock().pcNow().date();
    m_DT1[0]->setDate(QDate(today.year(), today.month(), 1));
    m_DT1[1]->setDate(today);
    m_DT1[2]->setDate(today);
    m_taxCode = readTaxInvoiceCode(m_db);
    if (m_taxCode.isEmpty())
        m_context.messages().show(u"영수처리방식에 \"세금계산서\" 이 없습니다."_s);
    (void)shared::FillClientCodeCombo(m_db, m_Combo3, u"settleacnt"_s, true);

    m_cascade = std::make_unique<shared::OrgFilterCascade>(m_context);
    m_cascade->follow({m_cbo1[1], m_cbo1[2], m_cbo1[3]}, this);
    // After the cascade has refilled the lists under the changed one.
    for (int i = 1; i <= 3; ++i)
        connect(m_cbo1[i], &QComboBox::currentIndexChanged, this, [this, i](int) { orgChanged(i); });
    m_cascade->fillBranches();

    m_Combo1->setCurrentIndex(-1);
    m_Combo1->setCurrentIndex(0);
    m_Combo2->setCurrentIndex(-1);
    m_Combo2->setCurrentIndex(0);
    m_Combo4->setCurrentIndex(1);
    m_Text3->setPlainText(usageNotes());
}

EtaxExcelScreen::~EtaxExcelScreen() = default;

QList<QWidget*> EtaxExcelScreen::commands() const
{
    return {m_scrBTN0, m_imgSubmnu2, m_Combo1, m_Combo2, m_MSH1};
}

EtaxFilters EtaxExcelScreen::filters() const
{
    EtaxFilters f;
    f.basis = static_cast<EtaxBasis>(std::max(0, m_Combo1->currentIndex()));
    f.service = static_cast<EtaxService>(std::max(0, m_Combo2->currentIndex()));
    f.receipt = m_Combo4->currentIndex() == 0;
    f.issueDate = m_DT1[2]->date();
    f.from = m_DT1[0]->date();
    f.to = m_DT1[1]->date();
    if (m_Combo3->currentIndex() > 0)
        f.settleCode = m_Combo3->currentData().toInt();
    f.memberState = m_Combo5->currentData().toInt();
    if (m_cbo1[1]->currentIndex() > 0)
        f.org.branch = m_cbo1[1]->currentData().toInt();
    if (m_cbo1[2]->currentIndex() > 0)
        f.org.agency = m_cbo1[2]->currentData().toInt();
    if (m_cbo1[3]->currentIndex() > 0) {
        const QString manager = m_cbo1[3]->currentText();
        f.org.manager = manager == u"없음"_s ? QString() : manager;
    }
    f.taxCode = m_taxCode;
    return f;
}

void EtaxExcelScreen::clearIssueGrids()
{
    for (platform::FlexGrid* grid : {m_MSH1, m_MSH2}) {
        grid->Clear();
        grid->setRows(2);
    }
    m_rtnSearch->setText(u"건"_s);
    m_rtnSearch2->setText(u"건"_s);
}

void EtaxExcelScreen::basisChanged()
{
    clearIssueGrids();
    const bool planned = m_Combo1->currentIndex() == static_cast<int>(EtaxBasis::Planned);
    for (QWidget* w :
         QList<QWidget*>{m_summary, m_rtnSearch, m_Label8, m_Label3, m_rtnSearch2, m_DT1[0], m_DT1[1], m_tilde})
        w->setVisible(!planned);
    m_Combo5->setVisible(planned);
    if (planned) {
        m_Combo4->setCurrentIndex(1);
        m_Label4_2->setText(u"발 행 대 상"_s);
        m_Combo5->setCurrentIndex(1);
    } else {
        m_Label4_2->setText(u"조 회 기 간"_s);
    }
}

void EtaxExcelScreen::orgChanged(int list)
{
    QComboBox* c = m_cbo1[list];
    const QString last = c->property("Tag").toString().trimmed();
    if (!last.isEmpty() && last != c->currentText().trimmed())
        clearIssueGrids();
}

void EtaxExcelScreen::search()
{
    ListdataLoad();
    if (m_Combo1->currentIndex() != static_cast<int>(EtaxBasis::Planned)) {
        m_MSH2->setRows(1);
        m_MSH2->setRows(2);
    }
}

void EtaxExcelScreen::ListdataLoad()
{
    const EtaxFilters f = filters();
    if (f.basis == EtaxBasis::Planned) {
        loadIssuePlanned();
        return;
    }
    const core::SessionState& s = m_db.session();
    const EtaxStatement count = etaxPostingCountStatement(s, f);
    if (m_db.QueryValue(count.sql, count.values).toLongLong() == 0) {
        m_MSH1->Clear();
        m_MSH1->setCols(9);
        m_MSH1->setRows(2);
        m_MSH1->setFixedRows(1);
        m_rtnSearch->setText(u"0 건"_s);
        return;
    }
    const EtaxStatement st = etaxSummaryStatement(s, f, shared::settleMethodCaseSql(m_db, u"pay_pross.settle_code"_s));
    const int rows = fillFrom(m_db, *m_MSH1, st, etaxSummaryColumns());
    m_rtnSearch->setText(QString::number(rows) + u" 건"_s);
    for (int i = 1; i <= 3; ++i)
        m_cbo1[i]->setProperty("Tag", m_cbo1[i]->currentText());
}

void EtaxExcelScreen::summaryReleased()
{
    const int row = m_MSH1->Row();
    if (row >= 1 && !m_MSH1->TextMatrix(row, 0).isEmpty())
        loadIssuePaid(row);
}

std::optional<EtaxSupplier> EtaxExcelScreen::supplierFor(const EtaxFilters& f)
{
    if (f.service == EtaxService::TrusBill) {
        m_context.messages().show(trusBillNotReadyText());
        return std::nullopt;
    }
    std::optional<EtaxSupplier> supplier = lookupSupplier(m_db);
    if (!supplier)
        m_context.messages().show(supplierMissingText());
    return supplier;
}

void EtaxExcelScreen::loadIssuePaid(int row)
{
    if (row < 1 || m_MSH1->Cols() < 3 || row >= m_MSH1->Rows() || m_MSH1->TextMatrix(row, 0).isEmpty())
        return;
    const EtaxFilters f = filters();
    const std::optional<EtaxSupplier> supplier = supplierFor(f);
    if (!supplier)
        return;
    const QString day = m_MSH1->TextMatrix(row, 0);
    const EtaxStatement st =
        issuePaidStatement(m_db.session(), f, *supplier, day, m_MSH1->TextMatrix(row, m_MSH1->Cols() - 1));
    m_Label8->setText(paidHeading(day, f.basis));
    m_Label3->setText(paidNote(f));
    m_Text3->setPlainText(st.sql);
    const int rows = fillFrom(m_db, *m_MSH2, st, etaxUploadColumns(f.service));
    m_rtnSearch2->setText(QString::number(rows) + u" 건 "_s);
}

void EtaxExcelScreen::loadIssuePlanned()
{
    const EtaxFilters f = filters();
    const std::optional<EtaxSupplier> supplier = supplierFor(f);
    if (!supplier)
        return;
    const EtaxStatement st = issuePlannedStatement(m_db.session(), f, *supplier, m_db.session().MemberColumnSql[64]);
    m_Label8->setText(u"매출예정액 기준 상세내역"_s);
    m_Label3->clear();
    m_Text3->setPlainText(st.sql);
    const int rows = fillFrom(m_db, *m_MSH2, st, etaxUploadColumns(f.service));
    m_rtnSearch->setText(QString::number(rows) + u" 건 "_s);
}

void EtaxExcelScreen::exportClicked()
{
    const QString title = m_Combo2->currentText() + u"_전자세금계산서"_s;
    if (!exportIssueXls(m_context, *m_MSH2, title, commands()))
        m_context.messages().show(u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s,
                                  platform::Buttons::Ok, platform::MessageBox::programTitle());
}

} // namespace velto::documents
