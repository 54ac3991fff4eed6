#pragma once

#include <QDialog>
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

namespace velto::core {
class DialogFrame;
} // namespace velto::core

namespace velto::shared {


// frmChgTitle: changes the item name of one ledger posting, in the client's
// ledger and in the ledger list of the customer card that opened it.
class ChangeTitleDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangeTitleDialog)

public:
    explicit ChangeTitleDialog(core::AppContext& context, QWidget* parent = nullptr);

    // The posting's key (pay_inx), set by the caller with the box's starting text.
    QString chginx;

    // The box that holds the item name.
    QLineEdit* chgTitle() const { return m_chgTitle; }
    // The ledger list whose selected row gets the new name in its column 1.
    void setLedgerList(platform::CheckList* pv1);

    // Stores the trimmed name, writes it into the ledger list and closes.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::AppContext& m_context;
    core::Database& m_db;
    core::DialogFrame* m_frame = nullptr;
    QLineEdit* m_chgTitle = nullptr;
    QPushButton* m_apply = nullptr;
    QPointer<platform::CheckList> m_ledgerList;
};

} // namespace velto::shared
