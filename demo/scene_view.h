#pragma once
// What the demo player sees of the station: objects by name, whether they are on screen, and
// the numbers their labels show. Names are given as literals: each one is looked up by its
// address, so a lookup costs no string work once the object has been found.
#include <string>

namespace rs {
class GameObject;
}

namespace demo {

// The object called `name`, shown or not (looked up once while it lives), or null.
rs::GameObject* Named(const char* name);
// True when it is there and shown.
bool Shown(const char* name);
// Presses the on-screen control called `name` when it is shown; false when it is not.
bool Press(const char* name);
// The first whole number a label shows ("24.00" -> 24, "12L of 300L" -> 12), after `after`
// when given ("12L of 300L", "of" -> 300); `fallback` when there is none.
int LabelNumber(const char* name, int fallback, const std::string& after = "");

}  // namespace demo
