// The wash cars as built: three layers of the same six parts, meshes whose UV islands do not
// overlap, and clean values that match what a fully cleaned part's counter really reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "carwash/car_system.h"
#include "carwash/car_system_child.h"
#include "carwash/object_controller.h"
#include "carwash/player_controller_car.h"
#include "carwash/wash_guide.h"
#include "carwash/window_panes.h"
#include "content/carwash/car_meshes.h"
#include "content/carwash/wash_cars.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

namespace {

class WashCarTest : public ::testing::Test {
protected:
    void SetUp() override { rs::Loop::Reset(); }
    void TearDown() override { rs::Loop::Reset(); }
};

TEST_F(WashCarTest, EveryPartHasIslandsThatNeitherOverlapNorWasteTheTexture) {
    for (const content::WashCarModel& car : content::WashCarModels())
        for (const content::WashPartMesh& part : car.parts) {
            SCOPED_TRACE(car.name + " " + part.name);
            const rs::MeshData& m = *part.mesh;
            ASSERT_EQ(m.uvs.size(), m.positions.size());
            double uvArea = 0;
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                rs::Vec2 a = m.uvs[m.indices[t]], b = m.uvs[m.indices[t + 1]], c = m.uvs[m.indices[t + 2]];
                for (rs::Vec2 uv : {a, b, c}) {
                    ASSERT_GE(uv.x, 0.0f);
                    ASSERT_LE(uv.x, 1.0f);
                    ASSERT_GE(uv.y, 0.0f);
                    ASSERT_LE(uv.y, 1.0f);
                }
                uvArea += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
            }
            auto bake = rs::PaintBake::Build(m, part.textureSize, part.textureSize, rs::PaintBake::kSeamFixTexels);
            double covered = static_cast<double>(bake->coveredCount()) / (part.textureSize * part.textureSize);
            // Overlapping islands would cover less than their summed area.
            EXPECT_NEAR(covered, uvArea, uvArea * 0.04);
            EXPECT_GT(covered, 0.3) << "islands packed too loosely";
        }
}

// A player sprays from the floor with the eyes at 1.62 m: a surface facing up above that height
// (a tall roof) could never be met by a spray, and its texels would keep a part from counting
// as clean.
TEST_F(WashCarTest, NoPaintedSurfaceFacesUpAboveAStandingPlayersEyes) {
    for (const content::WashCarModel& car : content::WashCarModels())
        for (const content::WashPartMesh& part : car.parts) {
            SCOPED_TRACE(car.name + " " + part.name);
            auto bake = rs::PaintBake::Build(*part.mesh, part.textureSize, part.textureSize, 0);
            float highest = 0;
            for (size_t i = 0; i < bake->coveredCount(); ++i)
                if (bake->normal(i).y > 0.5f) highest = std::max(highest, bake->position(i).y);
            EXPECT_LT(highest, 1.62f - 0.05f);
        }
}

TEST_F(WashCarTest, EachCarHasThreeLayersOfTheSameSixPaintableParts) {
    const char* names[6] = {"Body", "BackLeft", "BackRight", "FrontLeft", "FrontRight", "Glass"};
    // The station counts the cars without building them.
    EXPECT_EQ(content::kWashCarCount, content::WashCarModels().size());
    for (const rs::Template& t : content::WashCarTemplates()) {
        rs::Loop::Reset();
        rs::Ref<rs::GameObject> root = rs::Instantiate(t, {}, rs::Quat::Identity());
        rs::Loop::Frame(0.02f);
        auto* car = root->GetComponent<CarSystem>();
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(root->transform()->children().size(), 3u);
        std::vector<rs::Ref<rs::Paintable>>* lists[3] = {&car->dirtPaintables, &car->foamPaintables,
                                                         &car->wetPaintables};
        for (int m = 0; m < 3; ++m) {
            rs::GameObject* mode = car->carModes[static_cast<size_t>(m)].get();
            ASSERT_EQ(mode, root->transform()->children()[static_cast<size_t>(m)]->gameObject());
            auto* child = mode->GetComponent<CarSystemChild>();
            ASSERT_NE(child, nullptr);
            ASSERT_EQ(child->objectControllers.size(), 6u);
            ASSERT_EQ(lists[m]->size(), 6u);
            for (size_t k = 0; k < 6; ++k) {
                rs::GameObject* part = mode->transform()->children()[k]->gameObject();
                SCOPED_TRACE(root->name + " " + mode->name + " " + part->name);
                EXPECT_EQ(part->name, names[k]);
                EXPECT_EQ(part->tag, "Car");
                EXPECT_EQ(child->objectControllers[k].get(), part->GetComponent<ObjectController>());
                EXPECT_EQ((*lists[m])[k].get(), part->GetComponent<rs::Paintable>());
                EXPECT_EQ((*lists[m])[k]->meshOption, rs::PaintMesh::AutoSeamFix);
                EXPECT_NE(part->GetComponent<rs::MeshCollider>(), nullptr);
                EXPECT_EQ(part->GetComponent<rs::MeshRenderer>()->sharedMaterials.size(), 2u);
                const float values[6] = {car->body, car->bl, car->br, car->fl, car->fr, car->glass};
                EXPECT_EQ(part->GetComponent<ObjectController>()->min, values[k]);
            }
        }
    }
}

// The ratio a part's counter reads once every texel a spray can reach is clean, measured on
// the dirty layer of every car; each car's clean value for that part must be that ratio.
TEST_F(WashCarTest, CleanValuesAreWhatAFullyCleanedPartReads) {
    const auto templates = content::WashCarTemplates();
    for (size_t n = 0; n < templates.size(); ++n) {
        rs::Loop::Reset();
        rs::Ref<rs::GameObject> root = rs::Instantiate(templates[n], {}, rs::Quat::Identity());
        rs::Loop::Frame(0.02f);
        auto* car = root->GetComponent<CarSystem>();
        const float values[6] = {car->body, car->bl, car->br, car->fl, car->fr, car->glass};
        for (size_t k = 0; k < 6; ++k) {
            rs::Paintable* p = car->dirtPaintables[k].get();
            SCOPED_TRACE(root->name + " " + p->gameObject()->name);
            auto* counter = p->GetComponent<rs::PaintedRatioCounter>();
            EXPECT_EQ(counter->ratioA(), 1.0f) << "a fresh layer covers the whole texture";
            rs::PaintSettings all;
            all.radius = 10;
            all.frontOnly = false;
            p->Stamp(p->worldBounds().center(), {}, all);
            float clean = counter->ratioA();
            EXPECT_NEAR(values[k], clean, 5e-4) << "measured " << clean;
            // Fully cleaned, the part's remaining layer reads 0 %.
            auto* part = p->GetComponent<ObjectController>();
            part->Update();
            EXPECT_LT(part->current, ObjectController::kCleanBelow);
        }
    }
}

// The guide marks where a part's layer is still left: on a wheel washed over its upper half the
// mark is on the lower half; of a fresh wheel, the side turned toward the player; of a wheel
// washed all over, nothing.
TEST_F(WashCarTest, TheGuideMarksWhereThePartsLayerIsLeft) {
    rs::Ref<rs::GameObject> root = rs::Instantiate(content::WashCarTemplates()[0], {}, rs::Quat::Identity());
    rs::Loop::Frame(0.02f);
    auto* car = root->GetComponent<CarSystem>();
    rs::Paintable* wheel = car->dirtPaintables[3].get();  // a front wheel
    auto* part = wheel->GetComponent<ObjectController>();
    const rs::Bounds b = wheel->worldBounds();
    const rs::Vec3 middle = b.center();
    const float side = middle.x < 0 ? -1.0f : 1.0f;
    rs::Vec3 at, facing;
    const rs::Vec3 eyeBeside = middle + rs::Vec3{side * 3, 1.2f, 0};
    ASSERT_TRUE(WashGuide::LeftoverPatch(*part, eyeBeside, at, facing));
    EXPECT_GT(facing.x * side, 0.5f) << "the patch on the player's side";
    EXPECT_TRUE(b.Contains(at)) << "on the wheel";

    rs::PaintSettings wipe;
    wipe.radius = (b.max.y - b.min.y) * 0.5f;
    wipe.hardness = 1;
    wipe.frontOnly = false;
    wheel->Stamp({middle.x, b.max.y, middle.z}, {}, wipe);
    ASSERT_TRUE(WashGuide::LeftoverPatch(*part, eyeBeside, at, facing));
    EXPECT_LT(at.y, middle.y) << "the upper half is clean; the mark is below";

    wipe.radius = 10;
    wheel->Stamp(middle, {}, wipe);
    EXPECT_FALSE(WashGuide::LeftoverPatch(*part, eyeBeside, at, facing)) << "nothing left to mark";
}

// The glass is told apart pane by pane from the car's own front and sides, as its wheels stand,
// not from the world's axes: on every car, turned any way, all four panes are found on a fresh
// layer, and a wipe over the front of the glass takes layer off the windscreen and nowhere else
// to speak of.
TEST_F(WashCarTest, TheGlassIsCountedPaneByPaneHoweverTheCarIsTurned) {
    const std::vector<rs::Template> cars = content::WashCarTemplates();
    for (size_t n = 0; n < cars.size(); ++n)
        for (float yaw : {0.0f, 90.0f, 200.0f}) {
            SCOPED_TRACE("car " + std::to_string(n) + ", turned " + std::to_string(yaw));
            rs::Ref<rs::GameObject> root = rs::Instantiate(cars[n], {3, 0, -2}, rs::Quat::Euler(0, yaw, 0));
            rs::Loop::Frame(0.02f);
            rs::Loop::Frame(0.02f);
            auto* car = root->GetComponent<CarSystem>();
            rs::Paintable* glass = car->dirtPaintables[5].get();
            ASSERT_EQ("Glass", glass->gameObject()->name);
            auto* panes = glass->GetComponent<WindowPanes>();
            ASSERT_NE(nullptr, panes);
            panes->Count();
            ASSERT_TRUE(panes->counted);
            float fresh[WindowPanes::kPanes];
            float all = 0;
            for (int p = 0; p < WindowPanes::kPanes; ++p) {
                fresh[p] = panes->left[p];
                all += fresh[p];
                EXPECT_GT(fresh[p], 5.0f) << WindowPanes::Name(static_cast<WindowPanes::Pane>(p),
                                                               PlayerControllerCar::View::LeftSide);
            }
            EXPECT_NEAR(100.0f, all, 0.5f) << "every texel of the glass is on a pane";
            EXPECT_NEAR(fresh[WindowPanes::CarsLeftSide], fresh[WindowPanes::CarsRightSide], 0.5f) << "mirror images";

            auto middle = [&](int part) { return car->dirtPaintables[static_cast<size_t>(part)]->worldBounds().center(); };
            rs::Vec3 forward = (middle(3) + middle(4)) - (middle(1) + middle(2));  // front wheels less back ones
            forward.y = 0;
            forward = forward.Normalized();
            // Where a player in front of the car sees the glass: the windscreen.
            const rs::Vec3 toward = glass->worldBounds().center(), from = toward + forward * 5 + rs::Vec3{0, 0.8f, 0};
            rs::Vec3 onScreen{};
            float nearest = -1;
            for (const rs::RaycastHit& h : rs::Physics::RaycastAll(from, (toward - from).Normalized(), 10))
                if (h.collider && h.collider->gameObject() == glass->gameObject() &&
                    (nearest < 0 || h.distance < nearest))
                    onScreen = h.point, nearest = h.distance;
            ASSERT_GE(nearest, 0.0f);
            rs::PaintSettings wipe;
            wipe.radius = 0.5f;
            wipe.hardness = 1;
            wipe.frontOnly = false;
            glass->Stamp(onScreen, {}, wipe);
            panes->Count();
            EXPECT_LT(panes->left[WindowPanes::Windscreen], fresh[WindowPanes::Windscreen] * 0.8f) << "wiped";
            for (int p : {WindowPanes::RearWindow, WindowPanes::CarsLeftSide, WindowPanes::CarsRightSide})
                EXPECT_GT(panes->left[p], fresh[p] * 0.8f) << "pane " << p << " left as it was";
            rs::Destroy(root.get());
            rs::Loop::Frame(0.02f);
        }
    using View = PlayerControllerCar::View;
    EXPECT_EQ("this side windows", WindowPanes::Name(WindowPanes::CarsLeftSide, View::LeftSide));
    EXPECT_EQ("far side windows", WindowPanes::Name(WindowPanes::CarsLeftSide, View::RightSide));
    EXPECT_EQ("this side", WindowPanes::ShortName(WindowPanes::CarsRightSide, View::RightSide));
    EXPECT_EQ("windscreen", WindowPanes::Name(WindowPanes::Windscreen, View::RightSide));
}

// A wheel is named from the side the player is on; in front of the car or behind it, where both
// sides are about as near, the side last named holds until the other is nearer by a step, so the
// names do not flicker as the player walks across.
TEST(WheelNames, TheSideHoldsUntilTheOtherIsClearlyNearer) {
    using View = PlayerControllerCar::View;
    struct Case {
        float toLeft, toRight;
        View last, want;
    } cases[] = {{2.0f, 4.0f, View::RightSide, View::LeftSide},  {4.0f, 2.0f, View::LeftSide, View::RightSide},
                 {3.0f, 3.1f, View::RightSide, View::RightSide}, {3.1f, 3.0f, View::LeftSide, View::LeftSide},
                 {3.0f, 3.4f, View::RightSide, View::LeftSide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.toLeft) + " / " + std::to_string(c.toRight));
        EXPECT_EQ(c.want, PlayerControllerCar::ViewFrom(c.toLeft, c.toRight, c.last));
    }
    EXPECT_EQ("Front wheel, this side", PlayerControllerCar::PartTitle("FrontLeft", View::LeftSide));
    EXPECT_EQ("Front wheel, far side", PlayerControllerCar::PartTitle("FrontLeft", View::RightSide));
    EXPECT_EQ("Back wheel, this side", PlayerControllerCar::PartTitle("BackRight", View::RightSide));
    EXPECT_EQ("Windows", PlayerControllerCar::PartTitle("Glass", View::RightSide));
}

}  // namespace
