#pragma once
// What the sound library's targets share. The library's data root of the process's own, "/tmp/varnholt_fuzz_<pid>_<nombre>", with
// the folder in it: made and the library started on it by the target's first input; both go
// when the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "sound/Auralis.h"

namespace fuzz {

inline const std::filesystem::path& RaizSonido(const char* nombre, const char* carpeta) {
    static const std::filesystem::path raiz = [nombre, carpeta] {
        std::filesystem::path creada =
            "/tmp/varnholt_fuzz_" + std::to_string(::getpid()) + "_" + nombre;
        std::filesystem::create_directories(creada / carpeta);
        if (InitAuralis(creada.c_str()) != 0) {
            __builtin_trap();
        }
        std::atexit([] {
            EndAuralis();
            std::error_code error;
            std::filesystem::remove_all(RaizSonido("", ""), error);
        });
        return creada;
    }();
    return raiz;
}

// Reads from the position into the buffer, as the stream plays; a loader that fails a read or
// hands out more than asked stops the run.
template <class TCargador>
void LeerStream(TCargador& cargador, uint32_t posicion, std::vector<uint8_t>& buffer) {
    uint32_t entregados = 0;
    if (cargador.GetDatosSonido(posicion, uint32_t(buffer.size()), buffer.data(), entregados,
                                nullptr) != 0 ||
        entregados > buffer.size()) {
        __builtin_trap();
    }
}

}  // namespace fuzz
