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
class DialogFrame;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::exporting {

// The column choice of an export (frmMSHtoExcel): one ticked item per offered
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

    platform::CheckList* list() const { return m_LV1; }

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
    core::DialogFrame* m_Image1 = nullptr;
    QLabel* m_Label7 = nullptr;
    QToolButton* m_img2 = nullptr;
    QPushButton* m_scrmenu0;
    QToolButton* m_scrBTN0;
    QLabel* m_Label1;
    QCheckBox* m_Check1;
    platform::CheckList* m_LV1;
    QString m_choice;
};

} // namespace velto::exporting
