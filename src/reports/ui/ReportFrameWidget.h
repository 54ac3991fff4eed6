#pragma once

#include "shared/ui/OrgFilters.h"
#include "reports/ReportFrame.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::reports {

// The captions of a report screen.
struct ReportTexts
{
    QString window; // the window name
    QString path;   // "▶ 통계,보고서 > …"
    QString title;  // the title panel
};

// The frame of the report screens with filters (daily, per customer, per
// customer monthly): the branch → agency → manager cascade of the member
// search, the settle method, the period, the search button, the remembered
// filter values (tags) and the rule that a changed filter clears the result
// on show. A screen adds its grids and buttons below and says what clearing
// means for it.
class ReportFrameWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportFrameWidget)

public:
    ~ReportFrameWidget() override;

    // The search button.
    virtual void search() = 0;

    ReportFilters filters() const;
    ReportPeriod period() const;
    QString branchText() const;
    QString agencyText() const;
    QString managerText() const;

protected:
    // withEnd: the period has an end date (the monthly table has a year alone).
    ReportFrameWidget(core::AppContext& context, const ReportTexts& texts, bool withEnd, QWidget* parent);

    // What a changed filter empties.
    virtual void clearReportGrids() = 0;

    // The start-up of the daily and per-customer reports: the server's month,
    // then the lists.
    void startWithServerMonth();
    // The settle methods, then the branches with the login's restriction.
    void fillLists();
    // The tags after a load: the lists' texts and the dates as text.
    void writeTags();

    // A grid of the screen; the wheel hook follows it when it is on.
    platform::FlexGrid* addGrid(const QString& name, int stretch);
    QToolButton* addImageButton(const QString& name, const QString& text, const QString& tip);

    core::AppContext& m_context;
    core::Database& m_db;
    QComboBox* m_branch = nullptr;
    QComboBox* m_agency = nullptr;
    QComboBox* m_manager = nullptr;
    QComboBox* m_settle = nullptr;
    std::array<QDateEdit*, 2> m_dates{};
    QPushButton* m_search = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QVBoxLayout* m_body = nullptr;

private:
    enum Control { Branch, Agency, Manager, Settle, Start, End, Controls };
    QString controlText(int control) const;
    void filterChanged(int control);

    shared::OrgFilterCascade m_cascade;
    std::array<QString, Controls> m_tags;
};

} // namespace velto::reports
