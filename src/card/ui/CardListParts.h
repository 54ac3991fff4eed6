#pragma once

#include "card/CardTargets.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::card {

// The check-box lists of the card withdrawal screens, row by row.
void fillCardList(platform::CheckList& list, const QList<QStringList>& rows);
QList<QStringList> cardListCells(const platform::CheckList& list);
QList<bool> cardListTicks(const platform::CheckList& list);
void setCardListTicks(platform::CheckList& list, const QList<bool>& ticks);

// The exclusion tool of the card lists: the rule, its value from a list or
// typed with the unit "원", and "제외". The rule's value controls follow the
// rule chosen.
class CardExclusionTool final
{
public:
    // name is the combos' prefix: "cbo1" on the withdrawal file screen, "cbo2" on the cancellations.
    CardExclusionTool(core::AppContext& context, QWidget* screen, QHBoxLayout* row, CardList list, const QString& name);

    QComboBox* rule() const { return m_rule; }
    QPushButton* button() const { return m_button; }
    // The value control of the rule chosen.
    void ruleChosen(int criterion);
    // The value checked, then the matching rows of list unticked; false when nothing was done (the sums are left
    // alone).
    bool exclude(platform::CheckList& list);

private:
    core::AppContext& m_context;
    CardList m_list;
    QComboBox* m_rule = nullptr;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_won = nullptr;
    QPushButton* m_button = nullptr;
};

} // namespace velto::card
