#pragma once
// Between the controls and the UI service (not for the game): focus, the open drop-down and
// press bookkeeping live in the service so that one of each exists at a time.
namespace rs {

class Dropdown;
class InputField;
class Selectable;

namespace ui_detail {
// The focused field changes; the previous one (if another) ends its editing first.
void SetFocus(InputField* field);
void ClearFocus(InputField* field);
// One drop-down list is open at a time; opening one closes the other.
void SetExpanded(Dropdown* dropdown);
void ClearExpanded(Dropdown* dropdown);
// Presses held on `control` end silently (it went inactive).
void ForgetControl(const Selectable* control);
bool IsPressed(const Selectable* control);
}  // namespace ui_detail

}  // namespace rs
