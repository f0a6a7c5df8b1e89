#pragma once
// The typed key-value map behind every preference store.

#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace eng {

// Keys and texts are stored as UTF-8: invalid bytes become U+FFFD on the way in, so what is read
// back is the same before and after a save, in every store.
class PreferenceValues {
public:
    using Value = std::variant<int, std::string>;

    int GetInt(const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool HasKey(const std::string& key) const;

    // Each setter returns whether the stored data changed, so stores can skip needless writes.
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);

    const std::map<std::string, Value>& All() const { return _values; }
    size_t Size() const { return _values.size(); }
    nlohmann::json ToJson() const;

    bool operator==(const PreferenceValues&) const = default;

private:
    bool Set(std::string key, Value value);

    std::map<std::string, Value> _values;
};

// The text itself when it is valid UTF-8, else a copy with U+FFFD for each bad sequence.
std::string ToValidUtf8(const std::string& text);

}  // namespace eng
