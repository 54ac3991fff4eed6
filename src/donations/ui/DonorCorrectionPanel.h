#pragma once

#include "donations/DonorCorrection.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::donations {

// The donor correction panel of the donation receipt screen: eight fields of
// one donor row of a run, saved where they changed. Only the receipt row
// changes, never the member. Hidden when made; the screen places it and
// covers the rest while it is open.
class DonorCorrectionPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DonorCorrectionPanel)

public:
    explicit DonorCorrectionPanel(core::AppContext& context, QWidget* parent);

    // Opens the panel for the donor of this management number (the donor
    // grid's current row); loads the donor when the text is a number, and
    // empties the boxes when it is not.
    void openFor(const QString& managementNumber);

    // "수  정": writes the fields that changed.
    void saveDonorEdit();
    // "취  소": the stored values again.
    void loadDonorEdit();
    // "조회" and "웹조회": the address pickers.
    void pickPostcode();
    void pickWebPostcode();
    // The close image: hides the panel.
    void closePanel();

Q_SIGNALS:
    // The panel was closed; the screen uncovers itself and reloads its donors.
    void closed();
    // "근거법령안내표": the screen opens or closes its legal-basis panel.
    void legalBasisGuideRequested();

private:
    DonorFields boxTexts() const;
    void showFields(const DonorFields& fields);
    QWidget* box(DonorField field) const;

    core::AppContext& m_context;
    QLabel* m_number = nullptr;
    std::array<QLineEdit*, kDonorFieldCount - 1> m_lines{};
    QPlainTextEdit* m_ordinance = nullptr;
    QLineEdit* m_detail = nullptr; // txt_mod_address2, filled by the pickers only
    DonorFields m_loaded;          // the remembered values
};

} // namespace velto::donations
