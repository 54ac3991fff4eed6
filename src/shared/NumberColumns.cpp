/*
 * Gathers the column limits declared in the header into one list and multiplies 64-bit integers
 * with an overflow check.
 */
#include "shared/NumberColumns.h"

namespace velto::shared {

QList<NumberColumn> numberColumns()
{
    using namespace columns;
    return {kPayMonthDefault, kPayAgreement, kPayProssAgreement, kMonthMax,   kPayDay,       kInDay,
            kPayNonpayment,   kItemPrice,    kItemCount,         kItemAmount, kPostingAmount};
}

std::optional<int64_t> checkedProduct(int64_t a, int64_t b)
{
    int64_t product = 0;
    // Returns true on overflow, when product holds only the wrapped result.
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

} // namespace velto::shared
