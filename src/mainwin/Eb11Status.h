#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::mainwin {

// Asks KFTC, through its communication module, where the client's newest EB11
// file stands: "EB11" + MMDD, a space, a mark and the line count in brackets,
// or one of the words "초기화실패", "확인실패", "대상없음", "확인중오류".
class Eb11KftcCheck
{
public:
    virtual ~Eb11KftcCheck() = default;
    virtual QString check() = 0;
};

// Makes the status check of a main window's EB11 panel. The composition root
// hands in the transfer link's (the module's window lies below this library);
// without one, or when it makes nothing, the module is not available.
using Eb11KftcCheckFactory = std::function<std::unique_ptr<Eb11KftcCheck>(core::AppContext&)>;

// The module is not part of this installation: the check answers as a module
// whose session cannot be opened.
class UnavailableEb11KftcCheck final : public Eb11KftcCheck
{
public:
    QString check() override;
};

// What the EB11 frame shows after a refresh.
struct Eb11Summary
{
    bool updated = false; // false: a transfer mode the frame does not know; leave it as it is
    QString label;        // who holds the pending applications
    QString pending;
    bool pendingMarked = false; // a mark that wants the user's attention: shown in yellow
    QString pendingToolTip;     // empty: keep the box's tooltip
    QString latest;
};

// The first-row text before any refresh; while the box still shows it, KFTC is not asked.
QString Eb11InitialPending();
QString Eb11InitialLatest();

// Refreshes the figures of the EB11 frame. askKftc: the user may be asked
// whether to ask KFTC afresh (never on the first refresh of a session); on Yes
// the answer of check is stored as the client's status.
Eb11Summary RefreshEb11Summary(core::Database& db, bool askKftc, Eb11KftcCheck& check);

// True when a status text holds one of the marks that need the user: not
// received, received, applied or failed answer.
bool eb11StatusNeedsAttention(const QString& status);

} // namespace velto::mainwin
