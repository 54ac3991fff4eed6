#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::transfer {

// The workbook made of an expired EB11 file: the whole HTML-table text, the
// records between header and trailer, the application rows written, and the
// check's message when the file is not this client's EB11 of that name (the
// text then stops at the failing record and must not be kept).
struct Eb11Workbook
{
    QString text;
    int total = 0;
    int written = 0;
    QString failure;
};

// Turns the bytes of an EB11 file into its workbook. fileName: the last eight
// characters of the file's path ("EB11" + MMDD). A length that is no whole
// number of 120-byte records marks the file as damaged. progress is told the
// record number and the rows written after each header and data record.
Eb11Workbook makeEb11Workbook(core::Database& db, const QByteArray& bytes, const QString& fileName,
                              const QString& orgCode, const std::function<void(int, int)>& progress = {});

// The question asked once the workbook is written.
QString eb11WorkbookDoneQuestion(int total, int written);

} // namespace velto::transfer
