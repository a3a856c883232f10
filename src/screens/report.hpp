// The report screen of one game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "screens/game_entry.hpp"

// Writes the report of `entry`, labels as emoji when `use_emoji` is set; false at the
// first failed write, after which nothing more is written.
[[nodiscard]] bool show_report(Output& out, const GameEntry& entry, bool use_emoji);

// `name` followed by spaces up to a width of 27 characters.
std::string pad_feature_name(std::string_view name);

// The display names, in Feature order, of the features that are on in `entry` and whose
// rule has `verdict`; empty in rules-only mode.
std::vector<std::string_view> on_features_with_verdict(const GameEntry& entry, Verdict verdict);
