#include "engine/prefs/PreferenceFile.h"

#include <limits>
#include <type_traits>

namespace eng {
namespace {

using Json = nlohmann::json;

// Streams the file without building a document: the format is flat, so anything nested is
// refused at its first byte, and no input can make the parser use much memory or stack.
class FileReader final : public nlohmann::json_sax<Json> {
public:
    PreferenceValues Values;
    std::string Error;

    bool null() override { return Reject("null"); }
    bool boolean(bool) override { return Reject("a boolean"); }
    bool number_integer(number_integer_t value) override {
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return Reject("an integer outside the 32-bit range");
        return Store(static_cast<int>(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
            return Reject("an integer outside the 32-bit range");
        return Store(static_cast<int>(value));
    }
    bool number_float(number_float_t, const string_t&) override {
        return Reject("a number that is not a 32-bit integer");
    }
    bool string(string_t& value) override { return Store(std::move(value)); }
    bool binary(binary_t&) override { return Reject("binary data"); }
    bool start_object(std::size_t) override {
        if (_depth > 0) return Reject("an object");
        ++_depth;
        return true;
    }
    bool key(string_t& value) override {
        _key = std::move(value);
        return true;
    }
    bool end_object() override {
        --_depth;
        return true;
    }
    bool start_array(std::size_t) override { return Reject("an array"); }
    bool end_array() override { return false; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        Error = "is not valid JSON at byte " + std::to_string(position);
        return false;
    }

private:
    bool Reject(const std::string& what) {
        Error = _depth == 0 ? "holds " + what + " instead of an object"
                            : "holds " + what + " under key \"" + _key + "\"";
        return false;
    }
    template <typename T>
    bool Store(T value) {
        if (_depth == 0) return Reject("a single value");
        // A later duplicate key wins, as in any JSON reader.
        if constexpr (std::is_same_v<T, int>)
            Values.SetInt(_key, value);
        else
            Values.SetString(_key, value);
        return true;
    }

    int _depth = 0;
    std::string _key;
};

}  // namespace

std::optional<PreferenceValues> ParsePreferenceFile(std::string_view bytes, std::string* error) {
    // JSON text never holds a raw zero byte, but the JSON reader takes one as the end of the
    // input, which would let a file with anything after a zero pass as whole.
    if (size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
        if (error) *error = "is not valid JSON at byte " + std::to_string(zero + 1) + " (a zero byte)";
        return std::nullopt;
    }
    try {
        FileReader reader;
        if (!Json::sax_parse(bytes.begin(), bytes.end(), &reader)) {
            if (error) *error = reader.Error.empty() ? "is not valid JSON" : reader.Error;
            return std::nullopt;
        }
        return std::move(reader.Values);
    } catch (const std::exception& failure) {
        if (error) *error = std::string("could not be read: ") + failure.what();
        return std::nullopt;
    }
}

std::string FormatPreferenceFile(const PreferenceValues& values) {
    // One key a line keeps the file easy to read and to compare by hand.
    return values.ToJson().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace eng
