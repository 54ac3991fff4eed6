#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::transfer {

class KftcSession;

// KFTC's notices as the notice frame lists them: the module's answer split at
// "|" (notice i at positions 4 × i to 4 × i + 3: date, title, body, a fourth
// field) and one row per notice (its position, its date, its title).
struct KftcNotices
{
    QStringList items;
    QList<QStringList> rows;

    // The body of the notice of a row.
    QString body(int row) const { return items.value(4 * row + 2); }
};

// "공지 새로고침": CP_CMSNotice. Nothing after the error box of a
// failed call (the list keeps its rows).
std::optional<KftcNotices> fetchKftcNotices(KftcSession& session);

// The caption of the rates panel.
inline const QString kKftcRatesCaption = QStringLiteral("실시간 조회/등록 부가서비스 은행별 이용시간 및 요금안내");

// "서비스요금안내": the operator's page of bank hours and fees of the
// add-on services, opened in the default browser; false when none took it.
QString kftcRatesPage(const core::AppContext& context);
bool openKftcRatesPage(const core::AppContext& context);

} // namespace velto::transfer
