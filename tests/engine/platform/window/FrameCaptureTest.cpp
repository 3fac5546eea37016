/*
 * Checks the naming and writing of captured pictures: numbers go on from those already in the
 * folder, and a failed write raises an error and leaves nothing behind.
 */
#include "engine/render/gl/FrameCapture.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Engine::Testing {
namespace {

TEST(FrameCapture, NumberedPicturesContinueAfterTheHighestNumber) {
    TemporaryFolder folder;
    // This call also has to create the folder, because the files below are written straight into
    // it.
    EXPECT_EQ(NextNumberedPicture(folder / "pictures", "picture-"),
              folder / "pictures" / "picture-0001.png");
    // Only 0003 and 0001 count, so the next is 0004 and the gap at 2 stays open. The others differ
    // in digits, prefix or extension.
    for (const char* name : {"picture-0003.png", "picture-0001.png", "picture-12a.png",
                             "other-0009.png", "picture-0007.txt"})
        std::ofstream(folder / "pictures" / name) << "x";
    EXPECT_EQ(NextNumberedPicture(folder / "pictures", "picture-"),
              folder / "pictures" / "picture-0004.png");
}

TEST(FrameCapture, APictureThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    TemporaryFolder folder;
    CapturedFrame frame;
    frame.width = 2;
    frame.height = 1;
    // Three bytes for each pixel, 2 x 1 x 3 = 6: one red and one green.
    frame.rgb = {255, 0, 0, 0, 255, 0};
    const auto target = folder / "missing" / "frame.png";
    try {
        WritePng(frame, target);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));

    WritePng(frame, folder / "frame.png");
    EXPECT_TRUE(std::filesystem::exists(folder / "frame.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "frame.png.partial"));
}

}  // namespace
}  // namespace Engine::Testing
