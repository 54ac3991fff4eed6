#pragma once

#include "core/ui/ScreenRoles.h"
#include "transfer/PendingFiles.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::transfer {

// What the pending-files screen runs after every load: the KFTC module update check.
using AfterPendingLoad = std::function<void(core::AppContext& context)>;

// "미처리 파일내역": the EB11 files, and the EB13 and EB21 files whose
// results wait, each with its apply button. The apply opens the kind's screen
// through the host and runs its apply there (EB11 applyWaitingEb11, EB14 applyWaitingEb14,
// EB22 applyWaitingEb22), or, for a test account's EB11, the EA12 window.
class PendingFilesScreen final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PendingFilesScreen)

public:
    explicit PendingFilesScreen(core::AppContext& context, AfterPendingLoad afterLoad = {}, QWidget* parent = nullptr);
    ~PendingFilesScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // The load: the three lists, then the module update check.
    void load();
    void loadEb11List();
    void loadEb14List();
    void loadEb22List();

    platform::FlexGrid* grid(int k) const { return m_grids[static_cast<std::size_t>(k)]; }
    QPushButton* applyButton(int k) const { return m_buttons[static_cast<std::size_t>(k)]; }

private:
    void fill(int k, const PendingSection& section);
    // The kind's screen opened and its waiting files applied (EB11, EB14, EB22 by k),
    // then the kind's list read again.
    void applyWaiting(int k);

    core::AppContext& m_context;
    AfterPendingLoad m_afterLoad;
    core::ScreenOpener* m_opener = nullptr;
    std::array<platform::FlexGrid*, 3> m_grids{};
    std::array<QPushButton*, 3> m_buttons{};
};

} // namespace velto::transfer
