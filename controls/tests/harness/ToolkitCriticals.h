// Gathers what GTK reports as critical (a widget given less room than its
// least size, a model asked for what it does not hold) while it lives, so
// that a window test can say that a road raises none. GTK logs through
// GLib's structured log, whose writer is set once for the process: it
// stays, hands every message on to GLib's default writer (the terminal
// still shows them) and counts for the gatherer that lives at the time.
#pragma once

#ifdef __WXGTK__

#include "gtk_symbols.h"

#include <cstring>
#include <string>
#include <vector>

class ToolkitCriticals {
public:
    ToolkitCriticals()
    {
        Installed();
        Current() = this;
    }
    ~ToolkitCriticals() { Current() = nullptr; }
    ToolkitCriticals(const ToolkitCriticals &) = delete;
    ToolkitCriticals &operator=(const ToolkitCriticals &) = delete;

    bool Listening() const { return Installed(); }
    const std::vector<std::string> &Messages() const { return m_messages; }

private:
    struct LogField {
        const char *key;
        const void *value;
        long length;
    };
    using WriterFn = int (*)(int level, const LogField *fields, unsigned long count, void *data);
    using SetWriterFn = void (*)(WriterFn writer, void *data, void (*destroy)(void *));
    static constexpr int kCritical = 1 << 3; // G_LOG_LEVEL_CRITICAL

    static ToolkitCriticals *&Current()
    {
        static ToolkitCriticals *current = nullptr;
        return current;
    }
    static bool Installed()
    {
        static const bool installed = [] {
            const auto setWriter = gtk_symbols::Lookup<SetWriterFn>("g_log_set_writer_func");
            if (!setWriter || !gtk_symbols::Lookup<WriterFn>("g_log_writer_default"))
                return false;
            setWriter(&ToolkitCriticals::Write, nullptr, nullptr);
            return true;
        }();
        return installed;
    }
    static int Write(int level, const LogField *fields, unsigned long count, void *data)
    {
        if ((level & kCritical) != 0 && Current() != nullptr) {
            std::string message;
            for (unsigned long i = 0; i < count; ++i) {
                if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].value != nullptr)
                    message = fields[i].length < 0 ? std::string(static_cast<const char *>(fields[i].value))
                                                   : std::string(static_cast<const char *>(fields[i].value),
                                                                 static_cast<size_t>(fields[i].length));
            }
            Current()->m_messages.push_back(message);
        }
        static const auto byDefault = gtk_symbols::Lookup<WriterFn>("g_log_writer_default");
        return byDefault(level, fields, count, data);
    }

    std::vector<std::string> m_messages;
};

#endif
