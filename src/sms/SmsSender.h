#pragma once

#include "core/Database.h"
#include "core/LoginIni.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <source_location>

namespace velto::core {
class AppContext;
class Recordset;
} // namespace velto::core

namespace velto::sms {

// The Login.ini [SMS] template keys and the text written when one is missing or blank.
struct SmsTemplate
{
    core::LoginIniKey key;
    const char16_t* text;
};
extern const SmsTemplate kSmsTemplates[6];

// The SMS module's state, shared by every screen for the whole session: who
// the queued messages say they come from, and the second connection on which
// every statement of the SMS gateway's queue (bizclient) runs. The program's
// composition root owns the one of the running program and hands it to the
// flows that send.
class SmsModule final
{
public:
    explicit SmsModule(core::AppContext& context);
    ~SmsModule();
    SmsModule(const SmsModule&) = delete;
    SmsModule& operator=(const SmsModule&) = delete;

    QString SmsSenderNumber; // as stored; hyphens are removed only when a row is queued
    QString SmsSenderName;
    QString SmsConnectionString;                   // never shown: it carries the database login
    std::unique_ptr<core::Database> SmsConnection; // held from OpenSmsConnection to CloseSmsConnection
    // The CMID stamp of this session's last send; the next send waits for a new second.
    QString lastSendStamp;

    // Reads the sender number and name of the login's own row (head office,
    // branch or agency) on the central connection and writes the default text
    // of every blank template key.
    void LoadSmsSender();

    // Opens (or reopens) the SMS connection to the central server. False, after a
    // message, when the open failed; the caller treats that as fatal. The caller
    // closes it again with CloseSmsConnection when it is done.
    bool OpenSmsConnection();
    void CloseSmsConnection();

    // Queries and statements on the SMS connection; OpenSmsConnection first. A
    // failed query shows its box and leaves rs closed (the screen goes on with
    // nothing); a failed statement ends the program.
    void OpenSmsRecordset(const QString& sql, const core::SqlValues& values, core::Recordset& rs,
                          std::source_location where = std::source_location::current());
    int64_t ExecuteSms(const QString& sql, const core::SqlValues& values = {},
                       std::source_location where = std::source_location::current());

    core::AppContext& context() { return m_context; }

private:
    core::Database* usableSmsConnection(const QString& sql);

    core::AppContext& m_context;
};

} // namespace velto::sms
