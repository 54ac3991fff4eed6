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

// frmDoc59 "전자세금계산서 발행대상 엑셀변환": the summary of a period's sales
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
    void ListdataLoad();
    void clearIssueGrids();
    // The upload rows of summary row (1 = the first data row).
    void loadIssuePaid(int row);
    void loadIssuePlanned();

private:
    void search();
    void basisChanged();
    void orgChanged(int list);
    void summaryReleased();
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

    QWidget* m_rePan = nullptr;
    QComboBox* m_Combo1 = nullptr;
    QComboBox* m_Combo2 = nullptr;
    QComboBox* m_Combo3 = nullptr;
    QComboBox* m_Combo4 = nullptr;
    QComboBox* m_Combo5 = nullptr;
    QComboBox* m_cbo1[4] = {};
    QDateEdit* m_DT1[3] = {};
    QLabel* m_Label4_2 = nullptr;
    QLabel* m_tilde = nullptr;
    QPushButton* m_scrBTN0 = nullptr;
    QToolButton* m_imgSubmnu2 = nullptr;
    QLabel* m_rtnSearch = nullptr;
    QLabel* m_rtnSearch2 = nullptr;
    QLabel* m_Label8 = nullptr;
    QLabel* m_Label3 = nullptr;
    QPlainTextEdit* m_Text3 = nullptr;
    QWidget* m_summary = nullptr;
    platform::FlexGrid* m_MSH1 = nullptr;
    platform::FlexGrid* m_MSH2 = nullptr;
};

} // namespace velto::documents
