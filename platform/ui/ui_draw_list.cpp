// The frame's draw list: canvases bottom first, each walked in hierarchy order, then the open
// drop-down list over everything.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/camera.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pad_focus.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_state.h"

namespace rs {

// Either side below the minimum makes a control small; `r` is in canvas units, so the verdict does
// not depend on the screen scale. UpdateControls comes here on every build, and touchSizeChecked_
// keeps the message from repeating each frame. The return value ignores that flag, so callers
// still learn about a control already named.
bool UiService::TooSmall(Selectable* s, const Rect& r) {
    bool small = r.width < Selectable::kMinTouchSize || r.height < Selectable::kMinTouchSize;
    if (small && !s->touchSizeChecked_) {
        LogDebug("ui: control '" + s->gameObject()->name + "' is " + std::to_string(static_cast<int>(r.width)) + "x" +
                 std::to_string(static_cast<int>(r.height)) + " at the reference size; touch targets need at least " +
                 std::to_string(static_cast<int>(Selectable::kMinTouchSize)));
    }
    s->touchSizeChecked_ = true;
    return small;
}

namespace {
// Stands for "no limit" in TextClip, along an axis where the label may overflow.
constexpr float kHuge = 1e7f;
constexpr float kListTextPad = 20.0f;
constexpr float kThumbWidth = 8.0f;
constexpr float kThumbMin = 40.0f;

// Canvas and screen share a bottom-left origin, so scaling alone converts between them.
Rect ToScreen(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// Tints and the touch-size check of the controls on one object.
void UpdateControls(const UiVisit& v, bool screenCanvas, std::vector<Selectable*>* small) {
    for (Selectable* s : v.object->GetComponents<Selectable>()) {
        // A control that is switched off hands back white, so its last tint does not stay on the
        // graphic.
        if (Graphic* g = s->tintTarget()) g->SetTint(s->isActiveAndEnabled() ? s->CurrentTint() : Color::White());
        // TooSmall has to come before the test of `small`: Build passes null and still gets the
        // debug line, while CheckTouchTargets also collects the control.
        if (screenCanvas && s->IsInteractable() &&
            UiService::TooSmall(s, TransformRect(v.frame.toCanvas, v.frame.rect)) && small)
            small->push_back(s);
    }
}

// A label clips to its own rectangle along each axis it does not overflow.
void TextClip(const Text& t, const UiVisit& v, bool* clipped, Rect* clip) {
    // With Wrap and vertical overflow only x is bounded: the clip keeps the label's x and width
    // but runs from -1e7 to 1e7 in y. It is intersected with a clip already in force, so a label
    // can narrow that one but not widen it.
    bool x = t.horizontalOverflow == HorizontalWrapMode::Wrap, y = t.verticalOverflow == VerticalWrapMode::Truncate;
    if (!x && !y) return;
    Rect r = TransformRect(v.frame.toCanvas, v.frame.rect);
    Rect c{-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};
    if (x) c.x = r.x, c.width = r.width;
    if (y) c.y = r.y, c.height = r.height;
    *clip = *clipped ? Intersect(*clip, c) : c;
    *clipped = true;
}

void DrawCaret(UiMeshBuilder& mb, InputField& f, float scale) {
    Text* t = f.textComponent.get();
    if (!t || !t->isActiveAndEnabled() || !f.caretVisible()) return;
    const TextLayout& l = t->layout();
    // The visit that leads here belongs to the field's object, so the label's own frame is
    // resolved separately.
    UiFrame tf = ResolveFrame(t->gameObject());
    mb.SetTransform(Affine2::Scale({scale, scale}) * tf.toCanvas);
    mb.SetClip(false, {});
    mb.SetSource(&f);
    // The caret spans from descent to ascent around caret.y: with ascent 30 and descent -8 it is
    // 38 high and starts 8 below.
    float h = l.ascent - l.descent;
    // Quad drops a rectangle without height, so a layout with no line metrics falls back to the
    // font size.
    if (h <= 0) h = static_cast<float>(t->fontSize);
    mb.Quad({tf.rect.x + l.caret.x, tf.rect.y + l.caret.y + l.descent, f.caretWidth, h}, {0, 0, 1, 1}, f.caretColor,
            nullptr);
}

void DrawList(UiMeshBuilder& mb, Dropdown& d) {
    Canvas* c = d.rectTransform() ? d.rectTransform()->canvas() : nullptr;
    if (!c || c->renderMode != RenderMode::ScreenSpaceOverlay) return;
    float s = c->scaleFactor();
    Rect list = d.ListRect();
    mb.SetTransform(Affine2::Scale({s, s}));
    mb.SetClip(false, {});
    mb.SetSource(&d);
    mb.Quad(list, {0, 0, 1, 1}, d.listColor, nullptr);
    // Set after the background, so that rows scrolled partly out of the list are cut at its edges.
    mb.SetClip(true, ToScreen(list, s));
    Text* caption = d.captionText.get();
    Font* font = caption ? caption->resolvedFont() : Font::Default().get();
    TextSettings st;
    // The size comes from the drop-down if it sets one, else from the caption, else it is 36.
    st.fontSize = static_cast<float>(d.itemFontSize > 0 ? d.itemFontSize : (caption ? caption->fontSize : 36));
    st.alignment = TextAnchor::MiddleLeft;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
        Rect row = d.ItemRect(i);
        // Rows wholly outside are skipped before the cost of laying out their text; partly visible
        // ones go on and are cut by the clip.
        if (row.y + row.height < list.y || row.y > list.y + list.height) continue;
        if (i == d.value()) mb.Quad(row, {0, 0, 1, 1}, d.selectedItemColor, nullptr);
        if (!font) continue;
        Vec2 box{row.width - 2 * kListTextPad, row.height};
        TextLayout l = LayoutText(d.options[static_cast<size_t>(i)].text, font, st, box);
        EmitTextGlyphs(mb, *font, l, {row.x + kListTextPad, row.y}, d.itemTextColor);
    }
    // A thumb along the right edge says that the list goes on, and how far.
    float content = static_cast<float>(d.options.size()) * d.RowHeight();
    // The half unit absorbs rounding, and it also keeps the divisor below above zero.
    if (content > list.height + 0.5f) {
        // The thumb is to the list as the list is to its content. A list 400 high with 1000 of
        // content gets a thumb of 160; scrolled by 300 of the possible 600, t is 0.5 and the thumb
        // sits 120 above the list's bottom. Scroll 0 puts it at the top.
        float h = std::max(kThumbMin, list.height * list.height / content);
        float t = d.scroll() / (content - list.height);
        float y = list.y + list.height - h - t * (list.height - h);
        mb.Quad({list.x + list.width - kThumbWidth - 4, y, kThumbWidth, h}, {0, 0, 1, 1}, d.scrollbarColor, nullptr);
    }
}

// The gamepad's focus: a bright frame just outside the control with a dark edge round it, so it
// shows on light and dark panels alike, breathing gently so the eye finds it.
void DrawFocusRing(UiMeshBuilder& mb, Rect r) {
    // Six pixels on a screen 1080 high, scaled with the height but not below two.
    const float unit = std::max(2.0f, static_cast<float>(ScreenSize::height) / 1080.0f * 6.0f);
    // Used as the bright frame's alpha, which swings between 0.70 and 1.00.
    const float pulse = 0.85f + 0.15f * std::sin(Time::unscaledTime * 5.0f);
    mb.SetTransform(Affine2::Scale({1, 1}));
    mb.SetClip(false, {});
    mb.SetSource(PadFocus::focused());
    // Draws four strips whose outer edge lies `out` beyond the control. The side strips stop short
    // of the top and bottom ones, because translucent colours would show darker corners where they
    // overlapped.
    auto frame = [&](float out, float width, Color c) {
        Rect o{r.x - out, r.y - out, r.width + 2 * out, r.height + 2 * out};
        mb.Quad({o.x, o.y, o.width, width}, {0, 0, 1, 1}, c, nullptr);
        mb.Quad({o.x, o.y + o.height - width, o.width, width}, {0, 0, 1, 1}, c, nullptr);
        mb.Quad({o.x, o.y + width, width, o.height - 2 * width}, {0, 0, 1, 1}, c, nullptr);
        mb.Quad({o.x + o.width - width, o.y + width, width, o.height - 2 * width}, {0, 0, 1, 1}, c, nullptr);
    };
    // At 1080 high the dark frame covers 0 to 12 pixels outside the control and the bright one 3
    // to 9, which leaves a dark edge of 3 on both sides. The dark one must go first, since later
    // items paint over earlier ones.
    frame(unit * 2.0f, unit * 2.0f, Color(0.05f, 0.05f, 0.08f, 0.85f));
    frame(unit * 1.5f, unit, Color(1.0f, 0.82f, 0.15f, pulse));
}

// The pad's pointer: a ring with a dot, dark-edged like the focus ring.
void DrawPadPointer(UiMeshBuilder& mb, Vec2 at) {
    const float r = std::max(8.0f, static_cast<float>(ScreenSize::height) / 1080.0f * 26.0f);
    mb.SetTransform(Affine2::Scale({1, 1}));
    mb.SetClip(false, {});
    mb.SetSource(nullptr);
    // A fan of 24 triangles round `at`, each with its own three corners because Triangles takes no
    // indices.
    auto disc = [&](float radius, Color c) {
        constexpr int kSides = 24;
        std::vector<UiDrawVertex> v;
        for (int i = 0; i < kSides; ++i) {
            float a0 = 2.0f * kPi * static_cast<float>(i) / kSides, a1 = 2.0f * kPi * static_cast<float>(i + 1) / kSides;
            v.push_back({at, {0, 0}});
            v.push_back({{at.x + std::cos(a0) * radius, at.y + std::sin(a0) * radius}, {0, 0}});
            v.push_back({{at.x + std::cos(a1) * radius, at.y + std::sin(a1) * radius}, {0, 0}});
        }
        mb.Triangles(v.data(), v.size(), c, nullptr);
    };
    // Painted largest first, each disc covering the middle of the one before, so only rims remain
    // visible: with r at 26 the radii are 26, 20.8, 14.3 and 5.7.
    disc(r, Color(0.05f, 0.05f, 0.08f, 0.8f));
    disc(r * 0.8f, Color(1.0f, 0.82f, 0.15f, 1.0f));
    disc(r * 0.55f, Color(0.05f, 0.05f, 0.08f, 0.6f));
    disc(r * 0.22f, Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// A world-space canvas reads right to a camera looking along its forward axis; seen from
// behind, its words would show mirrored, so it is not drawn at all.
bool SeenFromBehind(const Canvas& canvas) {
    // Without a main camera nothing can be projected, so the canvas counts as hidden. Otherwise, a
    // canvas at z 5 facing +z gives 5 for a camera at z 0 and is drawn, but -3 for one at z 8 and
    // is skipped; exactly edge-on is skipped too.
    Camera* cam = Camera::main();
    if (!cam) return true;
    const Transform* t = canvas.transform();
    return Dot(t->forward(), t->position() - cam->transform()->position()) <= 0;
}

void Build(UiDrawList& out) {
    UiMeshBuilder mb(out);
    for (Canvas* canvas : Canvas::RootCanvases()) {
        bool world = canvas->renderMode == RenderMode::WorldSpace;
        if (world && SeenFromBehind(*canvas)) continue;
        float s = canvas->scaleFactor();
        WalkCanvas(
            canvas,
            [&](const UiVisit& v) {
                UpdateControls(v, !world, nullptr);
                if (world)
                    mb.SetProjected(v.frame.toCanvas, canvas);
                else
                    mb.SetTransform(Affine2::Scale({s, s}) * v.frame.toCanvas);
                for (Graphic* g : v.object->GetComponents<Graphic>()) {
                    if (!g->isActiveAndEnabled()) continue;
                    // Copied for each graphic, so a label's own clip does not carry over to the
                    // other graphics on the object.
                    bool clipped = v.clipped;
                    Rect clip = v.clip;
                    if (auto* t = dynamic_cast<Text*>(g)) TextClip(*t, v, &clipped, &clip);
                    // Must follow the SetProjected or SetTransform call above, as SetClip discards
                    // the clip when a world canvas is set.
                    mb.SetClip(clipped, ToScreen(clip, s));
                    mb.SetSource(g);
                    g->PopulateMesh(mb, v.frame.rect);
                }
            },
            [&](const UiVisit& v) {
                // Runs after the children, so the caret lies over a label placed below the field.
                if (world) return;
                for (InputField* f : v.object->GetComponents<InputField>())
                    if (f->isFocused()) DrawCaret(mb, *f, s);
            });
    }
    if (Dropdown* d = Ui::expandedDropdown()) DrawList(mb, *d);
    if (PadFocus::ringShown()) DrawFocusRing(mb, PadFocus::ringRect());
    if (PadFocus::pointerShown()) DrawPadPointer(mb, PadFocus::pointerPosition());
}
}  // namespace

void Ui::BuildDrawList(UiDrawList& out) {
    // Baking new glyphs can grow an atlas page, which moves the texture coordinates of glyphs
    // already emitted this frame; building once more then uses settled pages.
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint64_t growths = Font::atlasGrowths();
        // Each attempt starts empty; otherwise the discarded build would be drawn along with the
        // new one.
        out.Clear();
        Build(out);
        if (Font::atlasGrowths() == growths) break;
    }
}

// Walks the overlay canvases without drawing, though it does refresh the tints on the way.
std::vector<Selectable*> Ui::CheckTouchTargets() {
    std::vector<Selectable*> small;
    for (Canvas* c : Canvas::RootCanvases())
        if (c->renderMode == RenderMode::ScreenSpaceOverlay)
            WalkCanvas(c, [&](const UiVisit& v) { UpdateControls(v, true, &small); });
    return small;
}

}  // namespace rs
