/*
 * Turns sorted slots into textured quads and triangle lists for a Painter. DrawSlots picks the
 * drawer by slot kind, and a canvas slot goes on through WalkCanvas to the images and texts inside
 * it. Canvas graphics and sprites work out a rectangle in local units and map its corners to the
 * screen through the transform, while trails and particles start from world positions and are
 * sized in pixels. Nothing here sorts: the order of the slots, and of the visits inside a canvas,
 * is the order of drawing.
 */
#include "engine/render/Drawers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/ComponentKinds.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextRaster.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point of a transform's local plane to the screen.
struct LocalToScreen {
    // Both members are references, so a LocalToScreen must not outlive the transform and view it
    // was made from.
    const Transform& t;
    const View& v;
    SDL_FPoint operator()(float x, float y) const { return v.ToScreen(t.TransformPoint({x, y, 0})); }
};

// The held tint scales red, green and blue but leaves alpha alone; the group alpha scales only
// alpha.
SDL_Color GraphicColor(const Graphic& g, float groupAlpha) {
    Color c = g.color;
    c.a *= groupAlpha;
    if (g.heldTint != 1) {
        c.r *= g.heldTint;
        c.g *= g.heldTint;
        c.b *= g.heldTint;
    }
    return ToSdl(c);
}

// The corners go bottom left, bottom right, top right, top left as seen in local space. The other
// callers of Painter::Quad keep this order too, so the texture lands the same way up everywhere.
void RectQuad(Painter& p, const Transform& t, float l, float b, float r, float top, SDL_Texture* tex, UV uv,
              SDL_Color col, BakedCopies* bake = nullptr) {
    LocalToScreen m{t, p.view()};
    SDL_FPoint q[4] = {m(l, b), m(r, b), m(r, top), m(l, top)};
    p.Quad(tex, q, uv, col, false, bake);
}

// The corner directions of a radial fill in the unit square [-1, 1]^2.
Vector2 RadialPoint(float degrees) {
    float a = degrees * kPi / 180.f;
    float c = std::cos(a), s = std::sin(a);
    // Dividing by the larger component pushes the point from the circle out to the edge of the
    // square: 45 degrees gives (1, 1) and 30 degrees about (1, 0.577). The larger one is never
    // below about 0.707, so the division is sound.
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

// Draws the filled part as a fan of triangles around the centre of the rectangle. A quarter fill
// from the top, clockwise, has steps 0, 45 and 90, which give the edge points (0, 1), (1, 1) and
// (1, 0): four vertices with the centre, and two triangles.
void DrawRadial(Painter& p, const Image& img, const Transform& t, draworder::LocalRect rc, SDL_Texture* tex,
                UV uv, SDL_Color col) {
    float fill = std::clamp(img.fillAmount, 0.f, 1.f);
    if (fill <= 0) return;
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float a0 = kStart[std::clamp(img.fillOrigin, 0, 3)];
    float sweep = fill * 360.f;
    float dir = img.fillClockwise ? -1.f : 1.f;
    // Fan points: the start, every square corner passed, the end; edges between them are straight.
    std::vector<float> steps{0};
    // Degrees from the start to the first corner in the direction of the fill. Corners lie at 45
    // plus multiples of 90, and the 720 keeps fmod's argument positive, since a negative one would
    // give a negative remainder.
    float firstCorner =
        img.fillClockwise ? std::fmod(a0 - 45.f + 720.f, 90.f) : std::fmod(45.f - a0 + 720.f, 90.f);
    // A corner exactly at the end of the sweep is left to the push below, so no point comes twice.
    for (float s = firstCorner; s < sweep; s += 90.f)
        if (s > 0) steps.push_back(s);
    steps.push_back(sweep);
    LocalToScreen m{t, p.view()};
    auto vertex = [&](Vector2 n) {
        float fx = (n.x + 1) / 2, fy = (n.y + 1) / 2;
        SDL_Vertex v;
        v.position = m(rc.l + fx * (rc.r - rc.l), rc.b + fy * (rc.t - rc.b));
        v.color = col;
        // fy grows upwards while v grows downwards in the texture, hence 1 - fy.
        v.tex_coord = {uv.u0 + fx * (uv.u1 - uv.u0), uv.v0 + (1 - fy) * (uv.v1 - uv.v0)};
        return v;
    };
    std::vector<SDL_Vertex> vs;
    vs.push_back(vertex({0, 0}));
    for (float s : steps) vs.push_back(vertex(RadialPoint(a0 + dir * s)));
    std::vector<int> idx;
    // Vertex 0 is the centre; each triangle joins it to two neighbouring edge points.
    for (size_t i = 1; i + 1 < vs.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    p.Geometry(tex, vs.data(), static_cast<int>(vs.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawImage(Painter& p, const Image& img, float groupAlpha) {
    const Transform& t = *img.transform();
    SDL_Color col = GraphicColor(img, groupAlpha);
    if (col.a == 0) return;
    draworder::LocalRect rc = draworder::RectOf(t);
    SDL_Texture* tex = p.TextureOf(img.sprite.get());
    if (img.sprite && !tex) return;  // a sprite that cannot be shown draws nothing rather than a block
    // Fits the rectangle to the sprite's shape before any fill is applied, so a fill cuts the
    // fitted picture. The spare room is shared out by the pivot: a square sprite in a 200 x 100
    // rectangle with pivot 0.5 moves l from -100 to -50 and r to 50.
    if (img.preserveAspect && img.sprite && img.sprite->width() > 0 && img.sprite->height() > 0) {
        float w = rc.r - rc.l, h = rc.t - rc.b;
        float aspect = static_cast<float>(img.sprite->width()) / static_cast<float>(img.sprite->height());
        if (w / h > aspect) {
            float nw = h * aspect;
            rc.l += (w - nw) * t.pivot.x;
            rc.r = rc.l + nw;
        } else {
            float nh = w / aspect;
            rc.b += (h - nh) * t.pivot.y;
            rc.t = rc.b + nh;
        }
    }
    UV uv;
    // The rectangle and its texture range are cut by the same fraction, which uncovers the picture
    // instead of squeezing it. The edge at the fill origin stays put: a vertical fill of 0.25 from
    // the bottom keeps the lowest quarter of the height and starts at v = 0.75.
    if (img.type == Image::Type::Filled) {
        float f = std::clamp(img.fillAmount, 0.f, 1.f);
        if (f <= 0) return;
        switch (img.fillMethod) {
            case Image::FillMethod::Horizontal:
                if (img.fillOrigin == 1) {
                    rc.l = rc.r - (rc.r - rc.l) * f;
                    uv.u0 = 1 - f;
                } else {
                    rc.r = rc.l + (rc.r - rc.l) * f;
                    uv.u1 = f;
                }
                break;
            case Image::FillMethod::Vertical:
                if (img.fillOrigin == 1) {
                    rc.b = rc.t - (rc.t - rc.b) * f;
                    uv.v1 = f;
                } else {
                    rc.t = rc.b + (rc.t - rc.b) * f;
                    uv.v0 = 1 - f;
                }
                break;
            case Image::FillMethod::Radial360:
                // A full circle is the whole rectangle, so it takes the plain quad below.
                if (f < 1) {
                    DrawRadial(p, img, t, rc, tex, uv, col);
                    return;
                }
                break;
        }
    }
    RectQuad(p, t, rc.l, rc.b, rc.r, rc.t, tex, uv, col, img.sprite ? &img.sprite->baked() : nullptr);
}

void DrawRawImage(Painter& p, const RawImage& img, float groupAlpha) {
    const Transform& t = *img.transform();
    SDL_Color col = GraphicColor(img, groupAlpha);
    // A live picture takes precedence over the still texture.
    if (img.live) {
        SDL_Texture* tex = p.TextureOf(img.live.get());
        if (!tex) return;
        draworder::LocalRect rc = draworder::RectOf(t);
        RectQuad(p, t, rc.l, rc.b, rc.r, rc.t, tex, {}, col);  // no baked copy: it changes
        return;
    }
    SDL_Texture* tex = p.TextureOf(img.texture.get());
    if (img.texture && !tex) return;
    draworder::LocalRect rc = draworder::RectOf(t);
    RectQuad(p, t, rc.l, rc.b, rc.r, rc.t, tex, {}, col, img.texture ? &img.texture->baked() : nullptr);
}

// Keeps empty lines, since they take up height in the text block: "a\r\nb\n" gives "a", "b" and
// "". An empty string gives one empty line.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace

// The height in output pixels at which the text is rasterised, or 0 when there is nothing to draw.
// A font size of 40 under a scale of 0.01 at 100 pixels per unit gives 40. Best fit only shrinks
// this, and looks at the width alone, not at the height of the block.
int TextPixelSize(const Text& txt, float ppu) {
    TextRaster& raster = TextRaster::Get();
    if (txt.text.empty() || !raster.Available(txt.bold)) return 0;
    const Vector3 scale = txt.transform()->lossyScale();
    const float pxX = std::fabs(scale.x) * ppu, pxY = std::fabs(scale.y) * ppu;
    if (pxX < 1e-6f || pxY < 1e-6f) return 0;
    int size = std::max(1, static_cast<int>(std::lround(txt.fontSize * pxY)));
    if (size < 2 || !txt.bestFit) return size;
    const std::vector<std::string> lines = SplitLines(txt.text);
    auto widest = [&](int s) {
        int best = 0;
        for (auto& l : lines) {
            int w = 0, h = 0;
            raster.Measure(l, s, txt.bold, w, h);
            best = std::max(best, w);
        }
        return best;
    };
    const draworder::LocalRect rc = draworder::RectOf(*txt.transform());
    const float room = (rc.r - rc.l) * pxX;
    int w = widest(size);
    // Width grows roughly in step with size, so the next guess is proportional: size 40 measuring
    // 400 in a room of 300 tries 30. Taking at least one off makes every pass progress. After
    // eight passes, or at size 2, the loop gives up and the text may still be wider than its
    // rectangle.
    for (int guard = 0; w > room && size > 2 && guard < 8; ++guard) {
        int next = static_cast<int>(std::floor(size * room / std::max(w, 1)));
        size = std::max(2, std::min(size - 1, next));
        w = widest(size);
    }
    return size;
}

namespace {

void DrawText(Painter& p, const Text& txt, float groupAlpha) {
    if (txt.text.empty() || p.mode() == Painter::Mode::Dry) return;
    const Transform& t = *txt.transform();
    SDL_Color col = GraphicColor(txt, groupAlpha);
    if (col.a == 0) return;
    TextRaster& raster = TextRaster::Get();
    if (!raster.Available(txt.bold)) return;
    Vector3 scale = t.lossyScale();
    // Pixels per local unit: the text is rasterised at the size it covers on the output, so it is
    // crisp at any window size.
    float pxX = std::fabs(scale.x) * p.view().ppu, pxY = std::fabs(scale.y) * p.view().ppu;
    if (pxX < 1e-6f || pxY < 1e-6f) return;
    const int size = TextPixelSize(txt, p.view().ppu);
    if (size < 2) return;  // under two pixels nothing legible would show
    std::vector<std::string> lines = SplitLines(txt.text);
    draworder::LocalRect rc = draworder::RectOf(t);
    int outline = 0;
    if (txt.outlineColor.a > 0 && txt.outlineWidth > 0)
        outline = std::max(1, static_cast<int>(std::lround(txt.outlineWidth * pxY)));
    SDL_Color outCol = ToSdl({txt.outlineColor.r, txt.outlineColor.g, txt.outlineColor.b,
                              txt.outlineColor.a * txt.color.a * groupAlpha});

    const int skip = raster.LineSkip(size, txt.bold);
    // The raster works in pixels and the layout in local units; dividing by pxX or pxY converts
    // between them here and below.
    const float lineH = skip / pxY;
    const float blockH = lineH * static_cast<float>(lines.size());
    int a = static_cast<int>(txt.alignment);
    // Alignment counts row by row, three to a row: 5 gives column 2 and row 1, which is right and
    // middle.
    int col3 = a % 3, row3 = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The top of the first line. In a rectangle from -50 to 50, two lines of 30 set in the middle
    // start at 30, and the second at 0.
    float top = row3 == 0 ? rc.t : row3 == 1 ? (rc.t + rc.b) / 2 + blockH / 2 : rc.b + blockH;
    LocalToScreen m{t, p.view()};
    // top moves down in the loop header, so lines skipped by continue still take their height.
    for (size_t i = 0; i < lines.size(); ++i, top -= lineH) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        // Signing, the line's own text goes in too: a cached texture's address may come back.
        if (p.signing()) p.MixString(line);
        TextRaster::Line tex = raster.Render(p.sdl(), line, size, txt.bold, 0);
        if (!tex.texture) continue;
        float w = tex.w / pxX, h = tex.h / pxY;
        float left = col3 == 0 ? rc.l : col3 == 1 ? (rc.l + rc.r) / 2 - w / 2 : rc.r - w;
        // Centre the glyph box on the line box.
        float lineTop = top - (lineH - h) / 2;
        // The outline goes first so that the fill covers its inner part. Its quad starts the
        // outline's width further left and higher, converted from pixels to local units.
        if (outline > 0) {
            TextRaster::Line o = raster.Render(p.sdl(), line, size, txt.bold, outline);
            if (o.texture) {
                float ol = left - outline / pxX, ot = lineTop + outline / pxY;
                float ow = o.w / pxX, oh = o.h / pxY;
                SDL_FPoint q[4] = {m(ol, ot - oh), m(ol + ow, ot - oh), m(ol + ow, ot), m(ol, ot)};
                p.Quad(o.texture, q, {}, outCol, true, o.baked);
            }
        }
        SDL_FPoint q[4] = {m(left, lineTop - h), m(left + w, lineTop - h), m(left + w, lineTop),
                           m(left, lineTop)};
        p.Quad(tex.texture, q, {}, col, true, tex.baked);
    }
}

void DrawCanvas(Painter& p, const Canvas& canvas) {
    draworder::WalkCanvas(canvas, [&](const draworder::CanvasVisit& v) {
        // Returning skips just this object. The walk still goes on to its children, which inherit
        // the alpha and clip and are tested in their own visits.
        if (v.alpha <= 0 || v.clip.Empty() || !p.SetClip(v.clip)) return;
        for (auto& cp : v.obj->components()) {
            Component* c = cp.get();
            if (!c->enabled() || !(KindsOf(*c) & kinds::Graphic)) continue;
            auto* g = static_cast<Graphic*>(c);
            switch (g->kind()) {
                case GraphicKind::Image:
                    DrawImage(p, *static_cast<Image*>(g), v.alpha);
                    break;
                case GraphicKind::RawImage:
                    DrawRawImage(p, *static_cast<RawImage*>(g), v.alpha);
                    break;
                case GraphicKind::Text:
                    DrawText(p, *static_cast<Text*>(g), v.alpha);
                    break;
            }
        }
    });
    // Removes the last visit's clip, which would otherwise cut the slots drawn after this canvas.
    p.SetClip({});
}

}  // namespace

// The sprite's rectangle in local units, around its own pivot rather than the transform's: 200 x
// 100 pixels at 100 per unit with a centred pivot spans -1 to 1 across and -0.5 to 0.5 up. On
// false, rc is left as it was.
bool SpriteRect(const SpriteRenderer& s, draworder::LocalRect& rc) {
    if (!s.sprite || s.sprite->pixelsPerUnit <= 0) return false;
    float w = s.sprite->width() / s.sprite->pixelsPerUnit, h = s.sprite->height() / s.sprite->pixelsPerUnit;
    rc.l = -s.sprite->pivot.x * w;
    rc.b = -s.sprite->pivot.y * h;
    rc.r = rc.l + w;
    rc.t = rc.b + h;
    return true;
}

namespace {

void DrawSprite(Painter& p, const SpriteRenderer& s) {
    draworder::LocalRect rc;
    if (!SpriteRect(s, rc)) return;
    SDL_Texture* tex = p.TextureOf(s.sprite.get());
    if (!tex) return;
    // A flip swaps the corners the texture's edges go to.
    LocalToScreen m{*s.transform(), p.view()};
    SDL_FPoint q[4] = {m(rc.l, rc.b), m(rc.r, rc.b), m(rc.r, rc.t), m(rc.l, rc.t)};
    // Swapping corners mirrors the picture inside its rectangle, so a sprite with an off-centre
    // pivot stays in place when flipped.
    if (s.flipX) std::swap(q[0], q[1]), std::swap(q[3], q[2]);
    if (s.flipY) std::swap(q[0], q[3]), std::swap(q[1], q[2]);
    p.Quad(tex, q, {}, ToSdl(s.color), false, &s.sprite->baked());
}

// Draws the trail as a ribbon in screen space, two vertices per point, one on either side of the
// path. Width and colour run from the start values at the newest point to the end values at the
// oldest.
void DrawTrail(Painter& p, const TrailRenderer& trail) {
    struct Pt {
        Vector3 pos;
        float age;  // 0 newest .. 1 oldest
    };
    std::vector<Pt> pts;
    const double now = Time::time;
    // The lower bound keeps the age division below from dividing by zero.
    const float life = std::max(trail.time, 1e-4f);
    for (auto& q : trail.points())
        pts.push_back({q.position, std::clamp(static_cast<float>((now - q.born) / life), 0.f, 1.f)});
    if (trail.emitting && trail.transform()) {
        Vector3 head = trail.transform()->position();
        // Joins the ribbon to the object's present position, unless the last point is already
        // within 0.0001 units of it.
        if (pts.empty() || (pts.back().pos - head).sqrMagnitude() > 1e-8f) pts.push_back({head, 0});
    }
    if (pts.size() < 2) return;
    std::vector<SDL_Vertex> vs;
    std::vector<int> idx;
    const View& v = p.view();
    for (size_t i = 0; i < pts.size(); ++i) {
        SDL_FPoint s = v.ToScreen(pts[i].pos);
        // The direction at a point runs from its previous neighbour to its next one, which smooths
        // the bends; an end point stands in for its own lacking neighbour. Where the two coincide,
        // the normal falls back to (0, 1).
        SDL_FPoint a = v.ToScreen(pts[i > 0 ? i - 1 : i].pos);
        SDL_FPoint b = v.ToScreen(pts[i + 1 < pts.size() ? i + 1 : i].pos);
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        float nx = len > 1e-5f ? -dy / len : 0, ny = len > 1e-5f ? dx / len : 1;
        // Widths 0.2 to 0 at age 0.5 and 100 pixels per unit give 5 pixels to each side.
        float half = (trail.startWidth + (trail.endWidth - trail.startWidth) * pts[i].age) * v.ppu / 2;
        SDL_Color c = ToSdl(LerpColor(trail.startColor, trail.endColor, pts[i].age));
        vs.push_back({{s.x + nx * half, s.y + ny * half}, c, {0, 0}});
        vs.push_back({{s.x - nx * half, s.y - ny * half}, c, {0, 0}});
        if (i > 0) {
            int k = static_cast<int>(i) * 2;
            // Two triangles between this pair of vertices and the one before: for i = 1 they are
            // 0, 1, 2 and 1, 3, 2.
            for (int j : {k - 2, k - 1, k, k - 1, k + 1, k}) idx.push_back(j);
        }
    }
    p.Geometry(nullptr, vs.data(), static_cast<int>(vs.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawParticles(Painter& p, const ParticleSystem& ps) {
    if (ps.particles().empty()) return;
    SDL_Texture* tex = p.TextureOf(ps.texture.get());
    const View& v = p.view();
    for (auto& q : ps.particles()) {
        // k is the spent part of the particle's life. Over it the size falls to half and the alpha
        // to zero; a particle without a lifetime counts as spent and so is transparent.
        float k = q.life > 0 ? std::clamp(q.age / q.life, 0.f, 1.f) : 1.f;
        float half = ps.startSize * (1 - 0.5f * k) * v.ppu / 2;
        Color c = ps.startColor;
        c.a *= 1 - k;
        SDL_FPoint s = v.ToScreen(q.position);
        // Built straight in pixels, so particles always face the screen upright. Screen y grows
        // downwards, which makes + half the bottom edge.
        SDL_FPoint quad[4] = {{s.x - half, s.y + half},
                              {s.x + half, s.y + half},
                              {s.x + half, s.y - half},
                              {s.x - half, s.y - half}};
        p.Quad(tex, quad, {}, ToSdl(c), false, ps.texture ? &ps.texture->baked() : nullptr);
    }
}

}  // namespace

// Paints in the order given, so slots must come sorted back to front. The casts rely on kind
// matching the component's real class, and the slots hold plain pointers, so their objects have to
// live until this returns.
void DrawSlots(Painter& painter, const std::vector<draworder::Slot>& slots) {
    for (const draworder::Slot& s : slots) {
        switch (s.kind) {
            case draworder::Slot::Kind::Canvas:
                DrawCanvas(painter, *static_cast<Canvas*>(s.comp));
                break;
            case draworder::Slot::Kind::Sprite:
                DrawSprite(painter, *static_cast<SpriteRenderer*>(s.comp));
                break;
            case draworder::Slot::Kind::Trail:
                DrawTrail(painter, *static_cast<TrailRenderer*>(s.comp));
                break;
            case draworder::Slot::Kind::Particles:
                DrawParticles(painter, *static_cast<ParticleSystem*>(s.comp));
                break;
            case draworder::Slot::Kind::Loose:
                break;
        }
    }
}

}  // namespace engine
