// The entry point of every unit test program: GoogleTest's own, with SDL shut down as the
// game shuts it down once the last test has run, before the process starts to exit.
#include <gtest/gtest.h>

#include "support/TestShutdown.h"

namespace {

class SdlShutdown : public ::testing::Environment {
public:
    void TearDown() override { testsupport::shutDownSdl(); }
};

}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SdlShutdown);
    return RUN_ALL_TESTS();
}
