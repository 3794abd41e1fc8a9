/*
 * Runs coroutines and delayed calls for components out of two shared lists, g_entries and
 * g_invokes. Starting a routine runs its body at once up to its first wait; each co_await records
 * in the promise what is waited for, and a later RunPass checks that record and resumes the
 * routine when the wait is over. A routine stopped while its own code is on the call stack is only
 * marked killed, and its frame is destroyed once control is back in StartCoroutine or RunPass.
 * Ended entries and spent calls are erased at the end of a pass, because loops may be walking the
 * lists by index.
 */
#include "platform/loop/routine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/object/component.h"
#include "platform/object/world.h"

namespace rs {
namespace {

struct Entry {
    Component* owner;  // valid while the entry lives: the owner's death ends the entry first
    Routine::Handle handle;
    RoutineId id;
    // True while StartCoroutine or RunPass drives the frame; destroying a coroutine that is
    // executing is undefined behaviour.
    bool running = false;
    bool killed = false;
};

struct DelayedCall {
    Component* owner;
    double at;
    std::function<void()> fn;
    uint64_t id;
    bool dead = false;
};

// Held by pointer so that an Entry keeps its address when a running routine starts another and the
// vector grows.
std::vector<std::unique_ptr<Entry>> g_entries;
std::vector<DelayedCall> g_invokes;
RoutineId g_nextId = 1;
uint64_t g_pass = 1;
// Summing ten steps of 0.1 gives 0.9999999999999999, so without this tolerance a wait of 1 second
// could end a frame late.
constexpr double kTimeEpsilon = 1e-6;

using Wait = Routine::Wait;

bool Ready(Routine::promise_type& p, bool endOfFrame) {
    // Compares passes, not frames, so a wait begun in this frame's earlier pass can end in the
    // same frame: recorded in pass 7, it may end from pass 8 on.
    if (p.wait == Wait::EndOfFrame) return endOfFrame && p.sincePass < g_pass;
    // The other waits last until a later frame even when their time is already up, so
    // WaitForSeconds(0) still costs one frame.
    if (endOfFrame || Time::frameCount <= p.sinceFrame) return false;
    switch (p.wait) {
        case Wait::None:
        case Wait::Frame: return true;
        case Wait::Seconds: return Time::timeExact + kTimeEpsilon >= p.resumeAtExact;
        case Wait::Realtime: return Time::realtimeExact + kTimeEpsilon >= p.resumeAtExact;
        case Wait::Until: return !p.until || p.until();
        default: return false;
    }
}

// Resumes `h` and starts any nested routine it awaits, until something waits or `h` ends.
void Drive(Routine::Handle h, const Entry& e) {
    // A nested routine that ends without waiting costs its parent no frame: its frame is destroyed
    // and the loop resumes the parent at once. If it waits, the parent keeps Wait::Child and
    // Advance goes down to it in later passes.
    for (;;) {
        h.resume();
        if (e.killed) return;
        auto& p = h.promise();
        if (p.done || p.wait != Wait::Child) return;
        Drive(p.child, e);
        if (e.killed || !p.child.promise().done) return;
        p.child.destroy();
        p.child = {};
        p.wait = Wait::None;
    }
}

// Moves `h` on if what it waits for has come; true once it has ended.
bool Advance(Routine::Handle h, bool endOfFrame, const Entry& e) {
    auto& p = h.promise();
    if (p.done) return true;
    // Only the innermost routine has a real wait. If A awaits B and B awaits C, C's end lets B go
    // on in the same pass, and B's end lets A go on.
    if (p.wait == Wait::Child) {
        if (!Advance(p.child, endOfFrame, e) || e.killed) return false;
        p.child.destroy();
        p.child = {};
        p.wait = Wait::None;
        Drive(h, e);
        // A killed routine reports false so that no caller up the chain touches its child; RunPass
        // sees the flag and destroys the whole chain from the top.
        return !e.killed && p.done;
    }
    if (!Ready(p, endOfFrame)) return false;
    // Cleared before resuming, because the body writes its next wait into these same fields.
    p.wait = Wait::None;
    p.until = nullptr;
    Drive(h, e);
    return !e.killed && p.done;
}

// Destroying the outer frame also destroys the nested ones, through the promise's destructor. The
// empty handle then marks the entry as ended for the loops and for Compact.
void Finish(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

void Compact() {
    g_entries.erase(std::remove_if(g_entries.begin(), g_entries.end(), [](auto& e) { return !e->handle; }),
                    g_entries.end());
}

// The owner stopped (disabled, deactivated) or died: its routines end; when `destroyed`, its
// delayed calls are dropped too.
void OnComponentStopped(Component* c, bool destroyed) {
    for (auto& e : g_entries) {
        if (e->owner != c || !e->handle) continue;
        if (e->running)
            e->killed = true;
        else
            Finish(*e);
    }
    // Merely disabling the owner leaves its delayed calls pending.
    if (destroyed)
        for (auto& d : g_invokes)
            if (d.owner == c) d.dead = true;
}

// The object layer tells us when an owner stops; asked for with the first routine or delayed
// call, since until then there is nothing to end.
void ListenForStoppedComponents() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    AddComponentStoppedHook(OnComponentStopped);
}

void RunPass(bool endOfFrame) {
    ++g_pass;
    // The count is fixed first, so routines started during the pass, which have already run to
    // their first wait, are not advanced again in it.
    size_t n = g_entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = g_entries[i].get();
        if (!e->handle || e->killed) continue;
        e->running = true;
        bool done = Advance(e->handle, endOfFrame, *e);
        e->running = false;
        if (done || e->killed) Finish(*e);
    }
    Compact();
}

}  // namespace

// ---- promise ----

void Routine::promise_type::unhandled_exception() {
    // A parent awaiting this routine finds it done and carries on after its co_await; the error
    // ends only the nested routine.
    done = true;
    try {
        throw;
    } catch (const std::exception& ex) {
        LogError(std::string("a routine stopped with an error: ") + ex.what());
    } catch (...) {
        LogError("a routine stopped with an unknown error");
    }
}

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    sinceFrame = Time::frameCount;
    // A negative wait counts as 0. WaitForSeconds(2) at time 10 is due at 12.
    resumeAtExact = Time::timeExact + std::max(0.0f, w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::Realtime;
    sinceFrame = Time::frameCount;
    resumeAtExact = Time::realtimeExact + std::max(0.0f, w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = Wait::EndOfFrame;
    sincePass = g_pass;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    sinceFrame = Time::frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    sinceFrame = Time::frameCount;
    until = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = Wait::Until;
    sinceFrame = Time::frameCount;
    auto c = std::move(w.condition);
    // Waiting while a condition holds is stored as waiting until it fails, so Ready has one case
    // for both. An empty condition ends the wait at the next frame.
    until = [c] { return !c || !c(); };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    if (child) child.destroy();
    child = nested.release();
    // An empty routine is a no-op wait of one frame.
    wait = child ? Wait::Child : Wait::Frame;
    sinceFrame = Time::frameCount;
    return {};
}

// ---- component side ----

RoutineId Component::StartCoroutine(Routine routine) {
    ListenForStoppedComponents();
    Routine::Handle h = routine.release();
    // Ids start at 1, so 0 tells the caller that nothing was started.
    if (!h) return 0;
    if (!isActiveAndEnabled()) {
        h.destroy();
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->owner = this;
    entry->handle = h;
    entry->id = g_nextId++;
    Entry* e = entry.get();
    // Listed before the body first runs, so that a stop issued from inside that body finds the
    // entry.
    g_entries.push_back(std::move(entry));
    e->running = true;
    Drive(h, *e);
    e->running = false;
    RoutineId id = e->id;
    // The id is returned even if the routine has already ended; stopping it later then matches
    // nothing.
    if (e->killed || h.promise().done) Finish(*e);
    return id;
}

void Component::StopCoroutine(RoutineId id) {
    for (auto& e : g_entries)
        if (e->id == id && e->owner == this && e->handle) {
            if (e->running)
                e->killed = true;
            else
                Finish(*e);
        }
}

void Component::StopAllCoroutines() { OnComponentStopped(this, false); }

uint64_t Component::Invoke(std::function<void()> fn, float delay) {
    ListenForStoppedComponents();
    uint64_t id = g_nextId++;
    // Due by the scaled clock, so the call stands still while that clock does.
    g_invokes.push_back({this, Time::timeExact + std::max(0.0f, delay), std::move(fn), id});
    return id;
}

void Component::CancelInvoke() {
    for (auto& d : g_invokes)
        if (d.owner == this) d.dead = true;
}

void Component::CancelInvoke(uint64_t id) {
    for (auto& d : g_invokes)
        if (d.id == id) d.dead = true;
}

bool Component::IsInvoking() const {
    for (auto& d : g_invokes)
        if (d.owner == this && !d.dead) return true;
    return false;
}

// ---- scheduler ----

namespace routines {

void RunFramePass() { RunPass(false); }
void RunEndOfFramePass() { RunPass(true); }

void RunInvokes() {
    // Calls run in the order they were added, not by due time. One added by a running call waits
    // for the next RunInvokes, even with delay 0.
    size_t n = g_invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (g_invokes[i].dead || Time::timeExact + kTimeEpsilon < g_invokes[i].at) continue;
        // Marked before the call, so IsInvoking does not count a call that is already running.
        g_invokes[i].dead = true;
        auto fn = std::move(g_invokes[i].fn);  // the vector may grow inside the call
        if (fn) fn();
    }
    g_invokes.erase(std::remove_if(g_invokes.begin(), g_invokes.end(), [](auto& d) { return d.dead; }),
                    g_invokes.end());
}

size_t Count() {
    size_t n = 0;
    for (auto& e : g_entries)
        if (e->handle && !e->killed) ++n;
    return n;
}

// The id counter is not reset, so an id kept from before cannot match a later routine.
void Reset() {
    for (auto& e : g_entries)
        if (e->handle && !e->running) Finish(*e);
    g_entries.clear();
    g_invokes.clear();
}

}  // namespace routines
}  // namespace rs
