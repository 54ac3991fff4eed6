/*
 * Checks that a web edition sign-in is built for an https site or this machine when a password is
 * given, and that a refusal comes with a text.
 */
#include "documents/WebEditionSignIn.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

TEST(EtaxModuleSignIn, OnlyOverHttpsOrToThisMachineAndNeverWithoutThePassword)
{
    struct Case
    {
        QString site;
        QString password;
        bool allowed;
    };
    const Case cases[] = {
        {u"https://web.example.kr/"_s, u"pw"_s, true},
        {u"http://127.0.0.1:8080"_s, u"pw"_s, true},
        {u"http://web.example.kr"_s, u"pw"_s, false},
        {u"https://web.example.kr"_s, QString(), false},
    };
    for (const Case& c : cases) {
        QString refusal;
        const auto signIn = documents::webEditionSignIn(c.site, u"head 01"_s, c.password, &refusal);
        EXPECT_EQ(signIn.has_value(), c.allowed) << c.site.toStdString();
        if (signIn) {
            EXPECT_TRUE(signIn->url.endsWith(u"/veltocmskr/web_velto/vb_login.php"_s));
            EXPECT_FALSE(signIn->url.contains(u"pw"_s));
            // The login id is percent-encoded, so the space in "head 01" becomes %20, not a plus
            // sign. The password travels in this body and stays out of the address.
            EXPECT_EQ(signIn->body, "login_id=head%2001&login_pw=pw&usepage=sub410");
        } else {
            EXPECT_FALSE(refusal.isEmpty());
        }
    }
}

} // namespace
