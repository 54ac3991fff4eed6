#pragma once

#include "core/ui/ScreenRoles.h"
#include "bulkpost/TextPostingFile.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::bulkpost {

// The text import, "▶ 부가서비스 > TEXT 매출수금 일괄등록": reads a text file of
// sales and collections into one run of txtadd, shows its checked rows and
// hands a run without errors to the server. Leaving it deletes its run's
// pending rows.
class TextImportWindow final : public QWidget, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextImportWindow)

public:
    explicit TextImportWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~TextImportWindow() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // "TEXT화일 열기": choose, read and check a file.
    void openFile();
    // "적용하기": the run handed to the server through the apply dialog.
    void applyRun();

    TextKeyKind KeyDiv = TextKeyKind::PayerNumber;
    QString SaveFileName;
    QString SetSavetime;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void clearPreview();
    void discardRun();

    core::AppContext& m_context;
    core::ScreenOpener* m_opener = nullptr;
    QToolButton* m_open = nullptr;
    QPushButton* m_apply = nullptr;
    QLineEdit* m_path = nullptr;
    platform::FlexGrid* m_preview = nullptr;
    QFrame* m_wait = nullptr;
    QLabel* m_rowCount = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_blocked = nullptr;
    QLabel* m_extKeyNote = nullptr;
};

} // namespace velto::bulkpost
