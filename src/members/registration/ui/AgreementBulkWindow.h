#pragma once

#include "shared/ui/GridWorkPanel.h"
#include "members/registration/AgreementBulk.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::members {

// The bulk evidence screen "동의자료 일괄설정": the evidence of many new CMS members at
// once, from an agreement sheet or by pairing a folder's files with members.
class AgreementBulkWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgreementBulkWindow)

public:
    explicit AgreementBulkWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~AgreementBulkWindow() override;

    // The mode options: false the sheet mode, true the folder mode.
    void setFolderMode(bool folder);
    // The open button: pick a sheet or a folder and read it.
    void pickAndRead();
    // The "일괄적용" button: applies the evidence of the rows.
    void applyRows();
    // The export button: the grid to an .xls, while "일괄적용" is enabled.
    void exportGrid();
    // The form button: the empty agreement sheet.
    void downloadTemplate();
    // A double click on a data row.
    void previewRow(int row);
    // The kind list chosen on the current cell of column 9.
    void chooseKindFor(int index);

    void resetAgreementGrid();
    // The grid's data rows as the logic sees them, in the grid's order.
    QList<AgreementRow> gridRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void readAgreementSheet(const QString& path);
    void listAgreementFolder(const QString& folder);
    void showReading(const AgreementReading& reading, int kindWidth);
    void checkAgreementFiles();
    void currentCellChanged();
    void placeKindEditor();

    core::AppContext& m_context;
    QRadioButton* m_sheetMode = nullptr;
    QRadioButton* m_folderMode = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_pathCaption = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_downloadForm = nullptr;
    QPushButton* m_apply = nullptr;
    QToolButton* m_export = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    QComboBox* m_kindEditor = nullptr;
    QComboBox* m_bulkKind = nullptr;
    shared::GridWorkPanel m_work;
    QString m_sheetPath;
    bool m_placingEditor = false;
};

} // namespace velto::members
