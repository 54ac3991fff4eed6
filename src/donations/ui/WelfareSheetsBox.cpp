#include "donations/ui/WelfareSheetsBox.h"

#include "core/AppContext.h"

namespace velto::donations {

WelfareSheetsBox::WelfareSheetsBox(core::AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {}

void WelfareSheetsBox::ExportDonationSheet() {}

void WelfareSheetsBox::ExportSponsorSheet() {}

} // namespace velto::donations
