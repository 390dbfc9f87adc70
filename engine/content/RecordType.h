// A registered record type: plain data read from the content (by id) or from save files, with the
// functions that create and free its instances without knowing the C++ type.
#pragma once

#include <string>

#include "engine/content/TypeInfo.h"

namespace engine {

struct RecordType : TypeInfo {
    using Create = void* (*)();
    using Destroy = void (*)(void*);

    RecordType(std::string name, std::type_index cppType, Create create, Destroy destroy)
        : TypeInfo(std::move(name), cppType), create(create), destroy(destroy) {}

    Create create;  // a new record with its default values
    Destroy destroy;
};

}  // namespace engine
