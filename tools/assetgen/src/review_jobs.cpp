// Contact sheets for review: one per folder of generated pictures, written
// beside the tree (not shipped).
#include <algorithm>
#include <cmath>
#include <map>

#include "registry.h"

namespace velmora::art {

// Scans the jobs already in the graph, groups the PNG outputs under assets/ by folder, and adds
// one job per folder that lays the pictures out in a labelled grid. The pictures are passed as
// dependencies, so the job reads the finished files through ctx.inputs. Modules registered after
// this call get no sheet. The title doubles as the job's params, and fonts count as sources
// because the title and labels are drawn as text.
void register_review(Registry& r) {
    r.module("review", {"review_jobs.cpp"}, true);
    std::map<std::string, std::vector<int>> folders;
    size_t n = r.graph.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& out = r.graph.job(int(i)).out;
        if (out.size() < 4 || out.compare(out.size() - 4, 4, ".png") != 0) continue;
        if (out.rfind("assets/", 0) != 0) continue;
        // The map keeps folders sorted by name, and ids within a folder stay in the order of
        // registration.
        folders[out.substr(0, out.find_last_of('/'))].push_back(int(i));
    }
    for (auto& [folder, all_ids] : folders) {
        // long folders (the intro) are shown one frame in every `step`
        size_t step = all_ids.size() > 120 ? (all_ids.size() + 59) / 60 : 1;
        std::vector<int> ids;
        // Above 120 pictures the step is the count divided by 60, rounded up, so at most 60 are
        // shown: 121 pictures give step 3 and 41 shown, 600 give step 10 and 60 shown.
        for (size_t i = 0; i < all_ids.size(); i += step) ids.push_back(all_ids[i]);
        // Drops the leading "assets/" and flattens the rest, so assets/textures/backgrounds
        // becomes textures.backgrounds and the sheets share one directory.
        std::string name = folder.substr(7);
        std::replace(name.begin(), name.end(), '/', '.');
        std::vector<std::string> labels;
        for (int id : ids) {
            const std::string& o = r.graph.job(id).out;
            labels.push_back(o.substr(o.find_last_of('/') + 1));
        }
        std::string title = folder + " (" + std::to_string(all_ids.size()) +
                            (step > 1 ? ", every " + std::to_string(step) + "th shown)" : ")");
        r.add("asset-review/" + name + ".png", "review", title,
              [labels, title](const JobContext& ctx, const std::string& tmp) {
                  size_t count = ctx.inputs.size();
                  // 20 pictures give 8 columns and 3 rows of 200-pixel cells, a sheet of 1672 x
                  // 730. Up to 16 pictures use no more than 6 columns.
                  int cols = count > 48 ? 12 : (count > 16 ? 8 : std::max<int>(1, std::min<int>(count, 6)));
                  int rows = int((count + cols - 1) / cols);
                  const int cell = count > 48 ? 150 : 200, pad = 8, head = 44, lab = 18;
                  int W = cols * (cell + pad) + pad, H = head + rows * (cell + lab + pad) + pad;
                  Canvas c = make_canvas(W, H);
                  cairo_t* cr = c.cr.get();
                  set(cr, hex(0xf5e9d4));
                  cairo_paint(cr);
                  text(cr, title, pad, 30, 22, Font::bold, pal::ink, 0);
                  for (size_t i = 0; i < count; ++i) {
                      int x = pad + int(i % cols) * (cell + pad), y = head + int(i / cols) * (cell + lab + pad);
                      // a checker behind transparent pictures
                      set(cr, hex(0xfdf6ea));
                      cairo_rectangle(cr, x, y, cell, cell);
                      cairo_fill(cr);
                      Surface s = load_png(ctx.inputs[i]);
                      if (s) {
                          double iw = cairo_image_surface_get_width(s.get()), ih = cairo_image_surface_get_height(s.get());
                          // The smaller ratio fits the whole picture in its cell and also enlarges
                          // small ones. In a 200 cell, 1280 x 720 becomes 200 x 112.5, centred
                          // with 43.75 above and below.
                          double k = std::min(cell / iw, cell / ih);
                          cairo_save(cr);
                          cairo_translate(cr, x + (cell - iw * k) / 2, y + (cell - ih * k) / 2);
                          cairo_scale(cr, k, k);
                          cairo_set_source_surface(cr, s.get(), 0, 0);
                          cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                          cairo_paint(cr);
                          cairo_restore(cr);
                      }
                      // Labels are matched to inputs by position, so both must follow the order of
                      // `ids`. A picture that fails to load leaves an empty cell with its label.
                      text(cr, labels[i], x + cell / 2.0, y + cell + 14, 12, Font::regular, pal::ink, 0.5);
                  }
                  return write_png(c, tmp);
              },
              ids);
    }
}

}  // namespace velmora::art
