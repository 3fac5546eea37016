#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Orbvale::Service::Keys {

// Connection key pairs (RSA-1024 private blobs) made ahead on background threads, so that a
// handshake never waits the ~13 ms a key pair takes and a flood of handshakes costs no more
// than the pool's own threads.
class KeyPairPool {
public:
    KeyPairPool(std::size_t capacity, std::size_t threads);
    ~KeyPairPool();
    KeyPairPool(const KeyPairPool&) = delete;
    KeyPairPool& operator=(const KeyPairPool&) = delete;

    // A fresh key pair, waiting at most wait for one; nothing when none was ready in time.
    std::optional<std::vector<std::uint8_t>> Take(std::chrono::milliseconds wait);

private:
    void Fill();

    const std::size_t capacity;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<std::uint8_t>> ready;
    bool stopping = false;
    std::vector<std::jthread> makers;
};

}  // namespace Orbvale::Service::Keys
