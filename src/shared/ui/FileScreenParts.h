#pragma once

#include "platform/ui/UiYield.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QDate;
class QDateEdit;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QShortcut;
class QToolButton;
class QWidget;

namespace velto::core {
class AppContext;
struct GridColumn;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
class MessageBox;
} // namespace velto::platform

namespace velto::shared {

// The top of a file screen: the menu path (Label1) and the title panel
// (rePan) with the bold caption (Label2) in its middle.
void addScreenHeading(QBoxLayout* layout, QWidget* screen, const QString& path, const QString& caption);

// Menu buttons scrmenu_0.. on a row, one a text, each caption bold under the
// pointer; click, when given, runs with the index of the button clicked.
QList<QPushButton*> addMenuButtons(QBoxLayout* row, QWidget* screen, const QStringList& texts,
                                   const std::function<void(int index)>& click = {});

// The commands held while a file step runs: disabled, with the screen painted
// at each of the step's turns (turn). A hook by which the step hands the
// screen back (a reload, closing the screen) lets them go first (releasing).
class HeldCommands final
{
public:
    explicit HeldCommands(const QList<QWidget*>& commands) : m_yield(std::in_place, commands) {}
    HeldCommands(const HeldCommands&) = delete;
    HeldCommands& operator=(const HeldCommands&) = delete;

    std::function<void()> turn();
    std::function<void()> releasing(std::function<void()> step);
    void release() { m_yield.reset(); }

private:
    std::optional<platform::UiYield> m_yield;
};

// The two date boxes of a list period (DT1_0, DT1_1): a calendar to drop
// down, and Enter moving on to the next control.
std::array<QDateEdit*, 2> makePeriodBoxes(QWidget* screen);

// The controls of a file creation screen (the EB13 file's and the card
// registration file's): the heading, the file date with the later-date box
// and the count, an optional notice, the target list and the menu, whose
// captions turn bold under the pointer. They carry the object names DT1,
// Check2, rtnSearch, Label3, MSH1 and scrmenu_0..2.
struct FileCreateControls
{
    QDateEdit* date = nullptr;
    QCheckBox* laterDate = nullptr;
    QLabel* count = nullptr;
    QLabel* notice = nullptr; // when a text is given
    platform::FlexGrid* grid = nullptr;
    QList<QPushButton*> menu;
};
FileCreateControls buildFileCreateScreen(QWidget* screen, const QString& path, const QString& caption,
                                         const QString& dateLabel, const QStringList& menu,
                                         const std::function<void(int index)>& click, const QString& notice = {});

// The targets of a file creation screen on its list, the first row current,
// and their count (rtnSearch).
void showFileTargets(const FileCreateControls& ui, const QList<core::GridColumn>& columns,
                     const QList<QStringList>& cells, qint64 count);

// The file date and its allowed range: that day alone, or any later day too.
void setFileDate(QDateEdit* box, const QDate& date, bool laterAllowed);

// A progress panel over a target list (span1, span2): its caption, a
// counter label and a bar, hidden until a load or a file step shows it.
QFrame* listBusyPanel(QWidget* parent, const QString& name, const QString& caption, QLabel*& status, QProgressBar*& bar,
                      const QString& statusName, const QString& barName);

// Closes a screen together with its frame in the client area (or the screen
// alone when it stands by itself).
void closeScreenWindow(QWidget* screen);
class LineFindPanel;

// The texts that make one request-file screen (EB13/EB14, EB21/EB22).
struct FileScreenTexts
{
    QString path;
    QString caption;
    QString periodLabel;   // "◈ EB13파일 일자 검색"
    QString detailHeading; // Label3 before the first listing
    QStringList filters;
    QStringList menu;
    QString rollback;     // the support-mode rollback button's caption
    QString rollbackName; // and its object name
    QString busy;         // the text of the busy panel span2
    QString findGuide = QStringLiteral("설정한 데이터만 조회하는 기능입니다."); // the find panel's note
};

// The controls of a request-file screen as buildFileScreen lays them out: the
// period and the list with its count and buttons, the detail with its result
// filter, count and buttons, the menu with the support-mode commands, the find
// panel and the busy panel. A pointer over a menu button makes its caption bold.
struct FileScreenControls
{
    QLabel* heading = nullptr;
    QLabel* count = nullptr;
    QLabel* count2 = nullptr;
    std::array<QDateEdit*, 2> period{};
    QPushButton* search = nullptr;
    platform::FlexGrid* files = nullptr;
    platform::FlexGrid* detail = nullptr;
    QList<QRadioButton*> filters;
    QList<QPushButton*> menu;
    QToolButton* exportFiles = nullptr;
    QToolButton* sms = nullptr;
    std::array<QToolButton*, 2> detailButtons{};
    QPushButton* findSet = nullptr;
    QPushButton* rollback = nullptr;
    LineFindPanel* findPanel = nullptr;
    QFrame* busy = nullptr;
    QShortcut* rollbackShortcut = nullptr; // Ctrl+F10
};
FileScreenControls buildFileScreen(QWidget* screen, const FileScreenTexts& texts);

// The detail of a file screen with no file to show: no lines, no count.
void clearFileDetail(const FileScreenControls& ui);

// The load of a file screen: the wheel hook over its grids, the support-mode
// commands, and the period of the server date (the first day of the month
// three months back to the last day of this one).
void loadFileScreen(core::AppContext& context, QWidget* screen, const FileScreenControls& ui);

// The apply button of a request-file screen pressed: with result files
// waiting, the button held and the screen painted before and after apply
// runs (the screen's reload gives the button back); with none, the box that
// says so (noneText).
void pressApplyWaiting(QPushButton* button, qint64 waiting, const std::function<void()>& apply,
                       const platform::MessageBox& messages, const QString& noneText);

} // namespace velto::shared
