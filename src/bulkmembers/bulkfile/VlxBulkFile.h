#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::bulkmembers {

// The product's bulk file (.vlx): CP949 text, lines ended by CR LF. Line 1 is a
// version header naming the kind of work, line 2 "recCount=<n>", line 3 in the
// change kinds "expKey=<k>", then n record lines of fields joined by "[S]".

// The kinds by their numbers on the bulk screen; OldRegistration is the
// header of an older registration workbook, refused as a whole.
enum class VlxKind : int {
    NotVlx = 0,
    OldRegistration = 1,
    Registration = 2,
    ChangeShort = 3,
    Change = 4,
    VirtualAccount = 5,
    CustomerInfo = 6,
};

inline constexpr char16_t kVlxFieldSeparator[] = u"[S]";
inline constexpr char16_t kVlxCountKey[] = u"recCount";
inline constexpr char16_t kVlxKeyKindKey[] = u"expKey";
// A customer-information field that holds this empties the member's value.
inline constexpr char16_t kVlxEmptied[] = u"{내용비움}";

// The messages of a file that is no bulk file, or of an older workbook.
QString notVlxMessage();     // "정상적인 VLX파일이 아닙니다."
QString oldVersionMessage(); // "일괄등록이 불가능한 버젼입니다. adduser.xls새버전을 받으십시오."
QString readFailedMessage(); // "파일을 읽는중에 오류가 발생 하였습니다."
QString recordCountMessage(); // "파일에 저장된 레코드수가 일치하지 않습니다."
QString fieldCountMessage();  // "파일에 저장된 필드수가 일치하지 않습니다."

// Line 1 of a kind; empty for NotVlx.
QString vlxHeader(VlxKind kind);
// The kind a line 1 names: only an exact header counts (no blank around it,
// the same letter case).
VlxKind vlxKindOfHeader(const QString& line);
bool isChangeKind(VlxKind kind);
// Lines before the first record: 3 in the change kinds, else 2.
int vlxPreambleLines(VlxKind kind);

// What the lines before the records say.
struct VlxPreamble
{
    enum class Outcome {
        Valid,
        OldVersion, // the older registration header
        NotVlx,     // no header, a bad recCount= or expKey= line
        Broken,     // a missing line or one without "=": read as a failed reading
    };
    Outcome outcome = Outcome::NotVlx;
    VlxKind kind = VlxKind::NotVlx;
    qint64 recordCount = 0;
    bool keyByPayerNumber = false; // change kinds: "expKey=1"
};
VlxPreamble readVlxPreamble(const QStringList& lines);

// "recCount=<n>": the count when the part before the first "=" is exactly
// "recCount" and the rest reads as a number whose whole part is above 0,
// rounded to a whole number (halves to the even one). Broken without "=".
struct VlxCountLine
{
    VlxPreamble::Outcome outcome = VlxPreamble::Outcome::NotVlx;
    qint64 count = 0;
};
VlxCountLine readCountLine(const QString& line);
// "expKey=<k>": valid when the part before "=" is exactly "expKey" and the
// rest reads as a number; keyed by payer number only for the text "1".
struct VlxKeyLine
{
    VlxPreamble::Outcome outcome = VlxPreamble::Outcome::NotVlx;
    bool byPayerNumber = false;
};
VlxKeyLine readKeyLine(const QString& line);

// The fields of a record line. An empty line has none; a line ending in "[S]"
// has an empty last field. Registration and customer-information records lose
// every apostrophe before the split.
QStringList splitVlxFields(const QString& line, bool dropApostrophes);
// A value as one field carries it: a line break or "[S]" inside it cannot
// split the line (the same cleaning as the print hand-off's cells).
QString vlxFieldText(const QString& value);
// Values joined by "[S]", each cleaned by vlxFieldText.
QString joinVlxFields(const QStringList& values);

// ---- Registration records (kind 2) ----

// The company switches that add the optional blocks: A (through the relay),
// V (virtual accounts) and C (cash receipts), in that order after field 41.
struct RegistrationSwitches
{
    bool authBlock = false;
    bool accountPhoneUse = false;
    bool virtualAccounts = false;
    bool cashReceipt = false;

    int authFields() const { return authBlock ? 2 : 0; }
    int virtualFields() const { return virtualAccounts ? 2 : 0; }
    int cashFields() const { return cashReceipt ? 1 : 0; }
};

// Field numbers of a registration record.
enum RegistrationField : int {
    RegCheck = 0,
    RegExtKey = 1,
    RegBranch = 2,
    RegAgency = 3,
    RegManager = 4,
    RegSettle = 5,
    RegSaleKind = 6,
    RegBank = 7,
    RegAccountNo = 8,
    RegAccountName = 9,
    RegAccountJumin = 10,
    RegStartMonth = 11,
    RegSaleDay = 12,
    RegWithdrawDay = 13,
    RegItemName = 14,
    RegItemSpec = 15,
    RegQuantity = 16,
    RegUnitPrice = 17,
    RegAgreement = 18,
    RegUnpaid = 19,
    RegReceiptKind = 20,
    RegCompany = 21,
    RegBusinessNumber = 23, // staged in jumin
    RegResidentNumber = 24, // staged in company_number
    RegUserName = 27,
    RegPhone = 31,
    RegMobile = 33,
    RegInfo1 = 36,
    RegInfo6 = 41,
    RegCertificateKind = 42, // block A
    RegCertificateNumber = 43,
};

// The highest field number a record has under the switches: 41 + 2 (A) + 2 (V) + 1 (C).
int registrationHighestField(const RegistrationSwitches& sw);
int registrationVirtualBankField(const RegistrationSwitches& sw); // 42 + a
int registrationCashReceiptField(const RegistrationSwitches& sw); // 42 + a + v

// The staging column of fields 1 to 41, then of blocks A, V and C under the
// switches, in field order (the staged 매출예정액 is not among them).
QStringList registrationStagingColumns(const RegistrationSwitches& sw);

// The result grid of a registration file: fields 1 to 17, 매출예정액, fields 18
// to 41, block A, the virtual pair (hidden when off, yet present), block C,
// 검증결과 and the hidden 납부자번호.
int registrationGridColumns(const RegistrationSwitches& sw); // 46 + a + c
int registrationGridCheckColumn(const RegistrationSwitches& sw);
inline constexpr int kRegistrationGridAmountColumn = 17;
// The grid's titles under the switches (columns 6 to 9 as for the CMS method).
QStringList registrationGridTitles(const RegistrationSwitches& sw);

// The record a registration grid row writes back: 검증결과 as field 0, then the
// grid columns up to 검증결과 without 매출예정액 (and without the virtual pair
// when off); 은행코드 cut to 3 characters, the two days as "00", 미납액 empty
// when 0.
QStringList registrationRecordFromGrid(const QStringList& gridRow, const RegistrationSwitches& sw);

// ---- Scheduled-amount change records (kinds 3 and 4) ----

struct ChangeRecord
{
    QString key;       // payer number or external reference key, by the file's expKey
    QString itemName;  // 품목명
    QString spec;      // 규격
    QString unitPrice; // 단가
    QString quantity;  // 수량
    QString amount;    // 매출예정액
    QString check;     // 검증결과: empty from the writers, filled by the write-back
};

// A change record as read: kind 3 needs 2 fields (key and amount: one unit at
// that price, the item name left empty), kind 4 at least 6; with a 매출예정액
// and an empty 수량 the record is one unit at that amount. Fields after the
// last one read are ignored.
core::Result<ChangeRecord> readChangeRecord(VlxKind kind, const QString& line);
// The written line: key, 품목명, 규격, 단가, 수량, 매출예정액, 검증결과 (an empty
// 검증결과 leaves the line ending in "[S]").
QString changeRecordLine(const ChangeRecord& record);
// The grid of a change file: 납부자번호, 외부참조키, 품목명, 규격, 단가, 수량,
// 매출예정액, 검증결과. The record written back keys it by the file's key kind.
ChangeRecord changeRecordFromGrid(const QStringList& gridRow, bool keyByPayerNumber);

// The lines of a whole kind-4 change file: the header, "recCount=" with the
// number of records, "expKey=1" or "expKey=0", one line per record.
QStringList changeFileLines(const QList<ChangeRecord>& records, bool keyByPayerNumber = false);

// ---- Customer-information change records (kind 6) ----

inline constexpr int kCustomerInfoFields = 28;
enum CustomerInfoField : int {
    InfoCheck = 0,
    InfoPayerNumber = 1,
    InfoExtKey = 2,
    InfoKeyKind = 3,
    InfoSaleKind = 4,
    InfoStartMonth = 5,
    InfoDay = 6,
    InfoItemName = 7,
    InfoItemSpec = 8,
    InfoQuantity = 9,
    InfoAmount = 10,
    InfoCompany = 11,
    InfoResidentNumber = 12,
    InfoPhone = 18,
    InfoMobile = 20,
    InfoInfo6 = 27,
};
// Titles of fields 1 to 27 (the grid's columns 0 to 26; 검증결과 is column 27).
QStringList customerInfoTitles();
// The record a customer-information grid row writes back: 검증결과 first, then
// the 27 other columns in grid order.
QStringList customerInfoRecordFromGrid(const QStringList& gridRow);

// ---- Files ----

// The lines of a file, decoded from CP949. CR LF, LF or CR end a line; the
// line end after the last line starts no further line.
core::Result<QStringList> readVlxLines(const QString& path);
// The bytes of lines: CP949, every line ended by CR LF.
QByteArray encodeVlxLines(const QStringList& lines);
// The temporary name a file is written under: ".vlx" (any letter case) at the
// end becomes "_back.vlx"; a path without it gains "_back.vlx".
QString vlxTemporaryPath(const QString& path);
// Writes the lines under the temporary name and renames that over path once
// every byte is on disk. A failure removes the temporary file and leaves path
// as it was.
core::Result<void> writeVlxFile(const QString& path, const QStringList& lines);

// The written-back file of a refused reading: the preamble lines as read (a
// kind-3 file takes the kind-4 header, as its lines now have the kind-4
// layout; "recCount=" follows the lines written where they differ from the
// count read), then one line per record.
QStringList writeBackLines(const QStringList& preamble, VlxKind kind, const QList<QStringList>& records);

} // namespace velto::bulkmembers
