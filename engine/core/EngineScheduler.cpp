/*
 * Runs delayed operation calls and coroutine sequences for components. invokeLater queues a call
 * in invokes_ and runInvokes takes the due ones in time order, while startSequence runs a
 * coroutine up to its first wait and parks it in seqs_ for runSequences to resume. A sequence may
 * be stopped from inside its own resume, so killSeq puts a running one in doomedSeqs_ and the code
 * that resumed it destroys it once control is back. Freezing the engine holds back the delayed
 * calls and the sequences that wait on game time.
 */
#include "engine/core/Engine.h"
#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace lk {

// ---------------------------------------------------------------------------------------------
// delayed calls and sequences

void Engine::invokeLater(Component* c, const std::string& op, float seconds, float repeat) {
    if (!c || c->destroyed_) return;
    // resolved now: the call runs the operation without looking its name up again
    const OpInfo* fn = c->cls() ? c->cls()->op(op) : nullptr;
    if (!fn) {
        log::error("delayed call: " + c->className() + " has no operation '" + op + "'");
        return;
    }
    // A negative delay counts as zero. With time_ at 5 and a delay of 2 the call is due at 7, and
    // its seq settles ties.
    invokes_.push_back(Invoke{c, fn, time_ + std::max(0.0f, seconds), repeat, ++invokeSeq_});
}

void Engine::cancelInvokes(Component* c, const std::string& op) {
    const MsgId id = op.empty() ? kNoMsg : findMsg(op);
    if (!op.empty() && id == kNoMsg) return;  // no call can have a name never registered
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](auto& i) { return i.comp == c && (op.empty() || i.fn->id == id); }),
                   invokes_.end());
}

bool Engine::isInvoking(const Component* c, const std::string& op) const {
    const MsgId id = op.empty() ? kNoMsg : findMsg(op);
    if (!op.empty() && id == kNoMsg) return false;
    for (auto& i : invokes_)
        if (i.comp == c && (op.empty() || i.fn->id == id)) return true;
    return false;
}

void Engine::runInvokes() {
    if (frozen_ || invokes_.empty()) return;
    // A call queued by an operation running below gets a higher seq and waits for the next pass,
    // so a zero delay that reschedules itself cannot loop here forever.
    const unsigned long lastSeq = invokeSeq_;
    for (;;) {
        // the earliest due call scheduled before this phase began; ties by scheduling order
        int best = -1;
        for (int i = 0; i < (int)invokes_.size(); ++i) {
            auto& v = invokes_[i];
            if (v.seq > lastSeq || v.due > time_ + 1e-9) continue;
            if (best < 0 || v.due < invokes_[best].due || (v.due == invokes_[best].due && v.seq < invokes_[best].seq)) best = i;
        }
        if (best < 0) break;
        // A copy, since the operation may queue or cancel calls and so move the entries. The queue
        // is updated before the call, which lets an operation cancel its own repeat.
        Invoke call = invokes_[best];
        if (call.repeat > 0) {
            // Counted from the old due time, not from time_, so repeats do not drift: due at 1.0,
            // repeat 0.5, run at 1.2, next due at 1.5.
            invokes_[best].due += call.repeat;
            invokes_[best].seq = ++invokeSeq_;  // runs again in a later frame at the earliest
        } else {
            invokes_.erase(invokes_.begin() + best);
        }
        if (call.comp->destroyed_ || (call.comp->obj_ && call.comp->obj_->destroyed_)) continue;
        call.fn->call(call.comp, {});
    }
}

void Engine::startSequence(Component* c, Seq seq) {
    if (!c || !seq.h) return;
    if (!c->obj_ || !c->obj_->activeInHierarchy()) {
        log::warn("sequence not started: '" + (c->obj_ ? c->obj_->path() : std::string("?")) + "' is inactive");
        return;
    }
    // From here on the handle is destroyed below or handed to seqs_.
    Seq::Handle h = seq.release();
    resumeSeq(h);  // runs up to its first wait, as a coroutine start does
    auto doomed = std::find(doomedSeqs_.begin(), doomedSeqs_.end(), h);
    if (doomed != doomedSeqs_.end()) doomedSeqs_.erase(doomed);
    // it may have deactivated or removed its own object before its first wait
    if (h.done() || c->destroyed_ || !c->obj_->activeInHierarchy() || c->obj_->destroyed()) { h.destroy(); return; }
    seqs_.push_back(Running{c, h});
}

void Engine::resumeSeq(Seq::Handle h) {
    // A stack, because a sequence may start another one while it runs.
    runningSeqs_.push_back(h);
    h.resume();
    runningSeqs_.pop_back();
}

void Engine::killSeq(Seq::Handle& h) {
    if (!h) return;
    // Destroying a coroutine that is not suspended is undefined, so a running one is only noted
    // here.
    if (std::find(runningSeqs_.begin(), runningSeqs_.end(), h) != runningSeqs_.end()) doomedSeqs_.push_back(h);
    else h.destroy();
    h = {};
}

void Engine::stopSequences(Component* c) {
    for (auto& r : seqs_)
        if (r.comp == c && r.h) killSeq(r.h);
}

void Engine::stopSequencesOf(SceneObject* o) {
    for (auto& r : seqs_)
        if (r.h && r.comp->obj_ == o) killSeq(r.h);
}

void Engine::runSequences() {
    if (seqs_.empty()) return;
    // Sequences started during this pass are appended past n and wait for the next one.
    size_t n = seqs_.size();
    for (size_t i = 0; i < n && i < seqs_.size(); ++i) {
        if (!seqs_[i].h) continue;
        // Copied, because the resume may grow seqs_ or blank this entry.
        auto h = seqs_[i].h;
        auto& p = h.promise();
        if (frozen_ && !p.realtime) continue;  // the game clock stands still
        bool ready = p.nextFrame || (p.realtime ? utime_ : time_) + 1e-9 >= p.resumeAt;
        if (!ready) continue;
        // Cleared before the resume, so that a new next-frame wait made during it is kept.
        p.nextFrame = false;
        resumeSeq(h);
        auto doomed = std::find(doomedSeqs_.begin(), doomedSeqs_.end(), h);
        if (doomed != doomedSeqs_.end()) {
            doomedSeqs_.erase(doomed);
            h.destroy();
        } else if (h.done()) {
            h.destroy();
            for (auto& r : seqs_)
                if (r.h == h) r.h = {};
        }
    }
    // Stopped entries are only blanked during the loop and swept here, which keeps its indices
    // valid.
    seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(), [](auto& r) { return !r.h; }), seqs_.end());
}


}  // namespace lk
