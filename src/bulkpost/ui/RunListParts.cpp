/*
 * Lays out the common body of a run-list screen and brings it to its first state. buildRunList
 * creates the widgets as children of the screen and returns plain pointers to them; it connects no
 * signals, so the screen wires them itself. openRunList comes after that wiring: it uses the
 * pointers, sets period and filter, and calls the screen's own load function once.
 */
#include "bulkpost/ui/RunListParts.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "ledger/BulkCollectionRuns.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

RunListControls buildRunList(QWidget* screen, const RunListTexts& texts)
{
    RunListControls ui;
    auto* path = new QLabel(texts.path, screen);
    path->setObjectName(u"Label1"_s);
    auto* panel = new QLabel(texts.caption, screen);
    panel->setObjectName(u"Label2"_s);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    panel->setAlignment(Qt::AlignCenter);

    auto* period = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        ui.dates[i] = new QDateEdit(screen);
        ui.dates[i]->setObjectName(u"DT1_"_s + QString::number(i));
        ui.dates[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        ui.dates[i]->setCalendarPopup(true);
    }
    ui.search = new QPushButton(u"검색"_s, screen);
    ui.search->setObjectName(u"btnsearch"_s);
    ui.count = new QLabel(u"0 건 "_s, screen);
    ui.count->setObjectName(u"rtnSearch"_s);
    for (int i = 0; i < 2; ++i) {
        ui.exports[i] = new QToolButton(screen);
        ui.exports[i]->setObjectName(u"imgSubmnu_"_s + QString::number(i));
        ui.exports[i]->setText(u"엑셀"_s);
        ui.exports[i]->setToolTip(u"엑셀(텍스트)변환"_s);
    }
    period->addWidget(new QLabel(texts.periodLabel, screen));
    period->addWidget(ui.dates[0]);
    period->addWidget(new QLabel(texts.periodDash, screen));
    period->addWidget(ui.dates[1]);
    period->addWidget(ui.search);
    period->addSpacing(12);
    period->addWidget(ui.count);
    period->addStretch();
    period->addWidget(ui.exports[0]);

    ui.list = new platform::FlexGrid(screen);
    ui.list->setObjectName(u"MSH1"_s);
    // Only the run list has its built-in header sort switched off; the detail grid keeps its
    // default.
    ui.list->setSortOnHeaderClick(false);
    ui.detail = new platform::FlexGrid(screen);
    ui.detail->setObjectName(u"MSH2"_s);

    auto* detailRow = new QHBoxLayout;
    ui.detailHeading = new QLabel(texts.detailHeading, screen);
    ui.detailHeading->setObjectName(u"Label3"_s);
    ui.detailCount = new QLabel(u"0 건 "_s, screen);
    ui.detailCount->setObjectName(u"rtnSearch2"_s);
    detailRow->addWidget(ui.detailHeading);
    detailRow->addSpacing(12);
    // The ids equal the array index, so idClicked hands a screen 0, 1 or 2, which it can use
    // directly as its filter number.
    ui.filterGroup = new QButtonGroup(screen);
    for (int i = 0; i < 3; ++i) {
        ui.filters[i] = new QRadioButton(texts.filters[i], screen);
        ui.filters[i]->setObjectName(u"Option1_"_s + QString::number(i));
        ui.filterGroup->addButton(ui.filters[i], i);
        detailRow->addWidget(ui.filters[i]);
    }
    detailRow->addSpacing(12);
    detailRow->addWidget(ui.detailCount);
    detailRow->addStretch();
    detailRow->addWidget(ui.exports[1]);

    auto* menuRow = new QHBoxLayout;
    // One button per caption, in the given order. A screen that wires ui.menu[1] must therefore
    // supply at least two captions.
    for (int i = 0; i < texts.menu.size(); ++i) {
        auto* button = new QPushButton(texts.menu[i], screen);
        button->setObjectName(u"scrmenu_"_s + QString::number(i));
        menuRow->addWidget(button);
        ui.menu.append(button);
    }
    menuRow->addStretch();

    // Constructing the layout on the screen installs it there, so the screen must not have a
    // layout of its own yet.
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(path);
    layout->addWidget(panel);
    layout->addLayout(period);
    // The stretch factors share out the spare height 2 to 3: of 500 pixels, about 200 go to the
    // runs and 300 to the detail, unless a minimum size prevents it.
    layout->addWidget(ui.list, 2);
    layout->addLayout(detailRow);
    layout->addWidget(ui.detail, 3);
    layout->addLayout(menuRow);
    return ui;
}

void openRunList(core::AppContext& context, QWidget* screen, const RunListControls& ui,
                 const std::function<void()>& load)
{
    const QString today = shared::ServerNow(context.db());
    // The server date has to start with a two-digit year: "24-03-15" becomes "2024-03-15" and
    // parses. Text of another shape would give an invalid QDate and pass that on to
    // defaultRunRange.
    const ledger::RunRange range = ledger::defaultRunRange(QDate::fromString(u"20"_s + today, u"yyyy-MM-dd"_s));
    ui.dates[0]->setDate(range.from);
    ui.dates[1]->setDate(range.to);
    // setChecked does not raise idClicked, so a screen listening to that signal loads nothing
    // here. Its own filter number must already be 0 to match.
    ui.filters[0]->setChecked(true);
    {
        // The inner block destroys the yield object before load() runs, so it does not span the
        // load. Events are handled at yield(), possibly while the calling screen is still in its
        // constructor, so whatever its handlers use must be set up before openRunList.
        const platform::UiYield yield({ui.search});
        yield();
    }
    load();
    context.wheelHook().followActivation(screen);
    context.wheelHook().follow(ui.list);
    context.wheelHook().follow(ui.detail);
}

} // namespace velto::bulkpost
