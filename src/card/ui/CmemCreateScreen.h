#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/FileScreenParts.h"
#include "card/CmemFile.h"

#include <QWidget>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::card {

// The card registration file creation "신용카드 신규/해지 생성": marks the card members whose data
// cannot be sent, lists the members due for a registration or cancellation
// and writes the day's CMEM file. Closing it reloads the registration file list.
class CmemCreateScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CmemCreateScreen)

public:
    explicit CmemCreateScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~CmemCreateScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void ListCmemTargets();
    void refreshFileDate();
    const CmemTargets& targets() const { return m_targets; }
    CmemOutcome lastOutcome() const { return m_outcome; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // "신규해지 생성": the day's CMEM file of the listed targets.
    void createFile();
    void setFileDate(const QDate& date);

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;
    CmemTargets m_targets;
    CmemOutcome m_outcome = CmemOutcome::NoTargets;
    shared::FileCreateControls m_ui;
};

} // namespace velto::card
