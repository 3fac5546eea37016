/*
 * Pins down how a recorded run is numbered, serialized and converted between its three forms.
 * TrackSession keeps full frames under their ids, SharedTrackSession keeps a region and frames
 * with pressure and brake, and SharedTrackSessionData packs the pressures and brake bits into two
 * arrays indexed by frame id. Exact byte expectations hold the serialized layout still, round
 * trips check that inputs survive, and sessions whose ids and counts disagree must throw.
 */
#include "run/records/SharedTrackSession.h"
#include "run/records/SharedTrackSessionData.h"
#include "run/records/TrackSession.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using namespace Com::Quarnel::SharedData;
using Bytes = std::vector<std::uint8_t>;

// A run whose inputs are all different, including values a quantising form would blur.
TrackSession RecordedRun(int frames) {
    TrackSession run;
    for (int step = 0; step < frames; ++step) {
        // The pressures run through -1, -0.63, -0.26, 0.11, 0.48 and 0.85 and then start again,
        // each moved to the next float toward zero. That last-bit step is what a conversion
        // through a coarser number would lose.
        const float pressure = std::nextafter(-1.0f + 0.37f * static_cast<float>(step % 6), 0.0f);
        run.AddFrame(0.02f * static_cast<float>(step), 1.0f * step, 2.0f, -3.5f, pressure,
                     step % 3 == 1);
    }
    return run;
}

TEST(TrackSession, FramesAreNumberedFromZeroInCallOrder) {
    const TrackSession run = RecordedRun(5);
    ASSERT_EQ(run.FrameCount(), 5);
    std::int32_t expectedKey = 0;
    for (const auto& [key, frame] : run.Frames) {
        EXPECT_EQ(key, expectedKey);
        EXPECT_EQ(frame.FrameId, expectedKey);
        ++expectedKey;
    }
    // Frame 4 was added at 4 * 0.02 seconds; the product is rounded, hence the tolerant
    // comparison.
    EXPECT_FLOAT_EQ(run.Frames.At(4).Seconds, 0.08f);
}

TEST(TrackSession, SerializedFormRoundTripsAndRestartsNumbering) {
    const TrackSession run = RecordedRun(4);
    TrackSession read = ps::Deserialize<TrackSession>(ps::Serialize(run));
    EXPECT_EQ(read.Frames, run.Frames);
    // The next id of a read session is 0 again, so a further frame collides with frame 0.
    EXPECT_THROW(read.AddFrame(0, 0, 0, 0, 0, false), std::invalid_argument);
}

TEST(TrackSession, FrameBytesFollowTheKeys) {
    TrackSession run;
    run.AddFrame(1.0f, 0, 0, 0, -1.0f, true);
    // Each field is its key, a presence byte and the value with the low byte first: 1.0f is
    // 0x3F800000 and so reads 00 00 80 3F. The next free id is not among the bytes, which is why
    // numbering restarts after reading.
    const Bytes expected = {
        0x00,                                // TrackSession version
        0x00, 0x00,                          // key 0 (Frames), present
        0x01, 0x00, 0x00, 0x00,              // one entry
        0x00, 0x00, 0x00, 0x00,              // key 0
        0x00,                                // frame version
        0x00, 0x00, 0x00, 0x00,              // FrameId 0
        0x01, 0x00, 0x00, 0x00, 0x80, 0x3F,  // Seconds 1.0
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00,  // PositionX
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00,  // PositionY
        0x04, 0x00, 0x00, 0x00, 0x00, 0x00,  // PositionZ
        0x05, 0x00, 0x00, 0x00, 0x80, 0xBF,  // XAxisPressure -1.0
        0x06, 0x00, 0x01,                    // BrakeOn
    };
    EXPECT_EQ(ps::Serialize(run), expected);
}

TEST(TrackSession, RecordingStopsAtSixteenBitFrameIds) {
    SharedTrackSession shared;
    for (std::size_t frame = 0; frame < MaxFrames; ++frame) shared.AddFrame(0, 0.5f, false);
    EXPECT_THROW(shared.AddFrame(0, 0.5f, false), std::length_error);
    // The ids 0 to 65535 make 65536 frames, so the count itself no longer fits in sixteen bits.
    // The refused frame has left it unchanged.
    EXPECT_EQ(shared.FrameCount(), 65536);
    EXPECT_EQ(shared.GetFrame(65535).FrameId, 65535);
}

TEST(SharedForms, ConversionsKeepEveryInputBitExactAndInOrder) {
    const TrackSession run = RecordedRun(11);
    const SharedTrackSession shared = run.GetSharedTrackSession();
    const SharedTrackSessionData compact = run.GetSharedTrackSessionData();
    const SharedTrackSession replay = compact.GetSharedTrackSession();

    // The direct conversion gives this run of 11 frames Region 11. The compact form holds
    // pressures and brake bits but no region, so a session rebuilt from it has 0.
    EXPECT_EQ(shared.Region, 11);
    EXPECT_EQ(replay.Region, 0);
    ASSERT_EQ(compact.FrameCount(), 11);
    ASSERT_EQ(compact.BrakeOn.Count(), 11);
    // Going through the shared form must give the same pressures as converting the run directly.
    EXPECT_EQ(shared.GetSharedTrackSessionData().XAxisPressure, compact.XAxisPressure);
    for (std::int32_t step = 0; step < 11; ++step) {
        const TrackSessionFrame& original = run.Frames.At(step);
        for (const SharedTrackSession* form : {&shared, &replay}) {
            const SharedTrackSessionFrame& frame = form->GetFrame(step);
            EXPECT_EQ(frame.FrameId, step);
            // Comparing bit patterns also tells -0.0 from 0.0, which are equal as floats.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(frame.XAxisPressure),
                      std::bit_cast<std::uint32_t>(original.XAxisPressure));
            EXPECT_EQ(frame.BrakeOn, original.BrakeOn);
        }
    }
    EXPECT_THROW(replay.GetFrame(11), std::out_of_range);
}

TEST(SharedForms, EmptySessionConvertsToEmptyArraysAndBack) {
    const SharedTrackSessionData compact = TrackSession().GetSharedTrackSessionData();
    EXPECT_EQ(compact.FrameCount(), 0);
    // An empty session still writes both fields: the version, then key 0 and key 1, each with its
    // presence byte and a four-byte count of zero, 1 + 2 + 4 + 2 + 4 = 13 bytes.
    EXPECT_EQ(ps::Serialize(compact), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                             0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(compact.GetSharedTrackSession().FrameCount(), 0);
}

TEST(SharedForms, NineBrakeBitsTakeTwoBytes) {
    // The constructor sizes the arrays for nine frames, so frame 8 can be set without the eight
    // before it, whose brake bits stay clear. Bit 8 falls in byte 8 / 8 = 1 at position 8 % 8 = 0.
    SharedTrackSessionData compact(9);
    compact.AddFrame(8, 0.25f, true);
    const Bytes bytes = ps::Serialize(compact);
    // version | key 0: 9 floats | key 1: count 9, then 2 bytes with frame 8 in bit 0 of byte 2.
    const Bytes brakes(bytes.end() - 8, bytes.end());
    EXPECT_EQ(brakes, (Bytes{0x01, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(bytes.size(), 1 + 2 + 4 + 9 * 4 + 2 + 4 + 2u);

    const auto read = ps::Deserialize<SharedTrackSessionData>(bytes);
    EXPECT_TRUE(read.GetSharedTrackSession().GetFrame(8).BrakeOn);
    EXPECT_FLOAT_EQ(read.GetSharedTrackSession().GetFrame(8).XAxisPressure, 0.25f);
}

TEST(SharedForms, DamagedInputIsRefusedNotMisread) {
    // Frame ids that do not fit the frame count, and brake bits fewer than the pressures.
    TrackSession gap;
    // The key 0 would fit a session of one frame, but the FrameId 5 does not: the arrays are
    // filled by FrameId.
    gap.Frames.Add(0, TrackSessionFrame(5, 0, 0, 0, 0, 0, false));
    EXPECT_THROW(gap.GetSharedTrackSessionData(), std::out_of_range);

    SharedTrackSessionData shortBrakes;
    shortBrakes.XAxisPressure = {0.0f, 0.1f};
    // One brake bit for two pressures leaves frame 1 without its bit.
    shortBrakes.BrakeOn = ps::BitArray(1);
    EXPECT_THROW(shortBrakes.GetSharedTrackSession(), std::out_of_range);
    // Two frames allow the ids 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(SharedTrackSessionData(2).AddFrame(2, 0, false), std::out_of_range);
}

TEST(SharedForms, ReplayableFormSerializesRegionThenFrames) {
    SharedTrackSession shared(3);
    // The smallest positive float would turn into zero wherever tiny values are flushed, so it
    // shows that the pressure is carried unchanged.
    shared.AddFrame(9.0f, std::numeric_limits<float>::denorm_min(), true);
    const auto read = ps::Deserialize<SharedTrackSession>(ps::Serialize(shared));
    EXPECT_EQ(read.Region, 3);
    EXPECT_EQ(read.Frames, shared.Frames);
    const Bytes bytes = ps::Serialize(shared);
    // Eleven bytes reach past the version, key 0 with Region 3 in four bytes, and key 1, to the
    // first two bytes of the frame count 1.
    const Bytes head(bytes.begin(), bytes.begin() + 11);
    EXPECT_EQ(head, (Bytes{0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}));
}

}  // namespace
