/*
 * Holds the state the engine tests share and the setup they have in common. Notes from components
 * and routines collect in one process-wide journal, which tests read whole or filtered by callback
 * name. Registration ties the test components to the names used in scene files, and LogCapture
 * swaps spdlog's default logger for one that writes to a string stream.
 */
#include "TestSupport.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace Engine::Testing {

std::vector<std::string>& Journal() {
    // Built on first use and shared by the whole process, so entries stay until someone clears
    // them; the EngineTest constructor does so for each test.
    static std::vector<std::string> entries;
    return entries;
}

void Note(std::string entry) {
    Journal().push_back(std::move(entry));
}

std::vector<std::string> JournalOf(std::initializer_list<std::string_view> callbacks) {
    std::vector<std::string> matching;
    for (const std::string& entry : Journal())
        for (std::string_view callback : callbacks) {
            // The last dot separates label and callback, so a label may contain dots: "A.B.Update"
            // matches "Update". Entries without a dot never match.
            const auto dot = entry.rfind('.');
            if (dot != std::string::npos && std::string_view(entry).substr(dot + 1) == callback)
                matching.push_back(entry);
        }
    return matching;
}

// The strings are the keys and type names that scene files use, so renaming one here breaks the
// files that mention it.
void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Add<Probe>("Probe").Field("label", &Probe::label);
    registry.Add<Faulty>("Faulty").Field("callback", &Faulty::callback);
    registry.Add<Host>("Host");
    registry.Add<Settings>("Settings")
        .Field("speed", &Settings::speed)
        .Field("precise", &Settings::precise)
        .Field("count", &Settings::count)
        .Field("flag", &Settings::flag)
        .Field("title", &Settings::title)
        .Field("size", &Settings::size)
        .Field("offset", &Settings::offset)
        .Field("turn", &Settings::turn)
        .Field("tint", &Settings::tint)
        .Field("target", &Settings::target)
        .Field("anchor", &Settings::anchor)
        .Field("probe", &Settings::probe)
        .Field("spark", &Settings::spark)
        .Field("weights", &Settings::weights)
        .Field("targets", &Settings::targets)
        .Field("mood", &Settings::mood,
               EnumNames<Mood>{{"Calm", Mood::Calm}, {"Angry", Mood::Angry}})
        .Field("onClick", &Settings::onClick)
        .Method("Ping", &Settings::Ping)
        .Method("Add", &Settings::Add)
        .Method("Explode", &Settings::Explode);
}

std::string TestContentDir() {
    return ORBVALE_TEST_CONTENT_DIR;
}

LogCapture::LogCapture() : previous(spdlog::default_logger()) {
    // The sink keeps a reference to the stream member and not a copy, so this logger must not be
    // used once the capture is gone.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
}

LogCapture::~LogCapture() {
    // Runs before the members are destroyed, so the default logger no longer points at the stream
    // when it goes. Nested captures must end in reverse order, as scopes do.
    spdlog::set_default_logger(previous);
}

}  // namespace Engine::Testing
