#pragma once

#include "shared/ui/CardWorkLog.h"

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

// How the card and its pages read a member: on screen, with what the read has
// to say in boxes, or quietly on a return to the front, when no box may open.
enum class CardReading { Shown, Quiet };

// What the customer card asks of its ledger panel: load the member's ledger,
// and what it asks of every tab page.
class CardLedger : public shared::CardTabPage
{
public:
    virtual ~CardLedger() = default;
    virtual void reLoad(const QString& memberKey) = 0;
};

// The card's save: true when saved (it shows its own messages).
class CardSaver
{
public:
    virtual ~CardSaver() = default;
    virtual bool saveData(bool silent) = 0;
};

// The card's own work-log tab, when no work-log panel is given: the member's work log, its controls as the card's
// start-up fills them. The entries come with the work log's own screen work.
class WorkLogPage final : public QWidget, public shared::CardWorkLog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkLogPage)

public:
    explicit WorkLogPage(QWidget* parent = nullptr);

    QComboBox* Combo1() const { return m_listMode; }
    QDateEdit* ILDT1(int n) const { return m_period[static_cast<size_t>(n)]; }
    QDateEdit* ILDT2(int n) const { return m_entryWhen[static_cast<size_t>(n)]; }
    QComboBox* ILstat() const { return m_stateFilter; }
    QLabel* ILUsrInfo() const { return m_memberLine; }

    QWidget* widget() override { return this; }
    void frontStartUp(const QDateTime& now) override;
    void showMember(const QString& memberKey, const QString& memberLine) override;
    void listEntries() override;
    bool holdsUserChanges() const override { return m_readInputs.changed(); }
    void readAgainQuietly() override { listEntries(); }
    int listings() const { return m_listings; }

private:
    shared::ReadInputs m_readInputs{[this] { return shared::shownInputs(this); }};
    QComboBox* m_listMode = nullptr;
    std::array<QDateEdit*, 2> m_period{};
    std::array<QDateEdit*, 2> m_entryWhen{};
    QComboBox* m_stateFilter = nullptr;
    QLabel* m_memberLine = nullptr;
    int m_listings = 0;
};

} // namespace velto::members
