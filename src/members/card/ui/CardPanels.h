#pragma once

#include "ledger/LedgerPrint.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDateTime;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// The card's date boxes ("yyyy-MM-dd" with a calendar) and its buttons, bold under the pointer.
QDateEdit* makeDate(QWidget* parent, const QString& name);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);

// What the customer card asks of its ledger panel: load the member's ledger.
class CardLedger
{
public:
    virtual ~CardLedger() = default;
    virtual void reLoad(const QString& memberKey) = 0;
};

// What the customer card asks of its work-log panel (rePan(2)): its start-up
// when the card loads, the member the card shows, its lists, and its buttons
// (3 lists the shown member's entries). The panel itself comes from the work
// log's own library through CardServices; without one the card keeps
// WorkLogPage, which lists nothing.
class CardWorkLog
{
public:
    virtual ~CardWorkLog() = default;
    virtual QWidget* widget() = 0;
    virtual void frontStartUp(const QDateTime& now) = 0;
    // The card's member and its line "◆ 고객명 : …" once the card is loaded.
    virtual void showMember(const QString& memberKey, const QString& memberLine) = 0;
    virtual void loadIlCombo() = 0;
    virtual void ILBTN_Click(int index) = 0;
    // What the work-log print takes from the panel: the saved copies of the
    // titles and extra fields and the list as shown. Nothing until the panel lists entries.
    virtual ledger::WorkLogPrint workLogPrint() const { return {}; }
};

// The work log's filter modes in Combo1, "기간조회" chosen as a click would choose it.
void fillWorkLogModes(QComboBox* combo1);

// The card's save: true when saved (it shows its own messages).
class CardSaver
{
public:
    virtual ~CardSaver() = default;
    virtual bool saveData(bool silent) = 0;
};

// rePan(2): the member's work log, its controls as the card's start-up fills
// them. The entries come with the work log's own screen work.
class WorkLogPage final : public QWidget, public CardWorkLog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkLogPage)

public:
    explicit WorkLogPage(QWidget* parent = nullptr);

    QComboBox* Combo1() const { return m_combo1; }
    QDateEdit* ILDT1(int n) const { return m_ildt1[static_cast<size_t>(n)]; }
    QDateEdit* ILDT2(int n) const { return m_ildt2[static_cast<size_t>(n)]; }
    QComboBox* ILstat() const { return m_ilstat; }
    QLabel* ILUsrInfo() const { return m_usrInfo; }

    QWidget* widget() override { return this; }
    void frontStartUp(const QDateTime& now) override;
    void showMember(const QString& memberKey, const QString& memberLine) override;
    void loadIlCombo() override;
    void ILBTN_Click(int index) override;
    int listings() const { return m_listings; }

private:
    QComboBox* m_combo1 = nullptr;
    std::array<QDateEdit*, 2> m_ildt1{};
    std::array<QDateEdit*, 2> m_ildt2{};
    QComboBox* m_ilstat = nullptr;
    QLabel* m_usrInfo = nullptr;
    int m_listings = 0;
};

} // namespace velto::members
