/*
 * Stores, fetches, finds and deletes a client's evidence files over an EvidenceLink. A file
 * operation starts with openOperation, which logs in and walks to the client's folder, then works
 * on m_link with paths built from m_folder, and ends in endOperation, or in closeOperation after a
 * failed upload. m_link, m_folder and m_inFolder describe one connection and are reset together;
 * m_batches decides whether it outlives the operation. Bulk downloads, searches and deletions take
 * their names from listing().
 */
#include "shared/EvidenceStore.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// Where every client's folder lies, below the FTP user's start folder.
const QString kStoreRoot = u"html/veltocmskr/web_velto/data/ea_file"_s;

// An empty folder must not yield a leading slash, since paths are relative to the start folder: ""
// and "a" give "a", "x/y" and "a" give "x/y/a".
QString below(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

// The transfer library's error text may name the server and the login; those
// are installation secrets and never reach a message box.
QString withoutLogin(QString error, const platform::InstallSettings& settings)
{
    // The password goes first: were a user name contained in it replaced earlier, the rest of the
    // password would stay readable. Empty settings are skipped because replacing an empty string
    // would insert asterisks between all characters.
    for (const QString& secret : {settings.evidencePassword, settings.evidenceHost, settings.evidenceUser}) {
        if (!secret.isEmpty())
            error.replace(secret, u"***"_s, Qt::CaseInsensitive);
    }
    return error;
}

} // namespace

EvidenceStore::EvidenceStore(core::AppContext& context, EvidenceLinkFactory links)
    : m_context(context),
      m_session(context.session()),
      m_links(links ? std::move(links) : EvidenceLinkFactory(&makeNetClientLink))
{
}

EvidenceStore::~EvidenceStore() = default;

bool EvidenceStore::matches(const QString& remoteName, const QString& text)
{
    if (text.isEmpty())
        return false;
    // A plain prefix test: "a1" matches "A1.jpg" and also "A10.jpg".
    return remoteName.toUpper().startsWith(text.toUpper());
}

QString EvidenceStore::clientFolder() const
{
    if (!platform::isPlainFileName(m_session.HeadOfficeId))
        return {};
    return kStoreRoot + u'/' + m_session.HeadOfficeId + u"/ei13/agreefile"_s;
}

QString EvidenceStore::localFolder() const
{
    if (!platform::isPlainFileName(m_session.HeadOfficeId))
        return {};
    return platform::joinPath(core::SystemDriveRoot(m_context.install()), u"morvacms"_s, m_session.HeadOfficeId,
                              u"EI13"_s, u"agree_file"_s);
}

bool EvidenceStore::OpenConnection(const QString& sServer, const QString& sPort, const QString& sUser,
                                   const QString& sPassword)
{
    // Also empties m_folder, so the new connection starts at the start folder. A port such as "0",
    // "70000" or "ftp" then fails with m_loginError empty.
    closeOperation();
    m_loginError.clear();
    bool numeric = false;
    const int port = sPort.trimmed().toInt(&numeric);
    if (!numeric || port <= 0 || port > 65535)
        return false;
    m_link =
        m_links(platform::NetClient::FtpLogin{sServer, port, sUser, sPassword, m_context.install().ftpTlsRequired()});
    if (m_link && m_link->connect(QString()))
        return true;
    // Read the reason before the reset destroys the link that holds it.
    m_loginError = m_link ? m_link->lastError() : QString();
    m_link.reset();
    return false;
}

bool EvidenceStore::SetFTPDirectory(const QString& sDir)
{
    if (!m_link)
        return false;
    QString dir = sDir;
    while (dir.endsWith(u'/'))
        dir.chop(1);
    const QString target = below(m_folder, dir);
    if (!m_link->connect(target))
        return false;
    // Moves only after the server accepted the folder, so a refused change leaves later paths
    // built on the previous one.
    m_folder = target;
    return true;
}

bool EvidenceStore::CreateFTPDirectory(const QString& sDirectory)
{
    return m_link && m_link->makeFolder(below(m_folder, sDirectory));
}

// Log in and walk to the client's folder. The head office's level and the two
// below it are made first; making one that exists fails, which is expected.
bool EvidenceStore::openOperation()
{
    if (clientFolder().isEmpty())
        return false;
    // Reuse needs a living batch; outside one, each operation logs in anew. After a true answer
    // m_link is set, which the callers rely on.
    if (m_batches > 0 && m_link && m_inFolder)
        return true;
    const platform::InstallSettings& settings = m_context.install();
    if (!OpenConnection(settings.evidenceHost, QString::number(settings.evidencePort), settings.evidenceUser,
                        settings.evidencePassword))
        return false;
    SetFTPDirectory(kStoreRoot);
    // Each level is made and entered relative to the one before, so m_folder grows from kStoreRoot
    // to the path clientFolder() names.
    for (const QString& level : {m_session.HeadOfficeId, u"ei13"_s, u"agreefile"_s}) {
        CreateFTPDirectory(level);
        SetFTPDirectory(level);
    }
    m_inFolder = true;
    return true;
}

void EvidenceStore::endOperation()
{
    // Callers may come here even when openOperation failed; closing without a link does no harm.
    if (m_batches == 0)
        closeOperation();
}

void EvidenceStore::closeOperation()
{
    m_link.reset();
    m_folder.clear();
    m_inFolder = false;
}

EvidenceStore::Batch::Batch(EvidenceStore& store) : m_store(store)
{
    ++m_store.m_batches;
}

EvidenceStore::Batch::~Batch()
{
    // Batches may overlap: only the end of the last one closes the connection.
    if (--m_store.m_batches == 0)
        m_store.closeOperation();
}

// The names of the current folder, as read from the server at this moment, in
// its order. Names that are not plain file names are refused here, so none of
// them can be matched, deleted or become a local path.
QStringList EvidenceStore::listing()
{
    QStringList names;
    QStringList raw;
    // A failed listing looks the same as an empty folder: callers then find no match and delete
    // nothing.
    if (!m_link || !m_link->list(m_folder, raw))
        return names;
    for (QString name : raw) {
        // Cut before the check, so the name that is checked is the very one used later.
        if (const qsizetype nul = name.indexOf(QChar(0)); nul >= 0)
            name.truncate(nul);
        if (platform::isPlainFileName(name))
            names.append(name);
    }
    return names;
}

// One remote file into localFile: fetched under a temporary name, its size
// checked where the server tells it, then renamed over the old copy. A failed
// first try gets one more; after a second failure the old copy stays as it was.
bool EvidenceStore::fetch(const QString& name, const QString& localFile)
{
    const QString remote = below(m_folder, name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Created beside localFile, so the rename stays within one folder. Leaving the loop body
        // by continue deletes the partial file.
        QTemporaryFile temp(localFile + u".XXXXXX"_s);
        if (!temp.open())
            return false;
        // Closing keeps the file and its name; the download writes to it by that name.
        temp.close();
        const qint64 size = m_link->fileSize(remote);
        qint64 received = 0;
        if (!m_link->download(remote, temp.fileName(), &received) || (size >= 0 && received != size))
            continue;
        // QFile::rename would refuse to replace an existing localFile.
        if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(localFile).constData())
            == 0) {
            // The temporary name is gone after the rename, so the object has nothing left to
            // delete.
            temp.setAutoRemove(false);
            return true;
        }
    }
    return false;
}

bool EvidenceStore::upload(const QString& sLocal, const QString& sRemote)
{
    bool stored = false;
    QString error;
    if (!platform::isPlainFileName(sRemote)) {
        error = u"잘못된 파일 이름입니다: "_s + sRemote;
    } else if (openOperation()) {
        const QString remote = below(m_folder, sRemote);
        // The second call runs only when the first fails; the error read below is then that of the
        // second try.
        stored = m_link->upload(sLocal, remote) || m_link->upload(sLocal, remote);
        if (!stored)
            error = m_link->lastError();
    } else {
        error = m_loginError;
    }
    // A failure closes the connection even inside a batch, and before the message is shown. The
    // error text was copied above because the link is gone by then.
    if (stored)
        endOperation();
    else
        closeOperation();
    if (!stored) {
        m_context.messages().show(u"[서버] 동의자료 파일 업로드에 실패하였습니다.\n"_s
                                  + u"시스템관리자에게 문의 바랍니다. \n\n"_s
                                  + withoutLogin(error, m_context.install()));
    }
    return stored;
}

void EvidenceStore::downloadAll()
{
    fetchAll(QString(), localFolder(), true);
}

void EvidenceStore::downloadMatching(const QString& sRemote, const QString& sLocal)
{
    fetchAll(sRemote, sLocal, false);
}

// everyName is needed because an empty prefix matches nothing. A file that cannot be fetched is
// passed over and the rest still follow.
void EvidenceStore::fetchAll(const QString& prefix, const QString& folder, bool everyName)
{
    if (!folder.isEmpty() && openOperation()) {
        QDir().mkpath(folder);
        for (const QString& name : listing()) {
            if (everyName || matches(name, prefix))
                fetch(name, platform::joinPath(folder, name));
        }
    }
    endOperation();
}

int EvidenceStore::deleteMatching(const QString& sRemote)
{
    // The empty sKeep spares nothing: a name that matched a prefix is never empty.
    return deleteMatchingExcept(sRemote, QString());
}

int EvidenceStore::deleteMatchingExcept(const QString& sRemote, const QString& sKeep)
{
    int count = 0;
    if (openOperation()) {
        for (const QString& name : listing()) {
            // With sRemote "77_" and sKeep "77_b.jpg", a listing of "77_a.jpg", "77_B.JPG" and
            // "8.jpg" loses only the first, and the count is 1.
            if (!matches(name, sRemote) || name.compare(sKeep, Qt::CaseInsensitive) == 0)
                continue;
            m_link->remove(below(m_folder, name));
            ++count;
        }
    }
    endOperation();
    return count;
}

bool EvidenceStore::deleteExact(const QString& sName)
{
    bool deleted = false;
    if (platform::isPlainFileName(sName) && openOperation()) {
        for (const QString& name : listing()) {
            if (name.compare(sName, Qt::CaseInsensitive) == 0) {
                // The loop goes on after a hit, since a server may hold names differing only in
                // letter case. remove stands left of || so that it runs for each of them, and one
                // success is enough for true.
                deleted = m_link->remove(below(m_folder, name)) || deleted;
            }
        }
    }
    endOperation();
    return deleted;
}

bool EvidenceStore::findMatching(const QString& sRemote)
{
    bool found = false;
    if (openOperation()) {
        for (const QString& name : listing()) {
            if (matches(name, sRemote)) {
                // No break, so the last match wins. Without a match the earlier value stays: check
                // the answer before reading lastFoundName.
                lastFoundName = name;
                found = true;
            }
        }
    }
    endOperation();
    return found;
}

bool EvidenceStore::confirmStored(const QString& sRemote, qint64 size)
{
    bool confirmed = false;
    // A negative size is turned away first, because fileSize answers -1 for "unknown" and the two
    // would compare equal.
    if (size >= 0 && platform::isPlainFileName(sRemote) && openOperation())
        confirmed = m_link->fileSize(below(m_folder, sRemote)) == size;
    endOperation();
    return confirmed;
}

} // namespace velto::shared
