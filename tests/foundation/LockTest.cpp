/*
 * Covers the small threading and timing helpers: critical sections and their scoped locks, events,
 * listener lists, the idle timer, the timer resolution and the Windows version checks. The lock
 * tests run real threads on a shared counter, while the listener tests collect calls in a string
 * so that order and repetition can be compared at once. The tests of process-wide objects depend
 * on process state: the timer test needs that no CTimerResolution is alive when it starts.
 */
#include "foundation/EventListener.h"
#include "foundation/Exception.h"
#include "foundation/Idle.h"
#include "foundation/Lock.h"
#include "foundation/OsVersion.h"
#include "foundation/TimerResolution.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Four threads add 20000 each, so a lock that excludes the others ends at exactly 80000. The lock
// type is a parameter so that different scoped locks can run the same race on one section.
template <class TLock>
long CountUnder(CAutoCriticalSection& section)
{
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // Lives to the end of the loop body, so it covers both the read and the write of
                // the counter.
                TLock lock(section);
                // Read and write apart, so an unguarded update would lose counts.
                const long seen = counter;
                counter = seen + 1;
            }
        });
    }
    // The threads hold references to counter and section, so all of them must end before the
    // function returns.
    for (auto& thread : threads)
        thread.join();
    return counter;
}

// CNamedLock takes a pointer, while CountUnder builds its lock from a reference; this adapter
// bridges the two.
struct CNamedLockOf : CNamedLock
{
    explicit CNamedLockOf(CAutoCriticalSection& section) : CNamedLock(&section) {}
};

// Appends each call's name to m_calls, so the order can be read off the text; sender and argument
// are kept from the latest call only.
class CRecorder
{
public:
    void OnFirst(void* sender, void* argument) { Record(L"first", sender, argument); }
    void OnSecond(void* sender, void* argument) { Record(L"second", sender, argument); }

    std::wstring m_calls;
    void* m_sender = nullptr;
    void* m_argument = nullptr;

private:
    void Record(const wchar_t* name, void* sender, void* argument)
    {
        m_calls += name;
        m_calls += L' ';
        m_sender = sender;
        m_argument = argument;
    }
};

// Calls back the test when it fires.
class CCallback : public CEventListener
{
public:
    explicit CCallback(std::function<void()> call) : m_call(std::move(call)) {}
    void OnEvent(void*, void*) override { m_call(); }

private:
    std::function<void()> m_call;
};

}  // namespace

TEST(CriticalSection, ScopedLocksSerialiseThreads)
{
    CAutoCriticalSection section(L"Test");
    EXPECT_EQ(L"Test", section.GetName());
    EXPECT_EQ(80000, CountUnder<CAutoLock<CAutoCriticalSection>>(section));
    EXPECT_EQ(80000, CountUnder<CNamedAutoLock<CAutoCriticalSection>>(section));
    EXPECT_EQ(80000, CountUnder<CNamedLockOf>(section));
    EXPECT_TRUE(CAutoCriticalSection().GetName().empty());
}

TEST(CriticalSection, TheProcessWideOneIsNamedAppInfo)
{
    CAutoCriticalSection& section = GetAppCriticalSection();
    EXPECT_EQ(&section, &GetAppCriticalSection());
    EXPECT_EQ(L"AppInfo", section.GetName());
    CNamedLock outer(&section);
    // Taking the section again on the owning thread must not block; if it did, the test would hang
    // here.
    CNamedLock inner(&section);  // re-entrant on one thread
}

TEST(Events, AutoResetEventReplacesTheOldOne)
{
    HANDLE event = nullptr;
    CreateEventChecked(event);
    ASSERT_NE(nullptr, event);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(event, 0)) << "created unsignalled";
    ::SetEvent(event);
    // The successful wait uses up the signal of an auto-reset event, so the next wait times out.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(event, 0));
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(event, 0)) << "resets itself";

    ::SetEvent(event);
    // The event is signalled just before, so a timeout afterwards proves that a fresh one took its
    // place. The new handle is both returned and stored in the variable.
    const HANDLE twin = CreateEventNoThrow(event);
    EXPECT_EQ(twin, event);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(event, 0)) << "a new event, not the signalled one";

    CloseHandleIf(event);
    EXPECT_EQ(nullptr, event);
    // The first call set the variable to null, and a second call must cope with that.
    CloseHandleIf(event);
}

TEST(EventListenerList, AddsOnceAndFiresInOrder)
{
    CRecorder recorder;
    CRecorder other;
    CEventListenerList list;
    // Firing an empty list must do nothing.
    list.Fire(nullptr, nullptr);

    const auto second = MakeMemfunListener(&recorder, &CRecorder::OnSecond);
    EXPECT_TRUE(list.Add(second));
    // The same listener object is refused the second time; the listeners added next are separate
    // objects and are accepted, even though two of them use the same method.
    EXPECT_FALSE(list.Add(second));
    EXPECT_TRUE(list.Add(MakeMemfunListener(&recorder, &CRecorder::OnFirst)));
    EXPECT_TRUE(list.Add(MakeMemfunListener(&other, &CRecorder::OnFirst)));
    // A listener without a target may be added, and firing it must not call the method, which
    // would write through a null pointer. The type is spelled out because nullptr gives nothing to
    // deduce it from.
    EXPECT_TRUE(list.Add(MakeMemfunListener<CRecorder>(nullptr, &CRecorder::OnFirst)));

    int sender = 0;
    int argument = 0;
    list.Fire(&sender, &argument);
    // Follows the order of adding, not the names: OnSecond was added first.
    EXPECT_EQ(L"second first ", recorder.m_calls);
    EXPECT_EQ(L"first ", other.m_calls);
    EXPECT_EQ(&sender, recorder.m_sender);
    EXPECT_EQ(&argument, recorder.m_argument);

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(EventListenerList, ListenersAddedDuringAFire)
{
    std::wstring calls;
    const auto late = std::make_shared<CCallback>([&] { calls += L"late "; });
    // Builds a new list for each run and fires it twice, with "| " between the firings. In the
    // second firing the listener tries to add late again, but the list already holds it, so "late"
    // still appears once.
    const auto fireTwice = [&](bool addedByLast) {
        CEventListenerList list;
        list.Add(std::make_shared<CCallback>([&] {
            calls += L"a ";
            if (!addedByLast)
                list.Add(late);
        }));
        list.Add(std::make_shared<CCallback>([&] {
            calls += L"b ";
            if (addedByLast)
                list.Add(late);
        }));
        calls.clear();
        list.Fire(nullptr, nullptr);
        calls += L"| ";
        list.Fire(nullptr, nullptr);
        return calls;
    };
    // Added by a listener that is not the last: called in the same firing.
    EXPECT_EQ(L"a b late | a b late ", fireTwice(false));
    // Added by the last listener: called from the next firing on.
    EXPECT_EQ(L"a b | a b late ", fireTwice(true));
}

TEST(EventListenerList, RemovesTheListenerItHolds)
{
    std::wstring calls;
    const auto a = std::make_shared<CCallback>([&] { calls += L"a "; });
    const auto b = std::make_shared<CCallback>([&] { calls += L"b "; });
    CEventListenerList list;
    list.Add(a);
    list.Add(b);
    EXPECT_TRUE(list.Remove(a));
    // The result tells whether the listener was held, so removing it again gives false.
    EXPECT_FALSE(list.Remove(a));
    list.Fire(nullptr, nullptr);
    EXPECT_EQ(L"b ", calls);
    EXPECT_TRUE(list.Add(a)) << "a removed listener may come back";
    EXPECT_TRUE(list.Remove(b));
    EXPECT_TRUE(list.Remove(a));
    EXPECT_TRUE(list.IsEmpty());
}

TEST(Idle, DueAcrossTheTickWrap)
{
    // Ticks are 32 bits and wrap to zero. From 0xFFFFFFF0 it takes 16 ticks to reach 0 and 84 more
    // to reach 0x54, which makes 100 and is due; 0x50 makes 96 and is not. Comparing now with last
    // + period directly would go wrong near the wrap; unsigned subtraction does not.
    const struct
    {
        DWORD period, last, now;
        bool due;
    } cases[] = {
        {100, 0xFFFFFFF0, 0x00000054, true},
        {100, 0xFFFFFFF0, 0x00000050, false},
        {100, 1000, 1099, false},
        {100, 1000, 1100, true},
        {0, 1000, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.last << " -> " << c.now);
        CIdle idle(c.period);
        idle.SetLast(c.last);
        EXPECT_EQ(c.due, idle.IsDue(c.now));
    }
    CIdle idle(500);
    const DWORD touched = idle.Touch();
    EXPECT_EQ(touched, idle.GetLast());
    // One tick short of the period, measured from the stamp that Touch returned, so the result
    // does not depend on how fast the test runs.
    EXPECT_FALSE(idle.IsDue(touched + 499));
}

TEST(TimerResolution, OnlyTheFirstInstanceHoldsAPeriod)
{
    // A leftover instance would make every later check meaningless, so the test stops here.
    ASSERT_EQ(nullptr, GetTimerResolution());
    {
        CTimerResolution global(1);
        EXPECT_EQ(&global, GetTimerResolution());
        EXPECT_EQ(static_cast<MMRESULT>(TIMERR_NOERROR), global.GetResult());
        EXPECT_EQ(1u, global.GetPeriod());

        // A later instance does not take over: it holds no period, and its time stays 0.
        CTimerResolution second(1);
        EXPECT_FALSE(second.IsGlobal());
        EXPECT_EQ(&global, GetTimerResolution());
        EXPECT_EQ(CTimerResolution::kNoPeriod, second.GetPeriod());
        EXPECT_EQ(0u, second.GetTime());

        EXPECT_EQ(static_cast<MMRESULT>(TIMERR_NOERROR), global.SetPeriod(2));
        EXPECT_EQ(2u, global.GetPeriod());
        global.End();
        // Ending twice must be harmless, since the period has already been given back.
        global.End();
        EXPECT_EQ(CTimerResolution::kNoPeriod, global.GetPeriod());

        // The time can still be updated after End; it does not depend on holding a period.
        const DWORD stamp = global.UpdateTime();
        EXPECT_EQ(stamp, global.GetTime());
    }
    // Leaving the block destroys second and then global, which must clear the process-wide
    // pointer.
    EXPECT_EQ(nullptr, GetTimerResolution());
}

TEST(OsVersion, WindowsTenPassesBothGates)
{
    EXPECT_TRUE(IsVistaOrLater());
    EXPECT_TRUE(IsWin7OrLater());
}
