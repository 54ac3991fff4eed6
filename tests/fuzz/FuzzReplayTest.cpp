/*
 * Replays the stored fuzz inputs through their targets in the ordinary test program and checks the
 * rule that sorts sanitizer reports. Target names come from the registry behind targetNames() and
 * inputs from a folder of the same name; a separate test compares the two sets in both directions.
 * The last test feeds reportContained invented reports and expects faults of the FreeXL library to
 * be contained while other faults are not.
 */
#include "support/TestEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::fuzz {
namespace {

QString corpusFolder(const QString& target)
{
    return QFileInfo(test::fixture(u"../fuzz/corpus/"_s + target)).absoluteFilePath();
}

// A missing folder gives an empty list, just like an empty one, and the callers treat both as a
// failure. Sorting by name keeps the replay order stable.
QStringList corpusFiles(const QString& target)
{
    return QDir(corpusFolder(target)).entryList(QDir::Files, QDir::Name);
}

class FuzzReplay : public ::testing::TestWithParam<std::string>
{
};

// Every seed and every input that ever found a fault, once: the fuzz build
// finds new faults, this keeps the found ones fixed in every build.
TEST_P(FuzzReplay, EveryCorpusInputRunsClean)
{
    const QString target = QString::fromStdString(GetParam());
    // The body is null for a name without a target; the assertion stops before it would be called.
    const TargetBody body = targetBody(target);
    ASSERT_NE(body, nullptr);
    const QStringList files = corpusFiles(target);
    // Without this check a target with no inputs would pass without having run anything.
    ASSERT_FALSE(files.isEmpty()) << "no seed corpus in " << corpusFolder(target).toStdString();
    for (const QString& name : files) {
        QFile file(corpusFolder(target) + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray input = file.readAll();
        // Adds the input's file name to assertion failures raised while its body runs.
        SCOPED_TRACE(name.toStdString());
        // A copy of its own, so that reading past the end is seen by the sanitizers.
        const std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<qsizetype>(input.size(), 1)]);
        std::copy(input.begin(), input.end(), copy.get());
        // Gets the real length, so an empty input arrives as size 0 with a valid pointer, thanks
        // to the one-byte minimum above. Nothing is checked afterwards: a fault shows as a crash
        // or a sanitizer report.
        body(copy.get(), static_cast<size_t>(input.size()));
    }
}

// GoogleTest asks for this list when it registers the tests, before any of them runs, so the
// targets must have joined by then.
std::vector<std::string> targetParams()
{
    std::vector<std::string> names;
    for (const QString& name : targetNames())
        names.push_back(name.toStdString());
    return names;
}

// The target's name becomes the test's suffix, so it must be unique and consist of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetParams()),
                         [](const ::testing::TestParamInfo<std::string>& target) { return target.param; });

// Targets and corpus folders match one to one: a target that never joined
// this program, or a corpus that went missing, fails here rather than
// leaving the replay above with nothing to run.
TEST(FuzzCorpus, EveryCorpusFolderBelongsToATarget)
{
    const QString root = QFileInfo(test::fixture(u"../fuzz/corpus"_s)).absoluteFilePath();
    // Without NoDotAndDotDot the entries for the folder itself and its parent would count as
    // corpora without a target.
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList targets = targetNames();
    // These two assertions keep the loops below from passing because they had nothing to compare.
    ASSERT_FALSE(folders.isEmpty()) << "no corpus folders in " << root.toStdString();
    ASSERT_FALSE(targets.isEmpty()) << "no fuzz target joined the test program";
    for (const QString& folder : folders)
        EXPECT_TRUE(targets.contains(folder)) << "corpus without a target: " << folder.toStdString();
    for (const QString& target : targets)
        EXPECT_FALSE(corpusFiles(target).isEmpty()) << "target without a corpus: " << target.toStdString();
}

// A sanitizer report of the sheet reader program fails a fuzz run when its
// fault lies in our code; one inside FreeXL stays contained. Frames as the
// children write them (childReportFormat), in a checkout at /co.
TEST(ChildReports, OnlyFaultsInsideTheContainedLibraryStayContained)
{
    // Builds one stack line, for instance "#0 0x7f1234 in parse_cell [module ...] [file <null>]".
    // The address is the same in each, so a verdict can rest just on module and file.
    const auto frame = [](int n, const char* function, const char* module, const char* file) -> QString {
        return u"    #"_s + QString::number(n) + u" 0x7f1234 in "_s + QString::fromUtf8(function) + u" [module "_s
               + QString::fromUtf8(module) + u"] [file "_s + QString::fromUtf8(file) + u"]\n"_s;
    };
    // Carries a version suffix on purpose: the name passed below is plain libfreexl.so and must
    // still match.
    const char* freexl = "/usr/lib/x86_64-linux-gnu/libfreexl.so.1.1.0";
    // The program itself lies under /co, yet interceptor frames carry it as their module too. A
    // frame therefore counts as our code by its source file under /co, not by its module.
    const char* program = "/co/build-fuzz/src/app/velto-sheet-reader";
    const char* libc = "/lib/x86_64-linux-gnu/libc.so.6";
    const char* qt = "/lib/x86_64-linux-gnu/libQt6Core.so.6";
    const char* runtime = "/build/llvm-toolchain-14/compiler-rt/lib/asan/asan_interceptors_memintrinsics.cpp";
    const QString heading = u"==77==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6020\n"_s;
    // Of the frames in the fault's stack, the first one in either FreeXL or our sources settles
    // whose fault it is; interceptors, the C library and Qt are passed over. A block allocated by
    // our code makes a FreeXL overflow ours, while a frame that merely describes a stack address
    // does not. A report without an error is contained, but an error that reaches neither side is
    // not, so doubt fails the run.
    const struct
    {
        const char* name;
        QString report;
        bool contained;
    } cases[] = {
        {"a crash inside FreeXL called from our code",
         u"==77==ERROR: AddressSanitizer: SEGV on unknown address\n"_s + frame(0, "parse_cell", freexl, "<null>")
             + frame(1, "freexl_get_cell_value", freexl, "<null>")
             + frame(2, "writeSheetCells", program, "/co/src/platform/SheetCells.cpp"),
         true},
        {"FreeXL's overflow through an interceptor, on a block FreeXL took",
         heading + frame(0, "__asan_memcpy", program, runtime) + frame(1, "read_sst", freexl, "<null>")
             + u"allocated by thread T0 here:\n"_s + frame(0, "malloc", program, runtime)
             + frame(1, "freexl_open", freexl, "<null>"),
         true},
        {"FreeXL reads past its stack buffer, next to our caller's frame",
         u"==77==ERROR: AddressSanitizer: stack-buffer-underflow on address 0x7fff\nREAD of size 8224\n"_s
             + frame(0, "__interceptor_iconv", program, "<null>") + frame(1, "", freexl, "<null>")
             + frame(2, "Workbook", program, "/co/src/platform/SheetReaderMain.cpp")
             + u"\nAddress 0x7fff is located in stack of thread T0 at offset 0 in frame\n"_s
             + frame(0, "readWorkbook", program, "/co/src/platform/SheetReaderMain.cpp")
             + u"\n  This frame has 14 object(s):\n"_s,
         true},
        {"no error, only the suppressions that matched",
         u"-----\nSuppressions used:\n  count      bytes template\n      1         16 libfreexl.so\n-----\n"_s, true},
        {"a fault in our cell loop", heading + frame(0, "RowCells::set", program, "/co/src/platform/SheetCells.cpp"),
         false},
        {"our fault through the C library and Qt",
         heading + frame(0, "__memmove_avx_unaligned", libc, "<null>") + frame(1, "QByteArray::append", qt, "<null>")
             + frame(2, "writeSheetCells", program, "/co/src/platform/SheetCells.cpp"),
         false},
        {"FreeXL overflows a block our code made",
         heading + frame(0, "read_sst", freexl, "<null>") + u"allocated by thread T0 here:\n"_s
             + frame(0, "malloc", program, runtime)
             + frame(1, "readWorkbook", program, "/co/src/platform/SheetReaderMain.cpp"),
         false},
        {"undefined behaviour without a stack",
         u"/co/src/platform/SheetCells.cpp:40:5: runtime error: signed integer overflow\n"_s, false},
        {"a stack that reaches neither", heading + frame(0, "abort", libc, "<null>"), false},
        {"a library whose name only begins alike",
         heading + frame(0, "parse", "/usr/lib/libfreexlx.so", "<null>")
             + frame(1, "main", program, "/co/src/platform/SheetReaderMain.cpp"),
         false},
    };
    // Passes the contained library names and the checkout root. The last case needs more than a
    // prefix match: libfreexlx.so must not pass for libfreexl.so, although libfreexl.so.1.1.0
    // does.
    for (const auto& c : cases)
        EXPECT_EQ(reportContained(c.report, {u"libfreexl.so"_s}, u"/co"_s), c.contained) << c.name;
}

} // namespace
} // namespace velto::fuzz
