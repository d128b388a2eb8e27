/*
 * Tests the frame step, which draws four coloured bands around a bitmap at a set opacity and
 * returns a 24-bit result. The fixture gives each side its own colour, so a probed pixel's colour
 * shows which band covered it; the first test probes bands, mitred corners and the untouched
 * interior across several cases. A later test compares FrameStep byte for byte with
 * WholeLayerFrame, a reference that paints the whole frame on one image-sized layer, fades it and
 * composites it. Other tests cover frame type 0, malformed colour text, widths at the ends of the
 * int range and the output's resolution. All tests share settings_ from EngineTest, so each one
 * sets the frame fields it relies on before calling FrameStep.
 */
#include "engine/drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/color_text.h"
#include "engine/bitmap_fixtures.h"
#include "engine/draw/frame.h"
#include "engine/draw/surface.h"
#include "support/fixtures.h"

namespace tarvik {
namespace {

using test_bitmaps::EngineTest;
using test_bitmaps::PixelFromTop;
using test_bitmaps::Rgb;
using test_bitmaps::SolidBitmap;

// The image is 100x80, so a 10-wide right band covers x 90..99 and a 10-high bottom band covers y
// 70..79.
constexpr int kW = 100;
constexpr int kH = 80;
// The picture's colour: a probe that expects grey checks that no band reached that pixel.
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

// Checks each channel within the tolerance, so blended pixels may be off by integer rounding;
// where names the probe and goes into the failure message with the actual colour.
void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where << " " << actual;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where << " " << actual;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where << " " << actual;
}

class FrameTest : public EngineTest {
  protected:
    // Top red, right green, bottom blue, left yellow: all four colours differ, so the side that
    // painted a corner pixel can be read from its colour. A DoFrame of 1 and full opacity are the
    // defaults that cases override.
    void SetUp() override {
        EngineTest::SetUp();
        auto& f = settings_.Frame;
        f.DoFrame = 1;
        f.SolidTopColor = "FF0000";
        f.SolidRightColor = "00FF00";
        f.SolidBottomColor = "0000FF";
        f.SolidLeftColor = "FFFF00";
        f.SolidOpacity = 255;
    }
    // The argument order (left, right, top, bottom) matches the order of the widths arrays in the
    // case tables.
    void Widths(int left, int right, int top, int bottom) {
        auto& f = settings_.Frame;
        f.SolidLeft = left;
        f.SolidRight = right;
        f.SolidTop = top;
        f.SolidBottom = bottom;
    }
};

// A pixel counted from the image's top-left corner, read with PixelFromTop, and the colour it must
// have.
struct Probe {
    int x;
    int y;
    Rgb expected;
};

// Half-opacity red over grey: (255 * 128 + 128 * 127) / 255 and so on.
constexpr Rgb kHalfRedOverGrey{191, 64, 64};

// Thresholding at 128 turns the white picture into a 1-bit bitmap, so the case that uses it checks
// that FrameStep accepts low-depth input and still returns 24 bits with the white interior kept.
Bitmap OneBitWhite() {
    const Bitmap white = SolidBitmap(kW, kH, kWhite);
    return Bitmap(FreeImage_Threshold(white.get(), 128));
}

// In four_bands, (50,9) is the last row of the top band and (50,10) the first picture row. Each
// corner is split along its diagonal: (7,2) lies above the top-left diagonal and takes the top
// band's red, while (2,7) lies below it and takes the left band's yellow. The same split is probed
// at the other three corners. In top_only the side widths are zero, so the top band runs
// square-ended across the full width. In other_type, a DoFrame of 2 leaves the white picture
// showing where bands would be.
TEST_F(FrameTest, BandsCornersOpacityAndDepth) {
    // type is written to DoFrame, and tolerance is the allowed per-channel difference used by
    // ExpectNear.
    const struct {
        const char* name;
        int type;
        int widths[4];  // left, right, top, bottom
        int opacity;
        bool oneBitInput;
        int tolerance;
        std::vector<Probe> probes;
    } cases[] = {
        {"four_bands",
         1,
         {10, 10, 10, 10},
         255,
         false,
         0,
         {{50, 5, kRed},
          {95, 40, kGreen},
          {50, 75, kBlue},
          {5, 40, kYellow},
          {50, 9, kRed},
          {50, 10, kGrey},
          {89, 40, kGrey},
          {50, 40, kGrey},
          {7, 2, kRed},
          {2, 7, kYellow},
          {92, 2, kRed},
          {97, 7, kGreen},
          {97, 72, kGreen},
          {92, 77, kBlue},
          {7, 77, kBlue},
          {2, 72, kYellow}}},
        {"half_opacity",
         1,
         {10, 10, 10, 10},
         128,
         false,
         3,
         {{50, 5, kHalfRedOverGrey}, {50, 40, kGrey}}},
        {"opacity_zero",
         1,
         {10, 10, 10, 10},
         0,
         false,
         0,
         {{50, 5, kGrey}, {5, 40, kGrey}, {0, 0, kGrey}, {50, 40, kGrey}}},
        {"top_only",
         1,
         {0, 0, 10, 0},
         255,
         false,
         0,
         {{0, 5, kRed},
          {99, 5, kRed},
          {0, 9, kRed},
          {99, 9, kRed},
          {50, 10, kGrey},
          {0, 40, kGrey},
          {99, 40, kGrey},
          {50, 79, kGrey}}},
        {"one_bit_input",
         1,
         {10, 10, 10, 10},
         255,
         true,
         0,
         {{50, 5, kRed}, {5, 40, kYellow}, {50, 40, kWhite}}},
        {"other_type", 2, {10, 10, 10, 10}, 255, true, 0, {{50, 5, kWhite}, {5, 40, kWhite}}},
    };
    // settings_ keeps its values between iterations, so each case sets type, widths and opacity
    // again before drawing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.Frame.DoFrame = static_cast<Byte>(c.type);
        Widths(c.widths[0], c.widths[1], c.widths[2], c.widths[3]);
        settings_.Frame.SolidOpacity = c.opacity;
        Bitmap input = c.oneBitInput ? OneBitWhite() : SolidBitmap(kW, kH, kGrey);
        // The input is moved into FrameStep, so a fresh bitmap is built for every case.
        const Bitmap out = FrameStep(std::move(input), kW, kH, settings_.Frame);
        ASSERT_TRUE(out);
        // Every case, including 1-bit input and type 2, must come back at 24 bits and the input's
        // size.
        EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
        EXPECT_EQ(FreeImage_GetWidth(out.get()), static_cast<unsigned>(kW));
        EXPECT_EQ(FreeImage_GetHeight(out.get()), static_cast<unsigned>(kH));
        for (const Probe& p : c.probes) {
            ExpectNear(PixelFromTop(out, p.x, p.y), p.expected, c.tolerance,
                       "at " + std::to_string(p.x) + "," + std::to_string(p.y));
        }
        // The output is written under the case name so it can be looked at.
        test::SaveForViewing(out, "frame_" + std::string(c.name));
    }
}

// With 20-wide bands, i runs to 18, so probes at i+1 stay inside the corner square. For i = 1,
// (2,0) lies above the diagonal and must be red, and (0,2) lies below it and must be yellow. The
// pixel on the diagonal may be any mix of red and yellow, since both have r 255 and b 0, but grey
// (r 128) would fail.
TEST_F(FrameTest, TheCornerDiagonalIsSharedByTheTwoBands) {
    Widths(20, 20, 20, 20);
    const Bitmap out = FrameStep(SolidBitmap(kW, kH, kGrey), kW, kH, settings_.Frame);
    // Along the top-left corner's diagonal the colour turns from the top
    // band's to the left band's within a pixel, and the picture never shows.
    for (int i = 1; i < 19; ++i) {
        EXPECT_EQ(PixelFromTop(out, i + 1, i - 1), kRed) << i;
        EXPECT_EQ(PixelFromTop(out, i - 1, i + 1), kYellow) << i;
        const Rgb mid = PixelFromTop(out, i, i);
        EXPECT_EQ(mid.r, 255) << i;
        EXPECT_EQ(mid.b, 0) << i;
    }
}

// A DoFrame of 0 must hand back the very same bitmap object, unconverted (still 8 bits), and an
// empty bitmap must give an empty result.
TEST_F(FrameTest, TypeZeroLeavesTheBitmapAlone) {
    settings_.Frame.DoFrame = 0;
    Widths(10, 10, 10, 10);
    Bitmap grey = test_bitmaps::GreyBitmap(kW, kH);
    FIBITMAP* const before = grey.get();
    const Bitmap out = FrameStep(std::move(grey), kW, kH, settings_.Frame);
    EXPECT_EQ(out.get(), before);
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 8u);
    EXPECT_FALSE(FrameStep(Bitmap(), kW, kH, settings_.Frame));
}

// "FF00" has only four characters and must give a black top band, while the other sides keep their
// colours.
TEST_F(FrameTest, ColourTextsOfAnotherLengthGiveBlack) {
    Widths(10, 10, 10, 10);
    settings_.Frame.SolidTopColor = "FF00";
    const Bitmap out = FrameStep(SolidBitmap(kW, kH, kGrey), kW, kH, settings_.Frame);
    EXPECT_EQ(PixelFromTop(out, 50, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelFromTop(out, 95, 40), kGreen);
}

// The frame as it was drawn before the bands were drawn alone: one layer of
// the image's size, the corner rectangles and four band polygons on it,
// faded as a whole and blended over the whole image.
Bitmap WholeLayerFrame(Bitmap image, int w, int h, const FrameSettings& s) {
    image = ConvertTo24Bits(std::move(image));
    // layer receives opaque drawing; faded then receives layer drawn at the frame's opacity, so
    // the opacity is applied once to the whole frame.
    Surface layer = CreateSurface(w, h);
    Surface faded = CreateSurface(w, h);
    // Every colour is parsed with alpha 255; transparency comes only from SolidOpacity in
    // DrawSurface.
    const Rgba cT = ParseColorAlpha(s.SolidTopColor, 255);
    const Rgba cR = ParseColorAlpha(s.SolidRightColor, 255);
    const Rgba cB = ParseColorAlpha(s.SolidBottomColor, 255);
    const Rgba cL = ParseColorAlpha(s.SolidLeftColor, 255);
    const int L = s.SolidLeft, R = s.SolidRight, T = s.SolidTop, B = s.SolidBottom;
    // Each corner rectangle gets the colour of one side: top-left top, top-right right,
    // bottom-right bottom, bottom-left left. The polygons drawn afterwards paint over them where
    // they overlap.
    FillRectangle(layer, 0, 0, L, T, cT);
    FillRectangle(layer, w - R, 0, R, T, cR);
    FillRectangle(layer, w - R, h - B, R, B, cB);
    FillRectangle(layer, 0, h - B, L, B, cL);
    const double W = w, H = h, l = L, r = R, t = T, b = B;
    // Each band is a quadrilateral from its two outer image corners to the two inner corners, so
    // neighbouring bands meet along the diagonals from (0,0) to (l,t) and so on.
    const std::array<PointF, 4> top{{{0, 0}, {W, 0}, {W - r, t}, {l, t}}};
    const std::array<PointF, 4> right{{{W, 0}, {W, H}, {W - r, H - b}, {W - r, t}}};
    const std::array<PointF, 4> bottom{{{W, H}, {0, H}, {l, H - b}, {W - r, H - b}}};
    const std::array<PointF, 4> left{{{0, H}, {0, 0}, {l, t}, {l, H - b}}};
    FillPolygon(layer, top, cT);
    FillPolygon(layer, right, cR);
    FillPolygon(layer, bottom, cB);
    FillPolygon(layer, left, cL);
    DrawSurface(faded, layer, 0, 0, s.SolidOpacity);
    const Bitmap bands = SurfaceToBitmap(faded);
    // The faded bands are blended over the 24-bit image into the result.
    return CompositeLayer(std::move(image), bands.get());
}

// The first differing pixel, or "" when both bitmaps hold the same bytes,
// size, depth and resolution.
std::string FirstDifference(const Bitmap& a, const Bitmap& b) {
    const unsigned w = FreeImage_GetWidth(a.get()), h = FreeImage_GetHeight(a.get());
    if (w != FreeImage_GetWidth(b.get()) || h != FreeImage_GetHeight(b.get()) ||
        FreeImage_GetBPP(a.get()) != FreeImage_GetBPP(b.get())) {
        return "size or depth";
    }
    if (FreeImage_GetDotsPerMeterX(a.get()) != FreeImage_GetDotsPerMeterX(b.get()) ||
        FreeImage_GetDotsPerMeterY(a.get()) != FreeImage_GetDotsPerMeterY(b.get())) {
        return "resolution";
    }
    // The row length is taken from a alone; this is sound because the size and depth checks above
    // already matched.
    const unsigned rowBytes = FreeImage_GetLine(a.get());
    for (unsigned y = 0; y < h; ++y) {
        const BYTE* ra = FreeImage_GetScanLine(a.get(), static_cast<int>(y));
        const BYTE* rb = FreeImage_GetScanLine(b.get(), static_cast<int>(y));
        for (unsigned i = 0; i < rowBytes; ++i) {
            if (ra[i] != rb[i]) {
                // i / 3 gives the column at 3 bytes per pixel. FreeImage stores scanlines
                // bottom-up, so scanline y is row h-1-y from the top; with h = 80, scanline 0 is
                // row 79.
                return "pixel " + std::to_string(i / 3) + "," + std::to_string(h - 1 - y);
            }
        }
    }
    return "";
}

// A picture with a resolution of its own, which a framed picture does not
// keep.
Bitmap Photo(int w, int h) {
    Bitmap photo = test_bitmaps::GradientBitmap(static_cast<unsigned>(w), static_cast<unsigned>(h));
    // 11811 dots per metre is about 300 dpi, a value a fresh bitmap does not carry, so a kept
    // resolution would be noticed.
    FreeImage_SetDotsPerMeterX(photo.get(), 11811);
    FreeImage_SetDotsPerMeterY(photo.get(), 11811);
    return photo;
}

// The grid has 6 sizes, 11 width sets and 4 opacities, giving 264 comparisons. It includes widths
// of zero, widths larger than the image (such as 300 on a 1x1 picture) and opacities of 1 and 0.
TEST_F(FrameTest, BandsAloneGiveTheBytesOfTheWholeLayer) {
    const struct {
        int w, h;
    } sizes[] = {{100, 80}, {37, 23}, {1, 1}, {5, 300}, {640, 7}, {257, 255}};
    const std::array<int, 4> widthSets[] = {
        {0, 0, 0, 0},     {10, 10, 10, 10}, {3, 17, 0, 9},    {1, 2, 3, 4},
        {0, 0, 10, 0},    {60, 0, 50, 0},   {70, 70, 70, 70}, {0, 45, 0, 160},
        {200, 1, 300, 2}, {7, 500, 2, 1},   {13, 19, 11, 5},
    };
    for (const auto& size : sizes) {
        for (const auto& widths : widthSets) {
            for (int opacity : {255, 128, 1, 0}) {
                Widths(widths[0], widths[1], widths[2], widths[3]);
                settings_.Frame.SolidOpacity = opacity;
                const std::string where =
                    std::to_string(size.w) + "x" + std::to_string(size.h) + " widths " +
                    std::to_string(widths[0]) + "," + std::to_string(widths[1]) + "," +
                    std::to_string(widths[2]) + "," + std::to_string(widths[3]) + " opacity " +
                    std::to_string(opacity);
                // Both sides get their own Photo, because each function takes its input by value
                // and consumes it.
                const Bitmap expected =
                    WholeLayerFrame(Photo(size.w, size.h), size.w, size.h, settings_.Frame);
                const Bitmap actual =
                    FrameStep(Photo(size.w, size.h), size.w, size.h, settings_.Frame);
                ASSERT_TRUE(actual) << where;
                EXPECT_EQ(FirstDifference(actual, expected), "") << where;
            }
        }
    }
}

// Widths at the ends of the integer range: the arithmetic must not
// overflow, and the picture is what the geometry says: a band wider than
// the image covers it, a negative one draws nothing and leaves its
// neighbours square-ended as a zero width does.
TEST_F(FrameTest, ExtremeWidthsAreDrawnAsTheirGeometrySays) {
    // Each extreme set must give exactly the bytes that the ordinary widths in same give through
    // the reference. In these pairs INT_MIN draws like any negative width.
    const struct {
        std::array<int, 4> extreme;  // left, right, top, bottom
        std::array<int, 4> same;     // widths giving the same picture
    } cases[] = {
        {{10, INT_MIN, 10, 10}, {10, -1, 10, 10}},
        {{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {-5, -5, -5, -5}},
        {{INT_MIN, 0, 10, INT_MIN}, {-1, 0, 10, -1}},
        {{10, 10, INT_MIN, 20}, {10, 10, -100, 20}},
    };
    for (const auto& c : cases) {
        Widths(c.extreme[0], c.extreme[1], c.extreme[2], c.extreme[3]);
        const Bitmap actual = FrameStep(Photo(kW, kH), kW, kH, settings_.Frame);
        Widths(c.same[0], c.same[1], c.same[2], c.same[3]);
        const Bitmap expected = WholeLayerFrame(Photo(kW, kH), kW, kH, settings_.Frame);
        ASSERT_TRUE(actual);
        EXPECT_EQ(FirstDifference(actual, expected), "") << c.extreme[0] << " " << c.extreme[1];
    }

    // Far wider than the image on every side: all of it is frame, and the
    // mitres meet along the diagonals as far as the picture reaches.
    Widths(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    const Bitmap full = FrameStep(SolidBitmap(kW, kH, kGrey), kW, kH, settings_.Frame);
    ASSERT_TRUE(full);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            ASSERT_NE(PixelFromTop(full, x, y), kGrey) << x << "," << y;
        }
    }
    // With only left and top at INT_MAX and the others zero, the top band reaches the top-right
    // pixel and the left band reaches the bottom-left pixel.
    Widths(INT_MAX, 0, INT_MAX, 0);
    const Bitmap topLeft = FrameStep(SolidBitmap(kW, kH, kGrey), kW, kH, settings_.Frame);
    EXPECT_EQ(PixelFromTop(topLeft, kW - 1, 0), kRed);
    EXPECT_EQ(PixelFromTop(topLeft, 0, kH - 1), kYellow);
    test::SaveForViewing(full, "frame_extreme_widths");
}

// Photo carries 11811 dots per metre; the framed result must instead carry whatever a freshly
// allocated 24-bit bitmap has.
TEST_F(FrameTest, TheFramedPictureHasTheResolutionOfANewBitmap) {
    Widths(10, 10, 10, 10);
    const Bitmap out = FrameStep(Photo(kW, kH), kW, kH, settings_.Frame);
    const Bitmap fresh(FreeImage_Allocate(1, 1, 24));
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(out.get()), FreeImage_GetDotsPerMeterX(fresh.get()));
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(out.get()), FreeImage_GetDotsPerMeterY(fresh.get()));
}

}  // namespace
}  // namespace tarvik
