#pragma once

namespace velto::test {

// The most statements a bulk write of this many lines may send beyond those it
// sends for one line: one per 1,000 lines. The checked build splits a
// multi-row statement at a tenth of the markers, so it is allowed ten times as many.
constexpr long long bulkStatementAllowance(long long lines)
{
#ifndef VELTO_SANITIZED
    return lines / 1000;
#else
    return lines / 100;
#endif
}

} // namespace velto::test
