// Arbitrary bytes read as a saved troop attack behaviour or soldier behaviour (the first byte
// picks which): the load must neither crash, leak nor trip a sanitizer, whatever its counts say.
// A behaviour that loads is walked as the game walks it and goes through a save and a load.
#include <cstdint>
#include <new>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/FabricaComportamientos.h"
#include "structures/ComprobacionFuegoAliado.h"
#include "tests/fuzz/MundoFuzz.h"

namespace {

// The plain troop and soldier classes, made as a load makes them.
struct TTropaFuzz : CComportamientoTropa {
    TTropaFuzz() : CComportamientoTropa(kComportamientoTropa) {}
};
struct TUnidadFuzz : CComportamientoUnidad {
    TUnidadFuzz() : CComportamientoUnidad(kComportamientoUnidad) {}
};

// The attacker ids by index, as readers walk them.
int32_t SumarAtacantes(CComportamiento* comportamiento) {
    int32_t suma = 0;
    for (int32_t i = 0; comportamiento->DarAtacante(i) != -1; ++i) {
        suma += comportamiento->DarAtacante(i) & 0xFF;
    }
    return suma;
}

bool RaizIgual(CComportamiento& a, CComportamiento& b) {
    return a.DarNumAtacantes() == b.DarNumAtacantes() && SumarAtacantes(&a) == SumarAtacantes(&b) &&
           a.DarTicks() == b.DarTicks() && a.DarIdObjetivo() == b.DarIdObjetivo() &&
           a.TieneObjetivo() == b.TieneObjetivo();
}

bool TropasIguales(TTropaFuzz& a, TTropaFuzz& b) {
    return RaizIgual(a, b) && a.DarFlags() == b.DarFlags() &&
           a.DarIdObjetivoActual() == b.DarIdObjetivoActual() &&
           a.DarAmenazas().DarNumElementos() == b.DarAmenazas().DarNumElementos() &&
           a.DarAgresores().DarNumElementos() == b.DarAgresores().DarNumElementos() &&
           a.DarContactos().DarNumElementos() == b.DarContactos().DarNumElementos() &&
           (a.DarFuegoAliado() != nullptr) == (b.DarFuegoAliado() != nullptr);
}

bool UnidadesIguales(TUnidadFuzz& a, TUnidadFuzz& b) {
    return RaizIgual(a, b) && a.DarFlags() == b.DarFlags() && a.DarFuego() == b.DarFuego() &&
           a.DarEstadoEscaramuza() == b.DarEstadoEscaramuza();
}

// A troop behaviour with two threats, an aggressor and a contact record of three soldiers; a
// burning soldier behaviour with two attackers.
void GuardarSemillas(const char* carpeta, const CContextoSerializacion& contexto) {
    TTropaFuzz tropa;
    fuzz::Exigir(tropa.InitTropa(nullptr) == 0, "a troop behaviour does not start");
    tropa.PonerObjetivo(4);
    fuzz::Exigir(tropa.DarAmenazas().Insertar(8, -1) == 0 && tropa.DarAmenazas().Insertar(9, -1) == 0,
                 "no room for threats");
    tropa.AnotarAgresor(12);
    auto* contacto = new (std::nothrow) TContactoTropa();
    fuzz::Exigir(contacto && contacto->unidades.Init(32, 32) == 0 &&
                     contacto->unidades.Insertar(21, -1) == 0 &&
                     contacto->unidades.Insertar(22, -1) == 0 &&
                     contacto->unidades.Insertar(23, -1) == 0 &&
                     tropa.DarContactos().Insertar(contacto, -1) == 0,
                 "no room for a contact record");
    fuzz::GuardarSemilla(carpeta, "tropa.sav", &tropa, contexto, std::string(1, '\0'));

    TUnidadFuzz unidad;
    fuzz::Exigir(unidad.Init(static_cast<CUnidad*>(nullptr)) == 0, "a soldier behaviour does not start");
    unidad.AnyadirFuego(900);
    unidad.PonerObjetivo(30);
    fuzz::GuardarSemilla(carpeta, "unidad.sav", &unidad, contexto, std::string(1, '\1'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const CContextoSerializacion contexto;
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        GuardarSemillas(carpeta, contexto);
    }
    if (tamano == 0) {
        return 0;
    }
    auto usar = [](CComportamiento* comportamiento) { (void)SumarAtacantes(comportamiento); };
    if ((datos[0] & 1) == 0) {
        fuzz::ComprobarCargaGuardado<TTropaFuzz>(
            "comportamiento_tropa.sav", datos + 1, tamano - 1, contexto,
            [&](TTropaFuzz* t) { usar(t); }, TropasIguales);
    } else {
        fuzz::ComprobarCargaGuardado<TUnidadFuzz>(
            "comportamiento_unidad.sav", datos + 1, tamano - 1, contexto,
            [&](TUnidadFuzz* u) { usar(u); }, UnidadesIguales);
    }
    return 0;
}
