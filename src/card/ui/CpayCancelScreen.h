#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/TargetScreenParts.h"
#include "card/CpayCancel.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
class FlexGrid;
} // namespace velto::platform

namespace velto::card {

class CardExclusionTool;

// The card cancellations "신용카드 출금취소내역 설정": the approved sales of the card
// withdrawal files applied in the last 16 days (mode 0), ticked ones marked
// for cancellation in the next file, and the sales so marked (mode 1), ticked
// ones taken back. Closing it reloads the card file list.
class CpayCancelScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CpayCancelScreen)

public:
    explicit CpayCancelScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~CpayCancelScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void setExclusionCriterion(int entry);
    // The files of the cancellation period, the first one's sales listed.
    void loadFiles();
    // The sales of fileRow, a file row of the grid (mode 0), or the marked sales (mode 1, kMarkedSales).
    static constexpr int kMarkedSales = 99;
    void showSales(int fileRow);
    void setMode(int mode);
    // The ticked sales marked as cancelled, or the marks taken off, as the mode says.
    void markRows();
    void untickMatching();
    void tickAllAsBox();
    void SumCancelSelection();
    qint64 lastMarked() const { return m_lastMarked; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The first read: members past their billing period closed, the files, mode 0.
    void loadOnOpen();
    void fileClicked();
    // "취소": the list of the mode read again.
    void reloadSales();
    CancelMode mode() const;

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;
    bool m_quietTicks = false;
    qint64 m_lastMarked = 0;

    platform::FlexGrid* m_files = nullptr;
    QFrame* m_cover = nullptr;
    QComboBox* m_mode = nullptr;
    QLabel* m_heading = nullptr;
    std::unique_ptr<CardExclusionTool> m_exclusion;
    QCheckBox* m_all = nullptr;
    QLabel* m_totals = nullptr;
    QList<QPushButton*> m_menu;
    shared::TargetListArea m_area; // the sales with their loading and writing panels
};

} // namespace velto::card
