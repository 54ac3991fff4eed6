#include "platform/SheetReader.h"

#include "platform/SheetAnswer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>

extern char** environ;

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace velto::platform {

namespace {

Q_LOGGING_CATEGORY(lcSheetReader, "velto.platform.sheetreader")

using Clock = std::chrono::steady_clock;

// No sheet of 65536 rows and 256 columns a person filled in comes near this;
// a reader that goes on past it is stopped rather than let fill the memory.
constexpr qsizetype kMaxAnswer = qsizetype(512) << 20;

// Beside the running program (the installed program and its reader), else
// where the build put it (tests, benchmarks and fuzz targets).
QString readerProgram()
{
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u"/velto-sheet-reader"_s;
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QString::fromUtf8(VELTO_SHEET_READER);
}

// A pipe end, closed whatever way the read ends.
class Descriptor final
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

std::chrono::milliseconds left(Clock::time_point deadline)
{
    return std::max(0ms, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
}

enum class Read {
    Closed,   // the child closed its output
    TimedOut, // the deadline passed first
    Refused,  // the answer can be none, or grew past kMaxAnswer
    Failed,   // the pipe could not be read
};

// Decodes the child's standard output as it comes, until one of the above.
Read readToEnd(int fd, SheetAnswerDecoder& decoder, Clock::time_point deadline)
{
    char buffer[1 << 16];
    qsizetype total = 0;
    for (;;) {
        const std::chrono::milliseconds wait = left(deadline);
        if (wait <= 0ms)
            return Read::TimedOut;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<qint64>(wait.count(), INT_MAX)));
        if (polled < 0 && errno != EINTR)
            return Read::Failed;
        if (polled <= 0)
            continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return Read::Failed;
        if (got == 0)
            return Read::Closed;
        total += got;
        if (total > kMaxAnswer || !decoder.feed(QByteArrayView(buffer, got)))
            return Read::Refused;
    }
}

// Waits for the child to end, until the deadline, then stops it; it is
// reaped in every case. Its wait status when it ended by itself.
std::optional<int> reap(pid_t child, Clock::time_point deadline, bool waitForIt)
{
    int status = 0;
    while (waitForIt) {
        const pid_t got = ::waitpid(child, &status, WNOHANG);
        if (got == child)
            return status;
        // Not ours to wait for (it was reaped elsewhere): its number may
        // already be another process's, so it is not stopped either.
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        if (Clock::now() >= deadline)
            break;
        // It closed its output as it ended: it is gone within moments.
        std::this_thread::sleep_for(100us);
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

// The table the reader program answered for the workbook, when it ended well
// within the time limit. A workbook it could not read is no fault; anything
// else that ends a read is logged for support.
std::optional<SheetTable> runReader(const QString& workbook, std::chrono::milliseconds limit)
{
    QByteArray program = QFile::encodeName(readerProgram());
    QByteArray path = QFile::encodeName(workbook);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        qCWarning(lcSheetReader) << "no pipe for the sheet reader:" << std::strerror(errno);
        return std::nullopt;
    }
    Descriptor output(ends[0]);
    Descriptor input(ends[1]);
    // Room for a good part of a sheet, so that the reader seldom waits for
    // this side to decode; the system's default is kept when it refuses.
    ::fcntl(output.get(), F_SETPIPE_SZ, 1 << 20);

    // No shell: the program and the path as its one argument. The child gets
    // nothing to read, the pipe as its output, our error output for its
    // sanitizer reports, and none of our other descriptors (database, network).
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return std::nullopt;
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, input.get(), STDOUT_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.constData(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    input.close();
    if (spawned != 0) {
        qCWarning(lcSheetReader) << "the sheet reader" << program << "could not be started:" << std::strerror(spawned);
        return std::nullopt;
    }

    const Clock::time_point deadline = Clock::now() + limit;
    SheetAnswerDecoder decoder;
    const Read read = readToEnd(output.get(), decoder, deadline);
    output.close();
    const std::optional<int> status = reap(child, deadline, read == Read::Closed);
    if (!status) {
        if (read == Read::Closed || read == Read::TimedOut)
            qCWarning(lcSheetReader) << "the sheet reader was stopped at its time limit of" << limit.count() << "ms";
        else
            qCWarning(lcSheetReader) << "the sheet reader's answer was refused";
        return std::nullopt;
    }
    if (WIFSIGNALED(*status)) {
        qCWarning(lcSheetReader) << "the sheet reader ended on signal" << WTERMSIG(*status);
        return std::nullopt;
    }
    const int code = WEXITSTATUS(*status);
    if (code != 0) {
        if (code != kSheetUnreadableExit)
            qCWarning(lcSheetReader) << "the sheet reader ended with exit code" << code;
        return std::nullopt;
    }
    std::optional<SheetTable> table = decoder.finish();
    if (!table)
        qCWarning(lcSheetReader) << "the sheet reader's answer was refused";
    return table;
}

// The reader program keeps the sheet's width: the empty columns at the end go.
void dropEmptyColumns(SheetTable& table)
{
    qsizetype width = 0;
    for (const QStringList& row : std::as_const(table.rows))
        for (qsizetype c = row.size(); c > width; --c)
            if (!row[c - 1].isEmpty())
                width = c;
    for (qsizetype c = table.titles.size(); c > width; --c)
        if (!table.titles[c - 1].isEmpty())
            width = c;
    if (width == table.titles.size())
        return;
    table.titles.resize(width);
    for (QStringList& row : table.rows)
        row.resize(width);
}

} // namespace

std::optional<SheetTable> readSheet1(const QString& path, std::chrono::milliseconds timeLimit)
{
    std::optional<SheetTable> table = runReader(path, timeLimit);
    if (table)
        dropEmptyColumns(*table);
    return table;
}

} // namespace velto::platform
