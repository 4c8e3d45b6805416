/*
 * Checks the queue that carries events from the thread that pushes them to the thread that pumps
 * them into a sink. Events go in with Push and come out, in order, through Pump or PumpWhile,
 * while a recorder keeps what arrived for comparison. The wake-up callback is tied to the queue
 * going from empty to non-empty, so much of the checking is of when it is called and when it is
 * not. The last tests use two threads, one for order under load and one for the wait that holds a
 * producer back.
 */
#include "CTellaneEventDispatcher.h"
#include "CTellaneEventRecorder.h"
#include "tellane_test_util.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// The number marks the event, so a lost, repeated or swapped one shows when the recorded list is
// compared.
TellaneEvent Login(int32_t n)
{
    return MakeTellaneEvent<&ITellaneEvents::OnLogin>(n);
}

TEST(CTellaneEventDispatcher, PumpDeliversEverythingQueuedInOrder)
{
    CTellaneEventDispatcher dispatcher;
    const std::vector<TellaneEvent> pushed = {
        Login(200),
        MakeTellaneEvent<&ITellaneEvents::OnConnect>(1),
        MakeTellaneEvent<&ITellaneEvents::OnCallTerminate>("12", 1, 30),
        Login(300),
    };
    for (const TellaneEvent &e : pushed)
        dispatcher.Push(e);
    EXPECT_EQ(dispatcher.Pending(), pushed.size());

    CTellaneEventRecorder sink;
    EXPECT_EQ(dispatcher.Pump(sink), pushed.size());
    EXPECT_EQ(sink.Events(), pushed);
    // A pump of an empty queue returns 0 and delivers nothing again.
    EXPECT_EQ(dispatcher.Pump(sink), 0u);
    EXPECT_EQ(sink.Events().size(), pushed.size());
}

TEST(CTellaneEventDispatcher, ASliceLeavesTheRestQueuedInOrderAheadOfLaterEvents)
{
    CTellaneEventDispatcher dispatcher;
    int wakeups = 0;
    dispatcher.SetWakeup([&] { ++wakeups; });
    for (int32_t n = 1; n <= 5; ++n)
        dispatcher.Push(Login(n));
    CTellaneEventRecorder sink;
    size_t inSlice = 0;
    // The condition is asked after each delivery: after the first event inSlice is 1 and the pump
    // goes on, after the second it is 2 and the pump stops, so 2 are delivered and 3 stay.
    EXPECT_EQ(dispatcher.PumpWhile(sink, [&] { return ++inSlice < 2; }), 2u);
    EXPECT_EQ(dispatcher.Pending(), 3u);
    dispatcher.Push(Login(6));
    EXPECT_EQ(wakeups, 1) << "the queue never went empty: the pumping side goes on by itself";
    // Events 3, 4 and 5 are left from the slice and 6 came later, which makes 4.
    EXPECT_EQ(dispatcher.PumpWhile(sink, [] { return true; }), 4u);
    std::vector<TellaneEvent> expected;
    for (int32_t n = 1; n <= 6; ++n)
        expected.push_back(Login(n));
    EXPECT_EQ(sink.Events(), expected);
    EXPECT_EQ(dispatcher.PumpWhile(sink, [] { return true; }), 0u);
}

TEST(CTellaneEventDispatcher, WakeupOncePerEmptyToNonEmpty)
{
    CTellaneEventDispatcher dispatcher;
    int wakeups = 0;
    dispatcher.SetWakeup([&] { ++wakeups; });
    CTellaneEventRecorder sink;

    struct Step {
        int push; // events to push, or -1 to pump
        int wakeupsAfter;
    };
    // The first push of three wakes once; after a pump the next push wakes again, but the one
    // following it finds the queue filled and does not. Pumping twice, the second time with
    // nothing queued, adds no wake-up, and the last push brings the count to 3.
    const Step steps[] = {{0, 0}, {3, 1}, {-1, 1}, {1, 2}, {1, 2}, {-1, 2}, {-1, 2}, {2, 3}};
    for (const Step &step : steps) {
        if (step.push < 0)
            dispatcher.Pump(sink);
        for (int i = 0; i < step.push; ++i)
            dispatcher.Push(Login(i));
        EXPECT_EQ(wakeups, step.wakeupsAfter);
    }
}

// A handler that raises another event: it waits for the next Pump, and the
// wake-up asks for that Pump.
TEST(CTellaneEventDispatcher, EventPushedDuringPumpWaitsForTheNextPump)
{
    CTellaneEventDispatcher dispatcher;
    int wakeups = 0;
    dispatcher.SetWakeup([&] { ++wakeups; });

    // The sink pushes from inside its own handler, so Push has to work on the same thread while
    // Pump is still delivering.
    class Chaining : public CTellaneEventRecorder {
    public:
        explicit Chaining(CTellaneEventDispatcher &d) : m_dispatcher(d) {}
        void OnLogin(int32_t nResult) override
        {
            CTellaneEventRecorder::OnLogin(nResult);
            m_dispatcher.Push(MakeTellaneEvent<&ITellaneEvents::OnConnect>(0));
        }

    private:
        CTellaneEventDispatcher &m_dispatcher;
    } sink(dispatcher);

    dispatcher.Push(Login(300));
    EXPECT_EQ(dispatcher.Pump(sink), 1u);
    EXPECT_EQ(dispatcher.Pending(), 1u);
    // One wake-up is for the Login and one for the event raised by the handler: during the
    // delivery the queue already counts as empty.
    EXPECT_EQ(wakeups, 2);
    EXPECT_EQ(dispatcher.Pump(sink), 1u);
    ASSERT_EQ(sink.Events().size(), 2u);
    EXPECT_EQ(sink.Events()[1], MakeTellaneEvent<&ITellaneEvents::OnConnect>(0));
}

// The control's worker may report the lost link before the window has set
// the wake-up: what is queued then is pumped as soon as there is a wake-up,
// and so is everything pushed after it.
TEST(CTellaneEventDispatcher, EventsQueuedBeforeTheWakeupIsSetAreWokenFor)
{
    CTellaneEventDispatcher dispatcher;
    dispatcher.Push(MakeTellaneEvent<&ITellaneEvents::OnConnect>(0));
    int wakeups = 0;
    // Setting the wake-up calls it at once, because an event is already queued and no later change
    // from empty would announce it.
    dispatcher.SetWakeup([&] { ++wakeups; });
    EXPECT_EQ(wakeups, 1);

    CTellaneEventRecorder sink;
    EXPECT_EQ(dispatcher.Pump(sink), 1u);
    dispatcher.Push(Login(200));
    EXPECT_EQ(wakeups, 2) << "a push after the pump finds the queue empty again";
    EXPECT_EQ(dispatcher.Pump(sink), 1u);

    CTellaneEventDispatcher empty;
    int emptyWakeups = 0;
    empty.SetWakeup([&] { ++emptyWakeups; });
    EXPECT_EQ(emptyWakeups, 0) << "nothing queued, nothing to wake for";
}

TEST(CTellaneEventDispatcher, PumpOnAnotherThreadThanThePusherKeepsOrderAndLosesNothing)
{
    constexpr int kCount = 2000;
    CTellaneEventDispatcher dispatcher;
    EventPump pump(dispatcher);
    CTellaneEventRecorder sink;

    std::thread pusher([&] {
        for (int i = 0; i < kCount; ++i)
            dispatcher.Push(Login(i));
    });
    const bool all = pump.PumpUntil(sink, [&] { return sink.Events().size() >= kCount; });
    // The join comes before the assertions, since an ASSERT that returned with the thread still
    // joinable would end the whole program.
    pusher.join();
    ASSERT_TRUE(all) << "only " << sink.Events().size() << " events arrived";
    ASSERT_EQ(sink.Events().size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(sink.Events()[i], Login(i)) << "at " << i;
    // How many wake-ups there are depends on how pushes and pumps interleave; only the first one
    // is certain.
    EXPECT_GE(pump.Wakeups(), 1);
}

// The receiving thread holds back while the main thread has a backlog to
// take, and goes on as soon as the main thread has taken enough of it.
TEST(CTellaneEventDispatcher, AWaitForRoomEndsOnceTheMainThreadHasTakenEnough)
{
    using namespace std::chrono_literals;
    CTellaneEventDispatcher dispatcher;
    for (int32_t n = 1; n <= 5; ++n)
        dispatcher.Push(Login(n));
    struct Case {
        const char *name;
        size_t nMost;
        bool bRoom;
    } cases[] = {{"room for all", 5, true}, {"room for more", 9, true}, {"a backlog", 4, false}};
    // With a time of zero the wait only reports the present state: 5 queued events are at most 5
    // or 9, but not at most 4.
    for (const Case &c : cases)
        EXPECT_EQ(dispatcher.WaitUntilAtMost(c.nMost, 0ms), c.bRoom) << c.name;

    // The future is declared after the dispatcher and so destroyed first; its destructor waits for
    // the task, which still uses the dispatcher.
    std::future<bool> room =
        std::async(std::launch::async, [&] { return dispatcher.WaitUntilAtMost(2, std::chrono::seconds(60)); });
    CTellaneEventRecorder sink;
    size_t inSlice = 0;
    // The condition turns false at the third event, so 3 of 5 are delivered and the 2 left meet
    // the limit the other thread waits for.
    EXPECT_EQ(dispatcher.PumpWhile(sink, [&] { return ++inSlice < 3; }), 3u);
    ASSERT_EQ(room.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(room.get());
    EXPECT_EQ(dispatcher.Pending(), 2u);
}

} // namespace
