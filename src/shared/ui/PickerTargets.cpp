/*
 * Passes values picked elsewhere into widgets that the calling screen owns. ComboSaleDefaults
 * keeps plain pointers and uses them unchecked, so all six controls must exist and outlive it.
 */
#include "shared/ui/PickerTargets.h"

#include "shared/ui/CodeCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace velto::shared {

namespace {
// The same property name as the code combos keep their code in.
constexpr const char* kTag = "Tag";
} // namespace

ComboSaleDefaults::ComboSaleDefaults(QComboBox* saleDay, QComboBox* withdrawalDay, QComboBox* salesKind,
                                     QComboBox* collectionMethod, QComboBox* receiptKind, QLineEdit* instalment)
    : m_saleDay(saleDay),
      m_withdrawalDay(withdrawalDay),
      m_salesKind(salesKind),
      m_collectionMethod(collectionMethod),
      m_receiptKind(receiptKind),
      m_instalment(instalment)
{
}

void ComboSaleDefaults::setSaleDay(const QString& day)
{
    // On a non-editable combo, setCurrentText selects the matching entry and changes nothing when
    // none matches; on an editable one it sets the text itself.
    m_saleDay->setCurrentText(day);
}

void ComboSaleDefaults::setWithdrawalDay(const QString& day)
{
    m_withdrawalDay->setCurrentText(day);
}

void ComboSaleDefaults::setSalesKindIndex(int index)
{
    // QComboBox signals currentIndexChanged only when the index differs, so choosing the kind
    // already selected triggers no handler of that signal.
    m_salesKind->setCurrentIndex(index);
}

int ComboSaleDefaults::salesKindIndex() const
{
    return m_salesKind->currentIndex();
}

void ComboSaleDefaults::setCollectionMethod(const QString& code)
{
    shared::SelectComboByData(m_collectionMethod, code);
}

void ComboSaleDefaults::setReceiptKind(const QString& code)
{
    shared::SelectComboByData(m_receiptKind, code);
}

void ComboSaleDefaults::setInstalmentFigure(const QString& figure)
{
    m_instalment->setText(figure);
}

qint64 VirtualAccountTarget::tag(const QLineEdit* box)
{
    // A box that was never tagged holds an invalid QVariant, which converts to 0, the same answer
    // as for a null box.
    return box ? box->property(kTag).toLongLong() : 0;
}

void VirtualAccountTarget::setTag(QLineEdit* box, qint64 rInx)
{
    if (box)
        box->setProperty(kTag, rInx);
}

} // namespace velto::shared
