/*
 * Makes one decision at a time for an explorer troop: it first steps out of enemy reach, and only
 * when no enemy reaches it looks for somewhere to send its falcon. The enemies come as slots
 * holding ids, and each id is resolved to a live troop whenever it is used, so dead ones drop out
 * by themselves. Between calls only the brain and the explorer's id are kept, never a troop
 * pointer. Init or a load must set both before Actualizar can act.
 */
#include "ai/tactics/ExploradorFamiliar.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/HuecoEnemigo.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// An enemy reaches this much past its weapon's range, and never less than the least reach.
constexpr float kMargenAlcance = 2.0f;
// Floor for short weapons: a range of 1 would give 1 + 2 = 3 and is raised to 4, while a range of
// 6 gives 8.
constexpr float kAlcanceMinimo = 4.0f;
// The window, in cells, the explorer looks for a safe cell in, and how far that cell must be
// (squared) for the step to be worth it.
constexpr int32_t kVentanaApartarse = 9;
// The square of half a cell, since it is compared with a squared distance.
constexpr float kPasoMinimo2 = 0.25f;
// The margin around the enemies, and the half-side around the explorer without enemies, of the
// ground the falcon may be sent over.
constexpr float kMargenTerreno = 10.0f;
constexpr float kRadioSinEnemigos = 30.0f;
// The bits of a visibility cell that tell what the side sees now.
constexpr uint8_t kMascaraVisto = 0x7F;

// Without a brain there is no world either, and the null is passed on to the caller.
CMundo* DarMundo(const CCerebroIA* cerebro) {
    return cerebro ? cerebro->DarMundo() : nullptr;
}

// The bounds are tested before the terrain is read, so a point off the map counts as not being
// closed forest.
bool EnBosqueCerrado(const CMapaLogico& mapa, const TVector2D& punto) {
    const int x = int(punto.x);
    const int z = int(punto.z);
    return x >= 0 && z >= 0 && x < mapa.DarAncho() && z < mapa.DarAlto() &&
           mapa.DarTerreno(x, z) == BOSQUE_CERRADO;
}

}  // namespace

// The brain is stored before the troop is looked up because the lookup needs its world. On failure
// the brain stays set but the id keeps its former value.
int CExploradorFamiliar::Init(CCerebroIA* nuevoCerebro, int32_t idTropa) {
    cerebro = nuevoCerebro;
    if (!BuscarTropaViva(DarMundo(cerebro), idTropa)) {
        return 1;
    }
    idExplorador = idTropa;
    return 0;
}

// The troop may have died since the last call, so it is looked up again by id; once it is gone the
// id becomes -1. Abilities are tried only when Apartarse reports no threat.
void CExploradorFamiliar::Actualizar(const THuecoEnemigo* huecos, int32_t numHuecos) {
    CTropa* explorador = BuscarTropaViva(DarMundo(cerebro), idExplorador);
    if (!explorador) {
        idExplorador = -1;
        return;
    }
    if (!Apartarse(explorador, huecos, numHuecos)) {
        UsarHabilidades(explorador, huecos, numHuecos);
    }
}

// Gathers the live enemies whose reach covers the explorer and moves it to the best reachable cell
// of a 9-cell window. The answer tells whether a threat exists, not whether a move was ordered.
bool CExploradorFamiliar::Apartarse(CTropa* explorador, const THuecoEnemigo* huecos,
                                    int32_t numHuecos) {
    CMundo* mundo = DarMundo(cerebro);
    const TVector2D posicion = explorador->DarPosicion2D();
    CLista<CTropa*> amenazas;
    amenazas.Init();
    for (int32_t i = 0; i < numHuecos; ++i) {
        CTropa* enemigo = BuscarTropaViva(mundo, huecos[i].idEnemigo);
        if (!enemigo) {
            continue;
        }
        // Both sides are squared to spare a square root. The test is strict: with a reach of 8, an
        // enemy at squared distance 64 is no threat and one at 63 is.
        const float alcance = std::max(DarRangoMaxTropa(enemigo) + kMargenAlcance, kAlcanceMinimo);
        if (DistanciaPlano2(enemigo->DarPosicion2D(), posicion) < alcance * alcance) {
            amenazas.Anyadir(enemigo);
        }
    }
    if (amenazas.DarNumElementos() == 0) {
        return false;
    }
    // Starts at the explorer's own position, so a search that leaves it untouched gives distance 0
    // and no order is sent.
    TVector2D destino = posicion;
    BuscarMejorCasillaAlcanzable(explorador, kVentanaApartarse, amenazas, &destino);
    if (DistanciaPlano2(destino, posicion) > kPasoMinimo2) {
        (void)explorador->Mover(destino, OPCION_CORRER, -1);
    }
    // True even when no worthwhile step was found: a threatened explorer does not go on to its
    // falcon.
    return true;
}

void CExploradorFamiliar::UsarHabilidades(CTropa* explorador, const THuecoEnemigo* huecos,
                                          int32_t numHuecos) {
    const TDefHabilidad* halcon = BuscarDefHabilidad(NombreInterno("SOLTAR_FAMILIAR_HALCON"));
    TVector2D blanco;
    // The target search comes last because it may scan many map cells; the cheaper tests on the
    // troop rule it out first. The target is read only after that search has answered true.
    if (halcon && !explorador->TieneHabilidadActivaDef(halcon) &&
        explorador->PuedeUsarHabilidad(halcon, -1) && !explorador->DarFamiliar() &&
        BuscarBlancoHalcon(explorador, huecos, numHuecos, &blanco)) {
        (void)explorador->OrdenUsarHabilidad(halcon, -1, blanco, 0);
    }
    // The wolf is looked at as the falcon is, but nothing sends it yet.
}

bool CExploradorFamiliar::BuscarBlancoHalcon(const CTropa* explorador,
                                             const THuecoEnemigo* huecos, int32_t numHuecos,
                                             TVector2D* blanco) const {
    CMundo* mundo = DarMundo(cerebro);
    const CCivilizacion* civilizacion = cerebro->DarCivilizacion();
    if (!mundo || !civilizacion || !explorador) {
        return false;
    }
    CMapaLogico& mapa = mundo->DarMapa();
    TVector2D minimo = explorador->DarPosicion2D();
    TVector2D maximo = minimo;
    bool hayEnemigos = false;
    for (int32_t i = 0; i < numHuecos; ++i) {
        const CTropa* enemigo = BuscarTropaViva(mundo, huecos[i].idEnemigo);
        if (!enemigo) {
            continue;
        }
        const TVector2D punto = enemigo->DarPosicion2D();
        // An unseen enemy outside closed forest ends the search at once, before any box is used.
        // An unseen one inside closed forest does not, but still widens the box below.
        if (!enemigo->EsVisiblePara(civilizacion->DarJugador()) && !EnBosqueCerrado(mapa, punto)) {
            *blanco = punto;
            return true;
        }
        // The first enemy replaces the explorer's position instead of extending from it, so the
        // box covers the enemies alone. Enemies at (80,20) and (90,40) give that box, grown below
        // to (70,10)-(100,50).
        minimo = hayEnemigos
                     ? CrearVector2D(std::min(minimo.x, punto.x), std::min(minimo.z, punto.z))
                     : punto;
        maximo = hayEnemigos
                     ? CrearVector2D(std::max(maximo.x, punto.x), std::max(maximo.z, punto.z))
                     : punto;
        hayEnemigos = true;
    }
    const float margen = hayEnemigos ? kMargenTerreno : kRadioSinEnemigos;
    minimo = CrearVector2D(minimo.x - margen, minimo.z - margen);
    maximo = CrearVector2D(maximo.x + margen, maximo.z + margen);
    // The corners are adjusted to the map before the loops, which read the terrain with no bounds
    // test of their own.
    mapa.AjustarPunto(&minimo);
    mapa.AjustarPunto(&maximo);
    const CMapaVisibilidad* visibilidad = civilizacion->DarMapaVisibilidad();
    bool encontrado = false;
    for (int x = int(minimo.x); x < int(maximo.x); ++x) {
        for (int z = int(minimo.z); z < int(maximo.z); ++z) {
            // A missing visibility map or a cell it does not contain counts as unseen. The mask
            // drops the top bit: a cell of 0x80 is unseen, one of 0x81 is seen.
            const bool vista =
                visibilidad && visibilidad->Contiene(x, z) &&
                (visibilidad->DarCelda(x, z) & kMascaraVisto) != 0;
            if (!vista && mapa.DarTerreno(x, z) != BOSQUE_CERRADO) {
                *blanco = CrearVector2D(float(x), float(z));
                encontrado = true;
                // Leaves only the inner loop. Later columns still run and overwrite the target, so
                // with matches in columns 70 and 99 the answer is the lowest z of column 99.
                break;
            }
        }
    }
    return encontrado;
}

// Only the id is stored. On a load the brain comes from the context, and the troop is found again
// from its id at the next Actualizar.
int CExploradorFamiliar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        cerebro = contexto->DarCerebroIA();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &idExplorador);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}
