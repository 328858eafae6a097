#pragma once
// What every level does, without the framework's headers: open its door, use the inventory
// bar, play a sound on an object, read the tilt. Each call does nothing when the scene lacks
// the part (the level prefab always has the door and the bar).
#include <string>
#include <vector>
#include "engine/core/Types.h"

namespace lk {
class SceneObject;
class Exit;
}

namespace lk::level {

// The level's exit door (the object "Exit"), or none.
Exit* exit();
// Opens the door now (delay 0) or after `delay` seconds of game time.
void openExit(float delay = 0);

// The item being used from the inventory bar (the one dragged out of its slot), or none.
SceneObject* activeItem();
// The item in use is used up: it leaves the bar for good. Returns it, or none.
SceneObject* useUpItem();
// An item of that object name is in the bar.
bool hasItem(const std::string& name);
// Picks an item (an object with an Entity) up into the first free slot; false when it is
// already in the bar, the bar is full or it is no item.
bool addItem(SceneObject* item);
// The item in use goes back into the scene (hidden), as dropping it does; false for an item
// that is not the one in use.
bool removeItem(SceneObject* item);

// Plays the object's audio source; false when it has none.
bool play(SceneObject* o);

// The device's tilt in g (x to the right, y up). On the desktop the arrow keys stand for it,
// one g each way while held.
Vec2 tilt();

// Letter tiles, tapped through their letters in turn: each letter is laid on the tile at its own
// depth and hidden.
void layLetters(SceneObject* tile, const std::vector<SceneObject*>& letters);
// A tap on a letter tile: hides the letter shown and shows the next, round again after the last;
// `current` is the index shown, -1 before the first tap. Says whether the letter now shown is the
// one named `key` (false, and nothing shown, for a tile without letters).
bool nextLetter(const std::vector<SceneObject*>& letters, int& current, const std::string& key);

}  // namespace lk::level
