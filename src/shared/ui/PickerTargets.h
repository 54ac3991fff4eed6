#pragma once

#include "core/ui/ScreenRoles.h"

#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::shared {

// What the pickers write into. A picker never looks for its caller's controls:
// the registration screen and the customer card hand it one of these targets.

// The registration's sale settings that an item picked with sale defaults
// fills, called in this order: sale day, withdrawal day, sales kind, collection
// method, receipt kind, then the instalment figure for the kind then selected.
class SaleDefaultsSink
{
public:
    virtual ~SaleDefaultsSink() = default;

    virtual void setSaleDay(const QString& day) = 0;       // 매출예정일
    virtual void setWithdrawalDay(const QString& day) = 0; // 이체예정일
    // The sales kind: selecting runs the screen's own reaction to a new sales kind
    // (it relabels the instalment box and empties it for kinds 0 and 1).
    virtual void setSalesKindIndex(int index) = 0;
    virtual int salesKindIndex() const = 0;
    virtual void setCollectionMethod(const QString& code) = 0; // by item data
    virtual void setReceiptKind(const QString& code) = 0;      // by item data
    virtual void setInstalmentFigure(const QString& figure) = 0;
};

// The sink over the registration's own controls: the two day boxes take the
// text, the sales kind its index, the two code lists are set with
// shared::SelectComboByData.
class ComboSaleDefaults final : public SaleDefaultsSink
{
public:
    ComboSaleDefaults(QComboBox* saleDay, QComboBox* withdrawalDay, QComboBox* salesKind, QComboBox* collectionMethod,
                      QComboBox* receiptKind, QLineEdit* instalment);

    void setSaleDay(const QString& day) override;
    void setWithdrawalDay(const QString& day) override;
    void setSalesKindIndex(int index) override;
    int salesKindIndex() const override;
    void setCollectionMethod(const QString& code) override;
    void setReceiptKind(const QString& code) override;
    void setInstalmentFigure(const QString& figure) override;

private:
    QComboBox* m_saleDay;
    QComboBox* m_withdrawalDay;
    QComboBox* m_salesKind;
    QComboBox* m_collectionMethod;
    QComboBox* m_receiptKind;
    QLineEdit* m_instalment;
};

// The caller's five-column item grid (품목명, 규격, 공급가액, 수량, 합계금액, row 0
// the titles). The registration screen adds its sale settings (ParentForm
// True); the customer card gives the grid alone (ParentForm False).
struct ItemGridTarget
{
    platform::FlexGrid* grid = nullptr;
    SaleDefaultsSink* saleDefaults = nullptr;
};

// The caller's postcode, address and address-detail boxes.
struct AddressTarget
{
    QLineEdit* postcode = nullptr;
    QLineEdit* address = nullptr;
    QLineEdit* detail = nullptr;
};

// The caller's virtual-account box (Vir_Account): the picked account number as
// its text and the account's virk.virinfo r_inx as its tag.
struct VirtualAccountTarget
{
    QLineEdit* account = nullptr;

    // The box's tag: the r_inx of the account it shows, 0 when none was picked.
    static qint64 tag(const QLineEdit* box);
    static void setTag(QLineEdit* box, qint64 rInx);
};

// Who opens the member a picker found: the customer card (loadMember).
using MemberOpener = core::CustomerCardRole;

} // namespace velto::shared
