#include "members/card/ui/CardPanels.h"

#include "shared/ui/BoldOnHover.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velto::members {

QDateEdit* makeDate(QWidget* parent, const QString& name)
{
    auto* date = new QDateEdit(parent);
    date->setObjectName(name);
    date->setCalendarPopup(true);
    date->setDisplayFormat(u"yyyy-MM-dd"_s);
    return date;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    shared::BoldOnHover::install(button);
    return button;
}

WorkLogPage::WorkLogPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"rePan_2"_s);
    auto* grid = new QGridLayout(this);
    m_usrInfo = new QLabel(this);
    m_usrInfo->setObjectName(u"ILUsrInfo"_s);
    grid->addWidget(m_usrInfo, 0, 0, 1, 6);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(u"Combo1"_s);
    grid->addWidget(m_combo1, 1, 0);
    for (int k = 0; k < 2; ++k) {
        m_ildt1[static_cast<size_t>(k)] = makeDate(this, u"ILDT1_"_s + QString::number(k));
        m_ildt2[static_cast<size_t>(k)] = makeDate(this, u"ILDT2_"_s + QString::number(k));
        grid->addWidget(m_ildt1[static_cast<size_t>(k)], 1, 1 + k);
        grid->addWidget(m_ildt2[static_cast<size_t>(k)], 2, 1 + k);
    }
    m_ilstat = new QComboBox(this);
    m_ilstat->setObjectName(u"ILstat"_s);
    m_ilstat->addItems({u"전   체"_s, u"처리전"_s, u"처리중"_s, u"처리완료"_s});
    grid->addWidget(m_ilstat, 1, 3);
    grid->setRowStretch(3, 1);
}

void WorkLogPage::frontStartUp(const QDateTime& now)
{
    shared::fillWorkLogModes(m_combo1);
    const QDate today = now.date();
    m_ildt1[0]->setDate(today.addMonths(-3));
    for (QDateEdit* date : {m_ildt1[1], m_ildt2[0], m_ildt2[1]})
        date->setDate(today);
    m_ilstat->setCurrentIndex(0);
    m_readInputs.take();
}

void WorkLogPage::showMember(const QString&, const QString& memberLine)
{
    m_usrInfo->setText(memberLine);
}

void WorkLogPage::listEntries()
{
    ++m_listings;
}

} // namespace velto::members
