/*
 * Offers two buttons that read a welfare sheet from the database and export it to Excel. Both go
 * through exportSheet(), which fills the hidden grid with the rows and hands that grid to the
 * export. The grid is shared by the two sheets, so a new run replaces the content of the one
 * before. Year and month are taken from the combo boxes' item data at the moment of the click.
 */
#include "donations/ui/WelfareSheetsBox.h"

#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/ui/GridColumns.h"
#include "export/ui/ExportGridToExcel.h"
#include "donations/WelfareSheets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velto::donations {

WelfareSheetsBox::WelfareSheetsBox(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    auto* label = new QLabel(u"사회복지파일"_s, this);
    label->setObjectName(u"Label13"_s);
    m_year = new QComboBox(this);
    m_year->setObjectName(u"Combo_Year"_s);
    m_month = new QComboBox(this);
    m_month->setObjectName(u"Combo_Month"_s);
    auto* donation = new QPushButton(u"Donation"_s, this);
    donation->setObjectName(u"Btn_Donation"_s);
    auto* sponsor = new QPushButton(u"Sponsor"_s, this);
    sponsor->setObjectName(u"Btn_Sponsor"_s);
    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH3"_s);
    m_grid->hide();

    // The current year and the five before it; the current one chosen.
    const int year = m_context.clock().pcNow().date().year();
    // For 2024 this adds 2019 to 2024, six entries, so the last index is 5, the current year.
    for (int y = year - 5; y <= year; ++y)
        m_year->addItem(QString::number(y), y);
    m_year->setCurrentIndex(m_year->count() - 1);
    // Carries 0 as its data, which is the month the donation read gets when no single month is
    // chosen.
    m_month->addItem(u"전체"_s, 0);
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(QString::number(m), m);
    m_month->setCurrentIndex(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_year);
    layout->addWidget(m_month);
    layout->addWidget(donation);
    layout->addWidget(sponsor);
    layout->addStretch();

    connect(donation, &QPushButton::clicked, this, &WelfareSheetsBox::ExportDonationSheet);
    connect(sponsor, &QPushButton::clicked, this, &WelfareSheetsBox::ExportSponsorSheet);
}

void WelfareSheetsBox::ExportDonationSheet()
{
    exportSheet(WelfareSheet::Donation);
}

void WelfareSheetsBox::ExportSponsorSheet()
{
    exportSheet(WelfareSheet::Sponsor);
}

void WelfareSheetsBox::exportSheet(WelfareSheet sheet)
{
    core::releaseRows(*m_grid);
    // Only the donation read takes the year and month; the sponsor read gets no period, though the
    // year goes into the title of both.
    SheetRows rows = sheet == WelfareSheet::Donation ? ReadDonationSheet(
                         m_context.db(), WelfarePeriod{m_year->currentData().toInt(), m_month->currentData().toInt()})
                                                     : ReadSponsorSheet(m_context.db());
    core::fillGridWithValues(*m_grid, welfareSheetColumns(sheet), std::move(rows));
    exporting::ExportGridToExcel(m_context, *m_grid,
                                 welfareSheetTitle(sheet, m_year->currentText(), m_context.session().CompanyName),
                                 m_grid->Cols() - 1, true);
}

} // namespace velto::donations
