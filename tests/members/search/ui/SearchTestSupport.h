#pragma once

#include "core/ui/ScreenRoles.h"
#include "support/Find.h"
#include "support/TestDatabase.h"
#include "../MemberSeed.h"

#include <QComboBox>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace velto::test {

// The customer card as the search screens reach it: by its role.
class FakeCard final : public QWidget, public core::CustomerCardRole
{
public:
    void loadMember(const QString& memberKey) override { keys.append(memberKey); }
    QStringList keys;
};

// The host of the client area, as a search screen asks it for the card.
class FakeOpener final : public core::ScreenOpener
{
public:
    QWidget* load(core::ScreenId id) override
    {
        loads.append(id);
        return &card;
    }
    QWidget* show(core::ScreenId id) override
    {
        shows.append(id);
        return &card;
    }
    FakeCard card;
    QList<core::ScreenId> loads;
    QList<core::ScreenId> shows;
};

// The texts of a list's entries, in order.
inline QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

// The standard members on a connected test database, and the member search
// screens' filter lists cbo1(i).
class SearchScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        seed.addStandardMembers();
    }

    static QComboBox* cbo(const QWidget& w, int i) { return find<QComboBox>(w, QStringLiteral("cbo1_%1").arg(i)); }

    TestDatabase t;
    MemberSeed seed{t};
};

} // namespace velto::test
