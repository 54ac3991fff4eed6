#include "support/MessageRecorder.h"

#include "support/SecretAudit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace velto::test {

platform::Answer MessageRecorder::show(const QString& title, const QString& text, platform::Buttons buttons,
                                       platform::Icon icon)
{
    m_entries.append({title, text, buttons, icon});
    // Kept for the search of secrets after the run, when the run keeps one.
    audit::recordBox(title, text);
    // An error box is often all that is left of a failure that ends the program: keep it in the test's output.
    if (icon == platform::Icon::Error)
        std::fprintf(stderr, "error box: %s\n", text.toLocal8Bit().constData());
    if (m_whileShown)
        std::exchange(m_whileShown, {})();
    if (buttons == platform::Buttons::Ok)
        return platform::Answer::Ok;
    if (m_script.isEmpty() && m_standing)
        return *m_standing;
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "unscripted prompt: " << text.toStdString();
        return platform::Answer::No;
    }
    return m_script.takeFirst();
}

void MessageRecorder::refusedInsideUnit(const QString& title, const QString& text)
{
    ADD_FAILURE() << "box inside an open unit of writes: " << text.toStdString();
    m_entries.append({title, text, platform::Buttons::Ok, platform::Icon::Plain});
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out.append(e.text);
    return out;
}

void MessageRecorder::clear()
{
    m_entries.clear();
    m_script.clear();
}

} // namespace velto::test
