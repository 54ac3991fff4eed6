#pragma once

#include "documents/etax/EtaxUploadRows.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::shared {
class OrgFilterCascade;
} // namespace velto::shared

namespace velto::documents {

// The e-tax invoice workbook "전자세금계산서 발행대상 엑셀변환": the summary of a period's sales
// or collections by day and method, the upload rows of a summary row or of the
// members' scheduled amounts in the chosen service's layout, and the upload
// workbook of those rows.
class EtaxExcelScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EtaxExcelScreen)

public:
    explicit EtaxExcelScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~EtaxExcelScreen() override;

    // The search: the summary on bases 0 and 1, the scheduled amounts on basis 2.
    void listIssueRows();
    void clearIssueGrids();
    // The upload rows of summary row (1 = the first data row).
    void loadIssuePaid(int row);
    void loadIssuePlanned();

private:
    void search();
    void basisChanged();
    void orgChanged(int list);
    void summaryRowPicked();
    void exportClicked();
    EtaxFilters filters() const;
    // The supplier of a load, or nothing after the message of a service
    // without a layout or of a login without its organisation row.
    std::optional<EtaxSupplier> supplierFor(const EtaxFilters& f);
    QList<QWidget*> commands() const;

    core::AppContext& m_context;
    core::Database& m_db;
    QString m_taxCode;
    std::unique_ptr<shared::OrgFilterCascade> m_cascade;

    QWidget* m_filterPanel = nullptr;
    QComboBox* m_basis = nullptr;
    QComboBox* m_service = nullptr;
    QComboBox* m_settleMethod = nullptr;
    QComboBox* m_receiptKind = nullptr;
    QComboBox* m_memberState = nullptr;
    QComboBox* m_orgBoxes[4] = {}; // 1 branch, 2 agency, 3 manager
    QDateEdit* m_dates[3] = {};    // the period's first and last day, the issue date
    QLabel* m_periodCaption = nullptr;
    QLabel* m_tilde = nullptr;
    QPushButton* m_search = nullptr;
    QToolButton* m_export = nullptr;
    QLabel* m_summaryCount = nullptr;
    QLabel* m_detailCount = nullptr;
    QLabel* m_detailHeading = nullptr;
    QLabel* m_detailNote = nullptr;
    QPlainTextEdit* m_notes = nullptr; // the usage notes, then the statement of the last upload rows
    QWidget* m_summaryPanel = nullptr;
    platform::FlexGrid* m_summaryList = nullptr;
    platform::FlexGrid* m_uploadRows = nullptr;
};

} // namespace velto::documents
