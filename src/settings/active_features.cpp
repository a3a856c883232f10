// What the companion program does in one game: the chosen look, the paused test, the six texts.
#include "settings/active_features.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "text/lower_case.hpp"

namespace {

// The look adjustments listed after gamma, in the order they are shown.
constexpr std::array<std::string_view, 5> TONE_KEYS = {"brightness", "shadows", "blacks", "highlights", "whites"};

std::string decimal(std::int64_t number) {
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), result.ptr);
}

// `number` with a plus sign when positive, as the adjustments are shown.
std::string signed_decimal(std::int64_t number) { return number > 0 ? "+" + decimal(number) : decimal(number); }

// `hundredths` / 100 with `decimals` digits after the point. to_chars rounds the exact value of
// the double to the nearest, ties to even, and ignores the locale.
std::string fixed_hundredths(std::int64_t hundredths, int decimals) {
    double value = static_cast<double>(hundredths) / 100.0;
    // Every 64-bit integer over 100 has at most 17 digits before the point.
    std::array<char, 48> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return std::string();
    return std::string(buffer.data(), result.ptr);
}

struct LookChoice {
    const JsonValue* look;
    std::optional<std::string> name;
};

LookChoice choose_look(const CompanionSettings& settings, std::span<const std::string_view> exe_names) {
    const JsonValue& games = member(settings, "games");
    // A game without executable names can be claimed by no entry.
    if (!exe_names.empty() && !is_false(member(settings, "autoSwitch")) && games.is_array()) {
        for (const JsonValue& entry : games) {
            const auto* exe = member(entry, "exe").get_ptr<const JsonValue::string_t*>();
            if (exe == nullptr) continue;
            std::string lowered = to_lower_full(*exe);
            if (std::find(exe_names.begin(), exe_names.end(), lowered) == exe_names.end()) continue;
            // An entry without a "look" gives null, which reads as a look with no keys: the
            // entry has claimed the game, so the default look no longer applies.
            const JsonValue* look = &member(entry, "look");
            const auto* name = member(entry, "name").get_ptr<const JsonValue::string_t*>();
            if (name == nullptr) return {look, std::nullopt};
            return {look, *name};
        }
    }
    return {&member(settings, "defaultLook"), std::nullopt};
}

FeatureSetting saturation_setting(const JsonValue& look) {
    std::int64_t saturation = integer_value(member(look, "saturation")).value_or(100);
    if (saturation == 100) return {"100% (normal)", false};
    return {decimal(saturation) + "%", true};
}

FeatureSetting vibrance_setting(const JsonValue& look) {
    std::optional<std::int64_t> vibrance = integer_value(member(look, "vibrance"));
    if (!vibrance) return {"Off", false};
    return {decimal(*vibrance) + "%", true};
}

FeatureSetting brightness_gamma_setting(const JsonValue& look) {
    std::string text;
    auto add_part = [&text](const std::string& part) {
        if (!text.empty()) text += ", ";
        text += part;
    };
    std::int64_t gamma = integer_value(member(look, "gamma")).value_or(100);
    if (gamma != 100) add_part("gamma " + fixed_hundredths(gamma, 2));
    for (std::string_view key : TONE_KEYS) {
        std::int64_t adjustment = integer_value(member(look, key)).value_or(0);
        if (adjustment != 0) add_part(std::string(key) + " " + signed_decimal(adjustment));
    }
    if (text.empty()) return {"Off", false};
    return {text, true};
}

FeatureSetting switch_setting(const CompanionSettings& settings, std::string_view key) {
    if (is_true(member(member(settings, key), "enabled"))) return {"On", true};
    return {"Off", false};
}

FeatureSetting zoom_setting(const CompanionSettings& settings) {
    const JsonValue& zoom = member(settings, "zoom");
    if (!is_true(member(zoom, "enabled"))) return {"Off", false};
    // Without a level the companion program zooms two times.
    std::int64_t level = integer_value(member(zoom, "level")).value_or(200);
    return {"On, " + fixed_hundredths(level, 1) + "x", true};
}

} // namespace

ActiveFeatures evaluate_features(const CompanionSettings& settings, std::span<const std::string_view> exe_names) {
    LookChoice choice = choose_look(settings, exe_names);
    ActiveFeatures result;
    result.look_name = std::move(choice.name);
    if (is_false(member(settings, "enabled"))) {
        result.feature_settings.assign(FEATURE_COUNT, FeatureSetting{"Off (paused)", false});
        return result;
    }
    const JsonValue& look = *choice.look;
    result.feature_settings = {
        saturation_setting(look),
        vibrance_setting(look),
        brightness_gamma_setting(look),
        switch_setting(settings, "darkBoost"),
        zoom_setting(settings),
        switch_setting(settings, "crosshair"),
    };
    return result;
}
