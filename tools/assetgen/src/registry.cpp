// The helpers that turn drawing functions into cached jobs.
#include "registry.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace velmora::art {

namespace {
// Wraps drawing functions as jobs for the graph. A picture module names its sources through module
// and then adds outputs; picture, downscale and webp each build a function that writes to a given
// path and returns success, and hand it to add. The index from add is what later jobs pass as a
// dependency, whose file they read from ctx.inputs. Nothing is drawn while registering: the
// functions run later, from graph.run, so they hold their values by copy.
const std::vector<std::string> SHARED = {"canvas.h", "canvas.cpp", "frame_png.h", "frame_png.cpp", "registry.h", "registry.cpp"};
const char* FONT_FILES[] = {"600SemiBold/Nunito_600SemiBold.ttf", "800ExtraBold/Nunito_800ExtraBold.ttf",
                            "900Black/Nunito_900Black.ttf"};
}  // namespace

// Error output is merged in. If the shell can't find the command, the shell's own message is
// returned; an empty string means that the pipe could not be opened or nothing was printed.
std::string tool_version(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!p) return "";
    char buf[256];
    while (fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

// A module that draws text has to pass uses_text, or the font files would not be among its
// sources.
void Registry::module(const std::string& name, std::vector<std::string> files, bool uses_text) {
    std::vector<std::string> all;
    for (const auto& f : SHARED) all.push_back("tools/assetgen/src/" + f);
    for (const auto& f : files) all.push_back("tools/assetgen/src/" + f);
    if (uses_text)
        for (const char* f : FONT_FILES) all.push_back(font_dir + "/" + f);
    graph.set_module_sources(name, std::move(all));
}

int Registry::add(const std::string& out, const std::string& module, const std::string& params, JobFn fn,
                  std::vector<int> deps) {
    Job j;
    j.out = out;
    j.module = module;
    j.params = params;
    j.deps = std::move(deps);
    j.run = std::move(fn);
    return graph.add(std::move(j));
}

int Registry::picture(const std::string& out, const std::string& module, const std::string& params, int w, int h,
                      DrawFn draw) {
    // The graph can't look inside `draw`, so the size is spelled out here, and other values it
    // depends on belong in `params` or the module's sources.
    return add(out, module, params + " size=" + std::to_string(w) + "x" + std::to_string(h),
               [w, h, draw](const JobContext&, const std::string& tmp) {
                   Canvas c = make_canvas(w, h);
                   draw(c.cr.get(), w, h);
                   return write_png(c, tmp);
               });
}

int Registry::downscale(int src, const std::string& out, double factor) {
    char p[64];
    std::snprintf(p, sizeof p, "downscale=%.4f", factor);
    return add(out, "downscale", p,
               [factor](const JobContext& ctx, const std::string& tmp) {
                   Surface s = load_png(ctx.inputs.at(0));
                   if (!s) return false;
                   // Rounds to the nearest pixel and keeps at least 1: 45 at 0.25 is 11.25 and
                   // becomes 11.
                   int w = std::max(1, int(cairo_image_surface_get_width(s.get()) * factor + 0.5));
                   int h = std::max(1, int(cairo_image_surface_get_height(s.get()) * factor + 0.5));
                   Canvas c = make_canvas(w, h);
                   // Scaling by the rounded size, 11 / 45 in that example, makes the picture fill
                   // the canvas exactly, which `factor` would not.
                   cairo_scale(c.cr.get(), double(w) / cairo_image_surface_get_width(s.get()),
                               double(h) / cairo_image_surface_get_height(s.get()));
                   cairo_set_source_surface(c.cr.get(), s.get(), 0, 0);
                   // The filter belongs to the source pattern, so it must be set after the source
                   // surface.
                   cairo_pattern_set_filter(cairo_get_source(c.cr.get()), CAIRO_FILTER_GOOD);
                   cairo_paint(c.cr.get());
                   return write_png(c, tmp);
               },
               {src});
}

int Registry::webp(int src, const std::string& out, int quality) {
    // One string serves as the job's params and as the start of its command, so a new quality
    // changes both.
    std::string cmd = "cwebp -quiet -q " + std::to_string(quality) + " -m 6";
    return add(out, "webp", cmd,
               [cmd](const JobContext& ctx, const std::string& tmp) {
                   std::string full = cmd + " '" + ctx.inputs.at(0) + "' -o '" + tmp + "' >/dev/null 2>&1";
                   return std::system(full.c_str()) == 0 && std::filesystem::exists(tmp);
               },
               {src});
}

}  // namespace velmora::art
