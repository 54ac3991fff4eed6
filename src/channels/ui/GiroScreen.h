#pragma once

#include "channels/ui/FileScreenFrame.h"

#include <functional>

class QPushButton;

namespace velto::channels {

// The OCR giro screen: the giro statements applied in a period, the lines of
// one with a status filter and the sum of the numbers of no member, and the
// apply dialog.
class GiroScreen final : public FileScreenFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GiroScreen)

public:
    // runDialog: how the apply dialog is shown; by default modally.
    using DialogRunner = std::function<void(core::AppContext&, QWidget* owner)>;
    explicit GiroScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~GiroScreen() override;

    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // "GR15 적용": the apply dialog, then the list again, whatever happened in it.
    void openApply();

protected:
    void loadList(const QDate& from, const QDate& to) override;
    void loadDetail(int row) override;
    void exportList() override;
    void exportDetail() override;
    bool optionsApply() const override { return true; }

private:
    bool m_giro = false;
    QPushButton* m_applyButton = nullptr;
    DialogRunner m_runDialog;
};

} // namespace velto::channels
