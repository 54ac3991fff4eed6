#pragma once

#include "core/ui/ScreenRoles.h"

#include <QList>
#include <QWidget>

namespace velto::test {

// The customer card as the search screens reach it: by its role.
class FakeCard final : public QWidget, public core::CustomerCardRole
{
public:
    void readData(const QString& memberKey) override { keys.append(memberKey); }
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

} // namespace velto::test
