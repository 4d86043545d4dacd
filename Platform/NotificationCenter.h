#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

// One value of a notification's dictionary.
using NotificationValue = std::variant<int, double, std::wstring>;
// A notification's dictionary: key to value.
using NotificationInfo = std::map<std::string, NotificationValue>;
// Called with the posted name and dictionary, on the posting thread.
using NotificationObserver = std::function<void(const std::string& name, const NotificationInfo& info)>;
// Identifies one registration; 0 is never handed out.
using NotificationToken = std::uint64_t;

// An in-process notification centre. Posting is synchronous: every observer of the name runs on
// the posting thread before `post` returns, in the order the observers were added. Observers may
// post, add and remove (themselves included) from inside a call; no lock is held while they run.
class NotificationCenter {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre the driver posts to.
    static NotificationCenter& defaultCenter();

    // Registers `observer` for notifications posted under `name`. Returns 0 (and registers
    // nothing) for an empty name or an empty function.
    NotificationToken addObserver(const std::string& name, NotificationObserver observer);

    // Unregisters. Once this returns, the observer is not called again, and no call of it is
    // still running on another thread, so whatever it captured may be destroyed. (A call on
    // this same thread, when an observer removes itself, is of course not waited for.) Returns
    // false for an unknown or already removed token.
    bool removeObserver(NotificationToken token);

    // Calls every observer registered under `name` at the time of the post.
    void post(const std::string& name, const NotificationInfo& info);

private:
    struct Entry;
    bool beginCall(Entry& entry);
    void endCall(Entry& entry);

    std::mutex m_lock;
    std::condition_variable m_callEnded;
    std::vector<std::shared_ptr<Entry>> m_entries;
    NotificationToken m_nextToken = 1;
};
