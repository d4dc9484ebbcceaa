#include <gtest/gtest.h>
TEST (Realtime, placeholder) { SUCCEED(); }
