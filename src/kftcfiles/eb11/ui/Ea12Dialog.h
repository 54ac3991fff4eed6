#pragma once

#include "core/ui/PopupDialog.h"
#include "kftcfiles/eb11/Ea12File.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::kftcfiles {

// A test account answers KFTC's EA11 file with the EA12 file
// that refuses as many registrations and cancellations as KFTC asked for.
class Ea12Dialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ea12Dialog)

public:
    explicit Ea12Dialog(core::AppContext& context, QWidget* parent = nullptr);
    ~Ea12Dialog() override;

    // "EA12생성 (F5)": the EA12 file written, the screen closed.
    void writeFile();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The EA11 file of the work folder on the grid, its name in the file box.
    void showEa11File();

    core::AppContext& m_context;
    Ea11Listing m_listing;
    QLineEdit* m_fileName = nullptr;
    QLineEdit* m_registrations = nullptr; // how many registrations the EA12 refuses
    QLineEdit* m_cancellations = nullptr; // and how many cancellations
    platform::FlexGrid* m_grid = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_writeButton = nullptr;
};

} // namespace velto::kftcfiles
