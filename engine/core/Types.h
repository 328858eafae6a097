#pragma once
// Basic value types shared by the whole engine and the game code.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace lk {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

class SceneObject;
class Component;

// The one argument a named message, delayed call or callback entry may carry.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color,
                         SceneObject*, Component*>;

// Interned operation and message names: a small number per distinct name.
using MsgId = std::uint32_t;
constexpr MsgId kNoMsg = 0;
// The id of a name, made on first use.
MsgId intern(std::string_view name);
// The id of a name already known, or kNoMsg.
MsgId findMsg(std::string_view name);
const std::string& msgName(MsgId id);

// Euler angles in degrees (x, y, z applied as z, then x, then y like most 2D tools expect
// rotations about z to compose simply).
Quat eulerToQuat(const Vec3& deg);
Vec3 quatToEuler(const Quat& q);  // each component in [0, 360)

}  // namespace lk
