/*
 * Checks the register, post and remove cycle of NotificationCenter: observers are added under a
 * name, a post calls those with that name, and the returned token removes them. The first tests
 * run on one thread and record calls in local variables captured by reference. Later ones call the
 * center from inside an observer or from several threads, with promises, joins and atomics fixing
 * the order of events. All but the last use a center of their own, so no observer leaks between
 * tests.
 */
#include "Platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

// One entry for each value type the tests read back. The file name is built as std::wstring
// because a bare literal is only a character array, and 0.25 is exact in binary, so it can be
// compared with ==.
NotificationInfo convertStateInfo()
{
    return {{"FileName", std::wstring(L"/tmp/Résumé 報告.pdf")},
            {"Type", 3},
            {"Index", 7},
            {"Value", 0.25}};
}

TEST(NotificationCenter, ObserversOfTheNameReceiveExactlyWhatWasPosted)
{
    NotificationCenter center;
    std::vector<std::string> calls;
    NotificationInfo received;
    center.addObserver("notifyConvertState", [&](const std::string& name, const NotificationInfo& info) {
        calls.push_back("first " + name);
        // Copied out, so the content can be checked after the post has returned.
        received = info;
    });
    center.addObserver("otherName", [&](const std::string& name, const NotificationInfo&) {
        calls.push_back("other " + name);
    });
    center.addObserver("notifyConvertState", [&](const std::string& name, const NotificationInfo&) {
        calls.push_back("second " + name);
    });

    center.post("notifyConvertState", convertStateInfo());

    // Order matters here: observers of one name must run in the order they were added, with the
    // other name's observer left out.
    EXPECT_EQ(calls, (std::vector<std::string>{"first notifyConvertState", "second notifyConvertState"}));
    // A missing key makes at() throw and a wrong value type makes std::get throw, so the checks
    // below cover types as well as values.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(std::get<std::wstring>(received.at("FileName")), L"/tmp/Résumé 報告.pdf");
    EXPECT_EQ(std::get<int>(received.at("Type")), 3);
    EXPECT_EQ(std::get<int>(received.at("Index")), 7);
    EXPECT_EQ(std::get<double>(received.at("Value")), 0.25);
}

TEST(NotificationCenter, RemovedObserverIsNotCalledAgain)
{
    NotificationCenter center;
    int a = 0, b = 0;
    NotificationToken ta = center.addObserver("n", [&](const std::string&, const NotificationInfo&) { ++a; });
    NotificationToken tb = center.addObserver("n", [&](const std::string&, const NotificationInfo&) { ++b; });
    // 0 is the token of a refused registration, so a real one must differ from it.
    ASSERT_NE(ta, 0u);
    ASSERT_NE(ta, tb);

    center.post("n", {});
    EXPECT_TRUE(center.removeObserver(ta));
    center.post("n", {});

    // The first post reaches both observers and the second only b, giving 1 and 2. A token works
    // once: removing it again reports false, as do 0 and a number that was not handed out.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(center.removeObserver(ta));
    EXPECT_FALSE(center.removeObserver(0));
    EXPECT_FALSE(center.removeObserver(tb + 100));
}

TEST(NotificationCenter, EmptyNameOrFunctionIsNotRegistered)
{
    NotificationCenter center;
    EXPECT_EQ(center.addObserver("", [](const std::string&, const NotificationInfo&) {}), 0u);
    EXPECT_EQ(center.addObserver("n", NotificationObserver()), 0u);
    center.post("", {});
    // Calling an empty std::function throws, so this post would fail the test if the observer
    // above had been stored.
    center.post("n", {});
}

TEST(NotificationCenter, ObserversRunOnThePostingThread)
{
    NotificationCenter center;
    std::thread::id seen;
    NotificationInfo received;
    center.addObserver("notifyConvertState", [&](const std::string&, const NotificationInfo& info) {
        seen = std::this_thread::get_id();
        received = info;
    });

    std::thread::id poster;
    std::thread worker([&] {
        poster = std::this_thread::get_id();
        center.post("notifyConvertState", convertStateInfo());
    });
    // Besides ending the thread, the join makes its writes to seen, poster and received visible
    // here, so they need no lock.
    worker.join();

    EXPECT_EQ(seen, poster);
    EXPECT_NE(seen, std::this_thread::get_id());
    EXPECT_EQ(received, convertStateInfo());
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersDuringAPost)
{
    NotificationCenter center;
    std::vector<int> calls;
    // The tokens exist only after addObserver returns, so the lambda captures the variables by
    // reference and reads them when it is called.
    NotificationToken self = 0, later = 0;
    self = center.addObserver("n", [&](const std::string&, const NotificationInfo&) {
        calls.push_back(1);
        EXPECT_TRUE(center.removeObserver(self));  // must not wait for its own call
        EXPECT_TRUE(center.removeObserver(later)); // skipped in this very post
    });
    later = center.addObserver("n", [&](const std::string&, const NotificationInfo&) { calls.push_back(2); });
    center.addObserver("n", [&](const std::string&, const NotificationInfo&) { calls.push_back(3); });

    center.post("n", {});
    center.post("n", {});

    // First post: 1 runs and removes itself and 2, so 2 is skipped and 3 runs. Second post: only 3
    // is left.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
}

TEST(NotificationCenter, ObserverMayPostAndAddFromInsideACall)
{
    NotificationCenter center;
    int inner = 0, added = 0;
    // The nested calls return only if post holds no non-recursive lock while it runs an observer.
    center.addObserver("outer", [&](const std::string&, const NotificationInfo&) {
        center.post("inner", {});
        center.addObserver("inner", [&](const std::string&, const NotificationInfo&) { ++added; });
    });
    center.addObserver("inner", [&](const std::string&, const NotificationInfo&) { ++inner; });

    center.post("outer", {});
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(added, 0); // added during the post, after the inner post ran
    center.post("inner", {});
    EXPECT_EQ(added, 1);
}

// After removeObserver returns, whatever the observer captured may be destroyed: removal waits
// for a call that is running on another thread.
TEST(NotificationCenter, RemovalWaitsForACallRunningOnAnotherThread)
{
    NotificationCenter center;
    // entered tells the test that the observer is running; release keeps it running until the test
    // allows it to finish.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> callFinished{false};
    NotificationToken token = center.addObserver("n", [&](const std::string&, const NotificationInfo&) {
        entered.set_value();
        released.wait();
        callFinished = true;
    });

    std::thread poster([&] { center.post("n", {}); });
    // The removal may start only once the call is in progress; otherwise it could win the race and
    // the observer would never run.
    entered.get_future().wait();

    std::atomic<bool> removed{false};
    // A plain bool is enough, because it is read only after the remover thread has been joined.
    bool finishedWhenRemoved = false;
    std::thread remover([&] {
        center.removeObserver(token);
        finishedWhenRemoved = callFinished;
        removed = true;
    });
    // Gives a removal that doesn't wait enough time to return and set removed, which the next
    // check would catch.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(removed);
    // Must come before the joins: the remover waits for the observer and the observer waits for
    // this promise.
    release.set_value();
    remover.join();
    poster.join();
    EXPECT_TRUE(finishedWhenRemoved);
}

// Run under the sanitizers: posting, adding and removing at once from several threads.
TEST(NotificationCenter, ConcurrentPostAddRemoveIsSafe)
{
    NotificationCenter center;
    std::atomic<long> calls{0};
    std::atomic<bool> stop{false};
    // Registered before the threads start and kept throughout. Each post carries Index 1, so the
    // sum counts the calls: 4 * 2000 = 8000, with none lost or doubled.
    center.addObserver("n", [&](const std::string&, const NotificationInfo& info) {
        calls += std::get<int>(info.at("Index"));
    });

    std::vector<std::thread> threads;
    // The posters take indexes 0 to 3 and the add-and-remove threads 4 and 5; the joins below
    // depend on this order.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
                center.post("n", {{"Index", 1}, {"FileName", std::wstring(L"x")}});
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            while (!stop) {
                NotificationToken tok = center.addObserver("n", [](const std::string&, const NotificationInfo&) {});
                center.removeObserver(tok);
            }
        });
    for (int t = 0; t < 4; ++t)
        threads[t].join();
    // Set only after the posters are done, so observers come and go during the whole posting;
    // without it the remaining threads would loop forever.
    stop = true;
    for (size_t t = 4; t < threads.size(); ++t)
        threads[t].join();

    EXPECT_EQ(calls.load(), 4 * 2000);
}

TEST(NotificationCenter, DefaultCenterIsOneInstance)
{
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    NotificationToken t = NotificationCenter::defaultCenter().addObserver(
        "notifyConvertState", [&](const std::string&, const NotificationInfo&) { ++calls; });
    NotificationCenter::defaultCenter().post("notifyConvertState", convertStateInfo());
    // The shared center outlives this test while the observer refers to a local counter, so it has
    // to be removed before the function returns.
    EXPECT_TRUE(NotificationCenter::defaultCenter().removeObserver(t));
    EXPECT_EQ(calls, 1);
}

} // namespace
