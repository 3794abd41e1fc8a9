// Counting what is painted: running sums that always equal a recount, a counter that reads 0
// until it has counted, clearing, and the dirty rectangles handed to the renderer.
#include <random>

#include "tests/paint/paint_fixture.h"

using namespace paintfix;
using rs::Vec3;

namespace {

// A thousand random stamps alternate between the two models, and the running ratios are then
// compared with a full recount by exact equality, so even a small drift in the sums fails the
// test.
TEST_F(PaintTest, RunningRatiosEqualAFullRecountAfterRandomStamps) {
    Model models[2] = {MakeModel(Cube(), 96, rs::PaintMesh::AutoSeamFix, {-1, 0, 0}),
                       MakeModel(Cylinder(), 64, rs::PaintMesh::AsIs, {1, 0, 0})};
    std::vector<rs::PaintedRatioCounter*> counters;
    for (Model& m : models)
        for (float th : {0.0f, 0.5f, 0.9f}) {
            auto* c = m.object->AddComponent<rs::PaintedRatioCounter>();
            c->threshold = th;
            counters.push_back(c);
        }
    rs::Loop::Frame(0.02f);  // first counts
    // The fixed seed repeats the same draws on each run, so a failing stamp can be found again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 1000; ++i) {
        Model& m = models[i % 2];
        const rs::PaintBake& bake = *m.texture->BakeFor(
            m.paintable->paintedMesh(),
            m.paintable->meshOption == rs::PaintMesh::AutoSeamFix ? rs::PaintBake::kSeamFixTexels : 0);
        // The cast rounds down: with 100 covered texels a draw of 0.5 gives 49.5 and so texel 49.
        // The bake must cover at least one texel, or the unsigned subtraction wraps round.
        size_t texel = static_cast<size_t>(u(rng) * static_cast<float>(bake.coveredCount() - 1));
        Vec3 at = m.object->transform()->TransformPoint(bake.position(texel)) + Vec3{u(rng), u(rng), u(rng)} * 0.1f;
        rs::PaintSettings s;
        s.radius = 0.03f + u(rng) * 0.4f;
        s.strength = u(rng);
        s.hardness = u(rng);
        s.lower = static_cast<uint8_t>(rng() & 15);
        // Bits already in lower are masked out, so no channel is both lowered and raised: lower
        // 0101 with a draw of 0111 leaves raise 0010.
        s.raise = static_cast<uint8_t>(rng() & 15 & ~s.lower);
        s.frontOnly = rng() & 1;
        rs::Paint::StampSphere(at, bake.normal(texel), s);
        // The clear falls among the stamps, so the sums must restart from the new colour and carry
        // on. Its four values differ and lie on different sides of the thresholds 0.5 and 0.9.
        if (i == 500) {
            models[0].texture->clearColor = {0.2f, 0.6f, 1.0f, 0.4f};
            models[0].texture->Clear();
        }
        // Frames run at i = 0, 97 and so on up to 970. The last 29 stamps get no frame, so the
        // ratios read below must include them without one.
        if (i % 97 == 0) rs::Loop::Frame(0.02f);
    }
    for (rs::PaintedRatioCounter* c : counters) {
        auto full = c->Recount();
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(c->Ratio(ch), full[static_cast<size_t>(ch)]) << "threshold " << c->threshold << " channel " << ch;
    }
    // The seam fix keeps every filled texel equal to the texel it copies.
    const rs::PaintBake& bake =
        *models[0].texture->BakeFor(models[0].paintable->paintedMesh(), rs::PaintBake::kSeamFixTexels);
    const auto& px = models[0].texture->texture()->pixels;
    // Here i counts covered texels and goes through pixel(i) to find its place in the image, while
    // a dependent is already an image index.
    for (size_t i = 0; i < bake.coveredCount(); ++i)
        for (const uint32_t* d = bake.dependentsBegin(i); d != bake.dependentsEnd(i); ++d)
            for (int ch = 0; ch < 4; ++ch) ASSERT_EQ(px[*d * 4 + ch], px[bake.pixel(i) * 4 + ch]);
}

// A stamp passes over the cells of the bake in which every texel already stands where it would
// take it; the texture keeps, per cell, how many texels are left, from every texel it writes.
// Twin models take the same random stamps (lowering and raising, on one spot and elsewhere, a
// clear between), but one has its counts made afresh before every stamp (a write from outside
// makes it count again): every stamp must change the same texels in both, to the byte.
TEST_F(PaintTest, StampsSkipOnlyCellsWithNothingLeftToChange) {
    // In one place, so both measure their stamps with the very same numbers.
    Model twins[2] = {MakeModel(Cube(), 96, rs::PaintMesh::AutoSeamFix), MakeModel(Cube(), 96, rs::PaintMesh::AutoSeamFix)};
    const rs::PaintBake& bake = *twins[0].texture->BakeFor(twins[0].paintable->paintedMesh(), rs::PaintBake::kSeamFixTexels);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 1);
    size_t spot = bake.coveredCount() / 3;
    size_t changedTotal = 0;
    int stampsThatChangedNothing = 0;
    for (int i = 0; i < 600; ++i) {
        if (i % 40 == 0) spot = static_cast<size_t>(u(rng) * static_cast<float>(bake.coveredCount() - 1));
        rs::PaintSettings s;
        s.radius = 0.05f + u(rng) * 0.3f;
        s.strength = 0.2f + u(rng) * 0.8f;
        s.hardness = u(rng);
        s.lower = static_cast<uint8_t>(rng() & 15);
        s.raise = i % 3 == 0 ? static_cast<uint8_t>(rng() & 15) : 0;  // now and then both ways at once
        s.frontOnly = rng() & 1;
        const Vec3 jitter = Vec3{u(rng), u(rng), u(rng)} * 0.05f;
        if (i == 300)
            for (Model& m : twins) {
                m.texture->clearColor = {0.3f, 0.0f, 1.0f, 0.7f};
                m.texture->Clear();
            }
        // The second twin counts afresh: a write of a texel as it is, from outside the stamp.
        uint32_t p = bake.pixel(spot);
        const uint8_t* same = &twins[1].texture->texture()->pixels[static_cast<size_t>(p) * 4];
        uint8_t copy[4] = {same[0], same[1], same[2], same[3]};
        twins[1].texture->WritePixel(p, copy);
        size_t changed[2];
        for (int t = 0; t < 2; ++t) {
            Vec3 at = twins[t].object->transform()->TransformPoint(bake.position(spot)) + jitter;
            changed[t] = twins[t].paintable->Stamp(at, bake.normal(spot), s);
        }
        ASSERT_EQ(changed[0], changed[1]) << "stamp " << i;
        changedTotal += changed[0];
        stampsThatChangedNothing += changed[0] == 0;
    }
    EXPECT_EQ(twins[0].texture->texture()->pixels, twins[1].texture->texture()->pixels);
    EXPECT_GT(changedTotal, 1000u);
    EXPECT_GT(stampsThatChangedNothing, 50) << "stamps held on a spot that is done must be among them";
}

// A stamp on one channel takes a path of its own (the car wash's sprays all do). Twins take the
// same random stamps; the second's also lower one more channel, which its clear colour holds at
// 0, so they must change exactly the same texels: same pixels, same counts, same counters, the
// same tiles handed to the renderer. On a texture whose width is a power of two and on one
// whose width is not, turned and scaled evenly, with a counter on three thresholds.
TEST_F(PaintTest, OneChannelStampChangesWhatAStampOfMoreChannelsChangesInIt) {
    for (int size : {128, 96}) {
        SCOPED_TRACE("texture size " + std::to_string(size));
        rs::Loop::Reset();
        rs::InstallEngineServices();
        Model twins[2] = {MakeModel(Cube(), size), MakeModel(Cube(), size)};
        for (Model& m : twins) {
            m.object->transform()->SetRotation(rs::Quat::Euler(20, 35, -10));
            m.object->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
            m.texture->clearColor = {1.0f, 0.0f, 0.6f, 1.0f};  // G at 0: lowering it changes nothing
            for (float th : {0.3f, 0.8f}) m.object->AddComponent<rs::PaintedRatioCounter>()->threshold = th;
        }
        rs::Loop::Frame(0.02f);
        const rs::PaintBake& bake =
            *twins[0].texture->BakeFor(twins[0].paintable->paintedMesh(), rs::PaintBake::kSeamFixTexels);
        std::mt19937 rng(static_cast<unsigned>(size));
        std::uniform_real_distribution<float> u(0, 1);
        const uint8_t channels[3] = {rs::kPaintR, rs::kPaintB, rs::kPaintA};
        size_t changedTotal = 0;
        for (int i = 0; i < 400; ++i) {
            const size_t texel = static_cast<size_t>(u(rng) * static_cast<float>(bake.coveredCount() - 1));
            rs::PaintSettings s;
            s.radius = 0.05f + u(rng) * 0.5f;
            s.strength = 0.1f + u(rng) * 0.9f;
            s.hardness = u(rng);
            s.frontOnly = rng() & 1;
            (rng() % 3 == 0 ? s.raise : s.lower) = channels[rng() % 3];
            const Vec3 jitter = Vec3{u(rng), u(rng), u(rng)} * 0.1f;
            if (i == 200)
                for (Model& m : twins) m.texture->Clear();
            size_t changed[2];
            for (int t = 0; t < 2; ++t) {
                rs::PaintSettings mine = s;
                if (t == 1) mine.lower |= rs::kPaintG;
                Vec3 at = twins[t].object->transform()->TransformPoint(bake.position(texel)) + jitter;
                Vec3 normal = twins[t].object->transform()->TransformDirection(bake.normal(texel));
                changed[t] = twins[t].paintable->Stamp(at, normal, mine);
            }
            ASSERT_EQ(changed[0], changed[1]) << "stamp " << i;
            changedTotal += changed[0];
            if (i % 50 == 49) rs::Loop::Frame(0.02f);
        }
        rs::Loop::Frame(0.02f);
        EXPECT_GT(changedTotal, 2000u);
        const rs::TexturePtr tex[2] = {twins[0].texture->texture(), twins[1].texture->texture()};
        EXPECT_EQ(tex[0]->pixels, tex[1]->pixels);
        ASSERT_EQ(tex[0]->dirtyRects.size(), tex[1]->dirtyRects.size());
        for (size_t r = 0; r < tex[0]->dirtyRects.size(); ++r) {
            const rs::PixelRect &a = tex[0]->dirtyRects[r], &b = tex[1]->dirtyRects[r];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height) << "rectangle " << r;
        }
        auto counters0 = twins[0].object->GetComponents<rs::PaintedRatioCounter>();
        auto counters1 = twins[1].object->GetComponents<rs::PaintedRatioCounter>();
        ASSERT_EQ(counters0.size(), 3u);
        for (size_t k = 0; k < counters0.size(); ++k) {
            const auto full = counters0[k]->Recount();
            for (int ch = 0; ch < 4; ++ch) {
                EXPECT_EQ(counters0[k]->Ratio(ch), full[static_cast<size_t>(ch)]) << "counter " << k << " channel " << ch;
                EXPECT_EQ(counters0[k]->Ratio(ch), counters1[k]->Ratio(ch)) << "counter " << k << " channel " << ch;
            }
        }
    }
}

TEST_F(PaintTest, CounterReadsZeroUntilItHasCountedOnce) {
    Model m = MakeModel(Cube(), 64);
    EXPECT_FALSE(m.counter->counted());
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(m.counter->Ratio(ch), 0.0f);
    rs::Loop::Frame(0.02f);
    ASSERT_TRUE(m.counter->counted());
    EXPECT_EQ(m.counter->ratioA(), 1.0f);
    // Painting everything the bake covers leaves exactly the texels no island reaches.
    m.paintable->Stamp({0, 0, 0}, {}, Eraser(2.0f));
    const rs::PaintBake& bake = *m.texture->BakeFor(m.paintable->paintedMesh(), rs::PaintBake::kSeamFixTexels);
    // Filled seam texels count as painted because they copy a stamped one. If 3000 were covered
    // and 500 filled out of 4096, about 0.145 would stay outside.
    double outside = 1.0 - static_cast<double>(bake.coveredCount() + bake.dilatedCount()) / m.texture->texelCount();
    EXPECT_NEAR(m.counter->ratioA(), outside, 1e-6);
    EXPECT_EQ(m.counter->ratioR(), 1.0f);  // only A is lowered
}

TEST_F(PaintTest, ClearSetsEveryTexelToTheClearColour) {
    Model m = MakeModel(Cylinder(), 64);
    rs::Loop::Frame(0.02f);
    m.paintable->Stamp({0.5f, 0, 0}, {1, 0, 0}, Eraser(0.3f));
    const rs::TexturePtr& tex = m.texture->texture();
    uint64_t before = tex->version;
    m.texture->clearColor = rs::Color::Clear();
    m.texture->Clear();
    for (size_t i = 0; i < tex->pixels.size(); ++i) ASSERT_EQ(tex->pixels[i], 0) << "byte " << i;
    // No frame has run since the clear, so the ratios must follow it at once.
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(m.counter->Ratio(ch), 0.0f);
    EXPECT_TRUE(m.counter->counted());
    EXPECT_GT(tex->version, before);
    EXPECT_TRUE(tex->dirtyRects.empty()) << "a clear is one whole upload, not rectangles";
    // The stamp before the clear had touched tiles; this frame must not send them out as
    // rectangles after all.
    rs::Loop::Frame(0.02f);
    EXPECT_TRUE(tex->dirtyRects.empty());
}

TEST_F(PaintTest, FrameHandsOnlyTheChangedTilesToTheRenderer) {
    Model m = MakeModel(Cube(), 256);
    rs::Loop::Frame(0.02f);
    const rs::TexturePtr& tex = m.texture->texture();
    std::vector<uint8_t> before = tex->pixels;
    m.paintable->Stamp({0.5f, 0.5f, 0}, {1, 1, 0}, Eraser(0.15f));  // across the +X / +Y seam
    EXPECT_TRUE(tex->dirtyRects.empty()) << "rectangles go out once a frame, not per stamp";
    rs::Loop::Frame(0.02f);
    ASSERT_FALSE(tex->dirtyRects.empty());
    // Each rectangle stands for one version step: with dirtySince at 5 and three rectangles, the
    // version is 8.
    EXPECT_EQ(tex->dirtySince + tex->dirtyRects.size(), tex->version);
    long area = 0;
    for (const rs::PixelRect& r : tex->dirtyRects) area += static_cast<long>(r.width) * r.height;
    // The limit is 10922 texels, a sixth of the image; overlapping rectangles would count twice.
    EXPECT_LT(area, 256L * 256 / 6);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            size_t p = (static_cast<size_t>(y) * 256 + x) * 4;
            // Comparing the alpha byte is enough, since the eraser lowers only A.
            if (before[p + 3] == tex->pixels[p + 3]) continue;
            bool inside = false;
            for (const rs::PixelRect& r : tex->dirtyRects)
                inside |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            ASSERT_TRUE(inside) << "changed texel (" << x << ", " << y << ") outside every rectangle";
        }
    size_t rects = tex->dirtyRects.size();
    rs::Loop::Frame(0.02f);
    EXPECT_EQ(tex->dirtyRects.size(), rects) << "a frame without stamps adds nothing";
}

TEST_F(PaintTest, TextureUsedOnAnObjectThatNeverWokeLeavesTheServiceWhenDestroyed) {
    rs::GameObject* parent = rs::NewGameObject("hidden");
    parent->SetActive(false);
    Model m = MakeModel(Cube(), 32);
    m.object->transform()->SetParent(parent->transform());
    rs::Destroy(parent);
    rs::Loop::Frame(0.02f);
    {
        // The object is made inactive before the component is added, so the texture is first made
        // by WritePixel and not by waking.
        rs::BuildScope scope;  // built inactive: never awoken
        rs::GameObject* g = rs::NewGameObject("asleep");
        g->SetActive(false);
        auto* t = g->AddComponent<rs::PaintableTexture>();
        t->width = t->height = 16;
        const uint8_t clear[4] = {0, 0, 0, 0};
        t->WritePixel(3, clear);  // makes the texture and marks a tile
        rs::Destroy(g);
    }
    // There is nothing to expect here: the test passes if these frames run without touching freed
    // memory.
    rs::Loop::Run(3, 0.02f);  // the service's pass must not reach the freed texture
}

}  // namespace
