#pragma once

#include "members/card/CardModel.h"
#include "members/registration/MemberForm.h"

#include <QList>
#include <QWidget>

#include <array>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

struct EvidenceChoice;

// The member field set that the registration screen and the customer card
// share: the boxes indata(n), the lists cbo1(n) and their captions, laid out in
// rows of three label-and-box pairs, with the handlers both screens bind to
// them (Enter, cleaning and name copy, help boxes, the sale-day coupling, the
// branch-agency-manager cascade, the collection-method, sales-kind and
// receipt-kind switches, the period end month and the limit display).
class MemberFieldSet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberFieldSet)

public:
    // The registration screen's set, or the customer card's with its own
    // boxes indata(22) and indata(33) to indata(40) and its handler differences.
    enum class Variant { Registration, Card };

    explicit MemberFieldSet(core::AppContext& context, QWidget* parent = nullptr,
                            Variant variant = Variant::Registration);

    bool isCard() const { return m_variant == Variant::Card; }
    // indata(n); the card's boxes 33 to 40 are nullptr on the registration screen.
    QLineEdit* indata(int n) const { return m_memberBoxes[static_cast<size_t>(n)]; }
    QComboBox* cbo1(int n) const { return m_memberLists[static_cast<size_t>(n)]; }
    QLabel* label4(int n) const;
    QLineEdit* giroNo() const { return m_giroNo; }
    QLineEdit* mppMax() const { return m_monthLimit; }
    QLineEdit* mppMaxExt() const { return m_monthLimitAmount; }
    QLineEdit* txtSeday() const { return m_periodEnd; }
    QWidget* accountPanel() const { return m_accountPanel; }
    QWidget* giroPanel() const { return m_giroPanel; }
    QLabel* helpBox24() const { return m_holderNumberHelp; }
    QLabel* helpBox31() const { return m_holderMobileHelp; }
    QPushButton* evidenceButton() const { return m_evidenceButton; }
    QLabel* evidenceStatus() const { return m_evidenceStatus; }
    QLabel* evidenceKind() const { return m_evidenceKind; }
    QLabel* chgLBL(int n) const { return m_freeFieldCaptions[static_cast<size_t>(n)]; }
    // The required look of a label cell (#FFFFC0 behind #C00000).
    static bool hasRequiredLook(const QLabel* label);
    // Where indata(31) stands: in its own row, or in the bank list's place.
    bool phoneBoxInAccountPanel() const;

    // The screen's own parts in the rows the field set keeps for them.
    void setItemsArea(QWidget* area);
    void setVirtualArea(QWidget* area);
    void setAddressButtons(QWidget* buttons);
    // The manager list is read from the members at each agency choice only
    // while this is on (registration: FastSearchUse "N").
    void setManagerScan(bool on) { m_managerScan = on; }

    // The card's own parts the switches lay out: the authentication button,
    // the "/" before the card-cancel state, the authentication panel.
    QPushButton* certificateButton() const { return m_certificate; }
    QLabel* label13() const { return m_cardCancelSlash; }
    QLabel* label16() const { return m_certificateCaption; }
    QWidget* authPanel() const { return m_authPanel; }
    // The member shown on the card (MemberSetinx): the manager list of a
    // FastSearchUse "Y" client is that member's own.
    void setShownMember(const QString& key)
    {
        m_shownMember = key;
        m_bankListHeld = false;
    }
    // A box's or list's Tag: the value as loaded or the stored code.
    static QString tagOf(const QWidget* control);
    static void setTag(QWidget* control, const QString& tag);
    // Where the mobile box stands (the card keeps its own row for CMS members).
    void placePhoneBoxAt(PhoneBoxPlace place) { placePhoneBox(place == PhoneBoxPlace::CardPlace); }
    // The card's member-state rule and the upper-casing of a new payer code.
    void memberStateChosen();
    void newPayerCodeChanged();
    // Field numbers: 0 to 100 indata(n), above 100 cbo1(n - 100), 200 Giro_No.
    QWidget* field(int number) const;
    // The box titled "확인", then the focus to the field when it can take it.
    void msgFocus(const QString& text, int number);
    void focusField(int number);

    // The handlers, run by the controls' events and callable from code.
    void followChoice(int index);
    void branchStep();
    void agencyStep();
    void collectionMethodSwitch();
    void salesKindSwitch();
    void receiptKindSwitch();
    void withdrawalDayChosen();
    // The period's last month beside the month count of a period sale.
    void showPeriodEnd();
    // The monthly limit in won beside the limit in months.
    void showMonthLimit();

    // Part of both start-ups: "본사" and the client's branches (a branch
    // login's own chosen and locked), then the agency step.
    void fillBranches();
    // The postcode picker, or the postcode web page, into 우편번호, 주소 and
    // 상세주소; the focus then goes to 상세주소.
    void pickAddress(bool web);
    // The evidence the popup handed back, shown in its two labels.
    void showEvidence(const EvidenceChoice& choice);

    // The controls copied into a form (items, virtual account and evidence
    // are the screen's), and the cleaned texts written back.
    void readInto(MemberForm& form) const;
    // The evidence the popup handed back, from the evidence state and kind labels.
    void readEvidence(MemberForm& form) const;
    // setAgreeLabel: the caption back to "미설정", the chosen file forgotten.
    void setAgreeLabel();
    void writeBack(const MemberForm& form);

Q_SIGNALS:
    // Enter in 상세주소: the screen saves, as its save button does.
    void addressDetailEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildCustomerRows();
    void buildSalesRows();
    void buildAccountPanels();
    void buildManagementRows();
    void buildBusinessRows();
    void buildEvidenceParts();
    void buildHelpBoxes();
    // A label of the captions the collection method switches: Label4_<n>.
    QLabel* switchedLabel(int n, const QString& caption);
    // A label and its box in the main grid's row and pair column.
    void addPair(int row, int col, QWidget* label, QWidget* box);
    QLabel* makeLabel(const QString& caption, const QString& name = {});
    QLineEdit* makeBox(int n, int length);
    QComboBox* makeCombo(int n, bool editable);
    void moveToNext(QWidget* from);
    void boxLeft(int n);
    void showHelp(QLabel* help, QWidget* under);
    void placePhoneBox(bool inAccountPanel);
    void setRequiredLook(QLabel* label, bool required);
    int chosenMethod() const;
    QString chosenReceipt() const;

    void buildCardParts();
    void resetCardLayout();

    core::AppContext& m_context;
    Variant m_variant = Variant::Registration;
    std::array<QLineEdit*, kCardTextBoxes> m_memberBoxes{};
    std::array<QComboBox*, kCombos> m_memberLists{};
    QList<QLabel*> m_switchedLabels;
    std::array<QLabel*, 6> m_freeFieldCaptions{};
    QLineEdit* m_giroNo = nullptr;
    QLineEdit* m_monthLimit = nullptr;
    QLineEdit* m_monthLimitAmount = nullptr;
    QLineEdit* m_periodEnd = nullptr;
    QLabel* m_monthsLabel = nullptr;
    QWidget* m_accountPanel = nullptr;
    QWidget* m_giroPanel = nullptr;
    QGridLayout* m_grid = nullptr;
    QGridLayout* m_accountGrid = nullptr;
    QLabel* m_holderNumberHelp = nullptr;
    QLabel* m_holderMobileHelp = nullptr;
    QPushButton* m_evidenceButton = nullptr;
    QLabel* m_evidenceStatus = nullptr;
    QLabel* m_evidenceKind = nullptr;
    QList<QWidget*> m_tabOrder;
    bool m_managerScan = true;
    bool m_periodEndRunning = false;
    QPushButton* m_certificate = nullptr;
    QLabel* m_cardCancelSlash = nullptr;
    QLabel* m_certificateCaption = nullptr;
    QWidget* m_authPanel = nullptr;
    QString m_shownMember;
    bool m_bankListHeld = false;
};

} // namespace velto::members
