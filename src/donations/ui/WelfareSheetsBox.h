#pragma once

#include <QWidget>

class QComboBox;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::donations {

enum class WelfareSheet;

// The social-welfare box of the donation receipt screen ("사회복지파일"): the
// year and month of the sheets, the buttons "Donation" and "Sponsor" and the
// hidden grid each sheet is built in before its export. The screen
// decides whether the box shows.
class WelfareSheetsBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelfareSheetsBox)

public:
    explicit WelfareSheetsBox(core::AppContext& context, QWidget* parent);

    // Btn_Donation and Btn_Sponsor.
    void ExportDonationSheet();
    void ExportSponsorSheet();

    platform::FlexGrid* sheetGrid() const { return m_grid; }

private:
    void exportSheet(WelfareSheet sheet);

    core::AppContext& m_context;
    QComboBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    platform::FlexGrid* m_grid = nullptr;
};

} // namespace velto::donations
