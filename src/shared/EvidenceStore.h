#pragma once

#include "shared/EvidenceLink.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace velto::core {
class AppContext;
struct SessionState;
} // namespace velto::core

namespace velto::shared {

// The agreement-evidence files of the signed-in client on the operator's FTP
// server, one folder per head office. Every public file operation is complete
// in itself: it logs in, walks to the client's folder (making what is missing),
// does its work and closes the connection again. Runs on the caller's thread
// and blocks until done.
//
// Names come from the server's listing; only plain file names (no separator,
// no "..") are ever matched, deleted or made into a local path.
class EvidenceStore final
{
public:
    // The login comes from the installation settings at each operation.
    explicit EvidenceStore(core::AppContext& context, EvidenceLinkFactory links = {});
    ~EvidenceStore();
    EvidenceStore(const EvidenceStore&) = delete;
    EvidenceStore& operator=(const EvidenceStore&) = delete;

    // Keeps one login and the walk to the client's folder for a run of
    // operations (a bulk apply): while one lives, each operation reuses the
    // connection instead of logging in again. A failed login or transfer drops
    // the connection, and the next operation logs in afresh.
    class Batch final
    {
    public:
        explicit Batch(EvidenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        EvidenceStore& m_store;
    };

    // The full name found by the last check that found one.
    QString lastFoundName;

    // Closes a connection still open and logs in to sServer on port sPort.
    bool OpenConnection(const QString& sServer, const QString& sPort, const QString& sUser, const QString& sPassword);
    // Enters sDir below the current folder.
    bool SetFTPDirectory(const QString& sDir);
    // Makes sDirectory in the current folder.
    bool CreateFTPDirectory(const QString& sDirectory);

    // Stores sLocal under the name sRemote, trying a second time when the first
    // fails; a second failure is shown to the user. Callers confirm with
    // findMatching; the answer tells the same.
    bool upload(const QString& sLocal, const QString& sRemote);
    // Fetches every stored file of the client into its local evidence folder.
    void downloadAll();
    // Deletes every stored file whose name begins with sRemote (letter case
    // aside); answers how many names matched, deleted or not.
    int deleteMatching(const QString& sRemote);
    // Deletes every stored file whose name begins with sRemote except the one
    // named exactly sKeep (letter case aside): a replacement clears the
    // member's earlier files once the new one is confirmed. Answers how many
    // names it deleted or tried to.
    int deleteMatchingExcept(const QString& sRemote, const QString& sKeep);
    // Deletes the one stored file named exactly sName (letter case aside, as
    // the listing names it), never a longer name that begins with it: "x.jpg"
    // leaves "x.jpg.bak" alone. Answers whether a file was deleted.
    bool deleteExact(const QString& sName);
    // True when a stored name begins with sRemote; the last such name in the
    // server's order goes to lastFoundName.
    bool findMatching(const QString& sRemote);
    // True when a file of exactly the name sRemote is stored with exactly size
    // bytes: the confirmation after an upload, which a file left under the same
    // name by an earlier upload cannot give in place of a failed one. One size
    // question, no listing; a server that cannot tell the size confirms nothing.
    bool confirmStored(const QString& sRemote, qint64 size);
    // Fetches every stored file whose name begins with sRemote into the folder sLocal.
    void downloadMatching(const QString& sRemote, const QString& sLocal);

    // The matching rule: the name, in upper case, begins with the text in upper
    // case. An empty text matches nothing.
    static bool matches(const QString& remoteName, const QString& text);
    // The client's folder on the server, relative to the FTP user's start folder;
    // empty when the head office's id cannot name a folder.
    QString clientFolder() const;
    // Where the full download goes: morvacms/<head office>/EI13/agree_file below the data root.
    QString localFolder() const;

private:
    bool openOperation();
    // The end of one operation: the connection stays while a batch lives.
    void endOperation();
    void closeOperation();
    QStringList listing();
    bool fetch(const QString& name, const QString& localFile);
    void fetchAll(const QString& prefix, const QString& folder, bool everyName);

    core::AppContext& m_context;
    const core::SessionState& m_session;
    EvidenceLinkFactory m_links;
    std::unique_ptr<EvidenceLink> m_link;
    QString m_folder;        // the current folder of the open connection
    QString m_loginError;    // why the last login failed
    int m_batches = 0;       // batches alive
    bool m_inFolder = false; // the open connection stands in the client's folder
};

} // namespace velto::shared
