#pragma once

// A fuzz target: one reader of bytes from outside the program, fed arbitrary
// input. Write it once with VELTO_FUZZ_TARGET(name) { ... use data, size ... }.
//
// In the fuzz build (tools/fuzz.sh: clang, libFuzzer, ASan, UBSan) each target
// file is a program of its own and the body is libFuzzer's entry point. In the
// test build the body joins the logic test program, and FuzzReplayTest runs it
// once over every file of tests/fuzz/corpus/<name>/: the seeds and every input
// that ever found a fault stay a regression case.
//
// A body must not keep state from one input to the next, and must not write
// outside the scratch folder (scratchFile below).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace velto::fuzz {

using TargetBody = void (*)(const uint8_t* data, size_t size);

struct Registration
{
    Registration(const char* name, TargetBody body);
};

// The registered targets, by name.
QStringList targetNames();
TargetBody targetBody(const QString& name);

// The input as bytes (no copy is kept past the call).
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes the input to a file of this process's scratch folder (made once,
// removed at exit) under the given name, for readers that take a path. The
// same name is overwritten by the next input.
QString scratchFile(const uint8_t* data, size_t size, const QString& name);

// The scratch folder itself, for readers that write beside what they read.
QString scratchFolder();

// Programs a reader starts (the sheet reader program, built with the same
// sanitizers) write their sanitizer reports to files of the scratch folder
// rather than to the error output, where no fuzzer sees them. A target whose
// reader starts one keeps this guard over its body: at the body's end every
// report of a fault in our own code is printed and fails the run (the input is
// saved as a finding); reports of faults inside the contained libraries (by
// file name, "libfreexl.so") are dropped, as the program that started the
// child only sees that child fail.
class ChildReports final
{
public:
    explicit ChildReports(QStringList containedLibraries);
    ~ChildReports();
    ChildReports(const ChildReports&) = delete;
    ChildReports& operator=(const ChildReports&) = delete;

private:
    QStringList m_contained;
};

// Whether a sanitizer report (written with childReportFormat's frames) holds
// no fault of ours: it reports no error (only the suppressions that matched),
// or every stack in it reaches a frame of one of the contained libraries
// before any frame of our sources (files below sourceRoot); frames of the
// sanitizer runtime and of other libraries are passed over, and so is the
// frame a report names as the one an address lies in. A stack that reaches
// neither counts as ours.
bool reportContained(const QString& report, const QStringList& containedLibraries, const QString& sourceRoot);

// The frame format the children's reports are written with.
QString childReportFormat();

} // namespace velto::fuzz

#ifdef VELTO_FUZZ_ENGINE
#define VELTO_FUZZ_TARGET(name)                                                                                        \
    static void veltoFuzzBody(const uint8_t* data, size_t size);                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                            \
    {                                                                                                                  \
        veltoFuzzBody(data, size);                                                                                     \
        return 0;                                                                                                      \
    }                                                                                                                  \
    static void veltoFuzzBody([[maybe_unused]] const uint8_t* data, [[maybe_unused]] size_t size)
#else
#define VELTO_FUZZ_TARGET(name)                                                                                        \
    static void veltoFuzzBody_##name(const uint8_t* data, size_t size);                                                \
    static const ::velto::fuzz::Registration veltoFuzzRegistration_##name(#name, &veltoFuzzBody_##name);               \
    static void veltoFuzzBody_##name([[maybe_unused]] const uint8_t* data, [[maybe_unused]] size_t size)
#endif
