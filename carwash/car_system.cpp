/*
 * On start, switches the car's paintables to the seam-fixing mesh, then hands each part's
 * controller the car's own clean value.
 */
#include "carwash/car_system.h"

#include "carwash/object_controller.h"
#include "platform/object/transform.h"

void CarSystem::Start() {
    UseAutoSeamFix();
    SetCleanValue();
}

void CarSystem::UseAutoSeamFix() {
    for (auto* list : {&dirtPaintables, &foamPaintables, &wetPaintables})
        for (const rs::Ref<rs::Paintable>& p : *list)
            if (rs::Paintable* paintable = p.get()) paintable->meshOption = rs::PaintMesh::AutoSeamFix;
}

void CarSystem::SetCleanValue() {
    const float values[6] = {body, bl, br, fl, fr, glass};
    for (const rs::Ref<rs::GameObject>& mode : carModes) {
        rs::GameObject* m = mode.get();
        if (!m) continue;
        const auto& parts = m->transform()->children();
        // Values are matched by child position alone, so reordering a mode's children would mix
        // them up; children past the sixth are skipped.
        for (size_t k = 0; k < parts.size() && k < 6; ++k)
            if (auto* part = parts[k]->gameObject()->GetComponent<ObjectController>()) part->min = values[k];
    }
}
