// Arbitrary bytes read as a troop order's saved form: the load must neither crash nor trip a
// sanitizer. An order that loads goes through its wire form as the queue and the network would
// take it, which must give the same order back, and then through a save and a load, which must
// keep it too.
#include <bit>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/MundoFuzz.h"
#include "troops/OrdenTropa.h"

namespace {

// Fields by bits, so that a NaN compares with itself; the name up to its terminator, since only
// that is saved. The padding is not saved.
bool Iguales(const TOrdenTropa& a, const TOrdenTropa& b) {
    auto bits = [](float valor) { return std::bit_cast<uint32_t>(valor); };
    return a.codigo == b.codigo && bits(a.x) == bits(b.x) && bits(a.z) == bits(b.z) &&
           bits(a.extra) == bits(b.extra) && bits(a.parametro) == bits(b.parametro) &&
           a.valor == b.valor && a.reservado == b.reservado && a.tipoAccion == b.tipoAccion &&
           a.bandera == b.bandera && a.notificar == b.notificar && a.opciones == b.opciones &&
           std::strcmp(a.nombre, b.nombre) == 0;
}

void PorLaRed(TOrdenTropa* orden) {
    uint8_t bytes[kTamOrdenTropa] = {};
    orden->EscribirBytes(bytes);
    TOrdenTropa recibida;
    recibida.LeerBytes(bytes);
    fuzz::Exigir(Iguales(*orden, recibida), "a loaded order changed through its wire form");
}

// A move with a heading and a named ability order.
void GuardarSemillas(const char* carpeta, const CContextoSerializacion& contexto) {
    TOrdenTropa mover;
    mover.codigo = OT_MOVER_ORIENTADO;
    mover.x = 12.5f;
    mover.z = 7.25f;
    mover.extra = 1.5707964f;
    mover.notificar = 1;
    fuzz::GuardarSemilla(carpeta, "mover.sav", &mover, contexto);

    TOrdenTropa habilidad;
    habilidad.codigo = OT_HABILIDAD;
    habilidad.x = 3.0f;
    habilidad.z = 4.0f;
    habilidad.parametro = 0.5f;
    habilidad.valor = 42;
    habilidad.tipoAccion = 2;
    habilidad.bandera = 1;
    habilidad.opciones = 0x80000001u;
    std::strcpy(habilidad.nombre, "TESTUDO");
    fuzz::GuardarSemilla(carpeta, "habilidad.sav", &habilidad, contexto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const CContextoSerializacion contexto;
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        GuardarSemillas(carpeta, contexto);
    }
    fuzz::ComprobarCargaGuardado<TOrdenTropa>("orden.sav", datos, tamano, contexto, PorLaRed,
                                              Iguales);
    return 0;
}
