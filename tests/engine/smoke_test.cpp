/*
 * Checks that a Ref reads null after the frame that follows the object's Destroy.
 */
#include <gtest/gtest.h>

#include "platform/loop/loop.h"
#include "platform/object/world.h"

TEST(EngineSmoke, CreatesAndDestroys) {
    rs::Loop::Reset();
    rs::GameObject* g = rs::NewGameObject("a");
    rs::Ref<rs::GameObject> r(g);
    rs::Destroy(g);
    rs::Loop::Frame(0.016f);
    EXPECT_TRUE(r == nullptr);
}
