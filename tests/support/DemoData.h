#pragma once

#include <QString>

namespace velto::test {

class TestDatabase;

// The demo head office (db/demo) under client number n and login `login`: its
// company row and its client database, which createClientDatabase() made. The
// rows every client shares (holidays, code lists, notices) stay out, as other
// tests read them.
void loadDemoCompany(TestDatabase& t, const QString& n, const QString& login);

} // namespace velto::test
