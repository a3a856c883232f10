// Reading unsigned decimal numbers: list numbers typed by the player, Steam app ids.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// The value of `text` when it is one optional '+' and then one or more ASCII digits, with a
// value of at most `max`; none for any other text (no spaces, no '-', no other digits).
std::optional<std::uint64_t> parse_decimal(std::string_view text,
                                           std::uint64_t max = std::numeric_limits<std::uint64_t>::max());
