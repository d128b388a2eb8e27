/*
 * Lays out one paragraph of text with Pango on a Cairo context taken from a surface, then measures
 * or draws it. MakeLayout builds each layout fresh: a Pango context tied to the Cairo context at
 * kFontDotsPerInch, so point sizes map to pixels at 96 DPI, with anti-aliasing switched on or off,
 * the font's description, underline and strike-out attributes, and the text made valid UTF-8.
 * Measuring and drawing both use the layout's logical pixel extents.
 */
#include "engine/draw/text.h"

#include <pango/pangocairo.h>

#include "engine/draw/cairo_handles.h"

namespace tarvik {
namespace {

// Each GObject created here starts with one reference, which the deleter drops.
struct GObjectDeleter {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
template <class T>
using GObject = std::unique_ptr<T, GObjectDeleter>;

struct AttrListDeleter {
    void operator()(PangoAttrList* list) const noexcept { pango_attr_list_unref(list); }
};
using AttrList = std::unique_ptr<PangoAttrList, AttrListDeleter>;

struct GStringDeleter {
    void operator()(gchar* text) const noexcept { g_free(text); }
};

// Pango takes its own reference to the attribute list, so releasing the local one at the end of
// the function is correct.
void SetEffects(PangoLayout* layout, const Font& font) {
    AttrList attributes(pango_attr_list_new());
    if (font.Underline) {
        pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if (font.StrikeOut) {
        pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
    }
    pango_layout_set_attributes(layout, attributes.get());
}

void SetText(PangoLayout* layout, std::string_view text) {
    // Invalid bytes are replaced, and the result is a newly allocated NUL-terminated copy, so the
    // view need not end in NUL and -1 can be passed as the length.
    std::unique_ptr<gchar, GStringDeleter> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    pango_layout_set_text(layout, valid.get(), -1);
}

GObject<PangoLayout> MakeLayout(cairo_t* cr, const Font& font, std::string_view text,
                                bool antialias) {
    // An unloaded font gives an empty layout, which every caller treats as failure.
    if (!font) {
        return {};
    }
    GObject<PangoContext> context(pango_cairo_create_context(cr));
    pango_cairo_context_set_resolution(context.get(), kFontDotsPerInch);
    FontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(),
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    pango_cairo_context_set_font_options(context.get(), options.get());
    GObject<PangoLayout> layout(pango_layout_new(context.get()));
    pango_layout_set_font_description(layout.get(), font.Description.get());
    // In single-paragraph mode, line breaks in the text are shown as glyphs instead of starting
    // new lines.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    SetEffects(layout.get(), font);
    SetText(layout.get(), text);
    return layout;
}

PangoRectangle LogicalBox(PangoLayout* layout) {
    PangoRectangle logical{};
    // Only the logical box is read. Its x and y are offsets from the layout origin and need not be
    // zero.
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical;
}

}  // namespace

// The surface supplies only a Cairo context. An empty TextSize comes back when the surface or the
// font is missing.
TextSize MeasureText(const Surface& surface, const Font& font, std::string_view text,
                     bool antialias) {
    CairoContext cr = StartDrawing(surface);
    if (!cr) {
        return {};
    }
    GObject<PangoLayout> layout = MakeLayout(cr.get(), font, text, antialias);
    if (!layout) {
        return {};
    }
    const PangoRectangle logical = LogicalBox(layout.get());
    return {logical.width, logical.height};
}

bool DrawTextOnBackground(Surface& surface, const Font& font, std::string_view text, int x, int y,
                          Rgba textColor, Rgba backColor) {
    CairoContext cr = StartDrawing(surface);
    if (!cr) {
        return false;
    }
    GObject<PangoLayout> layout = MakeLayout(cr.get(), font, text, false);
    if (!layout) {
        return false;
    }
    // A copy operator over binary coverage leaves only the two colours.
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    const PangoRectangle logical = LogicalBox(layout.get());
    SetSourceColor(cr.get(), backColor);
    // The background box is shifted by the logical box's own offset, so it covers exactly the area
    // the layout occupies when drawn from (x, y).
    cairo_rectangle(cr.get(), x + logical.x, y + logical.y, logical.width, logical.height);
    cairo_fill(cr.get());
    SetSourceColor(cr.get(), textColor);
    // The layout's top-left corner goes at the current point.
    cairo_move_to(cr.get(), x, y);
    pango_cairo_show_layout(cr.get(), layout.get());
    return DrawingSucceeded(cr);
}

// Drawn with the default OVER operator and gray anti-aliasing, so glyph edges blend into what is
// already there.
bool DrawTextAntialiased(Surface& surface, const Font& font, std::string_view text, int x, int y,
                         Rgba textColor) {
    CairoContext cr = StartDrawing(surface);
    if (!cr) {
        return false;
    }
    GObject<PangoLayout> layout = MakeLayout(cr.get(), font, text, true);
    if (!layout) {
        return false;
    }
    SetSourceColor(cr.get(), textColor);
    cairo_move_to(cr.get(), x, y);
    pango_cairo_show_layout(cr.get(), layout.get());
    return DrawingSucceeded(cr);
}

}  // namespace tarvik
