/*
 * Exercises a listener object that ties a handler to an event list for as long as the object
 * lives. Each test fires the list before and after some change (scope end, reset, loss of the
 * list, move, replacement) and counts the calls that arrive. The handlers capture the test's
 * locals by reference, so the counters outlive the listeners that write to them.
 */
#include "foundation/ScopedListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

TEST(ScopedListener, HearsItsListUntilItGoesOrIsReset)
{
    CEventListenerList list;
    std::vector<std::pair<void*, void*>> heard;
    int plain = 0;
    int sender = 0;
    int argument = 0;
    {
        const CScopedListener withArguments(&list, [&](void* s, void* a) { heard.emplace_back(s, a); });
        CScopedListener without(&list, [&] { ++plain; });
        EXPECT_TRUE(without.IsListening());
        list.Fire(&sender, &argument);
        without.Reset();
        EXPECT_FALSE(without.IsListening());
        list.Fire(nullptr, nullptr);
    }
    list.Fire(nullptr, nullptr);
    // The second pair comes from the fire after the reset of the other listener, so resetting one
    // leaves its neighbour in place. The fire after the scope adds nothing.
    EXPECT_EQ((std::vector<std::pair<void*, void*>>{{&sender, &argument}, {nullptr, nullptr}}), heard);
    EXPECT_EQ(1, plain);
}

TEST(ScopedListener, OutlivesItsListAndListensToNothingWithoutOne)
{
    int calls = 0;
    {
        std::optional<CEventListenerList> list(std::in_place);
        const CScopedListener listener(&*list, [&] { ++calls; });
        list->Fire(nullptr, nullptr);
        // The list goes first here, so the listener's destructor runs with no list left to leave.
        list.reset();
    }
    const CScopedListener none(nullptr, [&] { ++calls; });
    EXPECT_FALSE(none.IsListening());
    EXPECT_EQ(1, calls);
}

TEST(ScopedListener, AMovedListenerKeepsListeningInItsNewPlace)
{
    CEventListenerList list;
    int calls = 0;
    std::vector<CScopedListener> listeners;
    {
        CScopedListener first(&list, [&] { ++calls; });
        listeners.push_back(std::move(first));
    }
    // Growing the vector may move the first listener again. One fire then gives 1 + 10 = 11.
    listeners.emplace_back(&list, [&] { calls += 10; });
    list.Fire(nullptr, nullptr);
    EXPECT_EQ(11, calls);
    // Assigning an empty listener drops the old registration, so the next fire adds only 10: 11 +
    // 10 = 21.
    listeners.front() = CScopedListener();
    list.Fire(nullptr, nullptr);
    EXPECT_EQ(21, calls) << "the replaced listener is silenced";
}

// A handler that silences itself still has what it captured until it returns.
TEST(ScopedListener, AHandlerResetFromInsideItsCallEndsItsCallIntact)
{
    CEventListenerList list;
    auto token = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = token;
    CScopedListener listener;
    bool heldAfterReset = false;
    // The token is moved into the closure, making the closure its sole owner: the weak pointer
    // expires exactly when the handler itself is destroyed.
    listener = CScopedListener(&list, [&, token = std::move(token)] {
        listener.Reset();
        heldAfterReset = !watched.expired();
    });
    list.Fire(nullptr, nullptr);
    EXPECT_TRUE(heldAfterReset);
    EXPECT_TRUE(watched.expired()) << "let go once the call was over";
    list.Fire(nullptr, nullptr);
}
