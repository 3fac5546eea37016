/*
 * Checks that a device gets a long hexadecimal identifier that stays the same from call to call
 * and from process to process. It is derived from the machine id when there is a usable one, and
 * is otherwise made up once and kept in the data folder. The tests on the loader pass both places
 * in, while those on the device use state shared by the whole process, whose data folder is set
 * before the identifier is asked for.
 */
#include "engine/platform/Device.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/support/ChildProcess.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

namespace Engine {
namespace {

using Testing::OutputOfChild;
using Testing::TemporaryFolder;

bool IsLongHex(const std::string& text) {
    return text.size() >= 32 && std::all_of(text.begin(), text.end(), [](char c) {
               // The cast is needed because `isxdigit` is undefined for negative values, which a
               // plain char can hold.
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

class DeviceIdentifierTest : public ::testing::Test {
protected:
    std::filesystem::path WriteMachineId(const std::string& content) {
        const std::filesystem::path file = scratch / "machine-id";
        std::ofstream{file} << content;
        return file;
    }

    TemporaryFolder scratch;
    TemporaryFolder dataFolder;
};

TEST_F(DeviceIdentifierTest, ComesFromTheMachineIdWithoutRevealingIt) {
    const std::string machineId = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    const std::string identifier =
        LoadDeviceIdentifier(WriteMachineId(machineId + "\n"), dataFolder.Path());

    EXPECT_TRUE(IsLongHex(identifier)) << identifier;
    // Not even the first half of the machine id may appear in the result.
    EXPECT_EQ(identifier.find(machineId.substr(0, 16)), std::string::npos);
    // The same id without its line break gives the same identifier, so the trailing newline does
    // not count.
    EXPECT_EQ(LoadDeviceIdentifier(WriteMachineId(machineId), dataFolder.Path()), identifier);
    EXPECT_NE(
        LoadDeviceIdentifier(WriteMachineId("0123456789abcdef0123456789abcdef"), dataFolder.Path()),
        identifier);
    // While the machine id can be used, nothing is written to the data folder.
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder.Path()));
}

TEST_F(DeviceIdentifierTest, WithoutAMachineIdARandomIdentifierIsKeptInTheDataFolder) {
    struct Case {
        const char* name;
        std::filesystem::path machineIdFile;
    };
    const Case cases[] = {
        {"no machine id file", scratch / "missing"},
        {"first boot", WriteMachineId("uninitialized\n")},
        {"too short", WriteMachineId("3d1219c7\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that an identifier kept by an earlier one is not found
        // again.
        TemporaryFolder folder;
        const std::string identifier = LoadDeviceIdentifier(c.machineIdFile, folder.Path());
        EXPECT_TRUE(IsLongHex(identifier)) << identifier;
        EXPECT_EQ(LoadDeviceIdentifier(c.machineIdFile, folder.Path()), identifier);
        EXPECT_EQ(
            OutputOfChild([&] { return LoadDeviceIdentifier(c.machineIdFile, folder.Path()); }),
            identifier);
        // Another data folder gives another identifier, which shows that it belongs to the folder
        // and is not worked out from the machine.
        EXPECT_NE(LoadDeviceIdentifier(c.machineIdFile, dataFolder.Path()), identifier);
    }
}

TEST_F(DeviceIdentifierTest, ADamagedKeptIdentifierIsReplacedByAValidOne) {
    // The name has to be the one the loader reads. With another name the garbage would go unseen
    // and the test would pass without checking anything.
    std::ofstream{dataFolder / "device-id"} << "garbage\n";
    const std::string identifier = LoadDeviceIdentifier(scratch / "missing", dataFolder.Path());

    EXPECT_TRUE(IsLongHex(identifier)) << identifier;
    EXPECT_EQ(LoadDeviceIdentifier(scratch / "missing", dataFolder.Path()), identifier);
}

TEST(Device, UniqueIdentifierIsStableAcrossCallsAndProcesses) {
    TemporaryFolder dataFolder;
    Device::SetDataFolder(dataFolder.Path());
    const std::string identifier = Device::UniqueIdentifier();

    EXPECT_TRUE(IsLongHex(identifier)) << identifier;
    EXPECT_EQ(Device::UniqueIdentifier(), identifier);
    EXPECT_EQ(OutputOfChild([] {
                  Device::SetDataFolder(Device::DataFolder());
                  return Device::UniqueIdentifier();
              }),
              identifier);
}

TEST(Device, RefreshRateIsSixtyUntilTheScreenReportsOne) {
    // The rate is shared by the whole process, so this holds only if nothing has set one before.
    // Setting 0 further down brings back the default of 60 for whatever runs next.
    EXPECT_EQ(Device::RefreshRate(), 60);
    Device::SetRefreshRate(144);
    EXPECT_EQ(Device::RefreshRate(), 144);
    Device::SetRefreshRate(0);
    EXPECT_EQ(Device::RefreshRate(), 60);
    EXPECT_FALSE(Device::IsEditor());
}

}  // namespace
}  // namespace Engine
