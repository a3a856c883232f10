// Strict one-document JSON parsing over nlohmann/json, and the lookups the program makes.
#include "text/json.hpp"

#include <limits>
#include <optional>
#include <string>

#include "text/utf.hpp"

namespace {

// nlohmann skips a leading byte-order mark, which RFC 8259 does not allow a reader to
// require or, here, to accept.
bool starts_with_byte_order_mark(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

// What nlohmann would take for a document and RFC 8259 does not: a byte-order mark, a raw NUL
// (nlohmann reads it as the end of the input, so "{}" followed by a NUL and any garbage would
// pass; it is never valid JSON, neither white space nor allowed unescaped in a string), or
// ill-formed UTF-8.
bool refused_before_parsing(std::string_view text) {
    return starts_with_byte_order_mark(text) || text.find('\0') != std::string_view::npos || !is_valid_utf8(text);
}

// The events of one document, of which only the named members of a top-level object are built
// into values, each by nlohmann's own tree builder; every other event only counts the nesting.
class MemberCollector : public nlohmann::json_sax<JsonValue> {
public:
    explicit MemberCollector(std::span<const std::string_view> names) : names_(names) {}

    JsonValue take() { return std::move(result_); }

    bool null() override {
        return value([](Builder& b) { return b.null(); }, [] { return JsonValue(); });
    }
    bool boolean(bool v) override {
        return value([&](Builder& b) { return b.boolean(v); }, [&] { return JsonValue(v); });
    }
    bool number_integer(number_integer_t v) override {
        return value([&](Builder& b) { return b.number_integer(v); }, [&] { return JsonValue(v); });
    }
    bool number_unsigned(number_unsigned_t v) override {
        return value([&](Builder& b) { return b.number_unsigned(v); }, [&] { return JsonValue(v); });
    }
    bool number_float(number_float_t v, const string_t& s) override {
        return value([&](Builder& b) { return b.number_float(v, s); }, [&] { return JsonValue(v); });
    }
    bool string(string_t& v) override {
        return value([&](Builder& b) { return b.string(v); }, [&] { return JsonValue(v); });
    }
    bool binary(binary_t& v) override {
        return value([&](Builder& b) { return b.binary(v); }, [&] { return JsonValue(v); });
    }
    bool start_object(std::size_t size) override {
        if (depth_ == 0) result_ = JsonValue::object();
        return open([&](Builder& b) { return b.start_object(size); });
    }
    bool key(string_t& k) override {
        if (builder_) return builder_->key(k);
        if (depth_ == 1 && result_.is_object()) {
            wanted_ = false;
            for (std::string_view name : names_) wanted_ = wanted_ || name == k;
            if (wanted_) key_ = k;
        }
        return true;
    }
    bool end_object() override {
        return close([](Builder& b) { return b.end_object(); });
    }
    bool start_array(std::size_t size) override {
        return open([&](Builder& b) { return b.start_array(size); });
    }
    bool end_array() override {
        return close([](Builder& b) { return b.end_array(); });
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    using Builder = nlohmann::detail::json_sax_dom_parser<JsonValue>;

    // A value where it stands: inside a member being built, as a whole member, or elsewhere.
    template <typename Build, typename Make>
    bool value(Build build, Make make) {
        if (builder_) return build(*builder_);
        if (depth_ == 1 && wanted_) result_[key_] = make();
        return true;
    }

    template <typename Build>
    bool open(Build build) {
        if (!builder_ && depth_ == 1 && wanted_) {
            built_ = JsonValue();
            builder_.emplace(built_, false);
            built_depth_ = depth_;
        }
        ++depth_;
        return !builder_ || build(*builder_);
    }

    template <typename Build>
    bool close(Build build) {
        --depth_;
        if (!builder_) return true;
        const bool ok = build(*builder_);
        if (depth_ == built_depth_) {
            builder_.reset();
            result_[key_] = std::move(built_);
        }
        return ok;
    }

    std::span<const std::string_view> names_;
    JsonValue result_;
    std::size_t depth_ = 0;
    bool wanted_ = false;
    std::string key_;
    JsonValue built_;
    std::optional<Builder> builder_;
    std::size_t built_depth_ = 0;
};

} // namespace

std::optional<JsonValue> parse_json_members(std::string_view text, std::span<const std::string_view> names) {
    if (refused_before_parsing(text)) return std::nullopt;
    MemberCollector collector(names);
    const char* first = text.data();
    if (!JsonValue::sax_parse(first, first + text.size(), &collector, nlohmann::json::input_format_t::json, true,
                              false)) {
        return std::nullopt;
    }
    return collector.take();
}

std::optional<JsonValue> parse_json_document(std::string_view text) {
    if (refused_before_parsing(text)) return std::nullopt;

    // allow_exceptions = false turns every syntax error into a discarded value instead of a
    // throw; comments stay off. The parse and the destruction of the tree are both iterative,
    // so deep nesting costs heap, not stack.
    const char* first = text.data();
    JsonValue parsed = JsonValue::parse(first, first + text.size(), nullptr, false, false);
    if (parsed.is_discarded()) return std::nullopt;
    return std::optional<JsonValue>(std::move(parsed));
}

const JsonValue& member(const JsonValue& value, std::string_view key) {
    static const JsonValue NULL_VALUE;
    if (!value.is_object()) return NULL_VALUE;
    auto found = value.find(key);
    if (found == value.end()) return NULL_VALUE;
    return *found;
}

std::optional<std::int64_t> integer_value(const JsonValue& value) {
    // The unsigned form is tested first: nlohmann also hands out its signed slot for an
    // unsigned number, which would read the same bits as a different value.
    if (const auto* unsigned_number = value.get_ptr<const JsonValue::number_unsigned_t*>()) {
        if (*unsigned_number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(*unsigned_number);
    }
    if (const auto* signed_number = value.get_ptr<const JsonValue::number_integer_t*>()) return *signed_number;
    return std::nullopt;
}

bool is_true(const JsonValue& value) {
    const auto* boolean = value.get_ptr<const JsonValue::boolean_t*>();
    return boolean != nullptr && *boolean;
}

bool is_false(const JsonValue& value) {
    const auto* boolean = value.get_ptr<const JsonValue::boolean_t*>();
    return boolean != nullptr && !*boolean;
}
