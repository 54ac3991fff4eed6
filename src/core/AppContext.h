#pragma once

namespace velto::core {

class Database;
struct SessionState;

// What every window and flow of the running program works with: the session
// record and the central connection today; the seams to the desktop follow.
// The program makes one in its composition root; tests make their own.
class AppContext final
{
public:
    AppContext(SessionState& session, Database& db) : m_session(session), m_db(db) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    SessionState& session() const { return m_session; }
    Database& db() const { return m_db; }

private:
    SessionState& m_session;
    Database& m_db;
};

} // namespace velto::core
