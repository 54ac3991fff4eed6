#include "platform/ui/BmpTextGuard.h"

#include "platform/ui/ProgramStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using velto::platform::BmpTextGuard;

namespace {

class BmpTextGuardTest : public ::testing::Test
{
protected:
    void SetUp() override { qApp->installEventFilter(&guard); }
    void TearDown() override { qApp->removeEventFilter(&guard); }

    QStringList shown;
    BmpTextGuard guard{[this](const QString& m) { shown.append(m); }};
};

TEST_F(BmpTextGuardTest, APastedEmojiIsTakenOutOfALineBoxWithOneMessage)
{
    QLineEdit name;
    name.show();
    QApplication::clipboard()->setText(u"홍길동😀"_s);
    name.paste();
    EXPECT_EQ(name.text(), u"홍길동"_s);
    EXPECT_EQ(name.cursorPosition(), 3);
    QTest::qWait(10);
    EXPECT_EQ(shown, QStringList{BmpTextGuard::message()});

    // Hangul, Hanja and symbols of the plane stay as typed; no message.
    shown.clear();
    name.clear();
    QApplication::clipboard()->setText(u"金 ①★ abc"_s);
    name.paste();
    EXPECT_EQ(name.text(), u"金 ①★ abc"_s);
    QTest::qWait(10);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(BmpTextGuardTest, TextBoxesOfBothKindsRefuseThemToo)
{
    QPlainTextEdit note;
    QTextEdit memo;
    note.show();
    memo.show();
    QApplication::clipboard()->setText(u"메모🙂 끝"_s);
    note.paste();
    memo.paste();
    EXPECT_EQ(note.toPlainText(), u"메모 끝"_s);
    EXPECT_EQ(memo.toPlainText(), u"메모 끝"_s);
    QTest::qWait(10);
    EXPECT_EQ(shown.size(), 2);
}

// Half of a pair alone is no character the server can store either: typed
// into either kind of box it goes as the pairs go.
TEST_F(BmpTextGuardTest, ALoneSurrogateIsTakenOutOfEveryBox)
{
    const QString high = u"홍"_s + QChar(0xD83D) + u"길"_s;
    const QString low = u"홍"_s + QChar(0xDE00) + u"길"_s;
    for (const QString& typed : {high, low, QString(high + QChar(0xD83D))}) {
        shown.clear();
        QLineEdit name;
        QPlainTextEdit note;
        name.show();
        note.show();
        name.insert(typed);
        note.insertPlainText(typed);
        EXPECT_EQ(name.text(), u"홍길"_s);
        EXPECT_EQ(note.toPlainText(), u"홍길"_s);
        QTest::qWait(10);
        EXPECT_EQ(shown.size(), 2);
    }
    EXPECT_EQ(BmpTextGuard::withoutAstral(low + u"😀"_s), u"홍길"_s);
}

TEST(BmpTextGuard, WithoutAstralKeepsThePlane)
{
    EXPECT_EQ(BmpTextGuard::withoutAstral(u"a😀b𠀀c"_s), u"abc"_s);
    EXPECT_EQ(BmpTextGuard::withoutAstral(u"한글漢字"_s), u"한글漢字"_s);
}

} // namespace

TEST(ProgramStyle, PasswordBoxesShowStars)
{
    QApplication::setStyle(new velto::platform::ProgramStyle);
    QWidget login;
    login.setStyleSheet(u"QLabel { color: white }"_s); // windows with their own style sheets too
    auto* password = new QLineEdit(&login);
    password->setEchoMode(QLineEdit::Password);
    login.show();
    EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), u'*');
}

TEST(ProgramStyle, DropDownRowsAreEasyToHit)
{
    QApplication::setStyle(new velto::platform::ProgramStyle);
    QComboBox combo;
    combo.addItems({u"2026-12-25"_s, u"2026-12-26"_s});
    // A row of a small font, as the drop-down list asks for it (as a menu item of the combo,
    // or as a row of the list inside it).
    QStyleOptionMenuItem item;
    item.initFrom(&combo);
    item.text = u"2026-12-25"_s;
    EXPECT_GE(combo.style()->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(60, 12), &combo).height(),
              velto::platform::ProgramStyle::kDropDownRowHeight);
    QStyleOptionViewItem row;
    row.initFrom(combo.view());
    EXPECT_GE(combo.style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(60, 12), combo.view()).height(),
              velto::platform::ProgramStyle::kDropDownRowHeight);
    // Elsewhere the style decides.
    QListView list;
    QStyleOptionViewItem plain;
    plain.initFrom(&list);
    EXPECT_LT(list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &plain, QSize(60, 12), &list).height(),
              velto::platform::ProgramStyle::kDropDownRowHeight);
}
