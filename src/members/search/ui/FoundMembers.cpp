#include "members/search/ui/FoundMembers.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRoles.h"
#include "export/ui/ExportGridToExcel.h"
#include "members/search/ui/SmsHandOff.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::members {

QLabel* makePathLabel(const QString& path, QWidget* parent)
{
    auto* title = new QLabel(path, parent);
    title->setObjectName(u"Label1"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

QLabel* makeCountLabel(QWidget* parent)
{
    auto* count = new QLabel(u"0 건"_s, parent);
    count->setObjectName(u"rtnSearch"_s);
    return count;
}

QLabel* makeWaitPanel(QWidget* parent)
{
    auto* panel = new QLabel(u"데이타를 조회중입니다. 잠시만 기다려 주십시오."_s, parent);
    panel->setObjectName(u"span1"_s);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::Box);
    panel->hide();
    return panel;
}

void runWithWaitPanel(QLabel* panel, const QWidget* grid, const QList<QWidget*>& held,
                      const std::function<void()>& step)
{
    const platform::UiYield yield(held);
    panel->setGeometry(grid->geometry());
    panel->show();
    panel->raise();
    yield();
    step();
    yield();
    panel->hide();
}

void exportMemberGrid(core::AppContext& context, platform::FlexGrid& grid, int lastCol)
{
    exporting::ExportGridToExcel(context, grid, u"회원정보"_s, lastCol, true);
}

void keepSearchTextClean(QLineEdit* search)
{
    QObject::connect(search, &QLineEdit::textChanged, search, [search](const QString& text) {
        const QString clean = cleanSearchText(text);
        if (clean != text)
            search->setText(clean);
    });
}

void cleanSearchField(QLineEdit* search)
{
    const QString clean = cleanSearchText(search->text());
    if (clean != search->text())
        search->setText(clean);
}

FoundMembersList::FoundMembersList(core::AppContext& context, QWidget* screen, sms::SmsModule* sms)
    : m_context(context), m_screen(screen), m_sms(sms)
{
    const QString texts[] = {u"엑셀"_s, u"SMS"_s};
    const QString tips[] = {u"엑셀(텍스트)변환"_s, u"SMS 발송"_s};
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QToolButton(screen);
        m_buttons[i]->setObjectName(u"imgSubmnu_"_s + QString::number(i));
        m_buttons[i]->setText(texts[i]);
        m_buttons[i]->setToolTip(tips[i]);
    }
    QObject::connect(m_buttons[0], &QToolButton::clicked, screen, [this] { exportToExcel(); });
    QObject::connect(m_buttons[1], &QToolButton::clicked, screen, [this] { sendSms(); });
    m_grid = new platform::FlexGrid(screen);
    m_grid->setObjectName(u"MSH1"_s);
    m_grid->setSortOnHeaderClick(false);
    m_grid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    m_count = makeCountLabel(screen);
    m_busy = makeWaitPanel(screen);
    QObject::connect(m_grid, &platform::FlexGrid::headerColumnClicked, screen,
                     [this](int gridCol) { sortByColumn(gridCol); });
}

void FoundMembersList::begin()
{
    m_foundCount = 0;
    m_columns = readViewColumns(m_context);
}

void FoundMembersList::showTitlesOnly()
{
    resetMemberGrid(*m_grid, static_cast<int>(m_columns.size()));
    m_count->setText(u"0 건"_s);
    layoutMemberGrid(*m_grid, m_context.session(), m_columns);
}

void FoundMembersList::showSearch(const BuiltConditions& built, MemberOrder order, MemberOrder sendOrder)
{
    if (built.refused()) {
        m_context.messages().show(built.refusal);
        return;
    }
    const MemberConditions& where = built.where;
    const MemberSearchResult result = runMemberSearch(m_context.db(), m_columns, where, order);
    m_foundCount = result.count;
    resetMemberGrid(*m_grid, static_cast<int>(m_columns.size()));
    if (result.count == 0) {
        m_count->setText(u"0 건"_s);
        m_sendWhere = {};
    } else {
        m_count->setText(QString::number(result.count) + u" 건"_s);
        fillMemberGrid(*m_grid, result);
        m_sendWhere = {where, sendOrder};
    }
    layoutMemberGrid(*m_grid, m_context.session(), m_columns);
}

void FoundMembersList::whileSearching(const QList<QWidget*>& held, const std::function<void()>& step)
{
    runWithWaitPanel(m_busy, m_grid, held + QList<QWidget*>{m_buttons[0], m_buttons[1]}, step);
}

QString FoundMembersList::selectedMemberKey() const
{
    return m_grid->TextMatrix(m_grid->Row(), m_grid->Cols() - 1);
}

void FoundMembersList::sortByColumn(int gridCol)
{
    m_sorter.sort(*m_grid, readViewColumns(m_context), gridCol);
}

void FoundMembersList::openMember(int gridRow, std::optional<int> cardPanel)
{
    if (gridRow < 2)
        return;
    const QString key = selectedMemberKey();
    bool numeric = false;
    key.toLongLong(&numeric);
    if (!numeric || !m_opener)
        return;
    if (cardPanel)
        m_context.session().CardPanelIndex = static_cast<int16_t>(*cardPanel);
    QWidget* card = m_opener->load(core::ScreenId::CustomerCard);
    if (auto* role = dynamic_cast<core::CustomerCardRole*>(card)) {
        role->loadMember(key);
        m_opener->show(core::ScreenId::CustomerCard);
    }
}

void FoundMembersList::exportToExcel()
{
    exportMemberGrid(m_context, *m_grid, m_grid->Cols() - 2);
}

void FoundMembersList::sendSms()
{
    sendSmsToFoundMembers(m_context, m_sms, m_foundCount, m_sendWhere, m_screen);
}

} // namespace velto::members
