#pragma once

#include "transfer/KftcCallModule.h"

#include <QString>

#include <memory>
#include <optional>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::transfer {

// Our module: each routine is one POST <link>/cp/<routine> with the form
// fields session and a1…an (inputs in argument order, UTF-8) and, for a send,
// file (base64). The link answers JSON {result, error, out[], file}; a call
// that reaches no readable 2xx answer within the silence limit gives 99.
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

// The module of this PC: the link of the installation settings, or none when
// no link is set.
std::unique_ptr<KftcModule> makeKftcModule(const platform::InstallSettings& install);

} // namespace velto::transfer
