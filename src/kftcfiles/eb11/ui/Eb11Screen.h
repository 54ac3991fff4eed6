#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/TransferStart.h"
#include "kftcfiles/eb11/Eb11Guidance.h"
#include "kftcfiles/eb11/Eb11Lists.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
class FlexGrid;
} // namespace velto::platform

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::shared {
class LineFindPanel;
} // namespace velto::shared

namespace velto::kftcfiles {

class Eb11GuidancePanel;

// The bank-lodged applications (EB11) of the work folder and the applied
// dates, the detail of the one selected, the apply run, the EB12 answer and
// its completion; in support mode the guidance message. Its reduced form
// serves a client that accepts registrations lodged at the bank
// (Eb11Variant::BankReceipt): eight columns, its own rules, no search, no
// guidance, no waiting records.
class Eb11Screen final : public QWidget, public core::BankReceiptFilesRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Eb11Screen)

public:
    explicit Eb11Screen(core::AppContext& context, Eb11Variant variant = Eb11Variant::Standard,
                        sms::SmsModule* sms = nullptr, QWidget* parent = nullptr);
    ~Eb11Screen() override;

    // The list loader: folders tidied and archived, both lists rebuilt and checked.
    void reloadFileLists() override;
    // Count boxes emptied, the grid back to its title row and one empty row.
    void clearDetail();
    // The apply run over the listed pending files (also without a shown window).
    void applyWaitingEb11() override;
    void recheckWaitingEb11();
    // Where the send offer hands over; the program's defaults announce the
    // screens not built yet.
    void setTransferLinks(const shared::TransferLinks& links) { m_links = links; }

    const QList<PendingFile>& pendingFiles() const { return m_pending; }

    // Support mode: the guidance panel, the text of the grid's current row
    // (a double click on the grid), and the text of the file or date on show
    // (a double click on the total count).
    void composeGuidance();
    void guideOnCurrentRow();
    void guideOnTotal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listAppliedDates();
    // The detail of a row of the pending files or of the applied dates.
    void showPendingFile(int row);
    void showAppliedDate(int row);
    // The answer buttons hidden and the detail emptied for a row of list;
    // false when the row is not on it.
    bool startDetail(const platform::CheckList& list, int row);
    // The menu's EB12 answer for the selected applied date, and its completion.
    void writeAnswer();
    void completeAnswer();
    void applyLineSearch();
    void exportGrid();
    void setGridColumns(bool twelfth);
    void showView(const Eb11View& view, const QString& heading);
    void setCount(int box, qint64 value);

    QList<GuidanceRow> guidanceRows() const;

    core::AppContext& m_context;
    core::Database& m_db;
    Eb11Variant m_variant;
    Eb11GuidancePanel* m_guidance = nullptr;
    shared::TransferLinks m_links;
    QList<PendingFile> m_pending;
    Eb11Search m_search;

    QLabel* m_title = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_note = nullptr;
    platform::CheckList* m_pendingFiles = nullptr;
    platform::CheckList* m_appliedDates = nullptr;
    QComboBox* m_years = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    std::array<QLineEdit*, 4> m_counts{};
    std::array<QPushButton*, 4> m_menu{};
    QToolButton* m_export = nullptr;
    QPushButton* m_findSet = nullptr;
    QPushButton* m_sms = nullptr;
    shared::LineFindPanel* m_findPanel = nullptr;
    std::array<QDateEdit*, 2> m_period{};
};

} // namespace velto::kftcfiles
