/*
 * Runs the common flow of a target screen, while the derived class supplies the options, the query
 * and the sums. The derived class builds its controls into the members and then calls
 * connectFrame. The first showing or listing loads the options once; listTargets then loads, shows
 * and sums. m_optionsReady keeps the option handlers from listing while the boxes are being
 * filled.
 */
#include "shared/ui/TargetScreenFrame.h"

#include "platform/ui/CheckList.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "shared/PeriodClosing.h"
#include "shared/ui/FileScreenParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velto::shared {

TargetScreenFrame::TargetScreenFrame(core::AppContext& context, const QString& name, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(name);
}

TargetScreenFrame::~TargetScreenFrame() = default;

void TargetScreenFrame::connectFrame()
{
    connect(m_target, &QComboBox::currentIndexChanged, this, &TargetScreenFrame::chooseTarget);
    connect(m_date, &QDateEdit::dateChanged, this, &TargetScreenFrame::chooseDate);
    // Uses clicked, not toggled, so the setChecked in listTargets does not run tickAllAsBox.
    connect(m_all, &QCheckBox::clicked, this, &TargetScreenFrame::tickAllAsBox);
    connect(m_area.list, &platform::CheckList::rowTicked, this, [this] {
        if (!m_quietTicks)
            sumSelection();
    });
    if (m_db.session().WheelHookEnabled) {
        m_context.wheelHook().followActivation(this);
        m_context.wheelHook().follow(m_area.list);
    }
}

void TargetScreenFrame::showEvent(QShowEvent* event)
{
    prepareOnce();
    QWidget::showEvent(event);
}

void TargetScreenFrame::prepareOnce()
{
    if (m_loaded)
        return;
    // Set before the loading steps, so a call that comes back here while they run returns at once.
    m_loaded = true;
    m_optionsReady = false;
    CancelExpiredPeriodMembers(m_db);
    loadOptions();
    m_optionsReady = true;
    optionsLoaded();
}

void TargetScreenFrame::startOptions(const QDate& firstDate)
{
    resetTargetOptions(m_date, m_target, firstDate);
    // Called directly because chooseTarget ignores index 0 while m_lastTarget is 0.
    applyTargetDefaults(0);
    m_lastTarget = 0;
}

void TargetScreenFrame::chooseTarget(int index)
{
    // A combo box reports -1 when it is emptied; that and a repeat of the current target change
    // nothing.
    if (index == m_lastTarget || index < 0)
        return;
    applyTargetDefaults(index);
    m_lastTarget = index;
    sumSelection();
    if (m_optionsReady)
        listTargets();
}

void TargetScreenFrame::chooseDate()
{
    if (!m_optionsReady)
        return;
    // Another month asks the server for that month's sales.
    if (leftLoadedMonth(m_date, m_loadedDate)) {
        listTargets();
        return;
    }
    // Within the loaded month the list stays, and only the totals and sums are renewed.
    loadMonthTotals();
    sumSelection();
}

void TargetScreenFrame::listTargets()
{
    prepareOnce();
    TargetLoadOutcome outcome = TargetLoadOutcome::Busy;
    {
        m_area.showLoading();
        // Lives to the end of this block, so it is gone before the outcome is acted on and the
        // screen possibly closed.
        const platform::UiYield yield(heldWhileLoading());
        outcome = loadTargets(m_area.loadingHooks(yield));
        m_area.hideLoading();
    }
    if (outcome == TargetLoadOutcome::ScriptFailed) {
        closeScreen();
        return;
    }
    if (outcome != TargetLoadOutcome::Loaded)
        return; // another login is listing: the list stays as it was
    // Stored only after a successful load, so chooseDate compares with the month whose targets are
    // listed.
    m_loadedDate = m_date->date().toString(u"yyyy-MM-dd"_s);
    showTargets();
    m_all->setChecked(true);
    // The totals come before the sum, as in chooseDate, because sumSelection also settles the
    // over-limit state.
    loadMonthTotals();
    sumSelection();
}

void TargetScreenFrame::tickAllAsBox()
{
    // Keeps the rowTicked handler quiet, so ticking 500 rows sums once at the end and not for each
    // row.
    m_quietTicks = true;
    m_area.list->setAllSelected(m_all->isChecked());
    m_quietTicks = false;
    sumSelection();
}

void TargetScreenFrame::addMenu(QBoxLayout* layout, const QStringList& texts,
                                const QList<std::function<void()>>& ownSteps)
{
    // Index 3 runs the first of ownSteps. The handler copies the list, since this local is gone by
    // the time a button is pressed.
    QList<std::function<void()>> steps{[this] { createFile(); }, [this] { listTargets(); }, [this] { closeScreen(); }};
    steps += ownSteps;
    // The menu's buttons and keys are built by their place in the menu.
    m_menu = addTargetMenu(layout, this, texts, [steps](int index) {
        if (index >= 0 && index < steps.size())
            steps[index]();
    });
}

void TargetScreenFrame::closeScreen()
{
    shared::closeScreenWindow(this);
}

void TargetScreenFrame::closeEvent(QCloseEvent* event)
{
    // Placed here and not in closeScreen, so a close that does not go through closeScreen reloads
    // the files too.
    reloadFilesScreen();
    QWidget::closeEvent(event);
}

} // namespace velto::shared
