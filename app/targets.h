#pragma once
// How a command names an object: a bare name ("Nozzle"), a path of names from any object down
// through its children ("Car (2)/FillerHole"), or an instance id as the listings give it
// ("#412.1"). Only active objects are found. A bare name or path that fits more than one object
// is refused with the candidates listed, so a script never acts on the wrong one by chance.
#include <string>

namespace rs {
class GameObject;
}

namespace app {

// The one active object `ref` names, or null with `error` set (nothing found, or which ones).
rs::GameObject* FindTarget(const std::string& ref, std::string& error);
// "#<slot>.<generation>": names this object and no later one made in its place.
std::string InstanceId(const rs::GameObject* object);
// The names from the root down to `object`, joined by '/'.
std::string ObjectPath(const rs::GameObject* object);

}  // namespace app
