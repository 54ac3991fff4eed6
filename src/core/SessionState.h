#pragma once

#include "core/Result.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace velto::core {

class Database;

// The places of SessionState::ProgramOptions. The first six are the PC's
// switches of Login.ini, in the order of LoginIniKeys::ProgramOptionSwitches;
// the last comes with the company's settings at sign-in.
enum class ProgramOption : std::size_t {
    OfferToSendNewFile,            // a made KFTC file is offered for sending at once
    AutoLogin,                     // sign in with the remembered id at start
    ResultFilesAtStart,            // the start screen opens the waiting result files
    WithdrawalFilesAfterBulkSales, // bulk sales go on to the withdrawal files
    MonthView,                     // the month view of the start screen
    DividedPayments,               // divided payments of the withdrawal targets
    WithoutItems,                  // members are billed without items
};

// The session's transfer mode (TransferMode, the company's cmsrunprg): how its
// KFTC files travel.
namespace TransferModes {
inline const QString DirectKftc = QStringLiteral("1"); // KFTC's own road: its module, client program or web manager
inline const QString Relay = QStringLiteral("2");      // the relay service (FMS) carries the files
} // namespace TransferModes

// The one record of the running program: who is signed in and as what, the
// client company's service settings, local folders and options, values
// derived after sign-in, the server clock, a little state that screens hand
// to each other, and the central connection. Filled at start-up, at sign-in,
// after sign-in and by the first server-clock reading; never saved.
struct SessionState
{
    static constexpr int kMemberColumns = 74;

    // Program and login identity
    QString ProgramVersion;
    bool LoginSucceeded = false;
    bool SupportMode = false;
    QString ConnectionString;
    // VERSION() of the central server, as it answered at connect.
    QString ServerVersion;
    QString LoginId;
    QString HeadOfficeId;
    QString LoginPassword;
    QString ClientNumber;
    QString PublicIp;
    QString SchemaVersion;
    QString MakerSiteUrl;
    QString CompanyNumber;
    int32_t CompanyIndex = 0;
    int32_t BranchIndex = 0;
    int32_t AgencyIndex = 0;
    QString CompanyName;
    QString OrgCode;
    QString OrgPassword;
    QString CompanyStatus;
    QString LatestNotice;

    // Service settings of the client company
    QString TransferMode; // TransferModes
    bool transfersDirectToKftc() const { return TransferMode == TransferModes::DirectKftc; }
    bool transfersThroughRelay() const { return TransferMode == TransferModes::Relay; }
    QString KftcLinkMode;
    QString CashReceiptUse;
    bool AgreementFilesEnabled = false;
    bool AccountPhoneUse = false;
    bool BankReceiptMode = false;
    bool WheelHookEnabled = false;
    int16_t MonthMax = 0;

    Database* Connection = nullptr;
    QString AppFolder;

    // State handed between screens
    int16_t MenuGroup = 0;
    int16_t SubMenuButton = 0;
    int16_t FileTabButton = 0;
    bool ExportRunning = false; // an export is writing its file: no second one starts meanwhile

    // Server clock
    QString ServerTime;
    std::array<int16_t, 7> ProgramOptions{};
    bool option(ProgramOption o) const { return ProgramOptions[static_cast<std::size_t>(o)] == 1; }
    void setOption(ProgramOption o, bool on) { ProgramOptions[static_cast<std::size_t>(o)] = on ? 1 : 0; }
    std::array<QString, 3> RecentMonths;

    bool MonthDivide = false;

    // Member column catalogue
    std::array<QString, kMemberColumns> MemberColumnTitles;
    std::array<QString, kMemberColumns> MemberColumnSql;
    std::array<QString, kMemberColumns> MemberColumnAlign;
    std::array<QString, kMemberColumns> MemberColumnWidth;
    std::array<QString, kMemberColumns> MemberColumnRawSql;

    QString BankCodeKey;
    bool VirtualAccountUse = false;
    QString GiroAccount;
    QString PhoneBillAccount;
    QString CardMerchantId;
    QString CardMerchantPassword;
    int16_t CardPanelIndex = 0;
    std::array<int16_t, 2> MemberSearchStyle{};
    std::array<QString, 7> CodeCaseSql;

    // Local settings of the PC
    QString ExcelFolder;
    int16_t FixedGridColumns = 0;
    QString BackupFolder;
    QString CmsProFolder;

    bool SmsConfirmed = false;
    bool WebEditionOpen = false;
    QString CashReceiptCode;
    QString ReceiptCode;
    QString ExcelIdPermit;
    QString PayerNumberStyle;
    int16_t PayerNumberLength = 0;
    QString FastSearchUse;
    QString InstallmentAutoClose;

    // The head-office / branch / agency rule.
    bool isHeadOffice() const { return BranchIndex == 0; }
    bool isBranch() const { return BranchIndex > 0 && AgencyIndex == 0; }
    bool isAgency() const { return BranchIndex > 0 && AgencyIndex > 0; }

    // "kelt_" + ClientNumber, or empty when ClientNumber is not a number the
    // program owns (names built into SQL must be plain digits).
    QString clientDatabase() const;
    // The same name for work that cannot go on without it: a failure, never
    // an empty name, when no usable client is signed in.
    Result<QString> requireClientDatabase() const;
};

} // namespace velto::core
