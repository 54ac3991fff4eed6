#include "donations/ui/LegalBasisPanel.h"

#include "core/AppContext.h"

namespace velto::donations {

LegalBasisPanel::LegalBasisPanel(core::AppContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    hide();
}

void LegalBasisPanel::toggle()
{
    setVisible(!isVisible());
}

} // namespace velto::donations
