/*
 * Tests the engine's rotate, resize and flip steps against a table of settings for each. Each
 * fixture test writes fields of settings_.Transform and moves a bitmap into RotateImage or
 * ResizeImage, then checks the returned size, depth or pixels. Cases marked untouched also check
 * that the very same FIBITMAP came back, which shows the step passed its input through rather than
 * copying it. ResizeDimension, ResizeFilter and FitsDecodeLimitRotated are pure functions and are
 * checked as plain input-to-output tables.
 */
#include "engine/transform.h"

#include <gtest/gtest.h>

#include "engine/bitmap_fixtures.h"
#include "engine/limits.h"

namespace tarvik {
namespace {

using test_bitmaps::Clone;
using test_bitmaps::EngineTest;
using test_bitmaps::GradientBitmap;
using test_bitmaps::GreyBitmap;
using test_bitmaps::kBlack;
using test_bitmaps::kRed;
using test_bitmaps::kWhite;
using test_bitmaps::PixelAt;
using test_bitmaps::Rgb;
using test_bitmaps::SolidBitmap;

class RotateTest : public EngineTest {
  protected:
    // Turns rotation on with the given type and angle; every call rewrites all four fields, so a
    // case never inherits the previous case's back colour.
    void Rotate(int type, int angle, const char* back = "000000") {
        settings_.Transform.DoImageRotation = 1;
        settings_.Transform.ImageRotationType = static_cast<Byte>(type);
        settings_.Transform.ImageRotation = angle;
        settings_.Transform.ImageRotationBackColor = back;
    }
};

// Type 0 lets a non-quarter angle grow the canvas, while type 1 keeps 640 x 480. An 8 bpp grey
// source comes back at 24 bpp even under the unknown type 2. Angles 0, 360, -90 and 450 all return
// the input bitmap itself, so a negative angle or one over 360 is not brought into range.
TEST_F(RotateTest, SizeAndDepthByTypeAndAngle) {
    // No expected side is ever 0, so 0 can serve as the marker for "larger than the source".
    constexpr unsigned kLarger = 0;  // both sides grow
    const struct {
        const char* name;
        int type;
        int angle;
        unsigned bpp;
        unsigned width, height;  // expected; kLarger for a grown canvas
        unsigned expectedBpp;
        bool untouched;
    } cases[] = {
        {"simple 90", 0, 90, 24, 480, 640, 24, false},
        {"simple 45", 0, 45, 24, kLarger, kLarger, 24, false},
        {"simple 359", 0, 359, 24, kLarger, kLarger, 24, false},
        {"advanced 45", 1, 45, 24, 640, 480, 24, false},
        {"simple 90 on 32 bits", 0, 90, 32, 480, 640, 32, false},
        {"grey 30 widens", 0, 30, 8, kLarger, kLarger, 24, false},
        {"grey advanced 30 widens", 1, 30, 8, 640, 480, 24, false},
        {"unknown type only widens", 2, 30, 8, 640, 480, 24, false},
        {"angle 0", 0, 0, 8, 640, 480, 8, true},
        {"angle 360", 0, 360, 8, 640, 480, 8, true},
        {"negative angle", 0, -90, 8, 640, 480, 8, true},
        {"angle over 360", 1, 450, 24, 640, 480, 24, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rotate(c.type, c.angle);
        // The 8 bpp rows use the grey fixture; every other row gets a white solid bitmap at the
        // row's depth.
        Bitmap source = c.bpp == 8 ? GreyBitmap(640, 480) : SolidBitmap(640, 480, kWhite, c.bpp);
        FIBITMAP* const before = source.get();
        const Bitmap rotated = RotateImage(std::move(source), settings_.Transform);
        ASSERT_TRUE(rotated);
        // A freed bitmap's address may be reused, so only sameness is telling.
        if (c.untouched) {
            EXPECT_EQ(rotated.get(), before);
        }
        EXPECT_EQ(BitmapBpp(rotated), c.expectedBpp);
        // A grown canvas has no fixed size here, only one that is strictly wider and taller than
        // 640 x 480.
        if (c.width == kLarger) {
            EXPECT_GT(BitmapWidth(rotated), 640u);
            EXPECT_GT(BitmapHeight(rotated), 480u);
        } else {
            EXPECT_EQ(BitmapWidth(rotated), c.width);
            EXPECT_EQ(BitmapHeight(rotated), c.height);
        }
    }
}

// Rotation is fully configured and only the master switch is off, so the test isolates that
// switch.
TEST_F(RotateTest, OffLeavesTheBitmap) {
    Rotate(0, 90);
    settings_.Transform.DoImageRotation = 0;
    Bitmap source = GreyBitmap(64, 48);
    FIBITMAP* const before = source.get();
    EXPECT_EQ(RotateImage(std::move(source), settings_.Transform).get(), before);
}

TEST_F(RotateTest, SimpleRotationFillsCornersWithTheBackColour) {
    const struct {
        int angle;
        const char* back;
        Rgb corner;
    } cases[] = {
        {45, "FF0000", kRed},
        {45, "F00", kBlack},  // not six characters: black
        {45, "0000FF", Rgb{0, 0, 255}},
        {90, "FF0000", kWhite},  // a quarter turn uncovers nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " " << c.back);
        Rotate(0, c.angle, c.back);
        const Bitmap rotated = RotateImage(SolidBitmap(640, 480, kWhite), settings_.Transform);
        ASSERT_TRUE(rotated);
        // These are the last column and row indices; halving them lands inside the turned white
        // image at any angle.
        const unsigned right = BitmapWidth(rotated) - 1;
        const unsigned top = BitmapHeight(rotated) - 1;
        EXPECT_EQ(PixelAt(rotated, 0, 0), c.corner);
        EXPECT_EQ(PixelAt(rotated, right, 0), c.corner);
        EXPECT_EQ(PixelAt(rotated, 0, top), c.corner);
        EXPECT_EQ(PixelAt(rotated, right, top), c.corner);
        // The centre must stay the source's white, so only the uncovered corners take the back
        // colour.
        EXPECT_EQ(PixelAt(rotated, right / 2, top / 2), kWhite);
    }
}

TEST_F(RotateTest, AdvancedRotationTurnsAboutTheCentre) {
    Rotate(1, 180);
    const Bitmap rotated = RotateImage(GradientBitmap(640, 480), settings_.Transform);
    ASSERT_TRUE(rotated);
    // Red rises and green rises along x and y; half a turn reverses both.
    EXPECT_GT(PixelAt(rotated, 10, 10).r, 240);
    EXPECT_GT(PixelAt(rotated, 10, 10).g, 240);
    EXPECT_LT(PixelAt(rotated, 629, 469).r, 15);
    EXPECT_LT(PixelAt(rotated, 629, 469).g, 15);
}

TEST(ResizeDimension, PixelsAsGivenPercentRoundedHalfToEven) {
    const struct {
        int value, unit, size, expected;
    } cases[] = {
        {50, 1, 641, 320},  // 320.5
        {50, 1, 643, 322},  // 321.5
        {50, 1, 480, 240}, {50, 1, 1, 0},       {50, 1, 3, 2},       {150, 1, 3, 4},
        {33, 1, 100, 33},  {200, 1, 640, 1280}, {800, 0, 4000, 800}, {-5, 0, 10, -5},
        {50, 2, 640, 0},   {50, -1, 640, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResizeDimension(c.value, c.unit, c.size), c.expected)
            << c.value << " unit " << c.unit << " of " << c.size;
    }
}

// Settings 0 to 5 select the filters in order; out-of-range values 6 and -1 fall back to bicubic.
TEST_F(EngineTest, ResizeFilterFollowsTheOrderOfTheNames) {
    const struct {
        int setting;
        FREE_IMAGE_FILTER filter;
    } cases[] = {
        {0, FILTER_BOX},        {1, FILTER_BILINEAR}, {2, FILTER_BSPLINE}, {3, FILTER_BICUBIC},
        {4, FILTER_CATMULLROM}, {5, FILTER_LANCZOS3}, {6, FILTER_BICUBIC}, {-1, FILTER_BICUBIC},
    };
    for (const auto& c : cases) {
        settings_.Transform.ImageResizeAlgorithm = static_cast<Byte>(c.setting);
        EXPECT_EQ(ResizeFilter(settings_.Transform), c.filter) << c.setting;
    }
}

// With the aspect kept, the longer side follows its target: 1600 x 1200 to width 800 gives 600.
// Aspect rounding is half up: 800 x 200 to width 10 gives 2.5, which becomes 3, unlike the
// half-to-even percent rounding. Large-only leaves 640 x 480 alone under 800 x 600, but 640 x 700
// has a side past 600 and goes to 800 x 600. Equal, zero, negative or unknown-unit targets return
// the input.
TEST_F(EngineTest, ResizeBySizeUnitsAspectAndType) {
    const struct {
        const char* name;
        unsigned w, h;
        int tw, twUnit, th, thUnit;
        bool keep, largeOnly;
        unsigned ew, eh;
        bool untouched;
    } cases[] = {
        {"percent halves to even", 641, 480, 50, 1, 50, 1, false, false, 320, 240, false},
        {"pixels, no aspect", 640, 480, 100, 0, 300, 0, false, false, 100, 300, false},
        {"landscape keeps aspect", 1600, 1200, 800, 0, 100, 0, true, false, 800, 600, false},
        {"portrait keeps aspect", 1200, 1600, 100, 0, 800, 0, true, false, 600, 800, false},
        {"square uses the width", 500, 500, 250, 0, 999, 0, true, false, 250, 250, false},
        {"aspect rounds half up", 800, 200, 10, 0, 10, 0, true, false, 10, 3, false},
        {"enlarges", 64, 48, 200, 1, 200, 1, false, false, 128, 96, false},
        {"large only, smaller", 640, 480, 800, 0, 600, 0, false, true, 640, 480, true},
        {"large only, one side reaches", 640, 700, 800, 0, 600, 0, false, true, 800, 600, false},
        {"target equals size", 640, 480, 640, 0, 480, 0, false, false, 640, 480, true},
        {"zero width target", 640, 480, 0, 0, 300, 0, false, false, 640, 480, true},
        {"negative height target", 640, 480, 300, 0, -1, 0, false, false, 640, 480, true},
        {"unknown unit", 640, 480, 300, 2, 300, 0, false, false, 640, 480, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& t = settings_.Transform;
        t.DoImageResize = 1;
        t.ImageWidth = c.tw;
        t.ImageWidthUnit = static_cast<Byte>(c.twUnit);
        t.ImageHeight = c.th;
        t.ImageHeightUnit = static_cast<Byte>(c.thUnit);
        t.KeepAspectRatio = c.keep ? 1 : 0;
        t.ImageResizeType = c.largeOnly ? 1 : 0;
        Bitmap source = SolidBitmap(c.w, c.h, kWhite);
        FIBITMAP* const before = source.get();
        const Bitmap resized = ResizeImage(std::move(source), settings_.Transform);
        ASSERT_TRUE(resized);
        if (c.untouched) {
            EXPECT_EQ(resized.get(), before);
        }
        EXPECT_EQ(BitmapWidth(resized), c.ew);
        EXPECT_EQ(BitmapHeight(resized), c.eh);
    }
}

// Sizes beyond the decode limit are refused before anything is allocated.
TEST_F(EngineTest, ResizingBeyondTheDecodeLimitFailsAtOnce) {
    auto& t = settings_.Transform;
    t.DoImageResize = 1;
    t.KeepAspectRatio = 0;
    t.ImageWidthUnit = t.ImageHeightUnit = 0;
    // 40000 x 40000 is the target size; the 200 x 100 source only proves the refusal comes from
    // the target, not the input.
    t.ImageWidth = 40000;
    t.ImageHeight = 40000;
    ConvertFailure failure = ConvertFailure::None;
    // The failure is reported through the out-parameter while the returned bitmap is empty.
    EXPECT_FALSE(ResizeImage(SolidBitmap(200, 100, {1, 2, 3}), t, &failure));
    EXPECT_EQ(failure, ConvertFailure::TooLarge);
}

// Quarter turns only swap the sides, so a size that fits at 0 also fits at 90 and 270. Any other
// angle, even 1 degree, grows the box, and 23169 fits at 45 where 23170 does not. A zero side
// never fits.
TEST(DecodeLimit, TurnedImagesGrowToHoldTheirCorners) {
    const struct {
        std::uint64_t width, height;
        int degrees;
        bool fits;
    } cases[] = {
        {32768, 32768, 0, true},   {32768, 32768, 90, true},  {32768, 32768, 270, true},
        {32768, 32768, 360, true}, {32768, 32768, 45, false}, {32768, 32768, 1, false},
        {65536, 16384, 90, true},  {65536, 16384, 10, false}, {20000, 20000, 45, true},
        {23169, 23169, 45, true},  {23170, 23170, 45, false}, {1, 1, 45, true},
        {1u << 31, 1, 90, false},  {0, 10, 45, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitsDecodeLimitRotated(c.width, c.height, c.degrees), c.fits)
            << c.width << " x " << c.height << " at " << c.degrees;
    }
}

// Targets are set so that only the off switch can explain why the same bitmap is returned.
TEST_F(EngineTest, ResizeOffLeavesTheBitmap) {
    settings_.Transform.DoImageResize = 0;
    settings_.Transform.ImageWidth = 10;
    settings_.Transform.ImageHeight = 10;
    Bitmap source = SolidBitmap(64, 48, kWhite);
    FIBITMAP* const before = source.get();
    EXPECT_EQ(ResizeImage(std::move(source), settings_.Transform).get(), before);
}

// Flipping is done in place on a clone, and each pixel is compared with the original at mirrored
// coordinates. Both flips together equal a half turn. The odd 7 x 5 size leaves a middle column
// and row that map onto themselves.
TEST_F(EngineTest, FlipsMirrorAndBothTurnByHalf) {
    constexpr unsigned kW = 7;
    constexpr unsigned kH = 5;
    const struct {
        bool horizontal, vertical;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    const Bitmap original = GradientBitmap(kW, kH);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h " << c.horizontal << " v " << c.vertical);
        settings_.Transform.DoImageFlipHorizontal = c.horizontal ? 1 : 0;
        settings_.Transform.DoImageFlipVertical = c.vertical ? 1 : 0;
        const Bitmap flipped = Clone(original);
        FlipImage(flipped.get(), settings_.Transform);
        for (unsigned y = 0; y < kH; ++y) {
            for (unsigned x = 0; x < kW; ++x) {
                const unsigned sx = c.horizontal ? kW - 1 - x : x;
                const unsigned sy = c.vertical ? kH - 1 - y : y;
                ASSERT_EQ(PixelAt(flipped, x, y), PixelAt(original, sx, sy)) << x << "," << y;
            }
        }
    }
}

// Every transform is switched on, yet an empty bitmap comes back empty, and FlipImage given
// nullptr must simply return.
TEST_F(EngineTest, TransformsPassAMissingBitmapAlong) {
    settings_.Transform.DoImageRotation = 1;
    settings_.Transform.ImageRotation = 90;
    settings_.Transform.DoImageResize = 1;
    settings_.Transform.ImageWidth = 10;
    settings_.Transform.ImageHeight = 10;
    settings_.Transform.DoImageFlipHorizontal = 1;
    EXPECT_FALSE(RotateImage(Bitmap(), settings_.Transform));
    EXPECT_FALSE(ResizeImage(Bitmap(), settings_.Transform));
    FlipImage(nullptr, settings_.Transform);
}

}  // namespace
}  // namespace tarvik
