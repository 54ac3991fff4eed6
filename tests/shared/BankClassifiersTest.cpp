/*
 * Checks three functions that work on the text of a bank code or account number alone, so no
 * database or session is needed. Each has a table of input and expected text that runs as separate
 * parameterized tests. Unknown input is part of every table, because the functions answer it
 * differently: the code itself, a refusal text or a default kind.
 */
#include "shared/BankClassifiers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using velto::shared::MergedBankLabel;
using velto::shared::NonghyupAccountKind;
using velto::shared::SuhyupAccountKind;

namespace {

struct Case
{
    QString input;
    QString expected;
};

// GoogleTest finds this overload through the namespace of Case, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.input.toStdString() << " -> " << c.expected.toStdString();
}

// Empty on purpose: a value list is bound to a fixture class by name, so each function needs a
// class of its own although all share Case.
class MergedBankLabelTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(MergedBankLabelTest, AnswersTheTakingOverBankOrTheCodeItself)
{
    EXPECT_EQ(MergedBankLabel(GetParam().input), GetParam().expected);
}

// A retired code gives the name and code of the bank that took it over, for example 019 gives
// 국민(004). The match is on the exact text, which is why 19 and 019 with a trailing blank come back
// as they are.
INSTANTIATE_TEST_SUITE_P(Codes, MergedBankLabelTest,
                         ::testing::Values(Case{u"004"_s, u"004"_s}, Case{u"019"_s, u"국민(004)"_s},
                                           Case{u"006"_s, u"국민(004)"_s}, Case{u"079"_s, u"국민(004)"_s},
                                           Case{u"016"_s, u"농협중앙회(011)"_s}, Case{u"018"_s, u"농협단위조합(012)"_s},
                                           Case{u"041"_s, u"우리(020)"_s}, Case{u"028"_s, u"통합신한(088)"_s},
                                           Case{u"053"_s, u"한국씨티(027)"_s},
                                           Case{u"086"_s, u"새마을금고연합회(045)"_s},
                                           Case{u"047"_s, u"신용협동조합중앙회(048)"_s},
                                           Case{u"075"_s, u"우체국(071)"_s}, Case{u"005"_s, u"KEB하나(081)"_s},
                                           Case{u"289"_s, u"NH투자증권(247)"_s}, Case{u"230"_s, u"미래에셋대우(238)"_s},
                                           Case{u"009"_s, u"수협은행(007)"_s}, Case{u"070"_s, u"수협중앙회(030)"_s},
                                           Case{u"043"_s, u"기업(003)"_s},
                                           // Current banks, codes without leading zeros and odd texts pass unchanged.
                                           Case{u"011"_s, u"011"_s}, Case{u"081"_s, u"081"_s}, Case{u"19"_s, u"19"_s},
                                           Case{u"019 "_s, u"019 "_s}, Case{QString(), QString()}));

class NonghyupAccountKindTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(NonghyupAccountKindTest, ClassifiesByLengthAndDigits)
{
    EXPECT_EQ(NonghyupAccountKind(GetParam().input), GetParam().expected);
}

// Eleven and twelve characters give 11. With thirteen, a last digit of 1, 2 or 8 gives 11, one of
// 3, 4, 5 or 9 gives 12, and the rest is refused. With fourteen, 12345664901234 has 64 in places
// 7-8 and gives 11; 79100000000000 has 00 there, so its first three digits, 791, decide for 11.
// Neither rule fits 792, which gives 12.
INSTANTIATE_TEST_SUITE_P(Accounts, NonghyupAccountKindTest,
                         ::testing::Values(Case{u"12345678901"_s, u"11"_s}, Case{u"99999999999"_s, u"11"_s},
                                           Case{u"123456789012"_s, u"11"_s},
                                           // 13 characters: the last digit decides.
                                           Case{u"1234567890121"_s, u"11"_s}, Case{u"1234567890122"_s, u"11"_s},
                                           Case{u"1234567890128"_s, u"11"_s}, Case{u"1234567890123"_s, u"12"_s},
                                           Case{u"1234567890124"_s, u"12"_s}, Case{u"1234567890125"_s, u"12"_s},
                                           Case{u"1234567890129"_s, u"12"_s}, Case{u"1234567890120"_s, u"처리불가"_s},
                                           Case{u"1234567890126"_s, u"처리불가"_s},
                                           Case{u"1234567890127"_s, u"처리불가"_s},
                                           Case{u"123456789012X"_s, u"처리불가"_s},
                                           // 14 characters: digits 7-8, then the first three.
                                           Case{u"12345664901234"_s, u"11"_s}, Case{u"12345665901234"_s, u"11"_s},
                                           Case{u"79100000000000"_s, u"11"_s}, Case{u"79000000000000"_s, u"11"_s},
                                           Case{u"79200000000000"_s, u"12"_s}, Case{u"12345666901234"_s, u"12"_s},
                                           Case{u"123456-4901234"_s, u"12"_s},
                                           // Other lengths cannot be classified.
                                           Case{u"1234567890"_s, u"처리불가"_s},
                                           Case{u"123456789012345"_s, u"처리불가"_s}, Case{QString(), u"처리불가"_s}));

class SuhyupAccountKindTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(SuhyupAccountKindTest, ClassifiesByLengthAndDigits)
{
    EXPECT_EQ(SuhyupAccountKind(GetParam().input), GetParam().expected);
}

// With eleven characters the fifth decides: 12343000000 has a 3 there and gives 30, 12346000000
// has a 6 and gives 7. With twelve the first digit decides, and with fourteen the first three, so
// 481 gives 30 but 480 gives 7. Unlike the Nonghyup function this one refuses nothing: other
// lengths, odd characters and an empty text all give 7.
INSTANTIATE_TEST_SUITE_P(Accounts, SuhyupAccountKindTest,
                         ::testing::Values(Case{u"12343000000"_s, u"30"_s}, Case{u"12393000000"_s, u"30"_s},
                                           Case{u"12359000000"_s, u"30"_s}, Case{u"12346000000"_s, u"7"_s},
                                           Case{u"12348000000"_s, u"7"_s}, Case{u"1234X000000"_s, u"7"_s},
                                           Case{u"200000000000"_s, u"30"_s}, Case{u"700000000000"_s, u"30"_s},
                                           Case{u"900000000000"_s, u"30"_s}, Case{u"100000000000"_s, u"7"_s},
                                           Case{u"48100000000000"_s, u"30"_s}, Case{u"48900000000000"_s, u"30"_s},
                                           Case{u"49300000000000"_s, u"30"_s}, Case{u"49000000000000"_s, u"7"_s},
                                           Case{u"48000000000000"_s, u"7"_s}, Case{u"9000000000000"_s, u"7"_s},
                                           Case{u"9000000000"_s, u"7"_s}, Case{QString(), u"7"_s}));

} // namespace
