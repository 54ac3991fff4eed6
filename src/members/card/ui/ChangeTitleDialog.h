#pragma once

#include "core/ui/PopupDialog.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
}

namespace velto::members {

// The item-name change: changes the item name of one ledger posting, in the client's
// ledger and in the ledger list of the customer card that opened it.
class ChangeTitleDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangeTitleDialog)

public:
    // postingKey is the posting's key (pay_inx), memberKey the member whose
    // ledger is shown, itemName the name the box starts with; ledgerList, when given,
    // is the ledger list whose selected row gets the new name in its column 1.
    ChangeTitleDialog(core::AppContext& context, const QString& postingKey, const QString& memberKey,
                      const QString& itemName, platform::CheckList* ledgerList, QWidget* parent = nullptr);

    // The box that holds the item name.
    QLineEdit* chgTitle() const { return m_itemName; }

    // Stores the trimmed name, writes it into the ledger list and closes.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::AppContext& m_context;
    core::Database& m_db;
    const QString m_postingKey;
    const QString m_memberKey;
    QLineEdit* m_itemName = nullptr;
    QPushButton* m_apply = nullptr;
    QPointer<platform::CheckList> m_ledgerList;
};

} // namespace velto::members
