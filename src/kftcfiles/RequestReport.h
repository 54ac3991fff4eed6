#pragma once

#include "shared/TransferStart.h"

#include <QString>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::platform {
class ProgramEnd;
} // namespace velto::platform

namespace velto::kftcfiles {

// The close of a request-file writer (EB13, EB21): the report of the file
// written and the question that follows: with the switch to send at once the
// request screen closes and the transfer link is offered (head-office logins
// only), otherwise the user goes back or stays with the targets listed again.
void reportRequestFile(core::Database& db, const QString& kindAndMmdd, int count, const shared::TransferLinks& links,
                       const std::function<void()>& closeScreen, const std::function<void()>& reloadTargets);

// What differs between the file kinds in that close: the warning after the
// count and the refusal a branch or agency login gets instead of the send.
struct RequestReportTexts
{
    QString warning;
    QString branchRefusal;
};

// The same close with the kind's own texts; send hands the file over.
void reportRequestFile(core::Database& db, const QString& kindAndMmdd, int count, const RequestReportTexts& texts,
                       const std::function<void()>& send, const std::function<void()>& closeScreen,
                       const std::function<void()>& reloadTargets);

// A request file put in place before the rows that go with it are committed.
// Should the commit not be reached (a failed commit ends the program), the
// file goes with the rows: no file is left to be sent that no row stands for.
class FileBeforeCommit final
{
public:
    FileBeforeCommit(core::Database& db, QString path);
    ~FileBeforeCommit();
    FileBeforeCommit(const FileBeforeCommit&) = delete;
    FileBeforeCommit& operator=(const FileBeforeCommit&) = delete;

    // The rows are committed: the file stays.
    void keep();

private:
    platform::ProgramEnd& m_end;
    QString m_path;
    int m_cleanup = 0;
};

} // namespace velto::kftcfiles
