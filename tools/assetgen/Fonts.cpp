/*
 * Picks the lettering family once through fontconfig, applies it to cairo contexts and releases
 * the font caches at the end.
 */
#include "Fonts.h"

#include <fontconfig/fontconfig.h>

namespace {
std::string findFamily() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Comfortaa:bold"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family = "DejaVu Sans";
    FcChar8* found = nullptr;
    // Fontconfig returns its nearest match even when the family is missing, so the name must be
    // compared. The string belongs to the match and is read before that is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(found)) == "Comfortaa")
        family = "Comfortaa";
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}
}  // namespace

const std::string& roundedFamily() {
    static const std::string family = findFamily();
    return family;
}

void selectRoundedFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, roundedFamily().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

void releaseFonts() {
    // Cairo must let go of its cached fonts before fontconfig shuts down.
    cairo_debug_reset_static_data();
    FcFini();
}
