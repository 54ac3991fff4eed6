#include "donations/ui/DonorCorrectionPanel.h"

#include "core/AppContext.h"

namespace velto::donations {

DonorCorrectionPanel::DonorCorrectionPanel(core::AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    hide();
}

void DonorCorrectionPanel::openFor(const QString& managementNumber)
{
    (void)managementNumber;
    show();
}

} // namespace velto::donations
