// The page, written as text in one pass, its sections in the order a reader
// wants them. Self-contained: inline style and SVG pictures, nothing loaded.
// The surfaces share one colour scale, viridis, which readers with any
// common colour-vision deficiency can follow, printed in grey too; where no
// rule fires is hatched grey, never a colour of the scale.
#include "view/page.h"

#include "view/drawing.h"
#include "view/sections.h"

#include <string_view>

namespace {

// Order matters here, because rules of equal weight are settled by which comes last: the print
// block has to follow the screen rules it undoes, such as the 560px least width of .scroll svg. Of
// the four backgrounds of .scroller, the two white fades move with the content and cover the two
// shadows, which stay put, so a shadow shows only on a side with more to scroll to. The --columns
// that .panel-row reads is set on .matrix by panel_matrix. A slider has 8px on each side, so its
// 308px limit matches the 324px of .live-plot: 324 - 2 * 8 = 308.
constexpr std::string_view style = R"(
table.made { border-collapse: collapse; font-size: 0.9em; }
table.made th { text-align: left; font-weight: normal; color: #555;
                padding: 0.1em 1em 0.1em 0; vertical-align: top; white-space: nowrap; }
table.made td { padding: 0.1em 0; overflow-wrap: anywhere; }
code { font-size: 0.95em; }
.scroller { overflow-x: auto;
  background: linear-gradient(to right, #fff 30%, rgba(255,255,255,0)) left / 2em 100%,
    linear-gradient(to left, #fff 30%, rgba(255,255,255,0)) right / 2em 100%,
    radial-gradient(farthest-side at 0 50%, rgba(0,0,0,0.3), rgba(0,0,0,0)) left / 1em 100%,
    radial-gradient(farthest-side at 100% 50%, rgba(0,0,0,0.3), rgba(0,0,0,0)) right / 1em 100%;
  background-repeat: no-repeat;
  background-attachment: local, local, scroll, scroll; }
.scroll-cue { display: none; margin: 0.2em 0; font-size: 0.85em; color: #555; }
.matrix { display: grid; gap: 0.5em; min-width: min-content; }
.panel-row { display: grid; gap: 0.5em 1em;
             grid-template-columns: repeat(var(--columns), max-content); }
.panel-row svg { max-width: none; }
.panel-row figure { margin: 0; }
details summary { cursor: pointer; font-weight: bold; margin: 0.5em 0; }
body { font-family: system-ui, sans-serif; color: #222; background: #fff;
       margin: 0 auto; padding: 1em; max-width: 72em; line-height: 1.4; }
h1 { font-size: 1.5em; margin: 0.2em 0; }
h2 { font-size: 1.2em; border-bottom: 1px solid #ccc; margin-top: 1.6em; }
table.counts { border-collapse: collapse; }
table.counts td { padding: 0.1em 0.8em 0.1em 0; }
table.counts td.number { text-align: right; font-variant-numeric: tabular-nums;
                         white-space: nowrap; }
figure { margin: 0.8em 0; break-inside: avoid; page-break-inside: avoid; }
svg { max-width: 100%; height: auto; font-family: system-ui, sans-serif; }
.pictures { display: grid; gap: 0.5em 1.5em;
            grid-template-columns: repeat(auto-fill, minmax(19em, 1fr)); }
.pictures figure { margin: 0; }
.scroll svg { min-width: 560px; }
pre { white-space: pre-wrap; overflow-wrap: anywhere; background: #f6f6f6;
      padding: 0.5em; font-size: 0.9em; }
ol.files { overflow-wrap: anywhere; }
.live-inputs { display: grid; gap: 0.5em 1.5em;
               grid-template-columns: repeat(auto-fill, minmax(18em, 1fr)); }
.live-input label { font-weight: bold; }
.live-input input[type=number] { width: 10em; font: inherit; }
.live-input input[type=range] { display: block; width: calc(100% - 16px);
                                max-width: 308px; margin: 0.3em 8px 0; }
.live-terms { margin: 0.2em 0; font-size: 0.85em; color: #555; }
.live-held { margin: 0.2em 0 0.6em; font-size: 0.9em; }
.live-plot { display: block; width: 100%; max-width: 324px; height: auto; }
#answer { font-size: 1.1em; font-weight: bold; }
#live-rules ul { padding-left: 1.2em; margin: 0.3em 0; font-size: 0.9em;
                 overflow-wrap: anywhere; }
.live-conflict { color: #a00; }
svg.live-panel { cursor: crosshair; }
#live-toast { position: fixed; bottom: 0.5em; left: 50%; transform: translateX(-50%);
              background: #222; color: #fff; padding: 0.4em 0.8em; max-width: 90vw;
              border-radius: 0.3em; text-decoration: none; font-size: 0.9em; }
#live-toast[hidden] { display: none; }
@media print {
  input[type=range], #live-toast { display: none !important; }
  body { max-width: none; padding: 0; font-size: 10pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  section { break-before: auto; }
  h2, h3 { break-after: avoid; }
  .scroller { overflow: visible; background: none; }
  .scroll-cue { display: none !important; }
  .scroll svg { min-width: 0; }
  .matrix { min-width: 0; display: flex; flex-wrap: wrap; gap: 0.5em 1em; }
  .panel-row { display: contents; }
  .panel-row svg { max-width: 100%; }
  .screen-only { display: none; }
  details > summary { list-style: none; }
}
@media print { details::details-content { content-visibility: visible; display: contents; } }
)";

} // namespace

// Joins the page from strings that the section functions return, and escapes nothing itself, so
// text from outside must already be escaped when a section hands it over. surface_style,
// surface_section and surface_geometry each build their own Surface_Drawing; given the same view
// and scale they reach the same margins and widths, which keeps the scroll cue's breakpoint and
// the geometry passed to the scripts true to the panels drawn.
std::string page_text(const View& view) {
    // Worked out once and handed to each part that paints, so that one answer has one colour all
    // over the page.
    const Colour_Scale scale = colour_scale(view.controller);
    // The charset comes first because browsers look for it only in the first 1024 bytes, which the
    // style would overrun. surface_style has to follow style: its .matrix-cue rule weighs the same
    // as .scroll-cue's display: none and wins only by coming later. With three columns and a
    // widest panel of 300, for example, it shows the cue up to 3 * (300 + 16) + 16 = 964px.
    return "<!DOCTYPE html>\n<html lang='en'>\n<head>\n<meta charset='utf-8'>\n"
           "<meta name='viewport' content='width=device-width, initial-scale=1'>\n"
           "<title>Rule base and the controller it makes</title>\n<style>" +
           std::string(style) + surface_style(view, scale) +
           "</style>\n</head>\n<body>\n" + shared_definitions() +
           "<h1>Rule base and the controller it makes</h1>\n" + made_section(view) +
           live_section(view) + glance_section(view, scale) +
           surface_section(view, scale) + conflict_section(view) +
           membership_section(view, scale) +
           live_scripts(view, surface_geometry(view, scale)) + "</body>\n</html>\n";
}
