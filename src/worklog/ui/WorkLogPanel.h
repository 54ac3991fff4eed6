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

    platform::CheckList* PV2() const { return m_pv2; }
    QPushButton* ILBTN(int n) const { return m_btn[static_cast<size_t>(n)]; }
    QRadioButton* ILOPT(int n) const { return m_opt[static_cast<size_t>(n)]; }
    QComboBox* ilCombo() const { return m_ilCombo; }
    QLineEdit* ILtxt() const { return m_iltxt; }
    QDateEdit* ILDT1(int n) const { return m_ildt1[static_cast<size_t>(n)]; }
    QDateTimeEdit* ILDT2(int n) const { return m_ildt2[static_cast<size_t>(n)]; }
    QComboBox* ILstat() const { return m_ilstat; }
    QComboBox* ILSeCbo() const { return m_ilSeCbo; }
    QComboBox* Combo1() const { return m_combo1; }
    QLineEdit* ILSearch() const { return m_ilSearch; }
    QLineEdit* ExtTitle(int n) const { return m_extTitle[static_cast<size_t>(n)]; }
    QComboBox* ExtCbo1(int n) const { return m_extCbo[static_cast<size_t>(n)]; }
    QLineEdit* ExtText(int n) const { return m_extText[static_cast<size_t>(n)]; }
    QLabel* ILUsrInfo() const { return m_usrInfo; }
    QWidget* Shape1(int n) const { return n == 135 ? m_shape135 : m_shape137; }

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

    platform::CheckList* m_pv2 = nullptr;
    QLabel* m_usrInfo = nullptr;
    std::array<QDateTimeEdit*, 2> m_ildt2{};
    std::array<QRadioButton*, 3> m_opt{};
    QComboBox* m_ilCombo = nullptr;
    QLineEdit* m_iltxt = nullptr;
    std::array<QPushButton*, 5> m_btn{};
    QComboBox* m_ilstat = nullptr;
    QComboBox* m_ilSeCbo = nullptr;
    QComboBox* m_combo1 = nullptr;
    std::array<QDateEdit*, 2> m_ildt1{};
    QLabel* m_label12 = nullptr;
    QLineEdit* m_ilSearch = nullptr;
    std::array<QLineEdit*, kExtraFields> m_extTitle{};
    std::array<QComboBox*, kChoiceFields> m_extCbo{};
    std::array<QLineEdit*, 12> m_extText{};
    QWidget* m_shape135 = nullptr;
    QWidget* m_shape137 = nullptr;
};

} // namespace velto::worklog
