#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/Random.h"

namespace {

// A seed gives the same picks whatever standard library the build has: these
// are seed 1's first picks, the same on the desktop and in the browser.
TEST(RandomTest, SeedGivesTheSamePicksOnEveryToolchain) {
    rt::Random random(1);
    std::vector<int> small, wide;
    for (int i = 0; i < 6; ++i) small.push_back(random.Range(0, 10));
    for (int i = 0; i < 3; ++i) wide.push_back(random.Range(-1000000, 2000000000));
    EXPECT_EQ(small, (std::vector<int>{4, 9, 7, 9, 0, 1}));
    EXPECT_EQ(wide, (std::vector<int>{1998080071, 292658540, 471414041}));
    EXPECT_FLOAT_EQ(random.Range(0.5f, 2.0f), 0.638507903f);
    EXPECT_FLOAT_EQ(random.Range(0.5f, 2.0f), 1.09487104f);
}

// The picks are the ones the desktop's standard library made before, so
// recorded runs (scenario scripts) stay as they were.
TEST(RandomTest, PicksMatchTheDesktopStandardLibrary) {
#if defined(__GLIBCXX__)
    rt::Random random(7);
    std::mt19937 engine(7);
    for (int i = 0; i < 5000; ++i) {
        const int low = i % 13 - 5, high = low + 1 + (i % 97) * (i % 5 == 0 ? 100000 : 1);
        if (i % 3 == 0)
            ASSERT_EQ(random.Range(float(low), float(high)),
                      std::uniform_real_distribution<float>(float(low), float(high))(engine))
                << i;
        else
            ASSERT_EQ(random.Range(low, high),
                      std::uniform_int_distribution<int>(low, high - 1)(engine))
                << i;
    }
#else
    GTEST_SKIP() << "compares with libstdc++'s distributions";
#endif
}

TEST(RandomTest, EmptyRangesGiveTheirLowEnd) {
    rt::Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
