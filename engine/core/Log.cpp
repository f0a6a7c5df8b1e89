/*
 * Sends each line to stderr and to the registered sinks, using one mutex-guarded state for the
 * whole process. Write copies the sink list under the lock and calls the sinks after releasing it,
 * so a sink may itself log or add and remove sinks without a deadlock. A sink removed meanwhile
 * can therefore still receive one line. LogCapture is such a sink, with its own store and mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace eng {
namespace {

struct LogState {
    std::mutex Mutex;
    std::map<int, Log::Sink> Sinks;
    int NextHandle = 1;
    bool Echo = true;
};

// Built on first use, so logging also works from static initialisers in other files.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(State().Mutex);
        for (auto& [handle, sink] : State().Sinks) sinks.push_back(sink);
        echo = State().Echo;
    }
    if (echo)
        std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", line.Text.c_str());
    for (auto& sink : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().Mutex);
    // Handles count up and are not reused, so removing the same one twice does nothing the second
    // time.
    int handle = State().NextHandle++;
    State().Sinks[handle] = std::move(sink);
    return handle;
}

void Log::RemoveSink(int handle) {
    std::lock_guard lock(State().Mutex);
    State().Sinks.erase(handle);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().Mutex);
    State().Echo = echo;
}

LogCapture::LogCapture() : _store(std::make_shared<Store>()) {
    _handle = Log::AddSink([store = _store](const LogLine& line) {
        std::lock_guard lock(store->Mutex);
        store->Lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_handle);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_store->Mutex);
    return _store->Lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(_store->Mutex);
    std::vector<std::string> texts;
    for (auto& line : _store->Lines) texts.push_back(line.Text);
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(_store->Mutex);
    size_t n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty
    // fragment matches each line.
    for (auto& line : _store->Lines)
        if (line.Text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_store->Mutex);
    _store->Lines.clear();
}

}  // namespace eng
