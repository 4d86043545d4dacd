#include "Platform/NotificationCenter.h"

#include <algorithm>
#include <thread>

struct NotificationCenter::Entry {
    NotificationToken token = 0;
    std::string name;
    NotificationObserver observer;
    bool removed = false;
    // Threads running this observer right now (a thread appears once per nested call).
    std::vector<std::thread::id> callers;
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationToken NotificationCenter::addObserver(const std::string& name, NotificationObserver observer)
{
    if (name.empty() || !observer)
        return 0;
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->observer = std::move(observer);
    std::lock_guard<std::mutex> guard(m_lock);
    entry->token = m_nextToken++;
    m_entries.push_back(entry);
    return entry->token;
}

bool NotificationCenter::removeObserver(NotificationToken token)
{
    std::unique_lock<std::mutex> guard(m_lock);
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [token](const std::shared_ptr<Entry>& e) { return e->token == token; });
    if (it == m_entries.end())
        return false;
    std::shared_ptr<Entry> entry = *it;
    m_entries.erase(it);
    entry->removed = true;
    // Wait out calls on other threads; a call on this thread is the caller itself.
    const std::thread::id self = std::this_thread::get_id();
    m_callEnded.wait(guard, [&] {
        return std::all_of(entry->callers.begin(), entry->callers.end(),
                           [self](std::thread::id id) { return id == self; });
    });
    return true;
}

bool NotificationCenter::beginCall(Entry& entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (entry.removed)
        return false;
    entry.callers.push_back(std::this_thread::get_id());
    return true;
}

void NotificationCenter::endCall(Entry& entry)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = std::find(entry.callers.begin(), entry.callers.end(), std::this_thread::get_id());
        if (it != entry.callers.end())
            entry.callers.erase(it);
    }
    m_callEnded.notify_all();
}

void NotificationCenter::post(const std::string& name, const NotificationInfo& info)
{
    std::vector<std::shared_ptr<Entry>> matching;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& entry : m_entries)
            if (entry->name == name)
                matching.push_back(entry);
    }
    for (const auto& entry : matching) {
        // An observer removed by an earlier one in this post is skipped.
        if (!beginCall(*entry))
            continue;
        // The observer is only read here; removal leaves it in place until the last
        // reference to the entry goes, so a self-removing observer keeps running safely.
        struct CallEnd {
            NotificationCenter& center;
            Entry& entry;
            ~CallEnd() { center.endCall(entry); }
        } callEnd{*this, *entry};
        entry->observer(name, info);
    }
}
