// The world file's state as a zlib stream (RFC 1950): the JSON text of a long run's tree is
// several megabytes of small numbers, which deflate to about a fifth.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wimmelfeld {

// Text deflated at zlib's default level: the same text always gives the same bytes with the
// same zlib. Throws std::bad_alloc when memory runs out, std::runtime_error when zlib fails.
std::string DeflateText(std::string_view Text);

// Data inflated: one whole zlib stream and nothing after it, of at most MaxBytes once
// inflated. Otherwise none, with the reason in plain English in Why. Allocates at most
// MaxBytes beside zlib's own state, whatever Data claims.
std::optional<std::string> InflateText(std::string_view Data, std::size_t MaxBytes,
                                       std::string& Why);

} // namespace wimmelfeld
