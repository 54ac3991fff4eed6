#pragma once

#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QProgressBar;
class QWidget;

namespace velto::shared {

// The bold path of a window (Label1) on top of its layout.
QLabel* addWindowTitle(QBoxLayout* layout, QWidget* window, const QString& text);

// The work panel laid over a window's grid while a bulk step runs (span2):
// the step's phase (Label7), the bar (PB1) and the counter "(0/0) 건" (lblPB).
struct GridWorkPanel
{
    QWidget* grid = nullptr;
    QFrame* frame = nullptr;
    QLabel* phase = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* counter = nullptr;

    // Made hidden, over grid.
    static GridWorkPanel over(QWidget* window, QWidget* grid, const QString& phase);

    // Over the grid, raised, or hidden.
    void show(bool shown) const;
    // The grid's place, as the window resizes.
    void followGrid() const;
    // The bar at done of total (at least 1) and the counter "(done<separator>total) 건".
    void progressTo(int done, int total, const QString& separator = QStringLiteral(" / ")) const;
};

} // namespace velto::shared
