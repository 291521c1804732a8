#include "calc/number_text.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { EXPECT_EQ(FloatToStr(47.5L), "47.5"); }
