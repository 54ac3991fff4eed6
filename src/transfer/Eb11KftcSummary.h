#pragma once

#include <QString>

#include <functional>

namespace velto::transfer {

class KftcSession;

// The wait window of the check: shown with its line once the session call
// returned, closed (its line set back) at every end.
struct Eb11CheckSplash
{
    std::function<void(const QString&)> show;
    std::function<void()> close;
};

// The line of the wait window during the check.
inline const QString kEb11CheckSplashText = QStringLiteral("EB11 요약 조회중 입니다.");

// EB11KFTCCheck: where the newest EB11 file at KFTC stands, as the main
// window's EB11 panel shows it and keeps it in admin_company.eb11chk: the file
// name, a space, the mark and "[" count "]"; name + " √[0]" for an empty file;
// "초기화실패", "확인실패", "대상없음" or "확인중오류"; the empty text for a
// relay client or when no EB11 file is received or waiting. It opens a module
// session on the screen's session (and leaves it open: the centre ends idle
// sessions) and overwrites the screen's buffers and dates.
QString EB11KFTCCheck(KftcSession& session, const Eb11CheckSplash& splash = {});

// The summary after the EB12 answer was sent: the name and its space, then
// "●[" and what followed the last "[".
QString eb11StatusAnswered(const QString& status);

} // namespace velto::transfer
