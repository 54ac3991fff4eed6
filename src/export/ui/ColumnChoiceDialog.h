#pragma once

#include "core/ui/PopupDialog.h"
#include "export/GridExport.h"

#include <QList>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::exporting {

// The column choice of an export: one ticked item per offered
// column, the user picks, and the choice is answered ("1,3,5": the columns in
// list order) or nothing when the dialog was closed. Saving makes the last
// check that no privacy column slips through for a company that may not
// export them.
class ColumnChoiceDialog final : public core::PopupDialog
{
    Q_OBJECT

public:
    ColumnChoiceDialog(core::AppContext& context, const QList<OfferedColumn>& columns, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ColumnChoiceDialog)

    // Shows the dialog modally and answers the choice it was saved with.
    std::optional<QString> execChoice();

    platform::CheckList* list() const { return m_columns; }

    void save();
    void selectAll(bool ticked);
    void showPrivacyInfo();

Q_SIGNALS:
    // Saved with a choice; the dialog closes.
    void columnsChosen(const QString& choice);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Appends an item for a column: key "TM" + column, the title as text, ticked.
    void addColumn(int column, const QString& title);

    core::AppContext& m_context;
    core::Database& m_db;
    QPushButton* m_saveButton;
    QToolButton* m_privacyInfo;
    QLabel* m_privacyNote;
    QCheckBox* m_tickAll;
    platform::CheckList* m_columns;
    QString m_choice;
};

} // namespace velto::exporting
