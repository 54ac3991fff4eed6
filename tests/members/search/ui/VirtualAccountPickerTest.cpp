/*
 * Drives the virtual account picker against rows in a connected test database. The fixture inserts
 * accounts for two client numbers, makes the first one the session's client, and deletes the rows
 * of both afterwards. Each test builds a picker on t.ctx, calls loadBank with a bank and the line
 * edit to fill, and then works the widgets it finds by object name. A pick is checked twice: as
 * text in the line edit, and through the row id tagged on it.
 */
#include "members/search/ui/VirtualAccountPicker.h"

#include "platform/ui/CheckList.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

class VirtualAccountPickerTest : public ::testing::Test
{
protected:
    // Of the six rows only the first three may be offered: the fourth belongs to the other client,
    // the fifth has a user_key and the sixth an end_date. Those three also hold 123 both at the
    // start and from the ninth digit, so one that slipped through would raise the counts below.
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        client = QString::number(test::TestDatabase::uniqueClientNumber());
        other = QString::number(test::TestDatabase::uniqueClientNumber());
        // Set before a picker is built: the tests hand it only t.ctx, a bank and a box, never the
        // client number.
        t.session.ClientNumber = client;
        add(u"12345678901234"_s, client);
        add(u"12349999901777"_s, client);
        add(u"56785678123999"_s, client);
        add(u"12345678123000"_s, other);
        t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, user_key) VALUES"
                        " ('농협', '12345678123001', ?, 77)"_s,
                        {client});
        t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, end_date) VALUES"
                        " ('농협', '12345678123002', ?, '2025-01-01')"_s,
                        {client});
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after the ASSERT in SetUp has failed, so the connection is
        // checked again.
        if (t.connected())
            t.db.ExecuteSql(u"DELETE FROM virk.virinfo WHERE user_dbname IN (?, ?)"_s, {client, other});
    }
    void add(const QString& account, const QString& owner)
    {
        t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname) VALUES ('농협', ?, ?)"_s,
                        {account, owner});
    }

    test::TestDatabase t;
    QString client;
    QString other;
    QLineEdit box;
};

TEST_F(VirtualAccountPickerTest, TypingFiltersFromTheThirdDigit)
{
    members::VirtualAccountPicker w(t.ctx);
    EXPECT_EQ(w.objectName(), u"popupVIR"_s);
    EXPECT_EQ(w.windowTitle(), u"가상계좌 선택"_s);
    w.loadBank(u"농협"_s, {&box});
    auto* first = find<QComboBox>(w, u"Combo1"_s);
    auto* second = find<QComboBox>(w, u"Combo2"_s);
    EXPECT_EQ(first->currentText(), u"전체"_s);
    // 전체 plus the distinct groups of the three free accounts: 1234 and 5678 here, 5678 and 9999 in
    // the second list.
    EXPECT_EQ(first->count(), 3);
    EXPECT_EQ(second->count(), 3);

    auto* digits = find<QLineEdit>(w, u"Text1"_s);
    // The count of statements shows that one or two digits do not reach the database at all, which
    // an empty list alone would not prove.
    const qlonglong before = t.statementsSent();
    digits->setText(u"1"_s);
    digits->setText(u"12"_s);
    EXPECT_EQ(t.statementsSent(), before);
    EXPECT_EQ(w.list()->ListCount(), 0);

    digits->setText(u"123"_s);
    ASSERT_EQ(w.list()->ListCount(), 2);
    EXPECT_TRUE(w.list()->ColHidden(0));

    // A letter lists nothing new and says nothing; the button says why.
    digits->setText(u"123a"_s);
    EXPECT_EQ(w.list()->ListCount(), 2);
    EXPECT_TRUE(t.messages.entries().isEmpty());
    find<QPushButton>(w, u"search1"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"숫자만 입력 하십시오."_s});
    // Without this the next comparison would also see the first message.
    t.messages.clear();
    digits->setText(u"12"_s);
    find<QPushButton>(w, u"search1"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"최소 3문자를 입력 하십시오."_s});

    digits->setText(u"123"_s);
    first->setCurrentIndex(first->findText(u"5678"_s));
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself.
    Q_EMIT first->activated(first->currentIndex());
    ASSERT_EQ(w.list()->ListCount(), 1);
    EXPECT_EQ(w.list()->Cell(0, 2), u"5678-5678-123999"_s);

    w.pick(0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(box.text(), u"5678-5678-123999"_s);
    // The box shows the number grouped 4-4-6, while the tag is the row's r_inx and leads back to
    // the stored digits without dashes.
    EXPECT_EQ(t.db.QueryValue(u"SELECT vir_account FROM virk.virinfo WHERE r_inx = ?"_s,
                              {shared::VirtualAccountTarget::tag(&box)}),
              QVariant(u"56785678123999"_s));
}

TEST_F(VirtualAccountPickerTest, ABankWithoutFreeAccountsOffersOnlyAll)
{
    members::VirtualAccountPicker w(t.ctx);
    w.loadBank(u"우리"_s, {&box});
    EXPECT_EQ(find<QComboBox>(w, u"Combo1"_s)->count(), 1);
    EXPECT_EQ(find<QComboBox>(w, u"Combo2"_s)->count(), 1);
    find<QLineEdit>(w, u"Text1"_s)->setText(u"123"_s);
    // Three digits are enough to search, so the list is empty because this bank has no rows for
    // the client.
    EXPECT_EQ(w.list()->ListCount(), 0);
    // Leaving with Escape must not touch the box: no text, and a tag of 0.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(shared::VirtualAccountTarget::tag(&box), 0);
}

} // namespace
