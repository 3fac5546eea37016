#pragma once

// fmt's shared library holds the formatting of char strings that every log line goes through.
// Declared here, in the precompiled header, no file that logs compiles that formatting again (it
// took seconds of every such file); fmt 10 and later declare it themselves.
#include <fmt/format.h>

#if !defined(FMT_HEADER_ONLY) && FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to<char>(buffer<char>&, basic_string_view<char>,
                                              basic_format_args<FMT_BUFFER_CONTEXT(char)>,
                                              locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif
