#pragma once

#include "core/ui/PopupDialog.h"
#include "channels/Gr15File.h"

#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QFrame;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::channels {

// The giro apply dialog: picks an OCR giro statement (GR15), reads it into the
// grid and, after a read without error, applies it. Closing writes nothing.
class GiroDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GiroDialog)

public:
    explicit GiroDialog(core::AppContext& context, QWidget* parent = nullptr);
    ~GiroDialog() override;

    // "찾기": the file dialog, the name and duplicate checks, the read.
    void findFile();
    // "적  용": the question, then the apply; the dialog closes after it.
    void applyFile();

private:
    void clearPick();
    void showRead(const Gr15Read& read);

    core::AppContext& m_context;
    QString m_fileDate;
    QLineEdit* m_path = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_outcome = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    std::array<QLineEdit*, 5> m_totals{}; // the trailer's figures
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_find = nullptr;
    QFrame* m_progressPanel = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_step = nullptr;
};

} // namespace velto::channels
