#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

namespace velto::shared {

// A writable numeric column that typed or read numbers go to, with the range
// its type takes in the client database. The checks bound a value by it
// before the write: the connection is strict, and a refused statement would
// end the program.
struct NumberColumn
{
    const char16_t* table;
    const char16_t* column;
    int64_t least;
    int64_t most;

    constexpr bool fits(int64_t value) const { return value >= least && value <= most; }
};

inline constexpr int64_t kIntLeast = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kIntMost = std::numeric_limits<int32_t>::max();
inline constexpr int64_t kBigIntLeast = std::numeric_limits<int64_t>::min();
inline constexpr int64_t kBigIntMost = std::numeric_limits<int64_t>::max();

namespace columns {
// The member's monthly figures.
inline constexpr NumberColumn kPayMonthDefault{u"member_user", u"pay_monthdefault", kIntLeast, kIntMost};
inline constexpr NumberColumn kPayAgreement{u"member_user", u"pay_agreement", kIntLeast, kIntMost};
inline constexpr NumberColumn kPayProssAgreement{u"member_user", u"pay_prossagreement", kIntLeast, kIntMost};
inline constexpr NumberColumn kMonthMax{u"member_user", u"month_max", kIntLeast, kIntMost};
inline constexpr NumberColumn kPayDay{u"member_user", u"payday", kIntLeast, kIntMost};
inline constexpr NumberColumn kInDay{u"member_user", u"inday", kIntLeast, kIntMost};
inline constexpr NumberColumn kPayNonpayment{u"member_user", u"pay_nonpayment", kBigIntLeast, kBigIntMost};
// The member's items.
inline constexpr NumberColumn kItemPrice{u"user_item", u"ui_pay", kBigIntLeast, kBigIntMost};
inline constexpr NumberColumn kItemCount{u"user_item", u"ui_cnt", kIntLeast, kIntMost};
inline constexpr NumberColumn kItemAmount{u"user_item", u"ui_payment", kBigIntLeast, kBigIntMost};
// A posting.
inline constexpr NumberColumn kPostingAmount{u"pay_pross", u"input_pay", kBigIntLeast, kBigIntMost};
} // namespace columns

// Every column above, for the test that holds them against the schema.
QList<NumberColumn> numberColumns();

// a × b; nothing when the product leaves 64 bits.
std::optional<int64_t> checkedProduct(int64_t a, int64_t b);

} // namespace velto::shared
