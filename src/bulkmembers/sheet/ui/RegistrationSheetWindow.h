#pragma once

#include "shared/ui/GridWorkPanel.h"
#include "bulkmembers/sheet/SheetReading.h"
#include "bulkmembers/sheet/SheetRules.h"

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::bulkmembers {

// The registration sheet screen, "엑셀신규/해지(XLS)": reads the sheet of new
// members and terminations into its grid, marks what is wrong, and registers
// the clean rows and carries out the terminations.
class RegistrationSheetWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegistrationSheetWindow)

public:
    explicit RegistrationSheetWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~RegistrationSheetWindow() override;

    // "XLS 열기": choose a workbook and read it.
    void pickAndRead();
    void ReadRegistrationSheet(const QString& path);
    // "파일적용": the import.
    void runImport();
    // The Excel button: the grid, back in sheet order, to an .xls.
    void exportGrid();
    // "양식다운로드": the template workbook.
    void downloadTemplate();
    // A click on a header: ascending, then descending on the same column.
    void sortByHeader(int col);

    void ResetSheetGrid();
    const SheetRules& rules() const { return *m_rules; }
    const QString& sheetFileTitle() const { return m_fileTitle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void showReading(const SheetReading& reading);
    QList<QStringList> gridRows() const;

    core::AppContext& m_context;
    SheetSettings m_settings;
    std::unique_ptr<SheetRules> m_rules;
    SheetColumns m_columns;
    QLabel* m_title = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_templateDownload = nullptr;
    QPushButton* m_import = nullptr;
    QToolButton* m_export = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    shared::GridWorkPanel m_work;
    QString m_sheetPath;
    QString m_fileTitle;
    int m_sortColumn = 0;
    int m_sortAscending = 0;
};

} // namespace velto::bulkmembers
