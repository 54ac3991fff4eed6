#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {

struct SessionState;

// Every screen and direct action the menus, the left panel, the file panel
// and the top buttons lead to. Each subsystem's ui library registers the
// windows it builds against these ids; the main window knows them only from
// here.
enum class ScreenId {
    // 기초환경 (group 10)
    BasicInfo,         // frmDoc10, head office
    BasicInfoOfBranch, // frmDoc10_1, branch and agency
    ServiceInfo,       // frmDoc11
    BaseCodes,         // frmDoc12
    Items,             // frmDoc13
    Organisation,      // frmDoc14
    ProgramSettings,   // frmDoc15
    // 회원관리 (group 20)
    MemberSearch,          // frmDoc20
    MemberSearchOther,     // frmDoc20_1, the second search style
    NewMember,             // frmDoc21
    CustomerCard,          // frmDoc22
    BulkSales,             // frmDoc24
    BulkCollection,        // frmDoc26
    BulkSalesTargets,      // frmDoc23, the bulk sales of frmDoc24
    BulkCollectionTargets, // frmDoc25, the bulk collections of frmDoc26
    ReceivablesRemoval,    // frmDoc27
    PlannedSalesRemoval,   // frmDoc27_1
    DuplicateMembers,      // frmDoc29
    Schedule,              // frmDoc28
    AgreementBulkSetting,  // frmDoc21_1
    // 파일관리 (group 30; the entry is the file panel's button)
    PendingFiles,        // frmDoc30
    NewAndClosed,        // frmDoc31 (EB13/14)
    WithdrawalRequests,  // frmDoc32 (EB21/22)
    BankReceipts,        // frmDoc33 (EB11)
    BankReceiptsByBank,  // frmDoc33_1, the bank-receipt mode
    Ea12Create,          // frmEa12Create, a test account's EA12 file
    AgreementEvidence,   // frmDoc34 (EI13)
    NewAndClosedCreate,  // frmDoc31_1, the registration request of frmDoc31
    Eb13Rollback,        // frmEa13roolback, from frmDoc31
    Ei13Rollback,        // frmEi13roolback, from frmDoc34
    WithdrawalTargets,   // frmDoc32_1, the withdrawal request of frmDoc32
    WithdrawalBulkSales, // popupEA21, the month's sales before a withdrawal request
    Eb21Rollback,        // frmEa21roolback, from frmDoc32
    TransferProgram,     // StartTransferProgram
    PhoneMemberRequests, // frmDoc35
    PhoneApprovals,      // frmDoc36
    PhoneWithdrawals,    // frmDoc36_1
    GiroStatements,      // frmDoc37 (GR15)
    GiroCorrections,     // GR17, a notice only
    CardMemberRequests,  // frmDoc38
    CardWithdrawals,     // frmDoc39
    CardRelay,           // frmCreditCardSend
    CardMemberCreate,    // frmDoc38_1, the registration file of frmDoc38
    CardMemberRollback,  // frmCMEMroolback, from frmDoc38
    CardPayRollback,     // frmCPAYroolback, from frmDoc39
    CardPayCreate,       // frmDoc39_1, the withdrawal file of frmDoc39
    CardSales,           // popupCPAY, the card sales before a withdrawal file
    CardPayCancels,      // frmDoc39_2, the cancellations of frmDoc39
    // 통계,보고서 (group 40)
    MonthlyClosing,       // opens nothing
    CollectionFileStatus, // frmDoc41
    MonthlyStatus,        // frmDoc42
    DailyStatus,          // frmDoc43
    MemberStatus,         // frmDoc44
    MemberMonthlyExcel,   // frmDoc45
    SmsUsage,             // frmDoc46
    // 부가서비스 (group 50)
    ExcelBulkRegistration, // frmDoc50
    ExcelNewAndClosed,     // frmDoc55
    TextSalesCollection,   // frmDoc58
    TextImport,            // frmDoc58_1, the text import of frmDoc58
    BulkChange,            // frmDoc51
    BulkEdit,              // frmDoc52, the grid editor of frmDoc51
    TaxInvoiceExcel,       // frmDoc59
    TaxInvoiceModule,      // frmDoc59_1, the web edition
    DonationReceipts,      // frmDoc53
    Bills,                 // frmDoc54
    AddressLabels,         // frmDoc56
    BillCreation,          // frmDoc54_1, the bill creation of frmDoc54
    YearEndDeduction,      // frmDoc53_1, the year-end deduction of frmDoc53
    VeltoBill,             // a notice only
    // 자료실 (group 60): one pane, nine entries that show it
    ResourcesPane, // frmDoc60
    Notices,
    Faq,
    Board,
    Library,
    WebEditionSite,
    MakerHomepage,
    TaxLookupDorn,
    TaxLookupKftc,
    TaxLookupHyosung,
};

enum class ScreenKind {
    Screen, // a child screen of the client area
    View,   // an entry that shows another entry's screen (its host)
    Action, // a modal window or an outside program, run to its end
    Notice, // a message box and nothing else
    Inert,  // a caption that opens nothing
};

// The logins a rule lets through. SupportMode lets any login through while
// the support mode is on.
enum class Opener : unsigned {
    HeadOffice = 0x1,
    Branch = 0x2,
    Agency = 0x4,
    SupportMode = 0x8,
};
Q_DECLARE_FLAGS(Openers, Opener)

// A company switch a rule needs on.
enum class Need {
    Nothing,
    AgreementFiles, // the company submits agreement evidence
    CardMerchant,   // the company has a card merchant id
};

// Where a rule is met: on every road to the entry (by its dispatch or by the
// button that runs its action), or only on the left panel's button, before
// the dispatch.
enum class Road { Any, LeftPanel };

// One condition of an entry and the box that refuses it.
struct ScreenRule
{
    Openers who;
    Need need = Need::Nothing;
    QString refusal;
    bool errorIcon = false;
    Road road = Road::Any;
};

// Which of the entries sharing one place a login reaches.
enum class Pick {
    Always,
    HeadOffice,
    BranchOrAgency,
    FirstSearchStyle, // the member search style the login chose is the first
    OtherSearchStyle,
    NoBankReceiptMode,
    BankReceiptMode,
    TestAccount, // the company is a test account ("0")
};

struct ScreenEntry
{
    ScreenId id = ScreenId::BasicInfo;
    ScreenKind kind = ScreenKind::Screen;
    // The window's name (the action's name for an action); empty for views,
    // notices and inert entries.
    QString window;
    ScreenId host = ScreenId::BasicInfo; // View: the entry whose screen it shows
    int group = 0;                       // the dispatch group 10 to 60; 0: reached from no menu
    int entry = -1;                      // the entry number; in the file group the file panel's button
    Pick pick = Pick::Always;
    QString menuCaption;     // the menu bar's caption; empty where the menus show none
    QString panelCaption;    // the left or file panel's caption, without its leading blanks
    QList<ScreenRule> rules; // met in this order; the first that fails refuses
    QString question;        // asked before an action; No runs nothing
    // Windows closed, in this order, when the member search opens while this
    // screen is the active one: its own windows go with it.
    QStringList closeBeforeMemberSearch;
};

// Every entry, in dispatch order.
const QList<ScreenEntry>& ScreenCatalogue();
const ScreenEntry& entryOf(ScreenId id);
// The entry whose window has that name (views never); nullptr when none.
const ScreenEntry* entryByWindow(const QString& window);
// The window an entry opens: its own, or its host's for a view.
QString windowOf(ScreenId id);

// The entry a dispatch place leads a login to (screens, views, notices and
// inert entries; never an action); nullptr when there is none.
const ScreenEntry* screenAt(int group, int entry, const SessionState& session);
// The action a button of that place runs for a login; nullptr when none.
const ScreenEntry* actionAt(int group, int entry, const SessionState& session);

// The first rule of the entry met on that road that the login fails;
// nullptr when it may go on.
const ScreenRule* refusalOf(const ScreenEntry& entry, const SessionState& session, Road road = Road::Any);

// Screens and actions that the catalogue lists but no subsystem builds yet:
// their entries open nothing.
QList<ScreenId> screensNotBuiltYet();

} // namespace velto::core

Q_DECLARE_OPERATORS_FOR_FLAGS(velto::core::Openers)
