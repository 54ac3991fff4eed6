#pragma once

#include "shared/FileRollback.h"

#include <QDialog>

class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::shared {

// The rollback window of a kind of request file ("EB13 롤백", "EI13 롤백",
// "EB21 롤백", and the card files' "신규해지(CMEM) 롤백" and "출금파일(CPAY) 롤백"):
// the files that may be rolled back, ticked rows rolled back by "선택한 파일
// 롤백 처리".
class RollbackWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RollbackWindow)

public:
    RollbackWindow(core::AppContext& context, RollbackKind kind, QWidget* parent = nullptr);
    ~RollbackWindow() override;

    void loadRollbackList();
    void rollBackTicked();

private:
    core::AppContext& m_context;
    FileRollback m_rollback;
    platform::CheckList* m_list = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_close = nullptr;
};

// Shows the rollback window of the kind modally over the active window.
void showRollbackWindow(core::AppContext& context, const RollbackKind& kind);

} // namespace velto::shared
