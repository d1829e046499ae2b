#ifndef TESTSUPPORT_BUILDASSETSTEST_H
#define TESTSUPPORT_BUILDASSETSTEST_H

#include <cstdlib>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TestWindow.h"

namespace testsupport {

// A suite that plays the game on the build's generated pictures and sounds: it runs from
// the build folder named by QUOLT_ASSETS_DIR when that is set, with the window open.
class BuildAssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (const char* dir = std::getenv("QUOLT_ASSETS_DIR")) {
            ASSERT_EQ(chdir(dir), 0) << dir;
        }
        openWindow();
    }
};

}

#endif
