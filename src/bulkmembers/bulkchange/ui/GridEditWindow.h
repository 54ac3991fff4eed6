#pragma once

#include "bulkmembers/bulkchange/GridEdit.h"
#include "bulkmembers/bulkchange/ui/BulkChangeRoles.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::bulkmembers {

// The grid editor, "▶ 부가서비스 > 개별 수정": the members of the filter
// screen's last search, one row each, edited cell by cell in a text box laid
// over the grid and written back together through a work table.
class GridEditWindow final : public QWidget, public GridEditRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridEditWindow)

public:
    explicit GridEditWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~GridEditWindow() override;

    void freLoad(BulkChangeFilterRole* screen) override;

    // The buttons 적용, 취소 and 이전화면.
    void applyEdits();
    void reload();
    void back();

    // The key of the cell editor, as its KeyDown handles it.
    void editorKey(EditorKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void openEditor();
    void hideEditor();
    EnterMove enterMove() const;
    // The filter screen while it lives.
    BulkChangeFilterRole* filter() const;

    core::AppContext& m_context;
    BulkChangeFilterRole* m_filter = nullptr;
    QPointer<QObject> m_filterObject; // the filter screen's widget, when it is one
    bool m_filterGuarded = false;
    platform::FlexGrid* m_grid = nullptr;
    QLineEdit* m_editor = nullptr;
    QLabel* m_title = nullptr;
    std::array<QRadioButton*, 2> m_enterMoves{}; // where Enter goes: right, down
    std::array<QPushButton*, 3> m_buttons{};
    QLabel* m_loading = nullptr;
    QWidget* m_applying = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
};

} // namespace velto::bulkmembers
