// What the companion program does in one game: the chosen look, the paused test, the six texts.
#include "settings/active_features.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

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
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return std::string();
    return std::string(buffer.data(), result.ptr);
}

// The look that applies to a game with executables `exe_names`, and its name: the first entry
// of "games" for one of them, else the default look without a name.
struct LookChoice {
    const Look* look;
    std::optional<std::string> name;
};

LookChoice choose_look(const CompanionSettings& settings, std::span<const std::string_view> exe_names) {
    if (settings.auto_switch) {
        for (const GameLook& entry : settings.games) {
            if (std::find(exe_names.begin(), exe_names.end(), entry.exe) != exe_names.end()) {
                return {&entry.look, entry.name};
            }
        }
    }
    return {&settings.default_look, std::nullopt};
}

FeatureSetting saturation_setting(const Look& look) {
    std::int64_t saturation = look.saturation.value_or(100);
    if (saturation == 100) return {"100% (normal)", false};
    return {decimal(saturation) + "%", true};
}

FeatureSetting vibrance_setting(const Look& look) {
    if (!look.vibrance) return {"Off", false};
    return {decimal(*look.vibrance) + "%", true};
}

FeatureSetting brightness_gamma_setting(const Look& look) {
    std::string text;
    auto add_part = [&text](const std::string& part) {
        if (!text.empty()) text += ", ";
        text += part;
    };
    std::int64_t gamma = look.gamma.value_or(100);
    if (gamma != 100) add_part("gamma " + fixed_hundredths(gamma, 2));
    // The adjustments listed after gamma, in the order they are shown, by the names they are shown with.
    const std::array<std::pair<std::string_view, std::optional<std::int64_t>>, 5> tones = {{
        {"brightness", look.brightness},
        {"shadows", look.shadows},
        {"blacks", look.blacks},
        {"highlights", look.highlights},
        {"whites", look.whites},
    }};
    for (const auto& [name, value] : tones) {
        std::int64_t adjustment = value.value_or(0);
        if (adjustment != 0) add_part(std::string(name) + " " + signed_decimal(adjustment));
    }
    if (text.empty()) return {"Off", false};
    return {text, true};
}

FeatureSetting switch_setting(bool enabled) {
    if (enabled) return {"On", true};
    return {"Off", false};
}

FeatureSetting zoom_setting(const CompanionSettings& settings) {
    if (!settings.zoom) return {"Off", false};
    // Without a level the companion program zooms two times.
    std::int64_t level = settings.zoom_level.value_or(200);
    return {"On, " + fixed_hundredths(level, 1) + "x", true};
}

} // namespace

ActiveFeatures evaluate_features(const CompanionSettings& settings, std::span<const std::string_view> exe_names) {
    LookChoice choice = choose_look(settings, exe_names);
    ActiveFeatures result;
    result.look_name = std::move(choice.name);
    if (!settings.enabled) {
        result.feature_settings.fill(FeatureSetting{"Off (paused)", false});
        return result;
    }
    const Look& look = *choice.look;
    result.feature_settings = {
        saturation_setting(look),       vibrance_setting(look),
        brightness_gamma_setting(look), switch_setting(settings.dark_boost),
        zoom_setting(settings),         switch_setting(settings.crosshair),
    };
    return result;
}
