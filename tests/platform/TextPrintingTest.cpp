// A failing comparison of texts shows the texts, Korean included, not their bytes.

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TextPrinting, QtTextsPrintAsTheirText)
{
    EXPECT_EQ(::testing::PrintToString(u"잘못된 납부자 번호 입니다."_s), "\"잘못된 납부자 번호 입니다.\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{u"1:2+"_s, u"회비"_s}), "{ \"1:2+\", \"회비\" }");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
}

} // namespace
