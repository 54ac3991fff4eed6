#include "donations/LegalBasis.h"

#include "core/Database.h"

namespace velto::donations {

std::optional<LegalBasisChoice> ReadLegalBasis(core::Database& db)
{
    (void)db;
    return std::nullopt;
}

QString legalBasisTooLongText()
{
    return {};
}

} // namespace velto::donations
