#pragma once

#include "shared/TargetLoad.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <utility>

class QBoxLayout;
class QComboBox;
class QDate;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
class UiYield;
} // namespace velto::platform

namespace velto::shared {

// The parts the withdrawal target screens share: the bank file's targets,
// the card file's targets and the card cancellations.

// A combo box by its name, with its items.
QComboBox* namedCombo(QWidget* parent, const QString& name, const QStringList& items);

// The options every target screen starts with: the file date DT1, the
// target Combo1 (정기+미납분, 정기분, 미납분) and the claim kind Combo2 with
// the claim kinds given.
void makeTargetOptionBoxes(QWidget* screen, const QStringList& claimKinds, QDateEdit*& date, QComboBox*& target,
                           QComboBox*& kind);

// The passbook text Combo4 (설정값사용, 회차표기, 월분표기).
QComboBox* makePassbookCombo(QWidget* screen);

// A figure of the limit panel (viewdata_<index>): right-aligned in a frame.
QLabel* limitValueLabel(QWidget* parent, int index);

// The options grid: each caption over its control, from column col on.
void addOptionFields(QGridLayout* grid, QWidget* screen, std::span<const std::pair<QString, QWidget*>> fields,
                     int& col);

// The first load of the options: the file date, no earlier day allowed, and
// the first target, without either one's change reloading the list.
void resetTargetOptions(QDateEdit* date, QComboBox* target, const QDate& firstDate);

// Whether the date box has left the month of the last load (loadedDate
// "yyyy-MM-dd"): another month lists other sales.
bool leftLoadedMonth(const QDateEdit* date, const QString& loadedDate);

// The selection's sums (spp5) and the over-limit warning (spp2) at the end
// of a selection row.
void addSelectionTotals(QBoxLayout* row, QWidget* screen, QLabel*& totals, QLabel*& warning);

// The warning "월이체한도 초과" shown while the month's limit is passed.
void showOverLimit(QLabel* warning, bool overLimit);

// The value controls of an exclusion rule (cbo1_1, search, spp3) as the rule
// asks: the choices of a listed rule, the box of a typed one with "원" beside
// an amount.
void showExclusionValue(core::Database& db, int criterion, QComboBox* choice, QLineEdit* search, QLabel* won);

// One column of a target list: its title, width in pixels and alignment
// (0 left, 1 centre, 2 right).
struct TargetListColumn
{
    const char16_t* title;
    int width;
    int alignment;
};

// The target list pv1 and the two panels that cover it while it loads
// (span1) or while a file step runs (span2).
struct TargetListArea
{
    platform::CheckList* list = nullptr;
    QFrame* loading = nullptr;
    QLabel* loadingStatus = nullptr;
    QProgressBar* loadingBar = nullptr;
    QFrame* writing = nullptr;
    QLabel* writingStatus = nullptr;
    QProgressBar* writingBar = nullptr;

    // The loading panel in the list's place, emptied, and back again.
    void showLoading() const;
    void hideLoading() const;
    // The hooks by which a load moves the loading panel's text and bar.
    TargetHooks loadingHooks(const platform::UiYield& yield) const;
};
// Lays out the list with its columns and the two panels; writingCaption is
// the text of span2.
TargetListArea addTargetListArea(QBoxLayout* layout, QWidget* screen, std::span<const TargetListColumn> columns,
                                 const QString& writingCaption);

// The menu scrmenu_0.. of a target screen, the first three also on F1, F5 and F6.
QList<QPushButton*> addTargetMenu(QBoxLayout* layout, QWidget* screen, const QStringList& texts,
                                  const std::function<void(int index)>& click);

} // namespace velto::shared
