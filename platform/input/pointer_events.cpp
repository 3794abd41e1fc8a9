#include "platform/input/input_internal.h"

namespace rs::input_detail {
void DispatchPointerEvents() {}
void ResetPointerEvents() {}
}  // namespace rs::input_detail
