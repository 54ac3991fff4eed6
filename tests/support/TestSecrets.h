#pragma once

#include <QString>

namespace velto::test {

// The secrets the tests configure, each a value found nowhere else, so that
// the search after the run (tests/secrets) can tell a leaked one from chance.
// A test that needs a secret takes it from here; the database password is the
// test server's own (VELTO_INSTALL_SETTINGS). Every test context starts with
// the installation's secrets set to these (TestContext).
inline const QString kTestUpdatePassword = QStringLiteral("upd-Fq8Zr3Lw");
inline const QString kTestEvidencePassword = QStringLiteral("evd-Mx4Tn7Qs");
// The institution's KFTC password: the session keeps its first eight characters.
inline const QString kTestOrgPassword = QStringLiteral("Kf7qW2zX");
inline const QString kTestCardMerchantPassword = QStringLiteral("crd-Jw5Vb9Ph");
inline const QString kTestRollbackPassword = QStringLiteral("Rb-Ty6Gk2Nd");
// Eleven characters: the support start reads the code as the command line's first eleven.
inline const QString kTestSupportAccessCode = QStringLiteral("73915062849");
// The relay partner's password (the second field of the partner pair).
inline const QString kTestRelayPartnerPassword = QStringLiteral("rly-Hc3Nw8Df");

// The demo head office's KFTC and card merchant passwords (db/demo/demo.sql,
// db/demo/card_files.sql), which the monthly-cycle scenario signs in with.
inline const QString kDemoOrgPassword = QStringLiteral("Dm3kQ8vY");
inline const QString kDemoCardMerchantPassword = QStringLiteral("dmcard-Wz4Hq7");

} // namespace velto::test
