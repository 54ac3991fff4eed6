#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/SharedScreens.h"
#include "kftcfiles/ei13/Ei13List.h"

#include <QDate>
#include <QWidget>

#include <array>

class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::kftcfiles {

// "출금동의 증빙자료(EI13)": the EI13 files of a period with their
// lines, the members whose evidence waits for a file, "EI13생성" and, for
// relay clients, "EI13송신".
class Ei13Screen final : public QWidget, public core::OpensScreensRole, public core::AgreementFilesRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ei13Screen)

public:
    explicit Ei13Screen(core::AppContext& context, QWidget* parent = nullptr);
    ~Ei13Screen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }
    // Where "send now" hands the written file over.
    void setTransferLinks(shared::TransferLinksFor links) { m_transferLinks = std::move(links); }

    void reloadList() override;
    void loadEi13Detail(int row);

    // The day's file date, taken once when the screen opened.
    QDate ei13Date() const { return m_ei13Date; }
    qint64 pendingEvidenceCount() const { return m_pending; }

private:
    void buildControls();
    void periodChanged();
    void createFile();
    void sendFile();
    void openRollback();
    void rollbackShortcut();
    Ei13Period period() const;

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;
    shared::TransferLinksFor m_transferLinks;
    QDate m_ei13Date;
    qint64 m_pending = 0;
    qint64 m_fileCount = 0;

    std::array<QDateEdit*, 2> m_period{};
    QPushButton* m_search = nullptr;
    platform::FlexGrid* m_files = nullptr;
    platform::FlexGrid* m_detail = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_fileCountText = nullptr;
    QLabel* m_lineCount = nullptr;
    QList<QPushButton*> m_menu;
    QToolButton* m_exportFiles = nullptr;
    QToolButton* m_exportDetail = nullptr;
    QPushButton* m_rollback = nullptr;
};

} // namespace velto::kftcfiles
