#pragma once

#include <QString>

#include <cstdint>

namespace velto::sms {

// What the gateway charges by: a short message, or a long one with a subject.
enum class MessageType : int { Sms = 0, Lms = 5 };

// Byte limits of the gateway, counted in CP949.
inline constexpr int kSmsLimit = 90;
inline constexpr int kLmsLimit = 2000;
inline constexpr int kSubjectLimit = 64;

int byteLimit(MessageType type);

// The guide line of the general send screen, naming every placeholder.
QString generalGuideLine();

// Templates saved by older versions wrote the codes with a dollar sign and in
// either case; every template is read through this before it is shown.
QString convertOldForm(QString text);
// Codes typed in lower case are raised before a template is applied.
QString raiseCase(QString text);

// The columns of one recipient row that the placeholders stand for.
struct RecipientFields
{
    QString name;   // column 1, [@U]
    QString unpaid; // column 6, [@P] and [@P0]
    QString amount; // column 7, [@PM] and [@PM0]
    QString day;    // column 8, [@D]
};

// A cell value in the pattern "#,0": a number rounded to whole units with
// thousands separators; a text that is no number stays as it is.
QString thousands(const QString& value);

// One recipient's message, cut to the limit, and the byte count of the whole.
struct FilledMessage
{
    QString text;
    qsizetype bytes = 0;
    bool over = false;
};

// Fills a template for recipient after recipient. Codes the template does not
// contain are never looked up, so a plain text costs one copy per row.
class MessageFiller final
{
public:
    // senderName stands for [@C]; the caller has already put the company name
    // in its place when it was empty.
    MessageFiller(QString templateText, QString senderName, int limit);

    FilledMessage fill(const RecipientFields& row) const;

private:
    QString m_template;
    QString m_sender;
    int m_limit;
    bool m_has[7] = {};
};

// The counter beside the template: "<bytes> / <limit> byte".
QString byteCounterText(qsizetype bytes, int limit);

// The box after a fill that cut count rows.
QString overLimitMessage(int32_t count, int limit);

} // namespace velto::sms
