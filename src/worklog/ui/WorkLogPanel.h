#pragma once

#include "shared/ui/CardWorkLog.h"
#include "worklog/WorkLogEditor.h"
#include "worklog/WorkLogPrint.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::worklog {

// The work-log editor of one member: the entry list with its filters, the
// entry editor with its buttons (save, new, delete, list) and the sixteen extra
// fields with their shared titles and their own save button. The customer card
// holds it as its work-log page (Front::Card) and the member work-log window as
// its body (Front::Window).
class WorkLogPanel final : public QWidget, public shared::CardWorkLog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkLogPanel)

public:
    WorkLogPanel(core::AppContext& context, Front front, QWidget* parent = nullptr);

    // CardWorkLog
    QWidget* widget() override { return this; }
    void frontStartUp(const QDateTime& now) override;
    void showMember(const QString& memberKey, const QString& memberLine) override;
    void listEntries() override;
    shared::WorkLogPrint workLogPrint() const override;
    bool holdsUserChanges() const override { return m_readInputs.changed(); }
    void readAgainQuietly() override;

    QString MemberSetinx() const { return m_member; }
    void setMemberSetinx(const QString& member) { m_member = member; }
    QString mode() const;

    // The print of the panel: the saved titles and values and the list as it stands.
    WorkLogSnapshot snapshot() const;
    // Prints through the print program; texts: the open search screen's
    // branch and agency texts, when it is open.
    void print(const std::optional<std::pair<QString, QString>>& texts);

    platform::CheckList* PV2() const { return m_entries; }
    QPushButton* ILBTN(int n) const { return m_buttons[static_cast<size_t>(n)]; }
    QRadioButton* ILOPT(int n) const { return m_stateOptions[static_cast<size_t>(n)]; }
    QComboBox* ilCombo() const { return m_entryKind; }
    QLineEdit* ILtxt() const { return m_entryDetail; }
    QDateEdit* ILDT1(int n) const { return m_period[static_cast<size_t>(n)]; }
    QDateTimeEdit* ILDT2(int n) const { return m_entryWhen[static_cast<size_t>(n)]; }
    QComboBox* ILstat() const { return m_stateFilter; }
    QComboBox* ILSeCbo() const { return m_kindFilter; }
    QComboBox* Combo1() const { return m_listMode; }
    QLineEdit* ILSearch() const { return m_detailSearch; }
    QLineEdit* ExtTitle(int n) const { return m_extraTitles[static_cast<size_t>(n)]; }
    QComboBox* ExtCbo1(int n) const { return m_extraChoices[static_cast<size_t>(n)]; }
    QLineEdit* ExtText(int n) const { return m_extraTexts[static_cast<size_t>(n)]; }
    QLabel* ILUsrInfo() const { return m_memberLine; }
    QWidget* Shape1(int n) const { return n == 135 ? m_dateShape : m_timeShape; }

private:
    void build();
    // The kinds, the extra fields' titles and their choice lists, read again.
    void loadLists();
    void showModeFilters();
    void showChosenEntry();
    void save();
    void newEntry();
    void deleteEntry();
    void saveExtra();
    void completion();
    void setModeColour();
    void setExtraValues(const std::optional<ExtraValues>& values);
    EntryInput entryInput() const;

    core::AppContext& m_context;
    Front m_front;
    WorkLogEditor m_editor;
    QString m_member;
    QString m_stateCode = QStringLiteral("1");
    bool m_extRowExists = false;
    std::array<QString, kExtraFields> m_savedTitles;
    ExtraValues m_savedValues;
    shared::ReadInputs m_readInputs{[this] { return shared::shownInputs(this); }};

    platform::CheckList* m_entries = nullptr;
    QLabel* m_memberLine = nullptr;
    std::array<QDateTimeEdit*, 2> m_entryWhen{};
    std::array<QRadioButton*, 3> m_stateOptions{};
    QComboBox* m_entryKind = nullptr;
    QLineEdit* m_entryDetail = nullptr;
    std::array<QPushButton*, 5> m_buttons{};
    QComboBox* m_stateFilter = nullptr;
    QComboBox* m_kindFilter = nullptr;
    QComboBox* m_listMode = nullptr;
    std::array<QDateEdit*, 2> m_period{};
    QLabel* m_periodDash = nullptr;
    QLineEdit* m_detailSearch = nullptr;
    std::array<QLineEdit*, kExtraFields> m_extraTitles{};
    std::array<QComboBox*, kChoiceFields> m_extraChoices{};
    std::array<QLineEdit*, 12> m_extraTexts{};
    QWidget* m_dateShape = nullptr;
    QWidget* m_timeShape = nullptr;
};

} // namespace velto::worklog
