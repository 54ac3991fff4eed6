/*
 * Checks which choices an exclusion criterion offers, against a freshly created client database.
 */
#include "shared/ExclusionRules.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::shared;

namespace {

TEST(ExclusionRules, ChoicesOfTheListedCriteria)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    t.createClientDatabase();
    // Flattens the choices to "text=value" pairs, so one comparison covers wording, value and
    // order.
    const auto texts = [&t](int criterion) {
        QStringList out;
        for (const ExclusionChoice& c : exclusionChoices(t.db, criterion))
            out << c.text + u'=' + QString::number(c.value);
        return out.join(u',');
    };
    EXPECT_EQ(exclusionChoices(t.db, ExcludeByInday).size(), 31);
    // Ten characters are exactly the first two pairs with their commas; the size above covers the
    // rest.
    EXPECT_EQ(texts(ExcludeByInday).left(10), u"1일=1,2일=2,"_s);
    EXPECT_EQ(texts(ExcludeByCmsState), u"신규신청완료=0,출금완료=1,출금불능=2"_s);
    EXPECT_EQ(texts(ExcludeByBranch), u"본점=0"_s);
    EXPECT_EQ(texts(ExcludeByAgency), QString());
    EXPECT_EQ(texts(ExcludeByCmsError), QString());
}

} // namespace
