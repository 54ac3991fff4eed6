#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace velto::bulkpost {

// How a line of the text file names its member: the payer number (the member
// number) or the client's own external key. Login.ini PRGSTAT TEXTKEYDIV keeps
// the last choice, "Y" for the payer number.
enum class TextKeyKind : int { None = 0, PayerNumber = 1, ExternalKey = 2 };

// The longest values the staging table takes, in characters.
inline constexpr int kTextNameMax = 30;     // bcm_name
inline constexpr int kTextStandardMax = 30; // bcm_stan
inline constexpr int kTextExtKeyMax = 32;   // bcm_ext_key
inline constexpr int kTextFileNameMax = 60; // bcm_filename

// One posting of the file, checked and converted: what one staging row (or,
// by external key, one row per member) holds.
struct TextPosting
{
    int lineNumber = 0; // counts non-blank lines from 1
    QString stat;       // "3" sale, "4" collection
    QString key;        // payer number (digits) or external key, as written
    int64_t amount = 0; // whole unit price times whole quantity, within 32 bits
    QString signDate;   // "yy-mm-dd"
    QString name;       // item name; the account title for a four-field line
    QString standard;   // empty for a four-field line
    int64_t quantity = 1;
};

// Why a read stopped. Format: wrong field count, kind, date or a value too long
// for its column; Numeric: a payer number that is not a number; Conversion: a
// price or quantity that is no number, an amount out of range, or no data line.
enum class TextRefusal : int { None = 0, Format, Numeric, Conversion };

struct TextPostingRead
{
    QList<TextPosting> postings;
    TextRefusal refusal = TextRefusal::None;
    int lineNumber = 0; // the refused line, 0 when no line is to blame
    QString lineText;   // as the messages show it (a four-field line with its appended fields)
    QString detail;     // the field that did not fit: a too-long value, a price or quantity refused
    bool ok() const { return refusal == TextRefusal::None; }
    QString message() const; // the user's text of a refusal
};

// Reads the whole file (CP949, one posting per line) without touching the
// database: lines are trimmed of spaces, blank ones skipped and not counted;
// four fields are read as seven with the account title, an empty standard and
// quantity 1; the first line that does not fit stops the read.
TextPostingRead ReadTextPostingFile(const QByteArray& bytes, const QString& accountTitle, TextKeyKind keyKind);

// Dates the file may carry: yy-mm-dd or yyyy-mm-dd with "-", "/" or "." between
// the parts, a real calendar day, two-digit years in 20yy. Answers "yy-mm-dd",
// or the empty string when the text is no such date.
QString textPostingDate(const QString& text);

// The run's file name: the chosen file's name without folder, cut before its first ".".
QString textRunFileName(const QString& path);

// The file dialog offers *.txt, but a typed name may end otherwise.
bool isTextPostingFileName(const QString& path);

} // namespace velto::bulkpost
