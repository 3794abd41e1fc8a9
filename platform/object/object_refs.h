#pragma once
// How a script or a tester names one object: a bare name ("Nozzle"), a path of names from any
// object down through its children ("Car (2)/FillerHole"), or an instance id as the listings give
// it ("#412.1"), optionally followed by a path below that object ("#412.1/FillerHole"). Only
// active objects are found. A name or path that fits more than one object is refused with the
// candidates listed, so a script never acts on the wrong one by chance.
#include <map>
#include <string>

namespace rs {

class GameObject;

// Names objects were known by before they were renamed (old name to new). A reference whose
// names fit no object is tried once more with each old name read as its new one, so scripts
// written for the old names keep working while they are accepted.
void SetFormerNames(std::map<std::string, std::string> formerToNow);

// The one active object `ref` names, or null with `error` set (nothing found, or which ones).
GameObject* FindByReference(const std::string& ref, std::string& error);
// "#<slot>.<generation>": names this object and no later one made in its place.
std::string InstanceId(const GameObject* object);
// The names from the root down to `object`, joined by '/'.
std::string ObjectPath(const GameObject* object);

}  // namespace rs
