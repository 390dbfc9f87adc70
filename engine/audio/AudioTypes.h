// Registration of the sound types content can name: the synthesiser's waveforms.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
