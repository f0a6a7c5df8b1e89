#pragma once
// A preference store that lives only in memory, for tests and the headless driver.

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceValues.h"

namespace eng {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    bool Flush() override;
    nlohmann::json Snapshot() const override;

    // Lets a test check that writes are flushed, and see how callers handle a failed flush.
    int FlushCount() const { return _flushCount; }
    void SetFlushResult(bool result) { _flushResult = result; }

private:
    PreferenceValues _values;
    int _flushCount = 0;
    bool _flushResult = true;
};

}  // namespace eng
