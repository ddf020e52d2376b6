// The audio layer's own readers over whatever bytes the fuzzer makes: the signatures that tell a file's format by
// its content, read from the file as a load reads it (past an ID3 tag, however large it says it is), and the reader
// of a MIDI file's tempo map and programs, whose times are then asked both ways.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "input_file.h"
#include "platform/audio/decoder.h"
#include "platform/audio/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qzv;
    static const fuzz::InputFile file("audio");
    if (!file.write(data, size)) return 0;
    audio::signature_of(file.name());
    if (const std::optional<audio::MidiFile> midi = audio::read_midi_file(std::span(data, size))) {
        const audio::MidiTiming& timing = midi->timing;
        const double length = timing.seconds_at(timing.last_tick);
        for (const double seconds : {0.0, length / 3, length}) timing.seconds_at(timing.tick_at(seconds));
    }
    return 0;
}
