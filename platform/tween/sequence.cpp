/*
 * Lays animations, callbacks and gaps on a time line and plays them as one animation. While the
 * sequence is open, Add, AddCall and AddInterval fill steps_, sorted by start time, and keep
 * length_ and lastStart_ for the next Append or Join. Render then finds the loop a position falls
 * in, finishes the loops before it, and lets RenderCycle and PlayStep move each step. The Sequence
 * methods at the end forward to this core and do nothing once it is gone.
 */
#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/tween/tween_core.h"

namespace rs::detail {

// Goes after steps with the same start time, so ties play in the order they were added.
void SequenceCore::Insert(Step step) {
    auto at = std::upper_bound(steps_.begin(), steps_.end(), step.at,
                               [](double t, const Step& s) { return t < s.at; });
    steps_.insert(at, std::move(step));
}

bool SequenceCore::Add(double at, const std::shared_ptr<Core>& anim, const char* how) {
    auto refuse = [how](const char* why) {
        LogWarning(std::string("tween: Sequence::") + how + " ignored: " + why);
        return false;
    };
    if (!open()) return refuse("the sequence has started or ended");
    if (!anim || anim->done()) return refuse("the animation has ended");
    if (anim->nested) return refuse("the animation is in a sequence already");
    if (anim->started) return refuse("the animation has started");
    // Walking up the parents also catches a sequence being put into one of its own steps.
    for (Core* p = this; p; p = p->parent.lock().get())
        if (p == anim.get()) return refuse("a sequence cannot contain itself");
    // PlayLength is infinite for endless loops, but the steps after this one need a finite length
    // to be laid out.
    if (anim->loops < 0) {
        LogWarning("tween: endless loops inside a sequence play once");
        anim->loops = 1;
    }
    // UpdateAll skips nested animations and drops them from its list; from here on steps_ keeps
    // this one alive, while its link back to the parent is weak.
    anim->nested = true;
    anim->parent = weak_from_this();
    Step s;
    s.at = std::max(0.0, at);
    s.anim = anim;
    // A step that ends earlier does not shorten the sequence. After Append of 1 s and 2 s the
    // length is 3 and lastStart_ is 1, so a joined 3 s step runs from 1 to 4.
    length_ = std::max(length_, s.at + anim->TotalLength());
    lastStart_ = s.at;
    Insert(std::move(s));
    return true;
}

bool SequenceCore::AddCall(double at, std::function<void()> fn) {
    if (!open() || !fn) {
        LogWarning("tween: Sequence callback ignored (sequence started, or no function)");
        return false;
    }
    Step s;
    s.at = std::max(0.0, at);
    s.call = std::move(fn);
    length_ = std::max(length_, s.at);
    lastStart_ = s.at;
    Insert(std::move(s));
    return true;
}

void SequenceCore::AddInterval(double seconds) {
    if (!open()) {
        LogWarning("tween: Sequence::AppendInterval ignored: the sequence has started or ended");
        return;
    }
    // A Join after a gap starts together with the gap.
    lastStart_ = length_;
    length_ += seconds;
}

void SequenceCore::Render(double pos) {
    Cycle c = Split(pos);
    // Finish every loop passed since the last frame, so each step sees its ends in order.
    while (cycle_ < c.index) {
        // With a length of 1, going from 0.9 to 2.3 in one frame first plays loops 0 and 1 to
        // their ends, then shows loop 2 at 0.3. A backward loop ends at 0.
        bool back = Backward(cycle_);
        RenderCycle(back ? 0.0 : length_, back);
        if (done()) return;
        ++cycle_;
        // Below 0, so that a callback at time 0 fires in the new loop too.
        cursor_ = -1;
        if (loopType == LoopType::Restart) {
            // Undone last to first, so that the earliest step has the final say where steps share
            // a value.
            for (size_t i = steps_.size(); i-- > 0;) {
                Step& s = steps_[i];
                s.lastE = -1;
                if (s.anim && !s.anim->done()) s.anim->Rewind();
                if (done()) return;
            }
        }
    }
    RenderCycle(c.backward ? length_ - c.local : c.local, c.backward);
}

void SequenceCore::RenderCycle(double local, bool backward) {
    if (!backward) {
        for (Step& s : steps_) {
            if (s.call) {
                // Calls fire on forward passes only.
                if (s.at > cursor_ && s.at <= local + kEndSlack) s.call();
            } else {
                PlayStep(s, local);
            }
            if (done()) return;
        }
        // Includes the slack, so a callback fired slightly early does not fire again next frame.
        cursor_ = local + kEndSlack;
    } else {
        for (size_t i = steps_.size(); i-- > 0;) {
            if (steps_[i].anim) PlayStep(steps_[i], local);
            if (done()) return;
        }
    }
}

void SequenceCore::PlayStep(Step& s, double local) {
    Core& a = *s.anim;
    if (a.state == State::Lost) state = State::Lost;  // its target is gone: so is the sequence
    if (a.done()) return;                              // killed on its own: the rest plays on
    double e = local - s.at;
    // A step that has started goes on and is clamped to 0, so a backward pass takes it to its
    // start.
    if (e < 0 && !a.started) return;
    e = std::clamp(e, 0.0, a.TotalLength());
    // A finished step keeps the same clamped time; without this its onUpdate would run on every
    // later frame.
    if (e == s.lastE) return;
    s.lastE = e;
    a.Goto(e);
    if (a.state == State::Lost) state = State::Lost;
}

void SequenceCore::Rewind() {
    for (size_t i = steps_.size(); i-- > 0;) {
        Step& s = steps_[i];
        s.lastE = -1;
        if (s.anim && !s.anim->done()) s.anim->Rewind();
    }
    cycle_ = 0;
    cursor_ = -1;
    atEnd = false;
}

// A matching step counts as one and its inner animations are not searched; other steps are
// searched in turn.
int SequenceCore::KillInside(const std::function<bool(const Core&)>& match, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        std::shared_ptr<Core> a = steps_[i].anim;
        if (!a || a->done()) continue;
        if (match(*a)) {
            a->KillNow(complete);
            ++killed;
        } else {
            killed += a->KillInside(match, complete);
        }
    }
    return killed;
}

}  // namespace rs::detail

namespace rs {

namespace {
// Null both for a handle whose animation is gone and for an animation that is not a sequence.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::Core>& c) {
    return dynamic_cast<detail::SequenceCore*>(c.get());
}
}  // namespace

Sequence& Sequence::add(double at, const AnimationHandle& step, const char* how) {
    auto c = lock();
    auto* seq = AsSequence(c);
    if (!seq) return *this;
    seq->Add(at, step.core_.lock(), how);
    return *this;
}

Sequence& Sequence::Append(const AnimationHandle& step) {
    auto c = lock();
    auto* seq = AsSequence(c);
    return add(seq ? seq->length() : 0, step, "Append");
}
Sequence& Sequence::Join(const AnimationHandle& step) {
    auto c = lock();
    auto* seq = AsSequence(c);
    return add(seq ? seq->lastStart() : 0, step, "Join");
}
Sequence& Sequence::Insert(float atSeconds, const AnimationHandle& step) {
    return add(std::isfinite(atSeconds) ? atSeconds : 0.0, step, "Insert");
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto c = lock();
    if (auto* seq = AsSequence(c)) seq->AddInterval(std::isfinite(seconds) && seconds > 0 ? seconds : 0.0);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto c = lock();
    // The length stays the same, so a step appended next starts at the same time, but after the
    // callback.
    if (auto* seq = AsSequence(c)) seq->AddCall(seq->length(), std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    auto c = lock();
    if (auto* seq = AsSequence(c)) seq->AddCall(std::isfinite(atSeconds) ? atSeconds : 0.0, std::move(fn));
    return *this;
}
// The length of a single pass as laid out so far, without loops.
float Sequence::Duration() const {
    auto c = lock();
    auto* seq = AsSequence(c);
    return seq ? static_cast<float>(seq->length()) : 0.0f;
}

}  // namespace rs
