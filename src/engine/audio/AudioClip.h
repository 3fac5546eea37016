#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// A sound file under content/audio/ and what a source needs to know of it without decoding it:
// its name (the file name without extension, which game code looks tracks up by), its length and
// its sample format. Devices that play it decode the file themselves.
class AudioClip {
public:
    // Reads the file's header; std::runtime_error naming the file when it is not a sound file
    // libsndfile can read.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file);

    AudioClip(std::string name, std::filesystem::path file, std::int64_t frameCount, int sampleRate,
              int channels);

    const std::string& GetName() const { return name; }
    const std::filesystem::path& GetFile() const { return file; }
    // Seconds of sound at normal pitch.
    double GetLength() const { return static_cast<double>(frameCount) / sampleRate; }
    std::int64_t GetFrameCount() const { return frameCount; }
    int GetSampleRate() const { return sampleRate; }
    int GetChannels() const { return channels; }

private:
    std::string name;
    std::filesystem::path file;
    std::int64_t frameCount;
    int sampleRate;
    int channels;
};

}  // namespace Engine
