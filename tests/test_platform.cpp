/*
 * Checks the ground layer of the program: rectangle and point arithmetic, conversion between UTF-8
 * and UTF-16, and creation of objects from a class name. The tests share no data. The last one
 * also needs the two small classes declared before it, whose macros give them the runtime records
 * that the lookup by name and IsKindOf work on.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Geometry.h"

// With left 10 and right 46 the last column inside is 45, so two rectangles that meet at 46 do not
// both claim a point there.
TEST(Geometry, HitTestsAreLeftTopInclusiveRightBottomExclusive) {
    const CRect r(10, 20, 46, 56);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_TRUE(r.PtInRect({45, 55}));
    EXPECT_FALSE(r.PtInRect({46, 30}));
    EXPECT_FALSE(r.PtInRect({20, 56}));
    EXPECT_FALSE(r.PtInRect({9, 30}));
}

// -5 / 2 is -2.5 and must give -2; halving by a shift would round down to -3.
TEST(Geometry, CentreTruncatesTowardZero) {
    EXPECT_EQ(CRect(-5, -5, 0, 0).CenterPoint(), CPoint(-2, -2));
    EXPECT_EQ(CRect(0, 0, 5, 7).CenterPoint(), CPoint(2, 3));
}

// Records may hold any 32-bit coordinates; sums past the range used to
// overflow (undefined behaviour) and now stop at its ends.
TEST(Geometry, ArithmeticSaturatesAtTheEndsOfTheRange) {
    constexpr std::int32_t kMax = 2147483647, kMin = -kMax - 1;
    EXPECT_EQ(CRect(CPoint(kMax - 10, kMin + 10), CSize(36, -36)),
              CRect(kMax - 10, kMin + 10, kMax, kMin));
    CRect inflated(kMin + 1, kMin, kMax - 1, kMax);
    inflated.InflateRect(2, 2);
    EXPECT_EQ(inflated, CRect(kMin, kMin, kMax, kMax));
    // The excess cut off before is not remembered: the left edge went from kMin + 1 to kMin
    // instead of kMin - 1, so moving it in by 3 ends at kMin + 3, not kMin + 2.
    inflated.InflateRect(-3, -3);
    EXPECT_EQ(inflated, CRect(kMin + 3, kMin + 3, kMax - 3, kMax - 3));
    // Edges stop one by one, so a rectangle pushed past the end loses its extent: left and right
    // both land on kMax and the width falls from 5 to 0.
    CRect moved(kMax - 5, kMin + 5, kMax, kMin + 10);
    moved.OffsetRect(10, -10);
    EXPECT_EQ(moved, CRect(kMax, kMin, kMax, kMin));
    EXPECT_EQ(CRect(kMin, kMin, kMax, kMax).Width(), kMax);
    EXPECT_EQ(CRect(kMax, kMax, kMin, kMin).Height(), kMin);
    // The sum of the edges no longer fits 32 bits; halved exactly, (2 * kMax - 1) / 2 truncates to
    // kMax - 1.
    EXPECT_EQ(CRect(kMax - 1, kMax - 3, kMax, kMax).CenterPoint(), CPoint(kMax - 1, kMax - 2));
    EXPECT_EQ(CRect(kMin, kMin, kMin + 1, kMin + 3).CenterPoint(),
              CPoint(kMin + 1, kMin + 2));  // toward zero
    EXPECT_EQ(CPoint(kMax, kMin) + CPoint(1, -1), CPoint(kMax, kMin));
    EXPECT_EQ(CPoint(kMin, kMax) - CPoint(1, -1), CPoint(kMin, kMax));
    CPoint p(kMax - 1, 0);
    p.Offset(5, kMin);
    EXPECT_EQ(p, CPoint(kMax, kMin));
}

TEST(Utf, RoundTripsChineseAndAstralText) {
    const std::u16string text = u"工序 A \U0001F600";
    EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(text)), text);
    EXPECT_EQ(platform::ToUtf8(u"宋体"), "\xE5\xAE\x8B\xE4\xBD\x93");
}

TEST(Utf, MalformedInputIsReplacedNotDropped) {
    struct Case {
        std::string bytes;
        bool valid;
        std::u16string decoded;
    };
    const Case cases[] = {
        {"abc", true, u"abc"},
        {"\xC0\x80", false, u"\uFFFD\uFFFD"},            // overlong NUL
        {"\xED\xA0\x80", false, u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xE5\xAE", false, u"\uFFFD\uFFFD"},            // truncated
        {"\xFF", false, u"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(platform::FromUtf8(c.bytes), c.decoded) << c.bytes;
    }
    // A lone surrogate has no UTF-8 form, so it becomes the three bytes of U+FFFD.
    EXPECT_EQ(platform::ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

namespace {
class CAnimal : public CObject {
    DECLARE_DYNCREATE(CAnimal)
};
class CDog : public CAnimal {
    DECLARE_DYNCREATE(CDog)
};
IMPLEMENT_DYNCREATE(CAnimal, CObject)
IMPLEMENT_DYNCREATE(CDog, CAnimal)
}  // namespace

TEST(RuntimeClass, KindsAndCreationByName) {
    CObject* dog = CRuntimeClass::CreateObject("CDog");
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_TRUE(dog->IsKindOf(RUNTIME_CLASS(CDog)));
    CAnimal animal;
    EXPECT_FALSE(animal.IsKindOf(RUNTIME_CLASS(CDog)));
    EXPECT_EQ(RUNTIME_CLASS(CDog)->m_wSchema, 1u);
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    // The caller owns what CreateObject returns.
    delete dog;
}
