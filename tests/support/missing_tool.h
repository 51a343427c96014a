// Tools that `scripts/bootstrap.sh test` installs for some tests (Node.js with the headless
// terminal, Chromium): without one such a test is skipped, saying what is missing; under CI,
// where the bootstrap has run, it fails instead.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// `missing_now`: what a check says is missing, "" when all is there.
#define SKIP_WHEN_MISSING(missing_now)                                                             \
    if (const std::string missing = (missing_now); !missing.empty()) {                             \
        ASSERT_EQ(std::getenv("CI"), nullptr) << missing;                                          \
        GTEST_SKIP() << missing;                                                                   \
    }
