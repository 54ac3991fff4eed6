#pragma once

#include "core/ui/ScreenRoles.h"
#include "donations/GiftRuns.h"

#include <QByteArray>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::donations {

class DonorCorrectionPanel;
class LegalBasisPanel;
class WelfareSheetsBox;

// The donation receipts "기부금 영수증": the issue of a receipt run through the operator's
// receipt service, the runs and their donors, print and delete of a run, the
// legal basis, the donor correction, the result SMS, labels and the donor
// export, the social-welfare sheets and the hand-over to the year-end screen.
class DonationReceiptScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DonationReceiptScreen)

public:
    explicit DonationReceiptScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~DonationReceiptScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void IssueGiftRun();
    void ListGiftRuns();
    void ListGiftDonors();
    void SearchGiftDonors();
    void DeleteGiftRun();
    void PrintGiftRun();
    void SendResultSms();
    void PrintLabels();
    void ExportDonors();
    void OpenYearEnd();
    void chooseView(DonorView view);

    qint64 runCount() const { return m_runCount; }
    qint64 donorCount() const { return m_donorCount; }
    const QString& receiptCode() const { return m_receiptCode; }

    // How the print sign-in is shown: a window of its own by default.
    using PrintOpener = std::function<void(const QString& url, const QByteArray& body)>;
    void setPrintOpener(PrintOpener opener) { m_printOpener = std::move(opener); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    QGridLayout* buildSettings();
    QHBoxLayout* buildNotes();
    QHBoxLayout* buildRunBar();
    QHBoxLayout* buildDonorBar();
    void load();
    void emptyDonors();
    void openCorrection();
    void placePanel(QWidget* panel);
    QString currentRunCell(int col) const;
    IssueChoices issueChoices() const;

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;
    PrintOpener m_printOpener;

    QString m_receiptCode;
    qint64 m_runCount = 0;
    qint64 m_donorCount = 0;
    DonorSearch m_search;
    DonorView m_view = DonorView::All;

    std::array<QDateEdit*, 3> m_dates{};
    std::array<QCheckBox*, 3> m_states{};
    std::array<QRadioButton*, 2> m_issueKind{};
    std::array<QRadioButton*, 2> m_basis{};
    QCheckBox* m_merge = nullptr;
    QComboBox* m_codes = nullptr;
    QComboBox* m_legalTexts = nullptr;
    QLineEdit* m_ordinance = nullptr;
    QPushButton* m_issue = nullptr;
    QPushButton* m_ordinanceButton = nullptr;
    QComboBox* m_years = nullptr;
    std::array<QPushButton*, 4> m_clear{};
    QPushButton* m_yearEnd = nullptr;
    platform::FlexGrid* m_runs = nullptr;
    platform::FlexGrid* m_donors = nullptr;
    QLabel* m_runLabel = nullptr;
    QLabel* m_donorLabel = nullptr;
    std::array<QRadioButton*, 3> m_views{};
    QPushButton* m_action = nullptr;
    QLabel* m_labelNote = nullptr;
    QWidget* m_searchBox = nullptr;
    QComboBox* m_searchField = nullptr;
    QLineEdit* m_searchText = nullptr;
    QWidget* m_welfare = nullptr; // the welfare box with its own caption
    QLabel* m_cover = nullptr;
    LegalBasisPanel* m_legal = nullptr;
    DonorCorrectionPanel* m_correction = nullptr;
};

} // namespace velto::donations
