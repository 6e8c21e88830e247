/*
 * Sends each draw call one of two ways, chosen by recording_: straight to the back end, or into
 * the recorder as a command. Calls that would show nothing, such as those with zero alpha or too
 * few points, are dropped before that choice. A recorded frame runs begin_record, the draw calls,
 * end_record, then replay, which walks the command list and hands the calls that matter to the
 * same back end. Some recorded calls also let the back end prepare their picture, so that work is
 * started before replay. Clips follow the same switch, so a push and its pop belong in the same
 * mode.
 */
#include "engine/renderer.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/sdl_backend.h"
#include "engine/software_backend.h"

namespace velmora {

namespace {
// If the renderer's info cannot be read, software stays false and the general SDL back end is
// used.
std::unique_ptr<DrawBackend> backend_for(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software) return std::make_unique<SoftwareBackend>(sdl);
    return std::make_unique<SdlBackend>(sdl);
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : backend_(backend_for(sdl)) {}

Renderer::~Renderer() = default;

void Renderer::set_direct_surface(SDL_Surface* target) { backend_->set_surface(target); }

void Renderer::begin_frame(float view_scale, Color clear) {
    backend_->start_frame(view_scale);
    recording_ = false;
    backend_->begin_area(nullptr, clear);
}

void Renderer::replay(const std::vector<DrawCommand>& recorded, Color clear, const SDL_Rect* area) {
    // Turned off so that drawing calls made after a replay reach the back end and are not added to
    // the recorder.
    recording_ = false;
    // Under a call that covers the whole area nothing earlier shows: drawing
    // starts with it, and the area is not cleared first.
    const std::ptrdiff_t start = backend_->covering_call(recorded, area);
    // A negative start means no call covers the area, and only then is it cleared.
    backend_->begin_area(area, clear, start < 0);
    // The walk begins at 0 even when start is later: with start at 5, calls 0 to 4 are not drawn,
    // but their clips are still pushed and popped, so call 5 runs under the right ones. With start
    // at -1 every index passes that test.
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const DrawCommand& d = recorded[i];
        // Clips are kept in step whatever they hold; a call is drawn when
        // its pixels reach into the area.
        if (d.kind == DrawKind::clip) backend_->push_clip(d.dst, d.xf);
        else if (d.kind == DrawKind::unclip) backend_->pop_clip();
        else if (d.kind != DrawKind::none && d.bounds.w > 0 && d.bounds.h > 0 && static_cast<std::ptrdiff_t>(i) >= start &&
                 (!area || SDL_HasIntersection(&d.bounds, area)))
            draw(d);
    }
    backend_->end_area();
}

// Styles, points, text and quads are looked up in recorder_ from the command, so a list has to be
// replayed by the renderer that recorded it.
void Renderer::draw(const DrawCommand& d) {
    DrawBackend& b = *backend_;
    switch (d.kind) {
        case DrawKind::image: b.image(*d.image, d.src, d.dst, d.xf, d.color); break;
        case DrawKind::patch: b.nine_patch(*d.image, d.patch, d.dst, d.xf, d.color, d.flag); break;
        case DrawKind::box: b.box(recorder_.style(d), d.dst, d.xf, d.color); break;
        case DrawKind::rect: b.rect(d.dst, d.xf, d.color); break;
        case DrawKind::line: b.polyline(recorder_.points(d), d.count, d.width, d.xf, d.color, d.flag); break;
        case DrawKind::convex: b.convex(recorder_.points(d), d.count, d.xf, d.color); break;
        case DrawKind::text: b.text(recorder_.text(d), d.font, d.dst.pos(), d.xf, d.color); break;
        case DrawKind::sprites: b.sprites(recorder_.quads(d), d.count, d.image); break;
        default: break;
    }
}

void Renderer::end_frame() { backend_->end_frame(); }

void Renderer::begin_record(float view_scale, int w, int h) {
    // A recorded frame is a frame: what it prepares (smooth copies of
    // pictures) counts from it, whether or not all of it is drawn.
    backend_->start_frame(view_scale);
    recording_ = true;
    recorder_.begin(w, h);
}

std::vector<DrawCommand> Renderer::end_record() {
    recording_ = false;
    return recorder_.end();
}

void Renderer::draw_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
    // A fully transparent picture leaves no command and prepares nothing.
    if (mod.a <= 0) return;
    if (!recording_) {
        backend_->image(img, src, dst, xf, mod);
        return;
    }
    recorder_.image(img, src, dst, xf, mod);
    backend_->prepare_image(img, src, dst, xf);
}

void Renderer::record_picture(uint64_t hash, const Image& img, const Rect& dst, const Affine& xf, Color mod) {
    // Unlike the other calls this has no direct path: outside recording it does nothing.
    if (!recording_ || mod.a <= 0) return;
    recorder_.picture(hash, img, dst, xf, mod);
    backend_->prepare_image(img, {}, dst, xf);
}

void Renderer::draw_nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                               Color mod, bool draw_center) {
    if (mod.a <= 0) return;
    if (!recording_) {
        backend_->nine_patch(img, patch, dst, xf, mod, draw_center);
        return;
    }
    recorder_.nine_patch(img, patch, dst, xf, mod, draw_center);
    backend_->prepare_patch(img, patch, dst, xf, draw_center);
}

const Image* Renderer::patch_image(const std::string& path) {
    // A missing picture draws nothing.
    auto [it, fresh] = patch_images_.try_emplace(path);
    // The lookup runs once for each path, and a null result is kept too, so a picture missing at
    // first use stays missing for this renderer.
    if (fresh) it->second = assets().image(path);
    return it->second.get();
}

void Renderer::draw_box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod) {
    if (style.kind == StyleBox::Kind::empty || dst.w <= 0 || dst.h <= 0 || mod.a <= 0) return;
    const Image* patch = style.kind == StyleBox::Kind::nine_patch ? patch_image(style.texture) : nullptr;
    // The style's own tint counts here: a modulate alpha of 0 hides the patch even when mod is
    // opaque.
    if (style.kind == StyleBox::Kind::nine_patch && (!patch || (style.modulate * mod).a <= 0)) return;
    if (!recording_) {
        if (patch) backend_->nine_patch(*patch, style.patch, dst, xf, style.modulate * mod, style.draw_center);
        else backend_->box(style, dst, xf, mod);
        return;
    }
    // The recorder gets the style and mod apart, while the direct path above multiplies them for a
    // patch.
    recorder_.box(style, patch, dst, xf, mod);
    if (patch) backend_->prepare_patch(*patch, style.patch, dst, xf, style.draw_center);
}

void Renderer::fill_rect(const Rect& dst, const Affine& xf, Color c0) {
    // Clamped before the alpha test, so the test and the drawn or recorded colour agree.
    const Color c = c0.clamped();
    if (c.a <= 0) return;
    if (recording_) recorder_.rect(dst, xf, c);
    else backend_->rect(dst, xf, c);
}

void Renderer::fill_convex(const std::vector<Vec2>& pts, const Affine& xf, Color c0) {
    const Color c = c0.clamped();
    if (pts.size() < 3 || c.a <= 0) return;
    if (recording_) recorder_.convex(pts, xf, c);
    else backend_->convex(pts.data(), pts.size(), xf, c);
}

void Renderer::draw_polyline(const std::vector<Vec2>& pts, float width, const Affine& xf, Color c0, bool closed) {
    const Color c = c0.clamped();
    if (pts.size() < 2 || c.a <= 0) return;
    if (recording_) recorder_.polyline(pts, width, xf, c, closed);
    else backend_->polyline(pts.data(), pts.size(), width, xf, c, closed);
}

void Renderer::draw_arc(Vec2 centre, float radius, float a0, float a1, float width, int segments, const Affine& xf,
                        Color c) {
    // At least one segment, since the step below divides by the count.
    segments = std::max(1, segments);
    std::vector<Vec2> pts;
    // Both ends are included, so n segments give n + 1 points: 0 to π in 4 steps gives 0, π/4,
    // π/2, 3π/4 and π. The line is left open; a full circle ends on its starting point.
    for (int i = 0; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    draw_polyline(pts, width, xf, c);
}

void Renderer::draw_text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c) {
    if (text.empty() || c.a <= 0) return;
    if (!recording_) {
        backend_->text(text, font, pos, xf, c);
        return;
    }
    Rect box;
    // The back end measures the text into box, and when it returns false no command is recorded.
    if (backend_->text_box(text, font, pos, xf, c, &box)) recorder_.text(text, font, pos, box, xf, c);
}

void Renderer::draw_sprites(const std::vector<SpriteQuad>& quads, const Image* img) {
    if (quads.empty()) return;
    if (recording_) recorder_.sprites(quads, img);
    else backend_->sprites(quads.data(), quads.size(), img);
}

// A recorded clip becomes a command, which replay() later applies to the back end in its place
// among the draws.
void Renderer::push_clip(const Rect& local, const Affine& xf) {
    if (recording_) recorder_.push_clip(local, xf);
    else backend_->push_clip(local, xf);
}

void Renderer::pop_clip() {
    if (recording_) recorder_.pop_clip();
    else backend_->pop_clip();
}

}  // namespace velmora
