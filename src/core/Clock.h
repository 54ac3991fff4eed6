#pragma once

#include <QDate>
#include <QDateTime>

namespace velto::core {

// The PC's clock. Only what the PC itself decides reads it: time stamps in
// addresses and file names, the agreement-evidence date of a sign-in, the
// update stamp a missing server stamp stands for. Business dates and cut-off
// hours come from the server's clock (the database's, shared/ServerClock),
// never from here. The program's reads the system time; tests set theirs.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime pcNow() const = 0;
    QDate pcToday() const { return pcNow().date(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime pcNow() const override { return QDateTime::currentDateTime(); }
};

} // namespace velto::core
