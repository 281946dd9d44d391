/*
 * Plays a soldier's sounds as single cues at the moment of each event, without keeping records.
 * The only states it sets are SONIDO_CARGANDO, on a draw, and SONIDO_QUIETA, on a launch; together
 * they let a draw sound once per shot. Visibility is judged by the soldier's troop, not by the
 * soldier.
 */
#include "movement/presentation/EmisorUnidad.h"

#include "base/Archivo.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "movement/Proyectil.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"

namespace {

// The state bit of a projectile whose launch and impact are heard.
constexpr uint32_t kProyectilAudible = 0x1;

// Death cues of the machine kinds by the troop's base; every other soldier cries "UMOR".
struct TMuerteMaquina {
    const char* base;
    const char* sonido;
};
// The bases are plain text here and are interned at each use, as Morir compares them by pointer.
constexpr TMuerteMaquina kMuertesMaquina[] = {
    {"CATAPULTA", "MCDT"},
    {"ARIETE", "MADT"},
    {"BALLESTA_MOVIL", "MBDT"},
    {"TORRE_ASALTO", "MTDT"},
};

const char* DarBase(const TDefUnidad* definicion) {
    return definicion ? definicion->base : nullptr;
}

}  // namespace

const char* DarSonidoLanzamiento(int32_t tipoProyectil) {
    switch (tipoProyectil) {
        case TIPO_FLECHA: return "ULFL";
        case TIPO_FLECHA_BALLESTA: return "ULFB";
        case TIPO_FLECHA_FUEGO: return "ULFF";
        case TIPO_PIEDRA_CATAPULTA: return "ULPC";
        case TIPO_PILUM: return "ULPI";
        case TIPO_FRANCISCA: return "ULFR";
        case TIPO_PIEDRA_HONDERO: return "ULPH";
        default: return nullptr;  // nets and bolas fly silently
    }
}

void CEmisorUnidad::AsignarDuenyo(CUnidad* unidad) {
    pDuenyo = unidad;
    (void)Init();
}

CUnidad* CEmisorUnidad::DarUnidad() const {
    return static_cast<CUnidad*>(pDuenyo);
}

bool CEmisorUnidad::EsVisible() const {
    const CUnidad* unidad = DarUnidad();
    // Morir relies on this check when it follows the soldier to its troop without testing either
    // again.
    return unidad && unidad->DarTropa() && EsVisibleEnte(unidad->DarTropa());
}

void CEmisorUnidad::Morir() {
    if (!EsVisible()) {
        return;
    }
    // The troop's type decides, not the soldier's own, so a soldier of a "CATAPULTA" troop dies
    // with "MCDT". An unknown or missing base keeps "UMOR".
    const char* base = DarBase(DarUnidad()->DarTropa()->DarDefUnidad());
    const char* sonido = "UMOR";
    for (const TMuerteMaquina& muerte : kMuertesMaquina) {
        if (base && base == InternarNombre(muerte.base)) {
            sonido = muerte.sonido;
        }
    }
    TocarEnDuenyo(sonido);
}

void CEmisorUnidad::GritoAtaque() {
    if (EsVisible()) {
        TocarEnDuenyo("UATC");
    }
}

void CEmisorUnidad::CargarMaquina() {
    if (DarEstado() == SONIDO_CARGANDO) {
        return;
    }
    const CUnidad* unidad = DarUnidad();
    const char* base = unidad ? DarBase(unidad->DarDefUnidad()) : nullptr;
    if (base && base == NombreInterno("ARQUERO") && EsVisible()) {
        TocarEnDuenyo("UCRG");
    }
    // The state is taken by every soldier, archer or not, seen or not. An archer who comes into
    // view in mid-draw therefore stays silent until the next one.
    PonerEstado(SONIDO_CARGANDO);
}

void CEmisorUnidad::LanzarProyectil(const CProyectil* proyectil) {
    if (proyectil && (proyectil->DarFlags() & kProyectilAudible) != 0 && proyectil->DarDefinicion()) {
        // The cue sounds at the projectile, with its x and z as the map position.
        const TVector3& posicion = proyectil->DarPosicion();
        (void)TocarEn(CodigoDeTexto(DarSonidoLanzamiento(proyectil->DarDefinicion()->tipo)),
                      CrearVector2D(posicion.x, posicion.z), 1.0f);
    }
    // Done even without an audible projectile; otherwise the next draw would find SONIDO_CARGANDO
    // and stay silent.
    PonerEstado(SONIDO_QUIETA);
}

int CEmisorUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const int resultado = SerializarEnmarcado(archivo, contexto);
    // The owner is replaced only after a successful load; saving leaves it as it is.
    if (resultado == 0 && !archivo->Escribiendo()) {
        pDuenyo = contexto->DarUnidad();
    }
    return resultado;
}
