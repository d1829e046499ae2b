#ifndef TESTSUPPORT_WINDOWTEST_H
#define TESTSUPPORT_WINDOWTEST_H

#include <gtest/gtest.h>

#include "support/TestWindow.h"

namespace testsupport {

// A suite whose tests build entities or games: their constructors load pictures, so the
// test window is open before the fixture and any Game member of it are built.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openWindow(); }
};

}

#endif
