/*
 * Builds and drives the common parts of the file screens. Two builders, one for creation screens
 * and one for request-file screens, create the widgets under the given screen and return a struct
 * of plain pointers. The later calls that load, fill or clear a screen take that struct to find
 * their controls, so a builder must have run first and the struct is usable only while the screen
 * lives. HeldCommands works apart from the builders: it ties a hold on the screen's commands to
 * callbacks that a file step runs.
 */
#include "shared/ui/FileScreenParts.h"

#include "platform/EventTurns.h"
#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/LineFindPanel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// Enter in a date box moves on as Tab does; the box never sees the key.
class EnterMovesOn final : public QObject
{
public:
    explicit EnterMovesOn(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* box = qobject_cast<QWidget*>(watched);
            // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both
            // are tested.
            if (box && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                box->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QToolButton* toolButton(QWidget* screen, const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(screen);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    return button;
}

} // namespace

void addScreenHeading(QBoxLayout* layout, QWidget* screen, const QString& path, const QString& caption)
{
    auto* pathLabel = new QLabel(path, screen);
    pathLabel->setObjectName(u"Label1"_s);
    auto* titlePanel = new QFrame(screen);
    titlePanel->setObjectName(u"rePan"_s);
    titlePanel->setFrameShape(QFrame::StyledPanel);
    auto* titleLayout = new QHBoxLayout(titlePanel);
    auto* title = new QLabel(caption, titlePanel);
    title->setObjectName(u"Label2"_s);
    // A copy of the label's font is made bold and set back, so its family and size stay as they
    // were.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Equal stretches before and after the title keep it in the middle at any width.
    titleLayout->addStretch();
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    layout->addWidget(pathLabel);
    layout->addWidget(titlePanel);
}

std::array<QDateEdit*, 2> makePeriodBoxes(QWidget* screen)
{
    // One filter serves both boxes: it keeps no state, as the watched box arrives with each event.
    // The screen owns it.
    auto* enter = new EnterMovesOn(screen);
    std::array<QDateEdit*, 2> boxes{};
    for (int i = 0; i < 2; ++i) {
        boxes[i] = new QDateEdit(screen);
        boxes[i]->setObjectName(u"DT1_"_s + QString::number(i));
        boxes[i]->setCalendarPopup(true);
        boxes[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        boxes[i]->installEventFilter(enter);
    }
    return boxes;
}

FileCreateControls buildFileCreateScreen(QWidget* screen, const QString& path, const QString& caption,
                                         const QString& dateLabel, const QStringList& menu,
                                         const std::function<void(int index)>& click, const QString& notice)
{
    FileCreateControls c;
    auto* layout = new QVBoxLayout(screen);
    addScreenHeading(layout, screen, path, caption);

    auto* dateRow = new QHBoxLayout;
    auto* label = new QLabel(dateLabel, screen);
    label->setObjectName(u"Label5"_s);
    c.date = new QDateEdit(screen);
    c.date->setObjectName(u"DT1"_s);
    c.date->setCalendarPopup(true);
    c.date->setDisplayFormat(u"yyyy-MM-dd"_s);
    c.laterDate = new QCheckBox(u"생성일자 강제 지정(생성일자에 파일을 업로드해야 합니다.)"_s, screen);
    c.laterDate->setObjectName(u"Check2"_s);
    c.count = new QLabel(u"0 건"_s, screen);
    c.count->setObjectName(u"rtnSearch"_s);
    dateRow->addWidget(label);
    dateRow->addWidget(c.date);
    dateRow->addWidget(c.laterDate);
    dateRow->addStretch();
    dateRow->addWidget(c.count);
    layout->addLayout(dateRow);

    if (!notice.isEmpty()) {
        c.notice = new QLabel(notice, screen);
        c.notice->setObjectName(u"Label3"_s);
        layout->addWidget(c.notice);
    }
    c.grid = new platform::FlexGrid(screen);
    c.grid->setObjectName(u"MSH1"_s);
    layout->addWidget(c.grid, 1);

    auto* menuRow = new QHBoxLayout;
    c.menu = addMenuButtons(menuRow, screen, menu, click);
    menuRow->addStretch();
    layout->addLayout(menuRow);
    return c;
}

void showFileTargets(const FileCreateControls& ui, const QList<core::GridColumn>& columns,
                     const QList<QStringList>& cells, qint64 count)
{
    core::fillGrid(*ui.grid, columns, cells);
    // Row 0 is the heading, so the first target is row 1.
    ui.grid->setRow(1);
    // The count is shown as given and is not compared with the number of cells passed.
    ui.count->setText(QString::number(count) + u" 건"_s);
}

void setFileDate(QDateEdit* box, const QDate& date, bool laterAllowed)
{
    // Widen the bounds before the value, so the value is never clamped to the old ones.
    box->setDateRange(date, laterAllowed ? QDate(9999, 12, 31) : date);
    // For example, a box bound to 5 March alone would stay on 5 March if it were given 10 March
    // before its range had moved.
    box->setDate(date);
}

// The buttons come back in the order of the texts, so the position in the list, the number in the
// object name and the index passed to click agree.
QList<QPushButton*> addMenuButtons(QBoxLayout* row, QWidget* screen, const QStringList& texts,
                                   const std::function<void(int index)>& click)
{
    QList<QPushButton*> buttons;
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QPushButton(texts[i], screen);
        button->setObjectName(u"scrmenu_"_s + QString::number(i));
        shared::BoldOnHover::install(button);
        row->addWidget(button);
        // Calling an empty std::function throws, so without a handler nothing is connected. The
        // lambda holds its own copy of click and can run long after this call; naming the screen
        // as context ends the connection when the screen is destroyed.
        if (click)
            QObject::connect(button, &QPushButton::clicked, screen, [click, i] { click(i); });
        buttons.append(button);
    }
    return buttons;
}

// The function returned refers to this object and must not be called after it is gone. Once the
// hold has been released, a turn does nothing.
std::function<void()> HeldCommands::turn()
{
    return [this] {
        if (m_yield)
            (*m_yield)();
    };
}

// Wraps a step so that the hold ends first. A step that reloads the screen would otherwise set its
// commands while they are still held. Calling the wrapper again finds no hold to end and still
// runs the step. Like turn, it refers to this object.
std::function<void()> HeldCommands::releasing(std::function<void()> step)
{
    return [this, step = std::move(step)] {
        m_yield.reset();
        step();
    };
}

// In an MDI area the screen is the inner widget of a QMdiSubWindow, and closing it alone would
// leave the frame standing. With another kind of parent, or none, the cast gives null and the
// screen itself is closed.
void closeScreenWindow(QWidget* screen)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        frame->close();
    else
        screen->close();
}

// Below the heading, the rows and panels are created first and put into the layout together near
// the end, so the order on the screen is that of the closing addLayout and addWidget calls, not
// that of creation. The screen must not have a layout yet.
FileScreenControls buildFileScreen(QWidget* screen, const FileScreenTexts& texts)
{
    FileScreenControls c;
    auto* layout = new QVBoxLayout(screen);
    addScreenHeading(layout, screen, texts.path, texts.caption);

    // The period and the file list.
    auto* periodRow = new QHBoxLayout;
    auto* periodLabel = new QLabel(texts.periodLabel, screen);
    periodLabel->setObjectName(u"Label4_2"_s);
    periodRow->addWidget(periodLabel);
    c.period = makePeriodBoxes(screen);
    // A "from" date after the "to" date becomes the "to" date.
    for (QDateEdit* box : c.period) {
        // Both boxes run the same check. With "from" on 20 May and "to" moved to 10 May, "from" is
        // set to 10 May; that signals once more, and the second pass finds equal dates and stops.
        QObject::connect(box, &QDateEdit::dateChanged, screen, [from = c.period[0], to = c.period[1]](const QDate&) {
            if (from->date() > to->date())
                from->setDate(to->date());
        });
    }
    auto* tilde = new QLabel(u"∼"_s, screen);
    tilde->setObjectName(u"Label5"_s);
    c.search = new QPushButton(u"조회"_s, screen);
    c.search->setObjectName(u"btnsearch"_s);
    periodRow->addWidget(c.period[0]);
    periodRow->addWidget(tilde);
    periodRow->addWidget(c.period[1]);
    periodRow->addWidget(c.search);
    periodRow->addStretch();
    c.count = new QLabel(u"건 "_s, screen);
    c.count->setObjectName(u"rtnSearch"_s);
    c.exportFiles = toolButton(screen, u"imgSubmnu"_s, u"엑셀"_s, u"엑셀(텍스트)변환"_s);
    c.sms = toolButton(screen, u"imgsms"_s, u"SMS"_s, u"SMS 발송"_s);
    periodRow->addWidget(c.count);
    periodRow->addWidget(c.sms);
    periodRow->addWidget(c.exportFiles);
    c.files = new platform::FlexGrid(screen);
    c.files->setObjectName(u"MSH1"_s);

    // The detail heading, the result filter and the detail.
    auto* detailRow = new QHBoxLayout;
    c.heading = new QLabel(texts.detailHeading, screen);
    c.heading->setObjectName(u"Label3"_s);
    detailRow->addWidget(c.heading);
    detailRow->addStretch();
    for (int i = 0; i < texts.filters.size(); ++i) {
        // Radio buttons under one parent exclude each other by Qt's default, so no button group is
        // needed.
        auto* option = new QRadioButton(texts.filters[i], screen);
        option->setObjectName(u"Option1_"_s + QString::number(i));
        detailRow->addWidget(option);
        c.filters.append(option);
    }
    // A screen may have no filter texts; the first entry exists only when the list is not empty.
    if (!c.filters.isEmpty())
        c.filters[0]->setChecked(true);
    c.count2 = new QLabel(u"건 "_s, screen);
    c.count2->setObjectName(u"rtnSearch2"_s);
    detailRow->addWidget(c.count2);
    c.detailButtons[0] = toolButton(screen, u"imgSubmnu2_0"_s, u"엑셀"_s, u"엑셀(텍스트)변환"_s);
    c.detailButtons[1] = toolButton(screen, u"imgSubmnu2_1"_s, u"항목"_s, u"조회 항목 설정"_s);
    detailRow->addWidget(c.detailButtons[0]);
    detailRow->addWidget(c.detailButtons[1]);
    c.detail = new platform::FlexGrid(screen);
    c.detail->setObjectName(u"MSH2"_s);

    // The menu.
    auto* menuRow = new QHBoxLayout;
    // No click handler is passed, so the buttons in c.menu still have to be connected by the
    // caller.
    c.menu = addMenuButtons(menuRow, screen, texts.menu);
    menuRow->addStretch();
    c.findSet = new QPushButton(u"조회 설정"_s, screen);
    c.findSet->setObjectName(u"cmd_FindSet"_s);
    c.rollback = new QPushButton(texts.rollback, screen);
    c.rollback->setObjectName(texts.rollbackName);
    menuRow->addWidget(c.findSet);
    menuRow->addWidget(c.rollback);

    // The find panel (support mode).
    c.findPanel = new LineFindPanel(u"설정"_s, texts.findGuide, screen);

    // The busy panel of the result application.
    c.busy = new QFrame(screen);
    c.busy->setObjectName(u"span2"_s);
    c.busy->setFrameShape(QFrame::StyledPanel);
    auto* busyLayout = new QHBoxLayout(c.busy);
    auto* busyText = new QLabel(texts.busy, c.busy);
    busyText->setObjectName(u"Label7"_s);
    busyLayout->addWidget(busyText, 0, Qt::AlignCenter);
    // A hidden widget takes no room in its layout, so no gap shows between the file list and the
    // detail until the panel appears.
    c.busy->hide();

    layout->addLayout(periodRow);
    // The two grids share the spare height 2 to 3: of 500 pixels, about 200 go to the files and
    // 300 to the detail.
    layout->addWidget(c.files, 2);
    layout->addWidget(c.busy);
    layout->addLayout(detailRow);
    layout->addWidget(c.detail, 3);
    layout->addWidget(c.findPanel);
    layout->addLayout(menuRow);

    c.rollbackShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), screen);
    c.rollbackShortcut->setObjectName(u"rollbackShortcut"_s);
    // The shortcut answers only while the focus is in this screen or its children, so screens open
    // side by side can each have their own Ctrl+F10.
    c.rollbackShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    return c;
}

// Expects the controls of a finished buildFileScreen; the pointers are used without a test.
void loadFileScreen(core::AppContext& context, QWidget* screen, const FileScreenControls& ui)
{
    core::Database& db = context.db();
    const core::SessionState& s = db.session();
    if (s.WheelHookEnabled) {
        context.wheelHook().followActivation(screen);
        context.wheelHook().follow(ui.files);
        context.wheelHook().follow(ui.detail);
    }
    ui.rollback->setVisible(s.SupportMode);
    ui.findSet->setVisible(s.SupportMode);
    // Called for its effect, as its result is not used: the session's last server time is read
    // right after it.
    shared::ServerNow(db);
    const QDate today = shared::lastServerTime(s).date();
    // The blockers keep dateChanged silent until the function ends, so neither the from/to check
    // nor another handler runs on a half-set period. With a server date of 15 August the period is
    // 1 May to 31 August.
    const QSignalBlocker a(ui.period[0]);
    const QSignalBlocker b(ui.period[1]);
    ui.period[1]->setDate(filePeriodTo(today));
    ui.period[0]->setDate(filePeriodFrom(today));
}

void clearFileDetail(const FileScreenControls& ui)
{
    ui.count2->clear();
    ui.detail->Clear();
    // The fixed row counts among the rows, so two rows are the heading and one blank line.
    ui.detail->setFixedRows(1);
    ui.detail->setRows(2);
}

// Hands the counter label and the bar back through status and bar, replacing what those pointers
// held. Both belong to the panel and go with it. The panel is put into no layout of the parent, so
// placing it is left to the caller.
QFrame* listBusyPanel(QWidget* parent, const QString& name, const QString& caption, QLabel*& status, QProgressBar*& bar,
                      const QString& statusName, const QString& barName)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    auto* layout = new QVBoxLayout(panel);
    auto* text = new QLabel(caption, panel);
    text->setAlignment(Qt::AlignCenter);
    status = new QLabel(panel);
    status->setObjectName(statusName);
    status->setAlignment(Qt::AlignCenter);
    bar = new QProgressBar(panel);
    bar->setObjectName(barName);
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(status);
    layout->addWidget(bar);
    layout->addStretch();
    panel->hide();
    return panel;
}

void pressApplyWaiting(QPushButton* button, qint64 waiting, const std::function<void()>& apply,
                       const platform::MessageBox& messages, const QString& noneText)
{
    // A count of zero or less ends here, with the button still enabled and apply not run.
    if (waiting <= 0) {
        messages.show(noneText);
        return;
    }
    // Disabled before the first turn, so a second click handled during that turn cannot start
    // apply again. It is not enabled again here, not even after apply returns.
    button->setEnabled(false);
    platform::eventturns::take();
    apply();
    platform::eventturns::take();
}

} // namespace velto::shared
