/*
 * Passes each read, write and delete straight to one in-memory value set, while a flush only
 * counts the call and gives a preset answer.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace eng {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return _values.GetInt(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    // The result, which the file store uses to mark unsaved changes, is dropped because Flush here
    // never skips.
    _values.SetInt(key, value);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return _values.GetString(key, defaultValue);
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    _values.SetString(key, value);
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return _values.HasKey(key);
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    _values.DeleteKey(key);
}

bool MemoryPreferenceStore::Flush() {
    // Counted before the result is given, so flushes set to fail count too.
    ++_flushCount;
    return _flushResult;
}

nlohmann::json MemoryPreferenceStore::Snapshot() const {
    return _values.ToJson();
}

}  // namespace eng
