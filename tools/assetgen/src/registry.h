// What every picture module uses to put its outputs into the job graph.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "jobs.h"

namespace velmora::art {

using DrawFn = std::function<void(cairo_t* cr, int w, int h)>;

struct Registry {
    JobGraph& graph;
    std::string source_dir;
    std::string font_dir;

    // Declares a module and the source files (relative to tools/assetgen/src)
    // whose text enters its keys; the shared drawing code is always included.
    void module(const std::string& name, std::vector<std::string> files, bool uses_text = false);
    int add(const std::string& out, const std::string& module, const std::string& params, JobFn fn,
            std::vector<int> deps = {});
    // A picture of w x h drawn by `draw`, written as PNG.
    int picture(const std::string& out, const std::string& module, const std::string& params, int w, int h,
                DrawFn draw);
    // The lighter variant of a PNG: scaled by `factor`.
    int downscale(int src, const std::string& out, double factor);
    // A WebP made from a PNG job with cwebp.
    int webp(int src, const std::string& out, int quality);
};

// Each module adds its jobs.
void register_font(Registry& r);
void register_dog(Registry& r);
void register_rooms(Registry& r);
void register_ui(Registry& r);
void register_items(Registry& r);
void register_scenes(Registry& r);
void register_book(Registry& r);
void register_intro(Registry& r);
void register_theme(Registry& r);
// Contact sheets for every folder of PNG outputs; call last.
void register_review(Registry& r);

std::string tool_version(const std::string& command);

}  // namespace velmora::art
