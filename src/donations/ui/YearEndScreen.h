#pragma once

#include "core/ui/ScreenRoles.h"
#include "donations/yearend/YearEndForms.h"
#include "donations/yearend/YearEndRun.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWebEngineView;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
class FlexGrid;
} // namespace velto::platform

namespace velto::donations {

// The year-end files "연말정산간소화 소득공제 파일 생성": the donors of one receipt run
// in a check-box list with the exclusions and the selection summary, the
// settings of the year-end files and the make-file command, which writes the
// year-end form, the e-receipt form or the keep-copy list of the ticked donors.
// The donation receipt screen makes it and hands it the run of its current row.
class YearEndScreen final : public QWidget, public core::YearEndRunRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearEndScreen)

public:
    explicit YearEndScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~YearEndScreen() override;

    // The load of the screen for the run: its refusals, the file date, the
    // donor list and the settings. Only the first call counts.
    void openRun(const QString& runNumber) override;

    QString runNumber() const { return m_run; }
    // The run's donors read again ("취소" too), the list ticked anew.
    void loadDonors();
    // The file of the ticked donors written, after its questions.
    void makeFile();
    void untickMatching();
    void ShowSelectionSummary();
    int tickedCount() const;
    // The kind of file the make-file command would write and what it read last.
    YearEndSettings currentSettings() const;
    const YearEndSheet& lastSheet() const { return m_sheet; }
    bool loading() const { return m_loading; }

private:
    void buildControls();
    QFrame* buildSettingsPanel();
    QFrame* buildHelpPopup();
    void criterionChosen(int criterion);
    void numberFilterClicked(int option);
    void checkAllToggled(bool ticked);
    void fileDateChanged();
    void exportSheet(const YearEndSheet& sheet);
    void toggleSettings();
    void toggleHelpPopup();
    void closeHelpPopup();
    QList<QStringList> listCells() const;
    QList<bool> listTicks() const;
    void setListTicks(const QList<bool>& ticks);
    void closeScreen();

    core::AppContext& m_context;
    core::Database& m_db;
    bool m_opened = false;
    bool m_loading = false;
    bool m_quietTicks = false;
    QString m_run;
    QString m_loadedDate; // the file date the donors were last read on
    YearEndSheet m_sheet;

    QLabel* m_runLabel = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_kind = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QCheckBox* m_all = nullptr;
    QComboBox* m_criterion = nullptr;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_won = nullptr;
    QPushButton* m_exclude = nullptr;
    QLabel* m_summary = nullptr;
    platform::CheckList* m_list = nullptr;
    QFrame* m_cover = nullptr;
    QLabel* m_coverStatus = nullptr;
    QProgressBar* m_coverBar = nullptr;
    QList<QPushButton*> m_menu;

    QFrame* m_settings = nullptr;
    QComboBox* m_legalCode = nullptr;
    QList<QRadioButton*> m_incentive;
    QList<QRadioButton*> m_numbers;
    QComboBox* m_name = nullptr;
    QComboBox* m_number = nullptr;
    QFrame* m_numberHelp = nullptr;
    QFrame* m_incentiveHelp = nullptr;
    QFrame* m_helpPopup = nullptr;
    QWebEngineView* m_browser = nullptr;       // made on first use
    platform::FlexGrid* m_sheetGrid = nullptr; // hidden: each sheet is built in it before its export
};

} // namespace velto::donations
