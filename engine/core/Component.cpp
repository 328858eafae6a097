/*
 * Passes a component's requests on to the engine, or to its object for messages, with the
 * component itself as the key for delayed calls and sequences. Class details come from the
 * registry by the object's real type and are then remembered.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace lk {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag changes regardless, but the engine hears of it only while the object is active.
    if (obj_ && obj_->activeInHierarchy() && !destroyed_) engine().setLive(this, on);
}
bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && obj_ && obj_->activeInHierarchy(); }
const ClassInfo* Component::cls() const {
    // Not for use in a constructor, where typeid still names the base class and a match would stay
    // cached. A failed lookup is repeated next time.
    if (!cls_) cls_ = Registry::get().find(std::type_index(typeid(*this)));
    return cls_;
}
unsigned Component::hooks() const { return cls() ? cls()->hooks : HookAll; }
const std::string& Component::className() const {
    static const std::string unknown = "?";
    return cls() ? cls()->name : unknown;
}
void Component::invokeLater(const std::string& op, float s) { engine().invokeLater(this, op, s); }
void Component::invokeRepeating(const std::string& op, float d, float r) { engine().invokeLater(this, op, d, r); }
void Component::cancelInvokes() { engine().cancelInvokes(this); }
void Component::cancelInvoke(const std::string& op) { engine().cancelInvokes(this, op); }
bool Component::isInvoking(const std::string& op) const { return engine().isInvoking(this, op); }
void Component::startSequence(Seq seq) { engine().startSequence(this, std::move(seq)); }
void Component::stopSequences() { engine().stopSequences(this); }
void Component::send(const std::string& msg, const Arg& arg) { if (obj_) obj_->send(msg, arg); }
void Component::send(MsgId msg, const Arg& arg) { if (obj_) obj_->send(msg, arg); }

}  // namespace lk
