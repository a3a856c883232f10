// The report screen: one game's verdicts, the player's settings, the notes and the summary.
#include "screens/report.hpp"

#include <cstddef>
#include <span>

#include "scan/game_folder.hpp"
#include "screens/style.hpp"
#include "text/utf.hpp"

namespace {

constexpr std::size_t FEATURE_NAME_WIDTH = 27;

std::string joined(const std::vector<std::string_view>& names) {
    std::string result;
    for (std::string_view name : names) {
        if (!result.empty()) result += ", ";
        result += name;
    }
    return result;
}

std::string details_line(const GameEntry& entry) {
    std::string line = "  ";
    line += GREY;
    line += entry.game.source;
    if (entry.rules_record != nullptr && !entry.rules_record->anti_cheat.empty()) {
        line += " \u00b7 ";
        line += entry.rules_record->anti_cheat;
    }
    // A game without a record: what its folder shows, then what the public list claims.
    if (!entry.folder_anti_cheats.empty()) {
        line += " \u00b7 ";
        line += found_in_folder_item(entry.folder_anti_cheats);
    }
    if (!entry.listed_anti_cheats.empty()) {
        line += " \u00b7 ";
        line += joined(entry.listed_anti_cheats);
        line += " per AreWeAntiCheatYet";
    }
    if (entry.active_features && entry.active_features->look_name) {
        line += " \u00b7 uses its own look \"";
        line += displayable(*entry.active_features->look_name);
        line += "\"";
    }
    line += RESET;
    line += "\n";
    return line;
}

// Writes the line of feature `index` and, for a feature that is on (or shown by its rules
// alone) with a verdict that is not low risk, its note line.
bool write_feature(Output& out, const GameEntry& entry, std::size_t index, bool use_emoji) {
    const FeatureRule& rule = rules_of(entry)[index];
    const FeatureSetting* setting = entry.active_features ? &entry.active_features->feature_settings[index] : nullptr;
    const std::string padded = pad_feature_name(feature_name(ALL_FEATURES[index]));
    const std::string_view text = setting != nullptr ? std::string_view(setting->text) : std::string_view();

    std::string line = "   ";
    line += verdict_label(rule.verdict, use_emoji);
    line += "  ";
    if (setting != nullptr && !setting->on) {
        line += GREY;
        line += padded;
        line += " ";
        line += text;
        line += RESET;
        line += "\n";
        return out.write(line);
    }
    line += verdict_colour(rule.verdict);
    line += padded;
    line += RESET;
    line += " ";
    line += text;
    line += "\n";
    if (!out.write(line)) return false;
    if (rule.verdict == Verdict::Ok) return true;

    std::string note = "        ";
    note += GREY;
    note += rule.note;
    note += RESET;
    note += "\n";
    return out.write(note);
}

// The summary line, or the empty text when the report has none.
std::string summary_line(const GameEntry& entry) {
    const std::vector<std::string_view> to_turn_off = on_features_with_verdict(entry, Verdict::No);
    std::string line = "  ";
    if (!to_turn_off.empty()) {
        line += RED;
        line += BOLD;
        line += "Turn off before playing: ";
        line += joined(to_turn_off);
    } else {
        bool any_on = false;
        if (entry.active_features) {
            for (const FeatureSetting& setting : entry.active_features->feature_settings) any_on = any_on || setting.on;
        }
        if (!any_on || !on_features_with_verdict(entry, Verdict::Check).empty()) return {};
        line += GREEN;
        line += BOLD;
        line += "Everything you have on is low risk here.";
    }
    line += RESET;
    line += "\n";
    return line;
}

// The line naming the public statements behind a record's rules, from their shown texts in
// the record's order; the empty text for a record without sources.
std::string sources_line(std::span<const std::string_view> sources) {
    if (sources.empty()) return {};
    std::string line = "  ";
    line += GREY;
    line += "Sources: ";
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (i > 0) line += "; ";
        line += sources[i];
    }
    line += RESET;
    line += "\n";
    return line;
}

std::string legend_line(bool use_emoji) {
    std::string line = "  ";
    line += verdict_label(Verdict::Ok, use_emoji);
    line += " low risk   ";
    line += verdict_label(Verdict::Check, use_emoji);
    line += " check the game's rules   ";
    line += verdict_label(Verdict::No, use_emoji);
    line += " the game's rules say no\n";
    return line;
}

} // namespace

bool show_report(Output& out, const GameEntry& entry, bool use_emoji) {
    if (!print_banner(out)) return false;

    if (!out.write(styled_line(BOLD, displayable(entry.game.name)))) return false;
    if (!out.write(details_line(entry))) return false;
    if (!out.write("\n")) return false;

    for (std::size_t i = 0; i < FEATURE_COUNT; ++i) {
        if (!write_feature(out, entry, i, use_emoji)) return false;
    }
    if (!out.write("\n")) return false;

    const std::string summary = summary_line(entry);
    if (!summary.empty() && !out.write(summary)) return false;
    if (entry.rules_record != nullptr) {
        const std::string sources = sources_line(entry.rules_record->sources);
        if (!sources.empty() && !out.write(sources)) return false;
    }
    if (entry.rules_record == nullptr &&
        !out.write(styled_line(GREY, "No rules on file for this game, so these are the general rules."))) {
        return false;
    }
    if (!out.write("\n")) return false;

    if (!out.write(legend_line(use_emoji))) return false;
    return out.write(styled_line(GREY, "A guide from what each game says publicly, not a promise."));
}

std::string pad_feature_name(std::string_view name) {
    std::string padded(name);
    const std::size_t length = count_scalars(name);
    if (length < FEATURE_NAME_WIDTH) padded.append(FEATURE_NAME_WIDTH - length, ' ');
    return padded;
}

std::vector<std::string_view> on_features_with_verdict(const GameEntry& entry, Verdict verdict) {
    std::vector<std::string_view> names;
    if (!entry.active_features) return names;
    for (std::size_t i = 0; i < FEATURE_COUNT; ++i) {
        if (rules_of(entry)[i].verdict == verdict && entry.active_features->feature_settings[i].on) {
            names.push_back(feature_name(ALL_FEATURES[i]));
        }
    }
    return names;
}
