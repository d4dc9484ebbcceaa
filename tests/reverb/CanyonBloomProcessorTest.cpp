#include "reverb/CanyonBloomProcessor.h"

#include <gtest/gtest.h>

TEST (CanyonBloomProcessor, constructs) { canyon_bloom::CanyonBloomProcessor p; EXPECT_EQ (p.getParameters().size(), 15); }
