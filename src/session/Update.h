#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace velto::platform {
class NetClient;
}

namespace velto::core {
class AppContext;
struct LoginIniKey;
} // namespace velto::core

namespace velto::session {

// What the updater's progress window shows while the updater works. The
// updater speaks to the window only through this interface, so it runs
// without windows in tests. Every call comes on the UI thread.
class UpdateProgress
{
public:
    virtual ~UpdateProgress() = default;

    // Shown without blocking while the governed files are checked, hidden afterwards.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // The stamp line: stampCaption() of the installed main program's stamp.
    virtual void setStampCaption(const QString& caption) = 0;
    // The current step (SetDownloadTitle).
    virtual void setTitle(const QString& text) = 0;

    // The download of a new main program, the only one with a progress bar:
    // its listed size, then the bytes received so far (downloadPercent gives
    // the percent to show), then its end, whether it succeeded or not.
    virtual void started(qint64 total) = 0;
    virtual void advanced(qint64 done) = 0;
    virtual void finished() = 0;

    // The hourglass pointer on or off.
    virtual void setBusy(bool busy) { Q_UNUSED(busy); }
    // Lets pending window messages run so the window repaints.
    virtual void yield() {}
};

// The whole percent of done over total, at most 100; a listed size of 0 reads 100.
int downloadPercent(qint64 done, qint64 total);

// The stamp line's text: "Auto-UpGrade V1.5   " and the stamp "YYYYMMDDHH" shown as "YYYY.MM.DD/HHh".
QString stampCaption(const QString& stamp);

// The state of the updater, shared by the automatic update and the KFTC module update.
struct UpdateSession
{
    explicit UpdateSession(core::AppContext& context);
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    std::unique_ptr<platform::NetClient> FtpConnection;
    QString FtpHost;
    int FtpPort = 21;
    QString FtpUser;
    QString FtpPassword;
    QString FtpFolder;
    QString LocalStamp;
    qint64 ExpectedBytes = 0;
    qint64 BytesReceived = 0;
    int TransferState = 0; // 3 while the main program downloads with progress
    UpdateProgress* Progress = nullptr;
    QString ProgramFolder; // ends in "/"

    // Reads the server settings and the installed stamp, and opens the FTP connection;
    // false when the update server cannot be reached.
    bool Open(UpdateProgress* progress);
    // Closes the connection (every way out of an update goes through it).
    void CloseInternetHandles();

    void SetDownloadTitle(const QString& text) const;
    void Yield() const;
    void SetBusy(bool busy) const;

    // The stamp file: fetched into the program folder, read key by key, deleted at the end.
    QString StampFilePath() const;
    bool FetchStampFile();
    void DeleteStampFile() const;
    // The server's stamp of a governed file; a key the stamp file lacks reads as the current hour.
    QString ServerStamp(const core::LoginIniKey& key) const;
    // The SHA-256 the stamp file publishes for a governed file (key "<stamp key>_SHA256"), or empty.
    QString ServerDigest(const core::LoginIniKey& key) const;

    // Fetches a file of the update folder to a temporary name, checks its size
    // against the server's (and its digest when one is given) and only then
    // renames it over localFile. A failed fetch leaves localFile as it was.
    // With progress, the window's bar follows the transfer.
    bool FetchChecked(const QString& remoteName, const QString& localFile, const QString& digest,
                      const QString& tempFile = QString(), bool withProgress = false);

    core::AppContext& Context;
};

// Deletes a new main program left over from an interrupted update beside
// programFile (the file of the running program); errors are ignored.
void DeleteLeftoverUpdate(const QString& programFile);

// A new main program signs its start by removing this marker, which the
// update leaves in the program folder before starting it.
QString updateStartMarker(const QString& programFolder);
// The start-up's first step: removes the marker; true when there was one, so
// this program was started by an update and the one before it may still be
// ending.
bool SignUpdateStart(const QString& programFolder);

// How long a new main program has to sign its start.
inline constexpr int kNewProgramSignWaitMs = 20000;

// Brings the installation up to date from the update server. Returns when
// nothing forces a restart; after a new main program was fetched, checked and
// put in place over programFile (the file of the running program) it starts
// that program and ends this one. The new program counts as started only once
// it has signed its start within signWaitMs; otherwise the program before it
// goes back in place.
void AutoUpdate(core::AppContext& context, const QString& programFile, const QString& commandLine,
                UpdateProgress* progress = nullptr, int signWaitMs = kNewProgramSignWaitMs);

} // namespace velto::session
