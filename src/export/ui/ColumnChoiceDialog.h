#pragma once

#include <QDialog>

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

// The column choice of an export (frmMSHtoExcel): the exporter appends one
// ticked item per offered column, the user picks, and the answer is left in
// the session's ExcelColumnChoice ("" when the dialog was closed). Saving makes
// the last check that no privacy column slips through for a company that may
// not export them.
class ColumnChoiceDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ColumnChoiceDialog(core::AppContext& context, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ColumnChoiceDialog)

    platform::CheckList* list() const { return m_LV1; }
    // Appends an item for a column: key "TM" + column, the title as text, ticked.
    void addColumn(int column, const QString& title);

    void save();
    void closeWithoutChoice();
    void selectAll(bool ticked);
    void showPrivacyInfo();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    core::AppContext& m_context;
    core::Database& m_db;
    core::DialogFrame* m_Image1;
    QLabel* m_Label7;
    QToolButton* m_img2;
    QPushButton* m_scrmenu0;
    QToolButton* m_scrBTN0;
    QLabel* m_Label1;
    QCheckBox* m_Check1;
    platform::CheckList* m_LV1;
};

} // namespace velto::exporting
