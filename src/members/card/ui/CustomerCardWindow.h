#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/CodeLists.h"
#include "shared/EvidenceLink.h"
#include "shared/ui/CardTabPage.h"
#include "members/card/CardModel.h"
#include "members/card/ui/CardPanels.h"
#include "members/card/ui/LedgerPage.h"
#include "members/registration/ui/AgreementEvidencePopup.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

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

// What the file-history window reads from the card when it searches.
struct CardFileQuery
{
    QString payerNumber;
    QString externalKey;
    QString fileKind; // the file-kind list's text
};
using CardFileReader = std::function<CardFileQuery()>;
// Shows the member's KFTC file history modally over the card.
using FileHistoryOpener = std::function<void(core::AppContext&, QWidget* parent, CardFileReader)>;

// What the card is built with beyond its context: the file history and the
// evidence store's link (the program's own when empty). The card saves itself
// unless another saver is given.
struct CardServices
{
    FileHistoryOpener fileHistory;
    CardSaver* saver = nullptr;
    shared::EvidenceLinkFactory evidenceLinks;
    // Makes the work-log panel inside the card (its third tab); without it the card
    // shows WorkLogPage.
    std::function<shared::CardWorkLog*(core::AppContext&, QWidget* parent)> workLog;
};

// The customer card: one member's card, ledger and work log, one tab each.
// loadMember opens a member; the callers show the window. The window is the
// tab page of its own card, the first.
class CustomerCardWindow final : public QWidget,
                                 public core::CustomerCardRole,
                                 public AgreementEvidenceCaller,
                                 public LedgerCard,
                                 public CardSaver,
                                 public core::OpensScreensRole,
                                 public shared::CardTabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerCardWindow)

public:
    explicit CustomerCardWindow(core::AppContext& context, CardServices services = {}, QWidget* parent = nullptr);
    ~CustomerCardWindow() override;

    // CustomerCardRole
    Q_INVOKABLE void loadMember(const QString& memberKey) override;
    // Reads the member and the tab in view again, quietly, unless a tab holds
    // a change of the user's or a step is under way.
    void cameBackToFront() override;

    // CardTabPage, for the card's own tab: the member's boxes, lists and items.
    bool holdsUserChanges() const override { return m_readInputs.changed(); }
    void readAgainQuietly() override { readMember(m_memberSetinx, CardReading::Quiet); }

    const QString& memberSetinx() const { return m_memberSetinx; }
    const QString& memberName() const { return m_memberName; }
    const CardModel& model() const { return m_model; }

    MemberFieldSet* fields() const { return m_fields; }
    platform::FlexGrid* items() const { return m_items; }
    QComboBox* virCbo() const { return m_virtualBanks; }
    QLineEdit* virAccount() const { return m_virtualAccount; }
    QPushButton* scrBTN(int n) const { return m_buttons[static_cast<size_t>(n)]; }
    QComboBox* cbosearch() const { return m_searchField; }
    QLineEdit* search() const { return m_search; }
    QComboBox* cbosearchfile() const { return m_fileKind; }
    QPushButton* command1() const { return m_completeCancellation; }
    QWidget* cmsCodePanel() const { return m_codePanel; }
    QWidget* receiverPanel() const { return m_receiverPanel; }
    QRadioButton* virPaychk(int n) const { return m_amountCheckOptions[static_cast<size_t>(n)]; }
    LedgerPage* ledger() const { return m_ledger; }
    // The stand-in page when no panel was given, else null.
    WorkLogPage* workLog() const { return m_workLogPage; }
    shared::CardWorkLog* workLogPanel() const { return m_workLog; }
    QTabWidget* panels() const { return m_tabs; }
    // The panel tabs (the fourth closes the card) and the print icon.
    QPushButton* subMenu(int n) const { return m_tabButtons[static_cast<size_t>(n)]; }
    QPushButton* printIcon() const { return m_printIcon; }

    // The card's start-up steps, its list of virtual-account banks and its buttons.
    void initCard();
    void fillVirtualBanks();
    // The members matching the search box in a picker; the one picked (or the one shown) loaded.
    void memberSearch();
    // The files that carried the member's payer number or external key.
    void showFileHistory();
    void toggleAuthPanel();
    // The cancellation of the member completed, where the button's conditions still hold.
    void completeMemberCancellation();
    // The search box without the characters a member search does not take.
    void tidySearchText();
    // The panels: 0 card, 1 ledger, 2 work log.
    void openPanel(int panel);
    // The print of the current panel.
    void printPanel();

    // CardSaver: the card's save (button 1, Enter, the card print).
    bool saveData(bool silent) override;

    // AgreementEvidenceCaller
    QWidget* callerWindow() override { return this; }
    int popupCaller() const override { return 22; }
    QString customerName() const override;
    QString shownMemberKey() const override { return m_memberSetinx; }
    QString agreeStateCaption() const override;
    QString loadedPayerNumber() const override;
    QString loadedBankCode() const override;
    QString loadedAccountNo() const override;
    void takeEvidence(const EvidenceChoice& choice) override;

    // LedgerCard
    ledger::ItemChoiceInput itemChoiceInput() const override;
    QString cardMemberKey() const override { return m_memberSetinx; }
    void reloadCard() override { loadMember(m_memberSetinx); }
    void closeCard() override;

    // OpensScreensRole: the work-log print reads the open schedule screen's filters.
    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The card's buttons by the number of their object names (scrBTN_<n>).
    enum CardButton : size_t {
        DeleteButton = 0,
        SaveButton = 1,
        ResetButton = 2,
        VirtualAccountButton = 3, // "계좌등록", or "수취정보" once the member holds one
        AddressButton = 4,
        ReleaseAccountButton = 5,
        AccountChangeButton = 6,
        EvidenceButton = 7, // the field set's own
        WebAddressButton = 8,
        CodeButton = 9,
        ChangeCodeButton = 10,
        ReceiverChangeButton = 11, // shown with the receiver panel; it does nothing of its own
        StatusButton = 12,
        CardButtonCount
    };

    // The save button, and Enter in 상세주소: asks, saves and loads the member again.
    void saveShownMember();
    void openEvidencePopup();
    void build();
    QWidget* buildTopLine();
    QWidget* buildItemsArea();
    QWidget* buildVirtualArea();
    QWidget* buildCodePanel();
    QWidget* buildReceiverPanel();
    // The window's own start-up, once: the fixed lists, the free fields' names, the dates and the relay's parts.
    void startUp();
    void fillDayLists(bool fast, qint64 member);
    void fillFreeFieldLists(bool fast, qint64 member);
    void clearShownMember();
    // Loads the member onto the card; false when it is not found (said in a box when shown).
    bool readMember(const QString& memberKey, CardReading how);
    // What the card's controls show, to tell whether the user changed any since the load.
    QStringList shownValues() const;
    void addPage(QWidget* widget, const QString& caption, shared::CardTabPage* page);
    void apply(const CardModel& m);
    void applyLooks(const CardModel& m);
    void applyLook(const QString& name, const CardLook& look);
    void choose(int n, const CardChoice& choice);
    void pickAddress(bool web);
    void deleteMember();
    void registerOrShowVirtualAccount();
    void releaseAccount();
    void toggleCodePanel();
    void changeCode();
    void openAccountChange();
    void openStatusPage();
    QString cardNumber() const;
    QWidget* buildTabs();
    void showTab(int index);
    void printCard();
    void printLedger();
    void printWorkLog();
    void handOff(int templateNumber, const print::HandOff& file);

    core::AppContext& m_context;
    CardServices m_services;
    core::ScreenOpener* m_opener = nullptr;
    QString m_memberSetinx;
    QString m_memberName;
    CardModel m_model;
    shared::ReadInputs m_readInputs{[this] { return shownValues(); }};
    // Every tab's page, in the order of the tabs.
    QList<shared::CardTabPage*> m_pages;
    QList<shared::CodeEntry> m_settleList;
    QList<shared::CodeEntry> m_receiptList;

    QTabWidget* m_tabs = nullptr;
    std::array<QPushButton*, 4> m_tabButtons{};
    QPushButton* m_printIcon = nullptr;
    QWidget* m_card = nullptr;
    MemberFieldSet* m_fields = nullptr;
    LedgerPage* m_ledger = nullptr;
    shared::CardWorkLog* m_workLog = nullptr;
    WorkLogPage* m_workLogPage = nullptr;
    MemberItemsArea* m_itemsArea = nullptr;
    platform::FlexGrid* m_items = nullptr; // the area's grid
    QComboBox* m_virtualBanks = nullptr;
    QLineEdit* m_virtualAccount = nullptr;
    std::array<QPushButton*, CardButtonCount> m_buttons{};
    QComboBox* m_searchField = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    QComboBox* m_fileKind = nullptr;
    QPushButton* m_fileHistoryButton = nullptr;
    QPushButton* m_completeCancellation = nullptr;
    QWidget* m_codePanel = nullptr;
    QWidget* m_receiverPanel = nullptr;
    QWidget* m_amountBasisFrame = nullptr;
    std::array<QRadioButton*, 2> m_amountCheckOptions{};
    QPointer<WebProssWindow> m_statusPage;
};

} // namespace velto::members
