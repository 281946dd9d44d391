// What lies under a screen point: a ray from the render context through the point meets the
// world's structures first, then the ground (the visual terrain, or the plane y = 0 without one);
// ground on a meadow cell is a meadow.
#include "base/Vector3.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "map/MapaLogico.h"
#include "render/draw/RenderContext.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// How far along the ray the terrain test looks.
constexpr float kLargoRayo = 100000.0f;

// The first structure of the map's list that the ray meets; the local player's index decides
// whether it counts as seen.
CEstructura* EstructuraEnRayo(CMundo& mundo, const TVector3& origen, const TVector3& direccion,
                              float* distancia) {
    CVectorDinamico<CEstructura*>& estructuras = mundo.DarMapa().DarEstructuras();
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        CEstructura* estructura = estructuras[i];
        if (estructura != nullptr && estructura->IntersectaRayo(origen, direccion, distancia)) {
            return estructura;
        }
    }
    return nullptr;
}

bool Suelo(const CMundo& mundo, const TVector3& origen, const TVector3& direccion,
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
    const CMapaLogico& mapa = mundo.DarMapa();
    const auto columna = int32_t(x);
    const auto fila = int32_t(z);
    if (x < 0.0f || z < 0.0f || columna >= mapa.DarAncho() || fila >= mapa.DarAlto()) return false;
    return DarTipoTerreno(mapa.DarPalabra(columna, fila, false)) == PRADERA;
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
    float distancia = 0.0f;
    if (CEstructura* estructura = EstructuraEnRayo(*mundo, origen, direccion, &distancia)) {
        resultado->estructura = estructura;
        const CCivilizacion* local = mundo->DarCivilizacionLocal();
        if (local == nullptr || estructura->EsVisiblePara(local->DarJugador())) {
            resultado->tipo = PICKING_ESTRUCTURA;
            resultado->punto[0] = origen.x + direccion.x * distancia;
            resultado->punto[1] = origen.z + direccion.z * distancia;
            resultado->punto[2] = origen.y + direccion.y * distancia;
            resultado->valido = true;
            return true;
        }
    }
    TVector3 punto;
    resultado->valido = Suelo(*mundo, origen, direccion, &punto);
    resultado->punto[0] = punto.x;
    resultado->punto[1] = punto.z;
    resultado->punto[2] = punto.y;
    resultado->tipo = resultado->valido && EsPradera(*mundo, punto.x, punto.z) ? PICKING_PRADERA
                                                                                : PICKING_SUELO;
    return resultado->valido;
}
