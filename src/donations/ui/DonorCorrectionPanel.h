#pragma once

#include <QString>
#include <QWidget>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::donations {

// The donor correction panel (Pic_gifttax_mod) of the donation receipt screen:
// one donor of the current run, its boxes and the store of what changed.
// Hidden when made; the screen places it and covers the rest while it is open.
class DonorCorrectionPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DonorCorrectionPanel)

public:
    explicit DonorCorrectionPanel(core::AppContext& context, QWidget* parent);

    // Opens the panel for the donor of this management number (the donor
    // grid's current row); loads the donor when the number is not empty.
    void openFor(const QString& managementNumber);

Q_SIGNALS:
    // The panel was closed; the screen uncovers itself and reloads its donors.
    void closed();
    // "근거법령안내표": the screen opens or closes its legal-basis panel.
    void legalBasisGuideRequested();

private:
    core::AppContext& context_;
};

} // namespace velto::donations
