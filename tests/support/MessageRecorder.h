#pragma once

#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velto::test {

// Keeps every message box the code under test shows, and answers Yes/No
// prompts from a script. A prompt nobody scripted fails the test; so does a
// scripted answer nobody asked for, when its TestContext goes.
class MessageRecorder final : public platform::MessageSink
{
public:
    struct Entry
    {
        QString title;
        QString text;
        platform::Buttons buttons;
        platform::Icon icon = platform::Icon::Plain;
    };

    platform::Answer show(const QString& title, const QString& text, platform::Buttons buttons,
                          platform::Icon icon) override;
    // Fails the test: a box asked for inside an open unit of writes.
    void refusedInsideUnit(const QString& title, const QString& text) override;

    void answer(platform::Answer a) { m_script.append(a); }
    void answerYes() { answer(platform::Answer::Yes); }
    void answerNo() { answer(platform::Answer::No); }
    // Every prompt the script leaves unanswered gets this answer instead of
    // failing the test (a walk over screens that cannot know their prompts).
    void answerEveryOtherPrompt(platform::Answer a) { m_standing = a; }
    // Runs whileOnScreen once, while the next box stands and before it is
    // answered: what reaches the program while a real box is on screen.
    void whileNextBoxStands(std::function<void()> whileOnScreen) { m_whileShown = std::move(whileOnScreen); }

    const QList<Entry>& entries() const { return m_entries; }
    QStringList texts() const;
    QString lastText() const { return m_entries.isEmpty() ? QString() : m_entries.last().text; }
    int unansweredScript() const { return static_cast<int>(m_script.size()); }
    void clear();

private:
    QList<Entry> m_entries;
    QList<platform::Answer> m_script;
    std::optional<platform::Answer> m_standing;
    std::function<void()> m_whileShown;
};

} // namespace velto::test
