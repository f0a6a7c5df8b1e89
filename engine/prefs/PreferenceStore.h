#pragma once
// The platform's persistent key-value store of integers and strings that the game's saved data sits on.

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Ints and strings are separate kinds: reading a key as the other kind gives the default.
// Used from the main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // True when every value set so far is durably stored.
    virtual bool Flush() = 0;

    // Every key with its value (ints as JSON integers, strings as JSON strings), for state dumps.
    virtual nlohmann::json Snapshot() const = 0;
};

}  // namespace eng
