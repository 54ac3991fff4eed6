#pragma once

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace velto::shared {

// The controls every member list screen has beside its grid.

// The screen's path label Label1 ("▶ 회원관리 > 조회"), in bold.
QLabel* makePathLabel(const QString& path, QWidget* parent);

// The count "N 건" (rtnSearch) of a member list screen, "0 건" at first.
QLabel* makeCountLabel(QWidget* parent);

// The wait panel span1 of a member list screen, hidden until a search runs.
QLabel* makeWaitPanel(QWidget* parent);

// Runs step with the wait panel over the grid and the held controls disabled,
// the screen painted before and after.
void runWithWaitPanel(QLabel* panel, const QWidget* grid, const QList<QWidget*>& held,
                      const std::function<void()>& step);

// The text search field: its text cleaned as it is typed.
void keepSearchTextClean(QLineEdit* search);
// The field's text cleaned now, before a search reads it.
void cleanSearchField(QLineEdit* search);

} // namespace velto::shared
