#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::bulkpost {

// The texts that make one list of runs with the rows of the chosen run: the
// bulk-sales and bulk-collection runs and the text batches.
struct RunListTexts
{
    QString path;
    QString caption;
    QString periodLabel;   // before the period boxes
    QString periodDash;    // between them
    QString detailHeading; // until a run is chosen
    std::array<QString, 3> filters;
    QStringList menu;
};

// The controls as buildRunList lays them out: the menu path and the bold
// caption; the period with its search button, count and export; the run grid
// (whose header click the screen takes); the detail heading with the result
// filters, count and export; the detail grid; and the menu row.
struct RunListControls
{
    std::array<QDateEdit*, 2> dates{};
    QPushButton* search = nullptr;
    QLabel* count = nullptr;
    platform::FlexGrid* list = nullptr;
    QLabel* detailHeading = nullptr;
    QLabel* detailCount = nullptr;
    std::array<QRadioButton*, 3> filters{}; // in filterGroup, ids 0..2
    QButtonGroup* filterGroup = nullptr;
    platform::FlexGrid* detail = nullptr;
    QList<QPushButton*> menu;
    std::array<QToolButton*, 2> exports{}; // of the runs, of the detail
};
RunListControls buildRunList(QWidget* screen, const RunListTexts& texts);

// The opening of such a screen: the default period of the server date, the
// first result filter, one turn of the event loop with the search button
// held, the list loaded, and the wheel following the screen and both grids.
void openRunList(core::AppContext& context, QWidget* screen, const RunListControls& ui,
                 const std::function<void()>& load);

} // namespace velto::bulkpost
