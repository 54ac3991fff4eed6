/*
 * Shows four money figures under a title that works as the refresh button. The boxes stay empty
 * until RefreshReceivablesSummary() runs, from a click on the title or a call from outside; it
 * computes the figures from the database behind a splash window. A left click on the third box
 * opens the no-sale list as a dialog.
 */
#include "mainwin/ui/ReceivablesPanel.h"

#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/ui/SplashWindow.h"
#include "mainwin/ReceivablesSummary.h"
#include "mainwin/ui/NoSaleListWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

struct Figure
{
    const char16_t* caption;
    const char16_t* toolTip;
};

// The order is that of the boxes, which RefreshReceivablesSummary() fills by number: arrears,
// regular, not raised, scheduled. A moved row would put a caption beside another figure.
constexpr std::array<Figure, 4> kFigures{{
    {u"미납미수", u"당월 이전 발생된 매출중 미수된 금액"},
    {u"정기미수", u"당월 발생된 매출중 미수 금액"},
    {u"미매출액", u"당월 미발생된 매출 금액"},
    {u"금월예정", u"당월 총 매출 예정 금액"},
}};

// Index into kFigures and m_boxes, counted from 0: the box of the sales not raised.
constexpr int kNoSaleBox = 2;

} // namespace

ReceivablesPanel::ReceivablesPanel(core::AppContext& context, QWidget* parent)
    : QFrame(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"sbbinfo"_s);
    setFrameShape(QFrame::StyledPanel);

    auto* titlePanel = new QFrame(this);
    titlePanel->setObjectName(u"sbbtitle"_s);
    m_title = new QPushButton(u"CMS 요약 정보"_s, titlePanel);
    m_title->setObjectName(u"sbbtitlemain"_s);
    m_title->setFlat(true);
    m_title->setCursor(Qt::PointingHandCursor);
    // The highlighted look while the pointer is over the title.
    m_title->setStyleSheet(u"QPushButton#sbbtitlemain { font-weight: bold; text-align: left; padding: 3px; }"
                           u"QPushButton#sbbtitlemain:hover { background-color: #466198; color: white; }"_s);
    auto* titleLayout = new QVBoxLayout(titlePanel);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_title);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromUtf16(kFigures[i].caption), this);
        caption->setObjectName(u"Label4_"_s + QString::number(i));
        caption->setToolTip(QString::fromUtf16(kFigures[i].toolTip));
        auto* box = new QLineEdit(this);
        box->setObjectName(u"sbbintxt_"_s + QString::number(i));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(caption, i, 0);
        grid->addWidget(box, i, 1);
        m_boxes[i] = box;
    }
    m_boxes[kNoSaleBox]->setCursor(Qt::PointingHandCursor);
    // QLineEdit has no clicked signal, so the click is caught in eventFilter().
    m_boxes[kNoSaleBox]->installEventFilter(this);

    auto* lunch = new QLabel(u"점심시간 12 : 30 - 13 : 30"_s, this);
    lunch->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(titlePanel);
    layout->addLayout(grid);
    layout->addWidget(lunch);

    connect(m_title, &QPushButton::clicked, this, &ReceivablesPanel::RefreshReceivablesSummary);
}

void ReceivablesPanel::RefreshReceivablesSummary()
{
    const platform::UiYield yield({m_title});
    auto splash = std::make_unique<core::SplashWindow>(m_context);
    splash->setMessage(u"CMS 요약 조회중 입니다."_s);
    splash->show();
    // repaint() paints at once instead of waiting for the event loop, so that the message is on
    // screen before the figures are computed.
    splash->repaint();
    yield();

    const ReceivableFigures f = ComputeReceivables(m_db);
    // The boxes are written once the four figures are there; if computing them throws, they keep
    // their old texts.
    m_boxes[0]->setText(summaryMoneyText(f.arrears));
    m_boxes[1]->setText(summaryMoneyText(f.regular));
    m_boxes[2]->setText(summaryMoneyText(f.notRaised));
    m_boxes[3]->setText(summaryMoneyText(f.scheduled));

    yield();
    splash->close(); // also puts its usual line back
}

void ReceivablesPanel::showNoSaleList()
{
    // exec() returns once the dialog is closed, so the list can live on the stack.
    NoSaleListWindow list(m_context, window());
    list.exec();
}

bool ReceivablesPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since not every event is a QMouseEvent. Returning true
    // keeps the release from the line edit; other events go on to the base class.
    if (watched == m_boxes[kNoSaleBox] && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showNoSaleList();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace velto::mainwin
