#include <gtest/gtest.h>
TEST(SorrelGui, Placeholder) { SUCCEED(); }
