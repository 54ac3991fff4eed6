#pragma once

#include <QWidget>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::donations {

// The social-welfare box of the donation receipt screen: the year and month
// of the sheets, the buttons "Donation" and "Sponsor" and the hidden grid MSH3
// the sheets are filled into before their export.
class WelfareSheetsBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelfareSheetsBox)

public:
    explicit WelfareSheetsBox(core::AppContext& context, QWidget* parent);

    void ExportDonationSheet();
    void ExportSponsorSheet();

private:
    core::AppContext& context_;
};

} // namespace velto::donations
