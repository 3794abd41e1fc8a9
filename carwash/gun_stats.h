#pragma once
// One entry of the tool shop: a tool model of one kind, its price, whether it is owned and
// whether it is the selected one of its kind (both kept in the store under its name).
#include <string>
#include <vector>

#include "carwash/gun_properties.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/render/sprite.h"

namespace rs {
class Image;
class Text;
}  // namespace rs

class GunStats : public rs::Component {
public:
    GunType _guntype = GunType::Foam;
    std::string _name;  // key prefix: "foamgun1" ... "drygun4"
    bool unLocked = false;
    bool selected = false;
    int gunPrice = 0;
    std::vector<rs::Ref<GunStats>> relatedGuns;  // the other entries of the kind
    rs::Ref<rs::GameObject> buyText, selectText, selectedText;
    rs::Ref<rs::Image> _image;
    rs::SpritePtr selectSprite, deselectSprite;
    rs::Ref<rs::Text> gunpriceText;
    int gunNo = 0;  // 0..3 within the kind

    // Reloads ownership and selection from the store and redraws the entry.
    void CheckUnlock();
    void CheckSelect();
    // The entry's button: buy it, select it, or nothing when it is the selected one.
    void OnClickButton();

    void OnEnable() override;
    void Start() override;

private:
    bool checked_ = false;
};
