#include "transfer/ui/TransferScreens.h"

#include "core/ScreenCatalogue.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/ScreenRoles.h"
#include "support/TestContext.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace velto::transfer {
namespace {

// Open screens that note what a send asked of them.
struct FakeEb11 final : QWidget, core::BankReceiptFilesRole
{
    explicit FakeEb11(QStringList& out) : log(out) {}
    void applyWaitingEb11() override { log << u"applyWaitingEb11"_s; }
    void reloadFileLists() override { log << u"EB11 reloadFileLists"_s; }
    QStringList& log;
};

struct FakeEb13 final : QWidget, core::RegistrationFilesRole
{
    explicit FakeEb13(QStringList& out) : log(out) {}
    void reloadList() override { log << u"EB13 reloadList"_s; }
    void applyWaitingEb14() override { log << u"applyWaitingEb14"_s; }
    QStringList& log;
};

struct FakeEi13 final : QWidget, core::AgreementFilesRole
{
    explicit FakeEi13(QStringList& out) : log(out) {}
    void reloadList() override { log << u"EI13 reloadList"_s; }
    QStringList& log;
};

// An opener that finds only the screens it holds and never opens one.
struct FakeOpener final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId) override { return nullptr; }
    QWidget* findOpen(core::ScreenId id) override
    {
        const auto it = open.find(id);
        return it == open.end() ? nullptr : it->second;
    }
    std::map<core::ScreenId, QWidget*> open;
};

TEST(KftcSendRefresh, ReachesOnlyTheOpenFileScreens)
{
    QStringList log;
    FakeEb11 eb11(log);
    FakeEb13 eb13(log);
    FakeEi13 ei13(log);
    FakeOpener opener;

    // Nothing open: every refresh passes silently.
    KftcSendRefresh refresh = kftcSendRefresh(&opener);
    ASSERT_TRUE(refresh.eb11 && refresh.eb13 && refresh.ei13);
    refresh.eb11();
    refresh.eb13();
    refresh.ei13();
    EXPECT_TRUE(log.isEmpty());

    // The bank-receipt form of the EB11 screen is refreshed like the standard one.
    opener.open = {{core::ScreenId::BankReceiptsByBank, &eb11},
                   {core::ScreenId::NewAndClosed, &eb13},
                   {core::ScreenId::AgreementEvidence, &ei13}};
    refresh.eb11();
    refresh.eb13();
    refresh.ei13();
    EXPECT_EQ(log, (QStringList{u"EB11 reloadFileLists"_s, u"EB13 reloadList"_s, u"EI13 reloadList"_s}));

    // Without a host there is nothing to refresh.
    const KftcSendRefresh none = kftcSendRefresh(nullptr);
    EXPECT_FALSE(none.eb11 || none.eb13 || none.ei13);
}

// The file panel's transfer program reaches both roads: the relay window is
// installed beside the KFTC one (its code check answers, not the "not yet
// available" box).
TEST(TransferScreensRegistration, TheTransferProgramOpensTheRelayWindowForRelayClients)
{
    test::TestContext t;
    core::ScreenRegistry screens;
    registerTransferScreens(screens);
    t.session.TransferMode = u"2"_s;
    t.session.OrgCode = u"9912345678"_s;
    ASSERT_TRUE(screens.runAction(core::ScreenId::TransferProgram, t.ctx, nullptr));
    EXPECT_EQ(t.messages.texts(),
              QStringList{u"잘못된 이용기관 코드입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s});

    t.messages.clear();
    const shared::TransferLinks links = transferLinks();
    ASSERT_TRUE(links.relay);
    links.relay(t.db);
    EXPECT_EQ(t.messages.texts().size(), 1);
}

} // namespace
} // namespace velto::transfer
