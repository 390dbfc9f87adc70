/*
 * Ties the names that content uses for waveforms to the Waveform values that Synth switches on, so
 * the strings here must match those in content.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/ToneShape.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.RegisterEnum<Waveform>("Waveform", {{"sine", Waveform::Sine},
                                                 {"square", Waveform::Square},
                                                 {"triangle", Waveform::Triangle},
                                                 {"noise", Waveform::Noise}});
}

}  // namespace engine
