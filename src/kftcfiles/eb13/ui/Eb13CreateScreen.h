#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/FileScreenParts.h"
#include "shared/ui/SharedScreens.h"
#include "kftcfiles/eb13/Eb13File.h"
#include "kftcfiles/eb13/RegistrationTargets.h"

#include <QWidget>

#include <array>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// "CMS 신규/해지 생성": the members due for a registration or a
// cancellation, the file date and "EB13생성". Closing it reloads the EB13
// file screen.
class Eb13CreateScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Eb13CreateScreen)

public:
    explicit Eb13CreateScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~Eb13CreateScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }
    // Where "send now" hands the written file over.
    void setTransferLinks(shared::TransferLinksFor links) { m_transferLinks = std::move(links); }

    void loadRegistrationTargets();
    void refreshFileDate();

    const RegistrationTargetList& targets() const { return m_targets; }
    int targetCount() const { return m_targets.targetCount(); }
    Eb13Outcome lastOutcome() const { return m_outcome; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void createFile();
    void closeScreen();
    void setFileDate(const QDate& date, bool open);

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;
    shared::TransferLinksFor m_transferLinks;
    RegistrationTargetList m_targets;
    Eb13Outcome m_outcome = Eb13Outcome::Failed;

    shared::FileCreateControls m_ui;
};

} // namespace velto::kftcfiles
