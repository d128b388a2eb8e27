/*
 * Tests the watermark step, reached through Mark, which passes the watermark and frame settings,
 * the stored text and an opened font to WatermarkStep. Text tests draw on a grey picture with an
 * opaque magenta box and white glyphs, then locate the changed pixels with ChangedBox or BoxWhere.
 * The box edges and sizes are checked against position codes, offsets, frame insets, line breaks,
 * padding, opacities, antialiasing and rotation. The fixture opens its font in SetUp from the
 * current settings, so tests that change font fields call OpenFont again before drawing.
 * ImageWatermarkTest writes an opaque BMP and a half-transparent PNG to a scratch folder and
 * checks blending, greyscale, transparency and placement of picture watermarks.
 */
#include "engine/draw/watermark.h"
#include "engine/conversion.h"
#include "engine/drawing.h"
#include "engine/naming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/job.h"
#include "engine/bitmap_fixtures.h"
#include "support/fixtures.h"

namespace tarvik {
namespace {

using test_bitmaps::Clone;
using test_bitmaps::EngineTest;
using test_bitmaps::PixelFromTop;
using test_bitmaps::Rgb;
using test_bitmaps::SamePixels;
using test_bitmaps::ScratchFolder;
using test_bitmaps::SolidBitmap;

constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// The difference allowed is inclusive: with tolerance 3, channels 100 and 103 count as near.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The smallest rectangle holding every pixel that is not the background.
struct Box {
    // -1 marks a box with no pixel found. All four edges are set together, so Empty only needs to
    // check left.
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return left < 0; }
    // The edges are inclusive: left 10 and right 19 give a width of 10.
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "box(" << b.left << "," << b.top << " .. " << b.right << "," << b.bottom << ")";
}

template <class Pred>
Box BoxWhere(const Bitmap& b, Pred pred) {
    Box box;
    const int w = static_cast<int>(FreeImage_GetWidth(b.get()));
    const int h = static_cast<int>(FreeImage_GetHeight(b.get()));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!pred(PixelFromTop(b, x, y))) {
                continue;
            }
            if (box.Empty()) {
                box = {x, y, x, y};
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

Box ChangedBox(const Bitmap& b, Rgb background = kGrey) {
    // A pixel counts as changed when some channel differs from the background by more than 8; the
    // default background is the grey used by Draw.
    return BoxWhere(b, [background](const Rgb& c) { return !Near(c, background, 8); });
}

// (colour * alpha + background * (255 - alpha)) / 255, channel by channel.
Rgb Blend(Rgb color, Rgb background, int alpha) {
    auto mix = [alpha](int c, int bg) { return (c * alpha + bg * (255 - alpha)) / 255; };
    return {mix(color.r, background.r), mix(color.g, background.g), mix(color.b, background.b)};
}

// The watermark step as a run takes it: the groups of the settings, the
// text as stored, the run's font.
Bitmap Mark(Bitmap bitmap, int width, int height, const SettingsRecord& settings,
            const DrawingFont* font) {
    return WatermarkStep(std::move(bitmap), width, height, settings.Watermark, settings.Frame,
                         settings.Watermark.Text, font);
}

// A text watermark on an opaque magenta box, so the box can be measured.
class WatermarkTest : public EngineTest {
  protected:
    // Antialiasing is off, so glyph pixels take only the white and magenta colours. A padding of 0
    // makes the box hug the text. The test stops here if the font cannot be opened.
    void SetUp() override {
        EngineTest::SetUp();
        auto& w = settings_.Watermark;
        w.DoWatermark = 1;
        w.Text = "Sample";
        w.FontColor = "FFFFFF";
        w.TextOpacity = 255;
        w.BackColor = "FF00FF";
        w.BackOpacity = 255;
        w.TextAntialiasing = 0;
        w.TextPadding = 0;
        ASSERT_TRUE(OpenFont());
    }

    // The font is built from the current watermark settings and owned by font_. Changing the
    // family, size, style or effect has no effect on drawing until this is called again.
    bool OpenFont() {
        font_ = OpenWatermarkFont(settings_.Watermark);
        return font_ != nullptr;
    }

    // Each call draws on a fresh grey picture. The output is saved only when a name is given and
    // the step returned a bitmap.
    Bitmap Draw(int width, int height, const std::string& name = {}) {
        Bitmap out =
            Mark(SolidBitmap(static_cast<unsigned>(width), static_cast<unsigned>(height), kGrey),
                 width, height, settings_, font_.get());
        if (out && !name.empty()) {
            test::SaveForViewing(out, "watermark_" + std::string(name));
        }
        return out;
    }
    // Position is a code read by the step; offsets are in pixels from the chosen edge.
    void Place(int position, int offsetX, int offsetY) {
        auto& w = settings_.Watermark;
        w.TextPosition = static_cast<Byte>(position);
        w.TextXOffset = offsetX;
        w.TextYOffset = offsetY;
    }
    // Gives all four bands the same width; frame type 0 means no frame.
    void FrameOf(int type, int width) {
        auto& f = settings_.Frame;
        f.DoFrame = static_cast<Byte>(type);
        f.SolidLeft = f.SolidRight = f.SolidTop = f.SolidBottom = width;
    }

    WatermarkFont font_;
};

// The position codes follow a 3x3 grid read row by row: 0 top-left, 2 top-right, 4 centre, 5
// middle right, 6 bottom-left, 8 bottom-right. With a 10-pixel offset at bottom-right, the box's
// last column is 640-1-10 = 629. With frame type 1 and boundary 1, the 20-pixel band insets the
// box, putting its top-left at 20,20 and its bottom-right at 619,459. Boundary 0, or no frame,
// gives no inset. Middle right uses the X offset but stays vertically centred despite its Y offset
// of 20.
TEST_F(WatermarkTest, PositionsOffsetsAndTheFrameBoundary) {
    constexpr int kW = 640;
    constexpr int kH = 480;
    constexpr int kAny = -1;
    const struct {
        const char* name;
        int position, offsetX, offsetY;
        int frameType, boundary;
        int left, top, right, bottom;  // kAny where the edge is not fixed
        bool centred;
    } cases[] = {
        {"bottom_right", 8, 10, 10, 0, 0, kAny, kAny, 629, 469, false},
        {"centre_ignores_offsets", 4, 50, 50, 0, 0, kAny, kAny, kAny, kAny, true},
        {"top_left_in_frame", 0, 0, 0, 1, 1, 20, 20, kAny, kAny, false},
        {"bottom_right_in_frame", 8, 0, 0, 1, 1, kAny, kAny, 619, 459, false},
        {"boundary_image_ignores_frame", 0, 0, 0, 1, 0, 0, 0, kAny, kAny, false},
        {"no_frame_no_inset", 0, 0, 0, 0, 1, 0, 0, kAny, kAny, false},
        {"top_right", 2, 10, 20, 0, 0, kAny, 20, 629, kAny, false},
        {"bottom_left", 6, 10, 20, 0, 0, 10, kAny, kAny, 459, false},
        {"middle_right", 5, 10, 20, 0, 0, kAny, kAny, 629, kAny, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.position, c.offsetX, c.offsetY);
        FrameOf(c.frameType, 20);
        settings_.Watermark.TextBoundary = static_cast<Byte>(c.boundary);
        const Bitmap out = Draw(kW, kH, c.name);
        ASSERT_TRUE(out);
        EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
        const Box box = ChangedBox(out);
        ASSERT_FALSE(box.Empty());
        // The minimum sizes make sure the measured box is the watermark box and not a few stray
        // pixels.
        EXPECT_GT(box.Width(), 40) << box;
        EXPECT_GT(box.Height(), 15) << box;
        const int edges[4][2] = {
            {box.left, c.left}, {box.top, c.top}, {box.right, c.right}, {box.bottom, c.bottom}};
        for (const auto& [actual, wanted] : edges) {
            EXPECT_TRUE(wanted == kAny || actual == wanted) << box << " edge " << wanted;
        }
        if (c.centred) {
            EXPECT_EQ(box.left, (kW - box.Width()) / 2) << box;
            EXPECT_EQ(box.top, (kH - box.Height()) / 2) << box;
        }
        if (c.position == 5) {
            EXPECT_EQ(box.top, (kH - box.Height()) / 2) << box;
        }
    }
}

// The 1000-wide drawing is the uncut reference. On a 120-wide picture, both top-left and top-right
// placements must fill columns 0..119 with exactly the reference's leftmost pixels, so the box
// keeps its left end even when anchored at the right.
TEST_F(WatermarkTest, ABoxWiderThanTheImageIsCutFromItsLeftEnd) {
    settings_.Watermark.Text = "A watermark text far wider than the picture";
    Place(0, 0, 0);
    const Bitmap wide = Draw(1000, 60);
    const Box full = ChangedBox(wide);
    ASSERT_GT(full.Width(), 120);
    for (const int position : {0, 2}) {
        SCOPED_TRACE(position);
        Place(position, 0, 0);
        const Bitmap cut = Draw(120, 60, "cut_at_" + std::to_string(position));
        const Box box = ChangedBox(cut);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.right, 119);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                ASSERT_EQ(PixelFromTop(cut, x, y), PixelFromTop(wide, x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(WatermarkTest, ALayerPushedOutOfTheImageIsNotDrawn) {
    const struct {
        int position, offsetX, offsetY;
    } cases[] = {{0, -5, 0}, {0, 0, -1}, {8, -10, 10}, {8, 10, -10}, {0, 700, 0}, {0, 0, 500}};
    const Bitmap original = SolidBitmap(640, 480, kGrey);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.offsetX << "/" << c.offsetY);
        Place(c.position, c.offsetX, c.offsetY);
        const Bitmap out = Draw(640, 480);
        ASSERT_TRUE(out);
        EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
        EXPECT_TRUE(SamePixels(out.get(), original.get()));
    }
}

// Settings at the ends of their range: the geometry must neither overflow
// (the sanitizer build checks that) nor draw anywhere outside the image.
TEST_F(WatermarkTest, ExtremePaddingsLeadingsAndOffsetsStayInside) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        const char* what;
        int padding, leading, offsetX, offsetY, frame, position;
        bool drawn;
    } cases[] = {
        {"largest padding", kMax, 0, 0, 0, 0, 0, false},
        {"smallest padding", kMin, 0, 0, 0, 0, 0, false},
        {"largest leading", 0, kMax, 0, 0, 0, 0, false},
        {"smallest leading", 0, kMin, 0, 0, 0, 0, false},
        {"largest offsets", 0, 0, kMax, kMax, 0, 8, false},
        {"smallest offsets", 0, 0, kMin, kMin, 0, 8, false},
        {"smallest offsets at the top left", 0, 0, kMin, kMin, 0, 0, false},
        {"largest frame bands", 0, 0, 0, 0, kMax, 0, false},
        {"smallest frame bands, centred: the sums come back inside", 0, 0, 0, 0, kMin, 4, true},
        {"ordinary values still draw", 4, 2, 10, 10, 0, 8, true},
    };
    settings_.Watermark.Text = "two%eol%lines";
    settings_.Watermark.TextBoundary = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = settings_.Watermark;
        w.TextPadding = c.padding;
        w.FontLeading = c.leading;
        Place(c.position, c.offsetX, c.offsetY);
        // A frame value of 0 also turns the frame off, while any other value uses type 1 with that
        // width on every side.
        FrameOf(c.frame == 0 ? 0 : 1, c.frame);
        const Bitmap out = Draw(200, 100);
        ASSERT_TRUE(out);
        EXPECT_EQ(FreeImage_GetWidth(out.get()), 200u);
        EXPECT_EQ(FreeImage_GetHeight(out.get()), 100u);
        EXPECT_EQ(ChangedBox(out).Empty(), !c.drawn);
    }
}

// The watermark step blends a layer over the image into a new bitmap, as
// the frame step does: both write the resolution of a new bitmap.
TEST_F(WatermarkTest, FrameAndWatermarkGiveTheSameResolution) {
    // A fresh bitmap's resolution must differ from 11811, otherwise the equality checks below
    // would pass without showing that the source resolution was dropped.
    const Bitmap fresh(FreeImage_Allocate(1, 1, 24));
    const unsigned newX = FreeImage_GetDotsPerMeterX(fresh.get());
    ASSERT_NE(newX, 11811u);
    // Returns a new bitmap on each call, since each step consumes its input.
    const auto at300dpi = [] {
        Bitmap b = SolidBitmap(300, 200, kGrey);
        FreeImage_SetDotsPerMeterX(b.get(), 11811);
        FreeImage_SetDotsPerMeterY(b.get(), 11811);
        return b;
    };
    // The frame step runs with the watermark off, and the watermark step runs with the frame off,
    // so each result comes from one step alone.
    FrameOf(1, 10);
    settings_.Watermark.DoWatermark = 0;
    const Bitmap framed = FrameStep(at300dpi(), 300, 200, settings_.Frame);
    settings_.Frame.DoFrame = 0;
    settings_.Watermark.DoWatermark = 1;
    const Bitmap marked = Mark(at300dpi(), 300, 200, settings_, font_.get());
    ASSERT_TRUE(framed && marked);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(framed.get()), newX);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(marked.get()), newX);
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(marked.get()), FreeImage_GetDotsPerMeterY(framed.get()));
}

TEST_F(WatermarkTest, SeveralLinesAreSplitAtTheLineBreakInAnyCase) {
    // Leading is added once between two lines: if one line of "Ab" is 20 high, two lines give
    // 2*20+6 = 46.
    settings_.Watermark.FontLeading = 6;
    Place(0, 0, 0);
    settings_.Watermark.Text = "Ab";
    const int lineHeight = ChangedBox(Draw(640, 480)).Height();
    ASSERT_GT(lineHeight, 10);

    const struct {
        const char* name;
        int alignment;
    } cases[] = {{"two_lines_left", 0}, {"two_lines_centred", 1}, {"two_lines_right", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.Watermark.Text = "Ab%EOL%A much wider second line";
        settings_.Watermark.TextAlignment = static_cast<Byte>(c.alignment);
        const Bitmap out = Draw(640, 480, c.name);
        const Box box = ChangedBox(out);
        EXPECT_EQ(box.Height(), 2 * lineHeight + 6) << box;
        // The glyphs of the short first line, found by their colour.
        const Box firstLine = BoxWhere(out, [](const Rgb& px) { return px.g > 200; });
        // With position 0 and no offsets the box starts at 0,0, so the first lineHeight rows and
        // box.Width() columns cover the first line. This finds the horizontal extent of the short
        // first line's glyphs.
        const Box glyphs = [&] {
            Box b;
            const int w = box.Width();
            for (int y = 0; y < lineHeight; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (PixelFromTop(out, x, y).g > 200) {
                        b.left = b.Empty() ? x : std::min(b.left, x);
                        b.right = std::max(b.right, x);
                        b.top = 0;
                    }
                }
            }
            return b;
        }();
        ASSERT_FALSE(firstLine.Empty());
        ASSERT_FALSE(glyphs.Empty());
        // For left alignment the glyphs start near x 0. For centred, left plus right is near
        // box.right, so the glyph centre is near the box centre. For right, the glyphs end near
        // box.right.
        const int slack = 3;  // side bearings of the glyphs
        if (c.alignment == 0) {
            EXPECT_LE(glyphs.left, slack);
        } else if (c.alignment == 1) {
            EXPECT_NEAR(glyphs.left + glyphs.right, box.right, 2 * slack);
        } else {
            EXPECT_GE(glyphs.right, box.right - slack);
        }
    }
    // The line-break token is matched in any letter case.
    for (const char* text : {"Ab%eol%Ab", "Ab%EoL%Ab"}) {
        settings_.Watermark.Text = text;
        EXPECT_EQ(ChangedBox(Draw(640, 480)).Height(), 2 * lineHeight + 6) << text;
    }
}

TEST_F(WatermarkTest, EmptyLinesAndPadding) {
    Place(0, 0, 0);
    settings_.Watermark.Text = "";
    // An empty text must change no pixel.
    EXPECT_TRUE(ChangedBox(Draw(200, 100)).Empty());  // an empty layer is no layer
    settings_.Watermark.Text = "Ab";
    const Box tight = ChangedBox(Draw(200, 100));
    // Several lines give a box at least 10 wide, even when they are empty.
    settings_.Watermark.Text = "%eol%";
    const Box empty = ChangedBox(Draw(200, 100, "empty_lines"));
    EXPECT_EQ(empty.Width(), 10);
    EXPECT_EQ(empty.Height(), 2 * tight.Height());

    settings_.Watermark.Text = "Ab";
    // A padding of 7 is added on each side, so the box grows by 14 in each direction and the
    // glyphs start at least 7 pixels in.
    settings_.Watermark.TextPadding = 7;
    const Bitmap padded = Draw(200, 100, "padding");
    const Box box = ChangedBox(padded);
    EXPECT_EQ(box.Width(), tight.Width() + 14);
    EXPECT_EQ(box.Height(), tight.Height() + 14);
    const Box glyphs = BoxWhere(padded, [](const Rgb& px) { return px.g > 200; });
    EXPECT_GE(glyphs.left, 7);
    EXPECT_GE(glyphs.top, 7);
}

// With the back opacity at 0, no magenta may appear but white glyphs must. With the text opacity
// at 0 and an opaque box, every changed pixel must be magenta, and the magenta region starts at
// the box's left edge.
TEST_F(WatermarkTest, OpacitiesOfTheBoxAndTheGlyphs) {
    settings_.Watermark.TextAntialiasing = 1;
    Place(0, 10, 10);
    auto isMagenta = [](const Rgb& c) { return c.r > 200 && c.g < 60 && c.b > 200; };
    auto isWhite = [](const Rgb& c) { return Near(c, kWhite, 6); };

    settings_.Watermark.BackOpacity = 0;
    const Bitmap glyphsOnly = Draw(320, 120, "back_opacity_0");
    EXPECT_TRUE(BoxWhere(glyphsOnly, isMagenta).Empty());
    EXPECT_FALSE(BoxWhere(glyphsOnly, isWhite).Empty());

    settings_.Watermark.BackOpacity = 255;
    settings_.Watermark.TextOpacity = 0;
    const Bitmap boxOnly = Draw(320, 120, "text_opacity_0");
    const Box box = ChangedBox(boxOnly);
    ASSERT_FALSE(box.Empty());
    EXPECT_TRUE(BoxWhere(boxOnly, [&](const Rgb& c) {
                    return !Near(c, kGrey, 8) && !isMagenta(c);
                }).Empty());
    EXPECT_EQ(BoxWhere(boxOnly, isMagenta).left, box.left);
}

// Counts pixels inside the box that are neither magenta nor white within 3. Plain text must have
// none of these, while antialiased text must have more than 20 in-between shades.
TEST_F(WatermarkTest, PlainTextHasTwoColoursAndSmoothTextHasShades) {
    settings_.Watermark.Text = "Quick brown fox";
    Place(0, 0, 0);
    for (const int antialias : {0, 1}) {
        SCOPED_TRACE(antialias);
        settings_.Watermark.TextAntialiasing = static_cast<Flag>(antialias);
        const Bitmap out = Draw(320, 120, antialias ? "antialiased" : "plain");
        const Box box = ChangedBox(out);
        int shades = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                const Rgb c = PixelFromTop(out, x, y);
                shades += !Near(c, kMagenta, 3) && !Near(c, kWhite, 3);
            }
        }
        if (antialias) {
            EXPECT_GT(shades, 20);
        } else {
            EXPECT_EQ(shades, 0);
        }
    }
}

// A 90-degree turn swaps the box's width and height. At 45 degrees both sides grow to
// (w+h)/sqrt(2); a 100x20 box would become about 120/1.414 = 85. The bounding box's top-left pixel
// lies outside the turned rectangle and must stay grey. Angles of 0, 360 and -90 must each keep
// the unrotated width.
TEST_F(WatermarkTest, RotationTurnsTheLayerCounterClockwise) {
    Place(0, 0, 0);
    const Box straight = ChangedBox(Draw(400, 400));
    settings_.Watermark.TextRotation = 90;
    const Bitmap turned = Draw(400, 400, "rotated_90");
    const Box quarter = ChangedBox(turned);
    EXPECT_EQ(quarter.Width(), straight.Height());
    EXPECT_EQ(quarter.Height(), straight.Width());
    settings_.Watermark.TextRotation = 45;
    const Bitmap slanted = Draw(400, 400, "rotated_45");
    const Box grown = ChangedBox(slanted);
    const double diagonal = (straight.Width() + straight.Height()) / std::sqrt(2.0);
    EXPECT_NEAR(grown.Width(), diagonal, 3);
    EXPECT_NEAR(grown.Height(), diagonal, 3);
    EXPECT_EQ(PixelFromTop(slanted, grown.left, grown.top), kGrey);  // a transparent new corner
    for (const int angle : {0, 360, -90}) {
        settings_.Watermark.TextRotation = angle;
        const Box box = ChangedBox(Draw(400, 400));
        EXPECT_EQ(box.Width(), straight.Width()) << angle;
    }
}

// The step draws the text its caller expanded.
TEST_F(WatermarkTest, TokensAreDrawnWithTheirValues) {
    Place(0, 0, 0);
    settings_.Watermark.Text = "1234 x 56";
    const int literal = ChangedBox(Draw(400, 100)).Width();
    // With Width 1234 and Height 56 the expanded text must measure as wide as the literal "1234 x
    // 56", which shows the tokens were replaced by these values.
    TokenValues values;
    values.Width = 1234;
    values.Height = 56;
    settings_.Watermark.Text = ExpandWatermarkText("%width% x %height%", values);
    EXPECT_EQ(ChangedBox(Draw(400, 100)).Width(), literal);
}

TEST_F(WatermarkTest, FontLoading) {
    // An unknown family, a size of 0 or an empty family must each fail to open a font.
    const struct {
        const char* family;
        int size;
        int style;
        int effect;
        bool loads;
    } cases[] = {
        {"Arial", 14, 0, 0, true},       {"Liberation Sans", 14, 1, 1, true},
        {"DejaVu Sans", 20, 3, 2, true}, {"NoSuchFont", 14, 0, 0, false},
        {"Arial", 0, 0, 0, false},       {"", 14, 0, 0, false},
    };
    for (const auto& c : cases) {
        auto& w = settings_.Watermark;
        w.Font = c.family;
        w.FontSize = c.size;
        w.FontStyle = static_cast<Byte>(c.style);
        w.FontEffect = static_cast<Byte>(c.effect);
        EXPECT_EQ(OpenFont(), c.loads) << c.family << " " << c.size;
    }
    // Without a font there is no text watermark, but the image is 24-bit.
    Bitmap out = Mark(test_bitmaps::GreyBitmap(64, 48), 64, 48, settings_, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
    EXPECT_EQ(PixelFromTop(out, 10, 10), (Rgb{0, 0, 0}));
}

TEST_F(WatermarkTest, StylesAndEffectsChangeTheGlyphs) {
    Place(0, 0, 0);
    // The back opacity is 0, so only glyph pixels can be white; the count below covers the
    // top-left 300x60 area.
    settings_.Watermark.BackOpacity = 0;
    auto glyphPixels = [](const Bitmap& b) {
        int n = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 300; ++x) {
                n += Near(PixelFromTop(b, x, y), kWhite, 3);
            }
        }
        return n;
    };
    const int plain = glyphPixels(Draw(300, 60));
    const struct {
        const char* name;
        int style;
        int effect;
    } cases[] = {{"bold", 1, 0}, {"underline", 0, 1}, {"strike_out", 0, 2}};
    for (const auto& c : cases) {
        settings_.Watermark.FontStyle = static_cast<Byte>(c.style);
        settings_.Watermark.FontEffect = static_cast<Byte>(c.effect);
        // The font is reopened so that the new style and effect take effect.
        ASSERT_TRUE(OpenFont());
        // Bold, underline and strike-out must each add more than 20 white pixels over the plain
        // text.
        EXPECT_GT(glyphPixels(Draw(300, 60, c.name)), plain + 20) << c.name;
    }
}

TEST_F(WatermarkTest, TypeZeroLeavesTheBitmapAlone) {
    settings_.Watermark.DoWatermark = 0;
    Bitmap grey = test_bitmaps::GreyBitmap(64, 48);
    FIBITMAP* const before = grey.get();
    // A DoWatermark of 0 must return the same bitmap object, and an empty input must give an empty
    // result.
    EXPECT_EQ(Mark(std::move(grey), 64, 48, settings_, font_.get()).get(), before);
    EXPECT_FALSE(Mark(Bitmap(), 64, 48, settings_, font_.get()));
}

class ImageWatermarkTest : public EngineTest {
  protected:
    // DoWatermark 2 selects a picture watermark, placed at the top-left with no offsets. Both
    // files are written before each test: a solid 40x30 BMP, and a 32-bit PNG of the same size.
    void SetUp() override {
        EngineTest::SetUp();
        auto& w = settings_.Watermark;
        w.DoWatermark = 2;
        w.ImagePosition = 0;
        w.ImageXOffset = 0;
        w.ImageYOffset = 0;
        const Bitmap bmp = SolidBitmap(40, 30, kPicture);
        ASSERT_TRUE(FreeImage_Save(FIF_BMP, bmp.get(), Path("mark.bmp").c_str(), 0));
        // A 32-bit picture: the left half transparent.
        Bitmap png = SolidBitmap(40, 30, kPicture, 32);
        for (unsigned y = 0; y < 30; ++y) {
            for (unsigned x = 0; x < 20; ++x) {
                // A zeroed RGBQUAD has alpha 0, which makes columns 0..19 of the PNG fully
                // transparent.
                RGBQUAD clear{};
                FreeImage_SetPixelColor(png.get(), x, y, &clear);
            }
        }
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, png.get(), Path("mark.png").c_str(), 0));
    }
    // Builds the full file path by joining the scratch folder's path and the file name.
    std::string Path(const std::string& name) const { return folder_.Path() + name; }

    // The watermark colour differs from the photo colour, so ChangedBox with kPhoto as background
    // finds exactly the watermark.
    static constexpr Rgb kPicture{240, 40, 80};
    static constexpr Rgb kPhoto{20, 120, 200};
    // (240 * 77 + 40 * 150 + 80 * 29) >> 8
    static constexpr Rgb kPictureGrey{104, 104, 104};
    ScratchFolder folder_;
};

// (10,10) lies in the picture's left half and (30,10) in its right half. For mark.png the
// transparent left half leaves the photo showing, while the right half is drawn. (60,50) lies
// outside the 40x30 picture and must stay kPhoto. The changed box must end at 39,29, matching the
// picture's full size at the origin.
TEST_F(ImageWatermarkTest, OpacityGreyAndTransparency) {
    const struct {
        const char* name;
        const char* file;
        int greyscale;
        int opacity;
        Rgb left;   // at (10, 10)
        Rgb right;  // at (30, 10)
    } cases[] = {
        {"image_opaque", "mark.bmp", 0, 255, kPicture, kPicture},
        {"image_half", "mark.bmp", 0, 128, Blend(kPicture, kPhoto, 128),
         Blend(kPicture, kPhoto, 128)},
        {"image_grey_half", "mark.bmp", 1, 128, Blend(kPictureGrey, kPhoto, 128),
         Blend(kPictureGrey, kPhoto, 128)},
        {"image_grey", "mark.bmp", 1, 255, kPictureGrey, kPictureGrey},
        {"image_alpha", "mark.png", 0, 255, kPhoto, kPicture},
        {"image_alpha_grey_half", "mark.png", 1, 128, kPhoto, Blend(kPictureGrey, kPhoto, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = settings_.Watermark;
        w.Image = Path(c.file);
        w.ImageGreyscale = static_cast<Flag>(c.greyscale);
        w.ImageOpacity = c.opacity;
        const Bitmap out = Mark(SolidBitmap(100, 80, kPhoto), 100, 80, settings_, nullptr);
        ASSERT_TRUE(out);
        test::SaveForViewing(out, "watermark_" + std::string(c.name));
        EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
        EXPECT_TRUE(Near(PixelFromTop(out, 10, 10), c.left, 3))
            << PixelFromTop(out, 10, 10) << " wanted " << c.left;
        EXPECT_TRUE(Near(PixelFromTop(out, 30, 10), c.right, 3))
            << PixelFromTop(out, 30, 10) << " wanted " << c.right;
        EXPECT_EQ(PixelFromTop(out, 60, 50), kPhoto);
        const Box box = ChangedBox(out, kPhoto);
        EXPECT_EQ(box.right, 39);
        EXPECT_EQ(box.bottom, 29);
    }
}

TEST_F(ImageWatermarkTest, AMissingPictureDrawsNothing) {
    settings_.Watermark.Image = Path("none.png");
    const Bitmap original = SolidBitmap(100, 80, kPhoto);
    // A missing picture is no failure: the step returns a bitmap with the original's pixels. Clone
    // keeps original for the comparison.
    const Bitmap out = Mark(Clone(original), 100, 80, settings_, nullptr);
    ASSERT_TRUE(out);
    EXPECT_TRUE(SamePixels(out.get(), original.get()));
}

// At the bottom-right with offsets 5 and 7 on a 100x80 photo, the box ends at 99-5 = 94 and 79-7 =
// 72. The 90-degree turn makes the 40x30 picture 30 wide and 40 high.
TEST_F(ImageWatermarkTest, PlacementAndRotationApplyToPicturesToo) {
    auto& w = settings_.Watermark;
    w.Image = Path("mark.bmp");
    w.ImagePosition = 8;
    w.ImageXOffset = 5;
    w.ImageYOffset = 7;
    w.ImageRotation = 90;
    const Bitmap out = Mark(SolidBitmap(100, 80, kPhoto), 100, 80, settings_, nullptr);
    const Box box = ChangedBox(out, kPhoto);
    EXPECT_EQ(box.right, 94);
    EXPECT_EQ(box.bottom, 72);
    EXPECT_EQ(box.Width(), 30);
    EXPECT_EQ(box.Height(), 40);
}

}  // namespace
}  // namespace tarvik
