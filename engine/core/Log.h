#pragma once
// The game's log: info and error lines, with sinks that tests can attach to capture them.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns a handle for RemoveSink. Sinks may be called from any thread.
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);

    // Whether lines are echoed to stderr; on by default, off for the driver's quiet runs.
    static void SetEcho(bool echo);
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    // Shared with the sink, which another thread may still be running when the capture ends.
    struct Store {
        std::mutex Mutex;
        std::vector<LogLine> Lines;
    };
    std::shared_ptr<Store> _store;
    int _handle;
};

}  // namespace eng
