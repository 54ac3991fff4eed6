#pragma once

// Forced into every file of the fuzz build only. Clang 14 has no
// __builtin_source_location, so the C++ library it builds against leaves
// std::source_location out; the query core takes one as a default argument.
// This stands in with the builtins clang 14 does have. The compilers of the
// ordinary builds never see it.
#if defined(__clang__) && !__has_builtin(__builtin_source_location)
#include <cstdint>

namespace std {

struct source_location
{
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             uint_least32_t line = __builtin_LINE()) noexcept
    {
        source_location where;
        where.m_file = file;
        where.m_function = function;
        where.m_line = line;
        return where;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr uint_least32_t line() const noexcept { return m_line; }
    constexpr uint_least32_t column() const noexcept { return 0; }

    const char* m_file = "";
    const char* m_function = "";
    uint_least32_t m_line = 0;
};

} // namespace std
#endif
