/*
 * Checks the cell rules on their own, without a sheet. chgstrStyle takes a rule number and a
 * cell's text and returns the normalised text or an error marker; rtnsavM turns a cell's text into
 * the value to store, and chktitle finds a title's catalogue index. Settings such as the transfer
 * mode and the cash receipt switch change the outcome, so tests build one SheetRules per setting
 * and run tables of input and expected output through it.
 */
#include "bulkmembers/sheet/SheetRules.h"

#include "shared/FormHelpers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::bulkmembers;

namespace {

// A marker is needed because an empty result is a valid outcome: rule 3 turns " - - " into an
// empty text, not an error.
const QString E = u"[ERR]"_s;

// A head office with one branch, the usual settle methods and passbook titles.
SheetSettings settingsOf(const QString& transferMode, int cashReceiptUse = 1)
{
    SheetSettings s;
    s.transferMode = transferMode;
    s.cashReceiptUse = cashReceiptUse;
    // The leading space in " 10" is deliberate test data: the stored value for 현금 must come out as
    // "10". The passbook title " 후원금" below likewise has to match a cell without the space.
    s.settleMethods = {{u"CMS"_s, u"무통장입금"_s, u"신용카드결제"_s, u"현금"_s}, {u"1"_s, u"2"_s, u"5"_s, u" 10"_s}};
    s.branches = {{u"벨토 강남지사"_s}, {u"1"_s}};
    s.passbookTitles = {{u"벨토회비"_s, u"회비"_s, u" 후원금"_s, u""_s}, {u"0"_s, u"1"_s, u"2"_s, u"3"_s}};
    s.receiptKinds = {{u"미발행"_s, u"0"_s}, {u"영수증"_s, u"998"_s}};
    return s;
}

// One expectation for chgstrStyle. A null out and an empty u"" differ: the first expects the error
// marker, the second an empty result.
struct Case
{
    int rule;
    const char16_t* in;
    const char16_t* out; // nullptr: "[ERR]"
};

// Uses EXPECT, so one failing case does not hide the rest; where, the rule number and the input
// identify it in the output.
void expectCases(const SheetRules& rules, std::initializer_list<Case> cases, const char* where)
{
    for (const Case& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        const QString expected = c.out ? QString::fromUtf16(c.out) : E;
        EXPECT_EQ(rules.chgstrStyle(c.rule, in), expected)
            << where << " rule " << c.rule << " \"" << qPrintable(in) << '"';
    }
}

} // namespace

TEST(SheetRules, TextNumbersMonthsDaysAndAmounts)
{
    const SheetSettings s = settingsOf(u"1"_s);
    const SheetRules rules(s);
    // Rule 4 reduces a date to year and month: "2024-03-15" loses its day, "24-03" gains the
    // century and "2024-3" is padded. Rule 5 accepts 1 and 25 but neither 0 nor 26. Rule 7 drops
    // commas and hyphens, so "-500" becomes 500, reads an empty cell as 0, and stops at
    // 2147483647, the 32-bit signed maximum.
    expectCases(rules,
                {
                    {0, u"O'Neil \"x\"", u"ONeil x"},
                    {3, u"02-555-0101", u"02-555-0101"},
                    {3, u" - - ", u""},
                    {3, u"02-abc", nullptr},
                    {4, u"2024-03-15", u"2024-03"},
                    {4, u"2024-3", u"2024-03"},
                    {4, u"24-03", u"2024-03"},
                    {4, u"2024-13", nullptr},
                    {4, u"202403", nullptr},
                    {4, u"  ", nullptr},
                    {5, u"0", nullptr},
                    {5, u"1", u"1"},
                    {5, u"25", u"25"},
                    {5, u"26", nullptr},
                    {5, u"12.5", nullptr},
                    {5, u"", nullptr},
                    {6, u"1,234-5", u"12345"},
                    {6, u"1.5", nullptr},
                    {6, u"", u""},
                    {6, u"12a", nullptr},
                    {7, u"1,000", u"1000"},
                    {7, u"-500", u"500"},
                    {7, u"", u"0"},
                    {7, u"abc", nullptr},
                    {7, u"1.5", nullptr},
                    // Identifiers are digit strings of any length, never read through a
                    // number type; amounts are read as the bulk file reads them and fit
                    // their column.
                    {6, u"12345678901234567890", u"12345678901234567890"},
                    {6, u"9000000000000001", u"9000000000000001"},
                    {6, u" 12 ", u"12"},
                    {6, u"1e5", nullptr},
                    {6, u"+12", nullptr},
                    {6, u"１２３", nullptr},
                    {6, u"1.23456789012346e+15", nullptr},
                    {3, u"1e5", nullptr},
                    {3, u"+82-2-555-0101", nullptr},
                    {3, u"12345678901234567890", u"12345678901234567890"},
                    {7, u"2147483647", u"2147483647"},
                    {7, u"2147483648", nullptr},
                    {7, u"9223372036854775808", nullptr},
                    {7, u" 12 ", u"12"},
                    {7, u"１２３", nullptr},
                },
                "values");
}

TEST(SheetRules, BankCodesByTransferMode)
{
    const SheetSettings kftc = settingsOf(u"1"_s);
    // Leading zeros are dropped, so "004" becomes "4". An empty cell becomes "0" rather than an
    // error, which leaves it to the row rules to refuse it for CMS.
    expectCases(SheetRules(kftc),
                {{2, u"004", u"4"},
                 {2, u"", u"0"},
                 {2, u"088", u"88"},
                 {2, u"5", nullptr},
                 {2, u"1000", nullptr},
                 {2, u"-4", nullptr},
                 {2, u"-4e300", nullptr},
                 {2, u"국민", nullptr}},
                "KFTC");
    const SheetSettings relay = settingsOf(u"2"_s);
    // The set of accepted banks depends on the mode: "5" is refused in mode 1 and accepted here.
    expectCases(SheetRules(relay), {{2, u"5", u"5"}, {2, u"12", nullptr}}, "relay");
    const SheetSettings other = settingsOf(u"9"_s);
    // In a mode that is neither 1 nor 2, a code such as "4" gives an empty text instead of an
    // error, and so does -4e300, but 1000 is still refused.
    expectCases(SheetRules(other), {{2, u"4", u""}, {2, u"1000", nullptr}, {2, u"-4e300", u""}}, "other");
}

// A non-empty cell passes a list only when it equals one entry, never as a part of one.
TEST(SheetRules, ListsTakeWholeEntriesOnly)
{
    const SheetSettings s = settingsOf(u"1"_s, 0);
    // Empty cells differ by list: the settle method (11) refuses them, while 14, 15 and 17 let
    // them through. 할부매출 is accepted though no setting lists it.
    expectCases(SheetRules(s),
                {
                    {11, u"카드", nullptr},
                    {11, u"신용", nullptr},
                    {11, u"신용카드결제", u"신용카드결제"},
                    {11, u"", nullptr},
                    {12, u"할부매출", u"할부매출"},
                    {12, u"할부", nullptr},
                    {13, u"영수증", u"영수증"},
                    {13, u"영수", nullptr},
                    {13, u"현금영수증", nullptr},
                    {14, u"", u""},
                    {14, u"벨토 강남지사", u"벨토 강남지사"},
                    {14, u"강남", nullptr},
                    {15, u"", u""},
                    {15, u"역삼", nullptr},
                    {17, u"후원금", u"후원금"},
                    {17, u"후원", nullptr},
                    {17, u"", u""},
                },
                "lists");
    const SheetSettings cash = settingsOf(u"1"_s, 1);
    // 현금영수증 is missing from receiptKinds, so it is the cash receipt switch that admits it here and
    // refuses it above.
    expectCases(SheetRules(cash), {{13, u"현금영수증", u"현금영수증"}}, "cash receipts");
}

TEST(SheetRules, HolderPhoneUnderTheRelay)
{
    const SheetSettings relay = settingsOf(u"2"_s);
    // Mode 2 takes the mobile number and refuses the landline; mode 1 below accepts the same
    // landline. Accepted numbers lose their hyphens.
    expectCases(SheetRules(relay),
                {{16, u"02-555-0101", nullptr}, {16, u"010-1234-5678", u"01012345678"}, {16, u"", u""}}, "relay");
    const SheetSettings kftc = settingsOf(u"1"_s);
    expectCases(SheetRules(kftc), {{16, u"02-555-0101", u"025550101"}}, "KFTC");
}

TEST(SheetRules, StoredValuesAndTitles)
{
    const SheetSettings s = settingsOf(u"1"_s);
    const SheetRules rules(s);
    // Bank code "4" is padded to three digits and followed by four zeros. Text that matches no
    // entry falls back by column instead of failing: "1" for the settle method, "0" for branch and
    // passbook, empty for sales and receipt kinds. Key 14 shows line breaks being removed from
    // plain text.
    const struct
    {
        int key;
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {CatBankCode, u"4", u"0040000"},     {CatSettle, u"신용카드결제", u"5"},
        {CatSettle, u"현금", u"10"},         {CatSettle, u"카드", u"1"},
        {CatSalesKind, u"기간매출", u"4"},   {CatSalesKind, u"기간", u""},
        {CatReceiptKind, u"영수증", u"998"}, {CatReceiptKind, u"고지서", u""},
        {CatBranch, u"벨토 강남지사", u"1"}, {CatBranch, u"", u"0"},
        {CatBranch, u"강남", u"0"},          {CatPassbook, u"후원금", u"2"},
        {CatPassbook, u"없음", u"0"},        {14, u"홍\r\n길동", u"홍길동"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.rtnsavM(c.key, QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << c.key;

    // The index equals the key used for the name above, so a title leads straight to its storing
    // rule. A trailing space is enough to lose the match.
    EXPECT_EQ(rules.chktitle(u"고객명"_s), 14);
    EXPECT_EQ(rules.chktitle(u"고객명 "_s), -1);
    EXPECT_EQ(rules.chktitle(u"관리A"_s), 2);
    // Pins each day to its own database column; swapping the two would store the sale day as the
    // withdrawal day.
    EXPECT_EQ(memberColumns()[CatSaleDay], u"`payday`"_s);
    EXPECT_EQ(memberColumns()[CatWithdrawDay], u"`inday`"_s);
    // Full-width letters and the ideographic space become their ASCII forms, while Hangul stays as
    // it is.
    EXPECT_EQ(velto::shared::HalfWidth(u"ＣＭＳ　회비"_s), u"CMS 회비"_s);
}
