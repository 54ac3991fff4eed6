#include "platform/ui/QtFileDialog.h"

#include "platform/ui/QtMessageBox.h"
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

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

TEST(QtFileDialog, ADialogStartsInTheUsersDocumentsRatherThanTheProgramFolder)
{
    const QString program = u"/opt/velto/build/src/app"_s;
    const QString documents = u"/home/kim/문서"_s;
    struct Case
    {
        QString folder;
        QString expected;
    };
    const Case cases[] = {
        {QString(), documents},
        {u"  "_s, documents},
        {program, documents},
        {program + u'/', documents},
        {u"/opt/velto/build/src/app/expexcel/data"_s, u"/opt/velto/build/src/app/expexcel/data"_s},
        {u"/home/kim/data"_s, u"/home/kim/data"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileDialogSink::startFolder(c.folder, program, documents), c.expected) << c.folder.toStdString();
}

TEST(QtTranslations, QtsOwnDialogTextsAreKorean)
{
    ASSERT_TRUE(velto::platform::installQtTranslations()) << "qt6-translations-l10n is installed by tools/deps.sh";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), u"다음에서 찾기:"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"취소"_s);
    // The file types of the dialog's list, which Qt's own catalogue lacks.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), u"폴더"_s);
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg(u"xls"_s), u"xls 파일"_s);
}

TEST(QtMessageBox, ABoxOverAStyledWindowKeepsItsOwnLook)
{
    // The login window paints its labels white on its dark picture; a box
    // raised over it must not take that over onto its light background.
    QWidget login;
    login.setStyleSheet(u"QLabel { color: white }"_s);
    login.setGeometry(100, 100, 600, 400);
    login.show();
    const auto box = velto::platform::QtMessageSink::makeBox(
        &login, u"확인"_s, u"미등록된 아이디 입니다."_s, velto::platform::Buttons::Ok, velto::platform::Icon::Plain);
    box->show();
    auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"미등록된 아이디 입니다."_s);
    EXPECT_NE(label->palette().color(label->foregroundRole()), QColor(Qt::white));
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->styleSheet(), QString());
    // It stands over the window it was raised for.
    EXPECT_TRUE(login.frameGeometry().contains(box->frameGeometry().center()));
}
