#pragma once
// A preference store that passes everything on to another and keeps what each flush made durable,
// so a test can say how many saves a step took and what each one held.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"

namespace game {

class FlushRecorder : public eng::PreferenceStore {
public:
    explicit FlushRecorder(eng::PreferenceStore& inner) : _inner(inner) {}
    int GetInt(const std::string& key, int defaultValue) const override {
        return _inner.GetInt(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override { _inner.SetInt(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return _inner.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        _inner.SetString(key, value);
    }
    bool HasKey(const std::string& key) const override { return _inner.HasKey(key); }
    void DeleteKey(const std::string& key) override { _inner.DeleteKey(key); }
    bool Flush() override {
        bool ok = _inner.Flush();
        Flushed.push_back(_inner.Snapshot());
        return ok;
    }
    nlohmann::json Snapshot() const override { return _inner.Snapshot(); }

    std::vector<nlohmann::json> Flushed;

private:
    eng::PreferenceStore& _inner;
};

}  // namespace game
