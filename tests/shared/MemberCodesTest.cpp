// The member's code sets as they stand in a statement the program builds.

#include "shared/MemberCodes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

TEST(MemberCodes, CodesStandInAStatementAsQuotedTexts)
{
    using namespace shared;
    EXPECT_EQ(sqlCode(CmsStatus::New), u"'0'"_s);
    EXPECT_EQ(sqlCodes({CmsStatus::Registered, CmsStatus::Withdrawn, CmsStatus::WithdrawalFailed}), u"'3', '7', '8'"_s);
    EXPECT_EQ(sqlCodes({CmsStatus::ToCancel}), u"'11'"_s);
    EXPECT_EQ(sqlCodes({}), QString());
    // Nothing but the program's own codes: a quote or a space is a fault of ours.
    EXPECT_THROW(sqlCode(u"0' OR '1"_s), std::logic_error);
    EXPECT_THROW(sqlCode(u"가"_s), std::logic_error);
}

} // namespace
