#pragma once

#include "shared/ui/PickerTargets.h"
#include "members/registration/ui/AgreementEvidencePopup.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::members {

class WebProssWindow;
class MemberFieldSet;
class MemberItemsArea;
struct MemberForm;

// The registration "▶ 회원관리 > 신규등록": one new member with every field of the
// member record, its items, a virtual account and its agreement evidence.
class RegistrationWindow final : public QWidget, public AgreementEvidenceCaller
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegistrationWindow)

public:
    explicit RegistrationWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~RegistrationWindow() override;

    MemberFieldSet* fields() const { return m_fields; }
    platform::FlexGrid* items() const { return m_items; }
    QComboBox* virtualBanks() const { return m_virtualBanks; }
    QLineEdit* virtualAccount() const { return m_virtualAccount; }
    QLabel* virtualNote() const { return m_virtualNote; }
    QWidget* virtualLookup() const { return m_virtualLookup; }
    QCheckBox* resetAfterSave() const { return m_resetAfterSave; }
    QLabel* itemsNotice() const;

    // Every list and default built afresh.
    void InitRegistrationScreen();
    // The print icon: an empty card to fill in by hand.
    void printEmptyCard();
    // The checks, their questions, the save and its messages; true when saved.
    bool saveNewMember();
    // The scheduled amount from the items.
    void recomputeScheduledAmount();
    void showVirtualAccountChoice();
    void pickVirtualAccount();

    // AgreementEvidenceCaller
    QWidget* callerWindow() override { return this; }
    int popupCaller() const override { return 21; }
    QString customerName() const override;
    QString shownMemberKey() const override { return {}; }
    void takeEvidence(const EvidenceChoice& choice) override;

private:
    // The "등록" button, and Enter in 상세주소: asks, saves, and starts over when the user wants that.
    void registerMember();
    void build();
    QWidget* buildItemsArea();
    QWidget* buildVirtualArea();
    void buildVirtualList();
    void fillFreeFieldLists();
    void fillStartMonth(const QString& serverToday);
    void resetEvidence();
    void openEvidencePopup();
    void openStatusPage();
    void pickAddress(bool web);
    void collectForm(MemberForm& form) const;

    core::AppContext& m_context;
    QWidget* m_panel = nullptr;
    MemberFieldSet* m_fields = nullptr;
    MemberItemsArea* m_itemsArea = nullptr;
    platform::FlexGrid* m_items = nullptr; // the area's grid
    std::unique_ptr<shared::ComboSaleDefaults> m_saleDefaults;
    QComboBox* m_virtualBanks = nullptr;
    QLabel* m_virtualNote = nullptr;
    QWidget* m_virtualLookup = nullptr;
    QLineEdit* m_virtualAccount = nullptr;
    QCheckBox* m_resetAfterSave = nullptr;
    QPointer<WebProssWindow> m_statusPage;
};

} // namespace velto::members
