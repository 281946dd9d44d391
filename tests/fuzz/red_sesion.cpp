// Arbitrary bytes as a packet a session member receives and as a datagram its socket sees: the
// parser must neither crash, trip a sanitizer nor allocate by an unchecked count, and whatever it
// takes must encode back to exactly the bytes it came from.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/NetPacket.h"

namespace {

void ExigirIguales(const std::vector<uint8_t>& bytes, const uint8_t* datos, size_t tamano) {
    if (bytes.size() != tamano || !std::equal(bytes.begin(), bytes.end(), datos)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    plat::NetPacket paquete;
    if (plat::DecodeNetPacket(datos, tamano, paquete)) {
        ExigirIguales(plat::EncodeNetPacket(paquete), datos, tamano);
    }
    plat::NetApplication aplicacion{};
    if (plat::DecodeNetProbe(datos, tamano, aplicacion)) {
        ExigirIguales(plat::EncodeNetProbe(aplicacion), datos, tamano);
    }
    plat::NetSessionInfo sesion;
    if (plat::DecodeNetAnswer(datos, tamano, sesion)) {
        ExigirIguales(plat::EncodeNetAnswer(sesion), datos, tamano);
    }
    return 0;
}
