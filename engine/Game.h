#pragma once
// What game code sees of the engine: components and scene objects, the engine's services,
// registration, sprites, audio, animation, tweens, text and the physics components. It keeps
// the JSON library, Box2D and SDL out of every level (a CTest case checks that).
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
