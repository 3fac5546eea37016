#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"
#include "toolbox/compression/Compression.h"

#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

// What every stored record carries: an attached payload and the record's state.
class DTO {
public:
    Bytes Data;
    Tallyo::DTO::Status Status = Tallyo::DTO::Status::New;

    // Data becomes the serializer bytes of obj, compressed when compress is set.
    template <ps::SerializableObject T>
    void SetObject(const T& obj, bool compress) {
        Data = ps::Serialize(obj);
        if (compress) Data = PackrelToolbox::Compression::Compress(Data);
    }

    // The record held in Data, decompressed first when compressed is set.
    template <ps::SerializableObject T>
    T GetObject(bool compressed) const {
        if (!compressed) return ps::Deserialize<T>(Data);
        return ps::Deserialize<T>(PackrelToolbox::Compression::Decompress(Data));
    }

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &DTO::Data), ps::Key(1, &DTO::Status));

protected:
    DTO() = default;
    DTO(Bytes data, Tallyo::DTO::Status status) : Data(std::move(data)), Status(status) {}
};

}  // namespace Com::Quarnel::Tallyo::DTO
