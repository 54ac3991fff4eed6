#include "platform/ui/QtFileDialog.h"
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using velto::platform::QtFileDialogSink;

TEST(QtFileDialog, EachFilterShowsItsPatternsOnce)
{
    struct Case
    {
        QString filter;
        QString expected;
    };
    const Case cases[] = {
        {u"Excel 파일(*.xls)|*.xls"_s, u"Excel 파일(*.xls)"_s},
        {u"텍스트 파일|*.txt"_s, u"텍스트 파일 (*.txt)"_s},
        {u"KFTC 파일|EB*;EI*|모든 파일(*.*)|*.*"_s, u"KFTC 파일 (EB* EI*);;모든 파일(*.*)"_s},
        {u""_s, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileDialogSink::qtFilter(c.filter), c.expected) << c.filter.toStdString();
}

TEST(QtTranslations, QtsOwnDialogTextsAreKorean)
{
    ASSERT_TRUE(velto::platform::installQtTranslations()) << "qt6-translations-l10n is installed by tools/deps.sh";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), u"다음에서 찾기:"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"취소"_s);
}
