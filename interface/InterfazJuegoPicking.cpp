// What lies under a screen point: a ray from the render context through the point meets the
// world's structures first, then the fortress walls (a wall section where one stands at the hit,
// else the bare wall face), then the ground (the visual terrain, or the plane y = 0 without one);
// ground on a meadow cell is a meadow.
#include "base/Vector3.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "map/CaraMuralla.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "render/draw/RenderContext.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// How far along the ray the terrain test looks.
constexpr float kLargoRayo = 100000.0f;

// The first structure of the map's list whose picking triangles the ray meets, with the hit.
CEstructura* EstructuraEnRayo(CMundo& mundo, const TVector3& origen, const TVector3& direccion,
                              TVector3* punto) {
    CVectorDinamico<CEstructura*>& estructuras = mundo.DarMapa().DarEstructuras();
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        CEstructura* estructura = estructuras[i];
        if (estructura != nullptr && estructura->IntersectaTriangulos(origen, direccion, punto)) {
            return estructura;
        }
    }
    return nullptr;
}

// Whether the local player has ever seen the structure (every structure counts without one).
bool EstructuraConocida(const CMundo& mundo, const CEstructura& estructura) {
    const CCivilizacion* local = mundo.DarCivilizacionLocal();
    return local == nullptr ||
           (estructura.DarEstadoVista(local->DarJugador()) & kEstructuraVista) != 0;
}

// The first fortress face the ray meets, with the hit point.
const TCaraMuralla* CaraEnRayo(CMundo& mundo, const TVector3& origen, const TVector3& direccion,
                               TVector3* punto) {
    CVectorDinamico<CFortaleza*>& fortalezas = mundo.DarMapa().DarFortalezas();
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        if (fortalezas[i] == nullptr) continue;
        if (const TCaraMuralla* cara = fortalezas[i]->DarCaraBajoRayo(origen, direccion, punto)) {
            return cara;
        }
    }
    return nullptr;
}

// The section standing at a point: the wall, a gate when no wall stands there.
const CMuralla* MurallaEnPunto(CMundo& mundo, const TVector3& punto) {
    const CMapaLogico& mapa = mundo.DarMapa();
    const TVector2D plano{punto.x, punto.z};
    if (const CMuralla* muralla = mapa.DarMurallaEnPunto(plano, false)) return muralla;
    return mapa.DarMurallaEnPunto(plano, true);
}

// The cell word under a map point; false off the map.
bool PalabraEnPunto(CMundo& mundo, float x, float z, uint32_t* palabra) {
    const CMapaLogico& mapa = mundo.DarMapa();
    const auto columna = int32_t(x);
    const auto fila = int32_t(z);
    if (x < 0.0f || z < 0.0f || columna >= mapa.DarAncho() || fila >= mapa.DarAlto()) return false;
    *palabra = mapa.DarPalabra(columna, fila, false);
    return true;
}

// The cells whose flag 0x100 is set let a picking ray through their walls.
bool CeldaSinParedes(CMundo& mundo, float x, float z) {
    constexpr uint32_t kCeldaSinParedes = 0x100;
    uint32_t palabra = 0;
    return PalabraEnPunto(mundo, x, z, &palabra) && (palabra & kCeldaSinParedes) != 0;
}

void PonerPunto(const TVector3& punto, TResultadoPicking* resultado) {
    resultado->punto[0] = punto.x;
    resultado->punto[1] = punto.z;
    resultado->punto[2] = punto.y;
    resultado->valido = true;
}

bool Suelo(CMundo& mundo, const TVector3& origen, const TVector3& direccion,
           TVector3* punto) {
    const auto* escenario = dynamic_cast<const CEscenarioVisual*>(mundo.DarEscenarioVisual());
    if (escenario == nullptr) {
        if (direccion.y == 0.0f) return false;
        const float t = -origen.y / direccion.y;
        *punto = CrearVector3(origen.x + t * direccion.x, 0.0f, origen.z + t * direccion.z);
        return true;
    }
    const TVector3 hasta = CrearVector3(origen.x + direccion.x * kLargoRayo,
                                        origen.y + direccion.y * kLargoRayo,
                                        origen.z + direccion.z * kLargoRayo);
    int32_t columna = 0;
    int32_t fila = 0;
    return escenario->IntersectarTerreno(&origen, &hasta, punto, &columna, &fila);
}

bool EsPradera(CMundo& mundo, float x, float z) {
    uint32_t palabra = 0;
    return PalabraEnPunto(mundo, x, z, &palabra) && DarTipoTerreno(palabra) == PRADERA;
}

// The walls in front of the ground: the section standing where the ray meets a face, else the
// face itself as a bare wall, unless its cell lets rays through to the ground behind.
bool MurosEnRayo(CMundo& mundo, const TVector3& origen, const TVector3& direccion,
                 TResultadoPicking* resultado) {
    TVector3 punto;
    const TCaraMuralla* cara = CaraEnRayo(mundo, origen, direccion, &punto);
    if (cara == nullptr) return false;
    if (const CMuralla* muralla = MurallaEnPunto(mundo, punto)) {
        resultado->tipo = PICKING_MURALLA;
        resultado->muralla = muralla;
    } else if (!CeldaSinParedes(mundo, punto.x, punto.z)) {
        resultado->tipo = PICKING_PARED;
        resultado->pared = cara;
    } else {
        return false;
    }
    PonerPunto(punto, resultado);
    return true;
}

}  // namespace

void CInterfazJuego::DarElementoBajoPunto(float x, float y, TResultadoPicking* resultado) const {
    *resultado = TResultadoPicking{};
    static_cast<void>(PuntoPicking(x, y, resultado));
}

bool CInterfazJuego::PuntoPicking(float x, float y, TResultadoPicking* resultado) const {
    CMundo* mundo = DarMundo();
    CRenderContext* contexto = modoJuego != nullptr ? modoJuego->DarContextoRender() : nullptr;
    if (mundo == nullptr || !mundo->EstaCargado() || contexto == nullptr) return false;
    TVector3 origen;
    TVector3 direccion;
    if (!contexto->DarRayoPantalla(x, y, &origen, &direccion)) return false;
    TVector3 punto;
    if (CEstructura* estructura = EstructuraEnRayo(*mundo, origen, direccion, &punto)) {
        // One the local player has not seen is passed over to the ground, though the result
        // keeps it.
        resultado->estructura = estructura;
        if (EstructuraConocida(*mundo, *estructura)) {
            resultado->tipo = PICKING_ESTRUCTURA;
            PonerPunto(punto, resultado);
            return true;
        }
    } else if (MurosEnRayo(*mundo, origen, direccion, resultado)) {
        return true;
    }
    if (!Suelo(*mundo, origen, direccion, &punto)) return false;
    PonerPunto(punto, resultado);
    resultado->tipo = EsPradera(*mundo, punto.x, punto.z) ? PICKING_PRADERA : PICKING_SUELO;
    return true;
}

