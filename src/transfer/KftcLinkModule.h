#pragma once

#include "transfer/KftcCallModule.h"

#include <QString>

#include <memory>
#include <optional>

namespace velto::platform {
struct HttpResult;
struct InstallSettings;
} // namespace velto::platform

namespace velto::transfer {

// Our module: each routine is one POST <link>/cp/<routine> with the form
// fields session and a1…an (inputs in argument order, UTF-8) and, for a send,
// file (base64). The link answers JSON {result, error, out[], file}; a call
// that sent nothing gives kKftcLinkFailure, one sent without a complete,
// readable answer within the silence limit kKftcLinkUnknown.
class KftcLinkModule final : public KftcCallModule
{
public:
    static constexpr int kSilenceMs = 30000;

    explicit KftcLinkModule(QString linkUrl, int silenceMs = kSilenceMs);

protected:
    KftcAnswer call(const KftcCall& c) override;

private:
    QString m_linkUrl;
    int m_silenceMs;
    QString m_session;
};

// The link's answer to one call: {result, error, out[], file, session}; nothing
// when it is no JSON object, its result is no number within the module's
// result range or its file is no base64.
std::optional<KftcAnswer> readKftcLinkAnswer(const QByteArray& body);

// The answer of one call from what its POST brought back, by the request's
// outcome: nothing sent gives kKftcLinkFailure, a request that went out
// without a complete answer, or with one that cannot be read, kKftcLinkUnknown,
// both with a text for CP_GetLastErrorMesg.
KftcAnswer kftcLinkAnswer(const platform::HttpResult& http);

// The module of this PC: the link of the installation settings, or none when
// no link is set.
std::unique_ptr<KftcModule> makeKftcModule(const platform::InstallSettings& install);

} // namespace velto::transfer
