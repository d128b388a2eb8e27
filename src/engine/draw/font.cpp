/*
 * Checks through fontconfig that a font family name resolves to that family, and builds a Pango
 * font description for watermark text from a request. FontFamilyResolves applies the
 * configuration's substitutions to a pattern for the family and matches a font. It accepts the
 * match only when the matched family is the request or one of its strongly or equally bound
 * substitutes, so a generic fallback does not count. LoadFont runs that check first, then sets the
 * family, the clamped size, the weight and the style.
 */
#include "engine/draw/font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <algorithm>
#include <vector>

namespace tarvik {
namespace {

struct PatternDeleter {
    // Lets Pattern destroy its FcPattern when it goes out of scope, on every return path.
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The pointer is valid only while the string lives unchanged.
const FcChar8* FcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// The families the configuration binds to the request: the request itself
// and its declared substitutes (strong or same bindings). The generic
// fallbacks are bound weakly.
std::vector<std::string> DeclaredFamilies(FcPattern* substituted) {
    std::vector<std::string> families;
    FcPatternIter it;
    // Walks every object of the substituted pattern; only the family object contributes names.
    FcPatternIterStart(substituted, &it);
    do {
        const char* object = FcPatternIterGetObject(substituted, &it);
        if (object == nullptr || FcStrCmp(reinterpret_cast<const FcChar8*>(object),
                                          reinterpret_cast<const FcChar8*>(FC_FAMILY)) != 0) {
            continue;
        }
        const int count = FcPatternIterValueCount(substituted, &it);
        for (int i = 0; i < count; ++i) {
            FcValue value;
            FcValueBinding binding;
            if (FcPatternIterGetValue(substituted, &it, i, &value, &binding) == FcResultMatch &&
                value.type == FcTypeString && binding != FcValueBindingWeak) {
                families.emplace_back(reinterpret_cast<const char*>(value.u.s));
            }
        }
    } while (FcPatternIterNext(substituted, &it));
    return families;
}

// Whether any family name of the matched font is one of the declared ones.
bool MatchIsDeclared(FcPattern* match, const std::vector<std::string>& declared) {
    FcChar8* name = nullptr;
    // Tries the match's family names at index 0, 1 and on until fontconfig has no more; names are
    // compared without regard to case.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        for (const std::string& family : declared) {
            if (FcStrCmpIgnoreCase(name, FcText(family)) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void FontDescriptionDeleter::operator()(PangoFontDescription* description) const noexcept {
    pango_font_description_free(description);
}

bool FontFamilyResolves(const std::string& family) {
    // An empty name never resolves.
    if (family.empty()) {
        return false;
    }
    Pattern pattern(FcPatternCreate());
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family)) ||
        !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
        return false;
    }
    // Fills in the remaining default properties before matching.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    // The declared families come from the substituted request pattern, not from the match, and a
    // failed match gives false.
    return match && MatchIsDeclared(match.get(), DeclaredFamilies(pattern.get()));
}

Font LoadFont(const FontRequest& request) {
    // A size of zero or less, or a family that does not resolve, gives an empty Font.
    if (request.Points <= 0 || !FontFamilyResolves(request.Family)) {
        return {};
    }
    Font font;
    font.Description.reset(pango_font_description_new());
    pango_font_description_set_family(font.Description.get(), request.Family.c_str());
    // Points are capped at kMaxFontPoints and then scaled by PANGO_SCALE (1024), so 12 points
    // becomes 12288.
    pango_font_description_set_size(font.Description.get(),
                                    std::min(request.Points, kMaxFontPoints) * PANGO_SCALE);
    pango_font_description_set_weight(font.Description.get(),
                                      request.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.Description.get(),
                                     request.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Underline and strike-out are not part of a Pango font description, so they travel in the
    // Font beside it.
    font.Underline = request.Underline;
    font.StrikeOut = request.StrikeOut;
    return font;
}

}  // namespace tarvik
