// Strict one-document JSON parsing over nlohmann/json, and the lookups the program makes.
#include "text/json.hpp"

#include <array>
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

// A reader of plain JSON: the documents that the Epic Games launcher writes, read in one walk
// without nlohmann's lexer, which copies every byte of the text into buffers of its own. It
// decides only the documents it reads whole: objects, arrays, strings whose escapes are the
// one-letter ones, integers of at most 18 digits, true, false, null and the four white-space
// bytes, nested at most MAX_DEPTH deep. Anything else (a `\u` escape, a fraction or exponent, a
// raw control character, any error) leaves the document to nlohmann, so that every refusal and
// every rare form is nlohmann's own answer. The text is valid UTF-8 without a byte-order mark,
// and nlohmann takes any valid UTF-8 inside a string. A NUL it never takes: inside a string it is
// a control character, outside one no byte it reads, so a text that it reads whole holds none.
class PlainReader {
    // The bytes that end a run of a string's plain bytes: the quote, the escape and the control
    // characters.
    static constexpr std::array<bool, 256> STRING_STOPS = [] {
        std::array<bool, 256> stop{};
        for (std::size_t c = 0; c < 0x20; ++c) stop[c] = true;
        stop['"'] = stop['\\'] = true;
        return stop;
    }();

public:
    PlainReader(std::string_view text, std::span<const std::string_view> names)
        : at_(text.data()), end_(text.data() + text.size()), names_(names) {}

    // The document's members named in `names`, as `MemberCollector` gives them; none when the
    // document is not plain or not valid.
    std::optional<JsonValue> read() {
        skip_white_space();
        if (at_ == end_) return std::nullopt;
        JsonValue result;
        if (*at_ == '{') {
            result = JsonValue::object();
            if (!top_object(result)) return std::nullopt;
        } else if (!value(1, nullptr)) {
            return std::nullopt;
        }
        skip_white_space();
        if (at_ != end_) return std::nullopt;
        return result;
    }

private:
    // Deeper documents go to nlohmann, whose parse keeps its nesting on the heap.
    static constexpr int MAX_DEPTH = 64;
    static constexpr std::size_t MAX_DIGITS = 18; // any such integer fits 64 bits, signed or not

    void skip_white_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // The string that starts at the quote under `at_`, its escapes undone (into `buffer_` when it
    // has any); none when it is not plain.
    std::optional<std::string_view> string() {
        const char* start = ++at_;
        bool escaped = false;
        while (true) {
            const char* at = at_;
            while (at != end_ && !STRING_STOPS[static_cast<unsigned char>(*at)]) ++at;
            at_ = at;
            if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20) return std::nullopt;
            if (*at_ == '"') break;
            if (!escaped)
                buffer_.assign(start, at_);
            else
                buffer_.append(start, at_);
            escaped = true;
            if (++at_ == end_) return std::nullopt;
            switch (*at_) {
            case '"': buffer_ += '"'; break;
            case '\\': buffer_ += '\\'; break;
            case '/': buffer_ += '/'; break;
            case 'b': buffer_ += '\b'; break;
            case 'f': buffer_ += '\f'; break;
            case 'n': buffer_ += '\n'; break;
            case 'r': buffer_ += '\r'; break;
            case 't': buffer_ += '\t'; break;
            default: return std::nullopt;
            }
            start = ++at_;
        }
        const std::string_view last(start, static_cast<std::size_t>(at_ - start));
        ++at_;
        if (!escaped) return last;
        buffer_ += last;
        return std::string_view(buffer_);
    }

    // The value under `at_`, into `*kept` when that is not null.
    bool value(int depth, JsonValue* kept) {
        if (at_ == end_) return false;
        switch (*at_) {
        case '{': return object(depth, kept);
        case '[': return array(depth, kept);
        case '"': {
            const std::optional<std::string_view> text = string();
            if (!text) return false;
            if (kept != nullptr) *kept = std::string(*text);
            return true;
        }
        case 't': return literal("true", kept, JsonValue(true));
        case 'f': return literal("false", kept, JsonValue(false));
        case 'n': return literal("null", kept, JsonValue());
        default: return number(kept);
        }
    }

    bool literal(std::string_view word, JsonValue* kept, JsonValue made) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        if (kept != nullptr) *kept = std::move(made);
        return true;
    }

    bool number(JsonValue* kept) {
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        const char* digits = at_;
        std::uint64_t magnitude = 0;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
            magnitude = magnitude * 10 + static_cast<unsigned>(*at_++ - '0');
        const auto count = static_cast<std::size_t>(at_ - digits);
        if (count == 0 || count > MAX_DIGITS || (count > 1 && *digits == '0')) return false;
        if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;
        if (kept != nullptr) {
            if (negative)
                *kept = -static_cast<std::int64_t>(magnitude);
            else
                *kept = magnitude;
        }
        return true;
    }

    bool array(int depth, JsonValue* kept) {
        if (depth > MAX_DEPTH) return false;
        if (kept != nullptr) *kept = JsonValue::array();
        ++at_;
        skip_white_space();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        while (true) {
            skip_white_space();
            if (!value(depth + 1, kept != nullptr ? &kept->emplace_back() : nullptr)) return false;
            skip_white_space();
            if (at_ == end_) return false;
            if (*at_ == ']') break;
            if (*at_++ != ',') return false;
        }
        ++at_;
        return true;
    }

    // An object below the top, whole into `*kept` when that is not null (the later of two equal
    // keys winning, as in nlohmann's own tree).
    bool object(int depth, JsonValue* kept) {
        if (kept == nullptr) return members(depth, [](std::string_view) -> JsonValue* { return nullptr; });
        *kept = JsonValue::object();
        return members(depth, [&](std::string_view key) { return &(*kept)[std::string(key)]; });
    }

    // The top object: its members named in `names_` go into `result`, the later of two equal
    // keys winning.
    bool top_object(JsonValue& result) {
        return members(1, [&](std::string_view key) -> JsonValue* {
            for (std::string_view name : names_) {
                if (name == key) return &result[std::string(key)];
            }
            return nullptr;
        });
    }

    // The members of the object under `at_`; `slot` says where each key's value is kept.
    template <typename Slot>
    bool members(int depth, Slot slot) {
        if (depth > MAX_DEPTH) return false;
        ++at_;
        skip_white_space();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        while (true) {
            skip_white_space();
            if (at_ == end_ || *at_ != '"') return false;
            const std::optional<std::string_view> key = string();
            if (!key) return false;
            JsonValue* kept = slot(*key);
            skip_white_space();
            if (at_ == end_ || *at_++ != ':') return false;
            skip_white_space();
            if (!value(depth + 1, kept)) return false;
            skip_white_space();
            if (at_ == end_) return false;
            if (*at_ == '}') break;
            if (*at_++ != ',') return false;
        }
        ++at_;
        return true;
    }

    const char* at_;
    const char* end_;
    std::span<const std::string_view> names_;
    std::string buffer_; // a string's text when it has escapes
};

} // namespace

std::optional<JsonValue> parse_json_members(std::string_view text, std::span<const std::string_view> names) {
    // The plain walk needs no search for a NUL first (see PlainReader).
    if (starts_with_byte_order_mark(text) || !is_valid_utf8(text)) return std::nullopt;
    if (std::optional<JsonValue> plain = PlainReader(text, names).read()) return plain;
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
