#pragma once
// A strip of promotion images shown one at a time, each for 3 s of game time; pressing one opens
// the promoted page (a setting of the scene) in the browser.
#include <string>
#include <vector>

#include "platform/loop/routine.h"
#include "platform/object/component.h"

namespace rs {
class GameObject;
}

class PromoAd : public rs::Component {
public:
    std::vector<rs::Ref<rs::GameObject>> ads;
    int currentad = 0;

    void Start() override;
    rs::Routine AdFlow();
    void OpenURL(std::string link);

private:
    bool started_ = false;
};
