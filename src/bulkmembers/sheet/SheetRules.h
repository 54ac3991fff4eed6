#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::bulkmembers {

// The Excel sheet of new registrations and terminations (엑셀신규/해지): its
// column catalogue, key titles, code lists and the value rule of each cell.

constexpr int kCatalogueSize = 43;
constexpr int kKeyCount = 17;

// Catalogue indexes the rules and the import name.
enum Catalogue : int {
    CatBankCode = 23,
    CatAccountNo = 24,
    CatAccountName = 25,
    CatAccountJumin = 26,
    CatStartMonth = 27,
    CatSaleDay = 28,
    CatWithdrawDay = 29,
    CatSettle = 30,
    CatSalesKind = 31,
    CatInstalmentTotal = 32,
    CatMonthly = 33,
    CatReceiptKind = 34,
    CatBranch = 35,
    CatAgency = 36,
    CatCardNo = 37,
    CatCardName = 38,
    CatCardExpiry = 39,
    CatHolderPhone = 40,
    CatCashReceipt = 41,
    CatPassbook = 42,
};

// Key titles (KeyTitles), located one by one in each sheet.
enum Key : int {
    KeyUserName = 0,
    KeySettle = 1,
    KeySalesKind = 2,
    KeyBankCode = 3,
    KeyAccountNo = 4,
    KeyAccountName = 5,
    KeyAccountJumin = 6,
    KeyStartMonth = 7,
    KeySaleDay = 8,
    KeyWithdrawDay = 9,
    KeyInstalmentTotal = 10,
    KeyMonthly = 11,
    KeyReceiptKind = 12,
    KeyCardNo = 13,
    KeyCardName = 14,
    KeyCardExpiry = 15,
    KeyHolderPhone = 16,
};

const QString& errorMark(); // "[ERR]"

// The catalogue titles as written in the template ("관리A" to "관리F" among them).
const QStringList& catalogueTitles();
// The member_user column each catalogue entry fills.
const QStringList& memberColumns();
// The value rule of each catalogue entry (the inStyle of chgstrStyle).
int valueRule(int catalogueIndex);
const QStringList& keyTitles();

// A code list of the screen: texts and their codes, entry k with entry k.
struct CodeList
{
    QStringList texts;
    QStringList codes;
    // The code of the first text equal to text (codes trimmed); empty when none.
    QString codeOf(const QString& text) const;
    bool contains(const QString& text) const { return texts.contains(text); }
};

// What the rules read of the session and the lists loaded with the screen.
struct SheetSettings
{
    QString transferMode; // core::TransferModes
    int cashReceiptUse = 0;
    bool accountPhoneUse = false;
    // The signed-in login is one of ApplicationKindLogins: "신청구분" is honoured.
    bool applicationKindHonoured = false;
    QString companyName;

    QStringList titles = catalogueTitles(); // with the client's 관리 labels
    CodeList settleMethods;
    CodeList branches;
    CodeList agencies;
    // Where a member goes when its branch or agency cell is empty: the head
    // office and no agency, or the branch and agency of a branch or agency login.
    QString ownBranch = QStringLiteral("0");
    QString ownAgency = QStringLiteral("0");
    // A branch or agency login: its new members go to its own branch and agency only.
    bool scoped = false;
    CodeList passbookTitles;
    // The client's receipt kinds (tallysheet): text to code, the first row of each text.
    QHash<QString, QString> receiptKinds;
    // The CASE expression naming a member's item by its cms_printkey.
    QString passbookTitleCase;
};

// Loads the catalogue's labels and the code lists for the screen: the
// client's 관리 labels, settle methods, the branches and agencies the login
// may register into (all of the client's for the head office; its own branch
// and that branch's agencies for a branch; its own for an agency), the
// passbook titles and the receipt kinds. The session values
// come from the signed-in session; honoured tells whether the login is in
// ApplicationKindLogins.
SheetSettings LoadSheetSettings(core::Database& db, bool honoured);
// The client's receipt kinds, text to the code of its first row.
QHash<QString, QString> ReadReceiptKinds(core::Database& db);

// The value rules of the sheet's cells, over one screen's settings.
class SheetRules final
{
public:
    explicit SheetRules(const SheetSettings& settings) : m_s(settings) {}

    // Value rule inStyle applied to inString: the normalised value or "[ERR]".
    QString chgstrStyle(int inStyle, const QString& inString) const;
    // The catalogue index of a title (exact), or -1.
    int chktitle(const QString& titleName) const;
    // The value stored for a cell of catalogue entry selkey, where the row is
    // not needed to decide it (bank code, settle method, sales kind, receipt
    // kind, branch, agency, passbook title; any other the text without line breaks).
    QString rtnsavM(int selkey, const QString& inTxt) const;

    const SheetSettings& settings() const { return m_s; }

private:
    const SheetSettings& m_s;
};

} // namespace velto::bulkmembers
