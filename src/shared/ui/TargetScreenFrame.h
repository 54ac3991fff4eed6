#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/TargetLoad.h"
#include "shared/ui/TargetScreenParts.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QPushButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::shared {

// What a withdrawal target screen is around its own options, limits and file:
// the bank file's targets and the card file's. The
// options load once, when the screen is first shown or asked to list; another
// target or another month of the file date lists afresh; the list's ticks and
// "전체선택" sum the selection; the menu's first three entries make the file,
// list afresh and close the screen; closing it reloads the file screen that
// opened it. The screen builds its controls into the members below.
class TargetScreenFrame : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TargetScreenFrame)

public:
    ~TargetScreenFrame() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // Loads the options when not yet loaded, then lists the targets.
    void listTargets();
    // The file of the ticked targets written.
    virtual void createFile() = 0;
    void closeScreen();
    // Every row ticked or unticked as the "all" box is.
    void tickAllAsBox();

protected:
    TargetScreenFrame(core::AppContext& context, const QString& name, QWidget* parent);

    // After the controls are built: the frame's connections, and the wheel
    // hook's when the session uses it.
    void connectFrame();
    // The loading steps, once, before the first use: the screen needs the
    // file screen, which its opener gives it. Members whose billing period has
    // ended are closed first, so that no target of theirs is listed.
    void prepareOnce();
    // Within loadOptions, once the limits are read: the file date from
    // firstDate on, the first target with its defaults.
    void startOptions(const QDate& firstDate);
    // The menu under the list (m_menu): its first three entries write the
    // file, list afresh and close the screen; the entries past them run the
    // screen's own steps, in their order.
    void addMenu(QBoxLayout* layout, const QStringList& texts, const QList<std::function<void()>>& ownSteps = {});

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The screen's own steps.
    // The loading step's: the limits and the options' first values (startOptions).
    virtual void loadOptions() = 0;
    // Once the options are in place.
    virtual void optionsLoaded() {}
    // The defaults of the claim kind (and the screen's other options) for a target.
    virtual void applyTargetDefaults(int target) = 0;
    // What the month of the file date has withdrawn, against the limit.
    virtual void loadMonthTotals() = 0;
    // The selection's sums, the over-limit state and the file button.
    virtual void sumSelection() = 0;
    // The commands held while the list loads.
    virtual QList<QWidget*> heldWhileLoading() const = 0;
    // Asks the server for the targets; the screen keeps them for showTargets.
    virtual TargetLoadOutcome loadTargets(const TargetHooks& hooks) = 0;
    // The targets loadTargets kept, into the list.
    virtual void showTargets() = 0;
    // The file screen that opened this one lists its files again.
    virtual void reloadFilesScreen() = 0;

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;

    bool m_loaded = false;
    bool m_optionsReady = false; // the option boxes are filled: their handlers may load
    int m_lastTarget = 0;        // the target chosen last
    QString m_loadedDate;        // the date of the last successful load
    bool m_quietTicks = false;

    QDateEdit* m_date = nullptr;
    QComboBox* m_target = nullptr;
    QComboBox* m_kind = nullptr;
    QCheckBox* m_all = nullptr;
    QList<QPushButton*> m_menu;
    TargetListArea m_area;

private:
    void chooseTarget(int index);
    void chooseDate();
};

} // namespace velto::shared
