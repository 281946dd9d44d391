// The projectile's strike: its dust, sound and lying model, the wall it met, who sees it, and the
// obstacle of a net lying on its catch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "defs/DefEstructura.h"
#include "defs/DefProyectil.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "movement/Proyectil.h"
#include "structures/Estructura.h"
#include "structures/Puente.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorEfectos.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kParticulasPolvo = "HUMO_IMPACTO";
constexpr int32_t kEfectoPolvoImpacto = 8;
constexpr int32_t kEfectoGolpeSuelo = 6;
constexpr int32_t kPrioridadEfectoProyectil = 50;
constexpr int32_t kActualizacionesEfectoImpacto = 1;
// Terrain types whose low bits say a wall section may carry the lying model.
constexpr uint8_t kBitsTerrenoMuralla = 0x7;
// Debug bits under which everything counts as seen.
constexpr uint32_t kDepuracionVerProyectiles = 0x20000;

// The values are copied without a bound, so a list must not be longer than the array valores of
// TParametrosEfecto; numero tells the effect manager how many of them count.
TParametrosEfecto Bloque(std::initializer_list<float> valores) {
    TParametrosEfecto bloque;
    std::copy(valores.begin(), valores.end(), bloque.valores);
    bloque.numero = static_cast<int>(valores.size());
    return bloque;
}

// The cell of the point in the map, when the map holds it.
bool CeldaEnMapa(const CMapaVisibilidad* mapa, const TVector3& punto, int* x, int* z) {
    *x = static_cast<int>(punto.x);
    *z = static_cast<int>(punto.z);
    // The signs are tested on the float coordinates because the cast truncates towards zero: a
    // point at -0.5 would become cell 0 and pass as inside. x and z are written even when the
    // answer is false, so callers may use them only after a true.
    return mapa && mapa->EsValida() && punto.x >= 0.0f && punto.z >= 0.0f &&
           *x < mapa->DarAncho() && *z < mapa->DarAlto();
}

}  // namespace

void CProyectil::Impactar(bool impacto) {
    // Read before the flag changes below, so dust, sound and marker come once per strike however
    // often this is called with true. A call with false clears the flag, and the next true counts
    // as a first strike again.
    const bool primero = (nFlags & PROYECTIL_IMPACTADO) == 0 && impacto;
    if (primero && pDefProyectil) {
        if (std::strcmp(pDefProyectil->particulas, kParticulasPolvo) == 0) {
            LevantarPolvo();
        }
        pMundo->DarEmisor().ReproducirImpacto(wVisibilidad, pDefProyectil->tipo,
                                              CrearVector2D(vPosicion.x, vPosicion.z));
    }
    // The marker does not depend on a definition: without one it is still left, with an empty
    // visual name.
    if (primero && (nFlags & PROYECTIL_MARCADOR) != 0) {
        DejarMarcador();
    }
    nFlags = impacto ? nFlags | PROYECTIL_IMPACTADO : nFlags & ~PROYECTIL_IMPACTADO;
}

// Over a bridge the dust rises at the bridge, as wide as the bridge's way round.
void CProyectil::LevantarPolvo() {
    // pDefProyectil is read below without a test; Impactar calls this only once it has found one.
    if (!EstaVisible()) {
        return;
    }
    TVector3 lugar = vPosicion;
    float ancho = 0.0f;
    CEnte* objetivo = BuscarEnte(nIdObjetivo);
    const CEstructura* estructura = objetivo ? objetivo->ComoEstructura() : nullptr;
    if (estructura && estructura->DarCodigoClase() == kCodigoClasePuente) {
        lugar = estructura->DarPosicion3D();
        ancho = estructura->DarAnchoRodeoX();
    }
    // The amount scales both blocks, with floors that keep a weak shot from asking for nothing. An
    // amount of 2 gives 2, 80 and 28; an amount of 0.01 gives 0.5, 1 and 1, since 0.4 and 0.14
    // truncate to 0 and are raised.
    const float k = pDefProyectil->cantidadParticulas;
    LanzarEfectoSuelo(
        kEfectoPolvoImpacto,
        {Bloque({ancho, std::max(k, 0.5f), 0.25f, 0.6f, std::max(1.0f, std::trunc(k * 40.0f)),
                 0.035f, 0.0f}),
         Bloque({std::max(1.0f, std::trunc(k * 14.0f)), 0.1f, 1.0f, 1.0f, 0.1f, 1.4f, 1.0f})},
        lugar);
}

// The effect is created at a placeholder position, then given its parameters and its real place,
// and only then activated, so it does not start half configured. Without a scene, without a
// manager or with handle id 0 nothing is launched.
void CProyectil::LanzarEfectoSuelo(int32_t tipo, std::initializer_list<TParametrosEfecto> bloques,
                                   const TVector3& lugar) {
    IEscenarioVisual* escenario = pMundo->DarEscenarioVisual();
    IGestorEfectos* gestor = escenario ? escenario->DarGestorEfectos() : nullptr;
    if (!gestor) {
        return;
    }
    const TManejadorEfecto efecto = gestor->LanzarEfectoPrioridad(
        tipo, CrearVector3(-1.0f, -1.0f, -1.0f), 0, kPrioridadEfectoProyectil);
    if (efecto.id == 0) {
        return;
    }
    int numero = 0;
    // The position in the list is the block number, counted from 0, so reordering the blocks
    // changes what each one sets.
    for (const TParametrosEfecto& bloque : bloques) {
        gestor->ConfigurarEfecto(efecto, numero++, bloque);
    }
    gestor->ColocarEfecto(efecto, lugar);
    gestor->RegistrarManejador(efecto);
    gestor->ActivarEfecto(efecto, true);
    gestor->LiberarTrasActualizaciones(efecto, kActualizacionesEfectoImpacto);
}

// The model stays lying where the shot struck, unless the local player has not seen that cell.
void CProyectil::DejarMarcador() {
    CCivilizacion* local = pMundo->DarCivilizacionLocal();
    const CMapaVisibilidad* mapa = local ? local->DarMapaVisibilidad() : nullptr;
    int x = 0;
    int z = 0;
    const bool verTodo = FlagDepuracion(pMundo->DarPalabraDepuracion(), DEPURACION_VER_TODO);
    // The marker is dropped only when the cell is on the map, the debug view is off and its count
    // bits are all zero. With no local side or no valid map the cell test fails and the marker is
    // left.
    if (CeldaEnMapa(mapa, vPosicion, &x, &z) && !verTodo &&
        (mapa->DarCelda(x, z) & kCuentaCelda) == 0) {
        return;
    }
    const TVector2D punto = CrearVector2D(vPosicion.x, vPosicion.z);
    const CMapaLogico& logico = pMundo->DarMapa();
    const CMuralla* muralla = nullptr;
    // The order matters: the terrain is read by cell only after the map is known to be initialised
    // and to contain the point.
    if (logico.EstaInicializado() && logico.ContienePunto(punto) &&
        (logico.DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) &
         kBitsTerrenoMuralla) != 0) {
        muralla = logico.DarMurallaEnPunto(punto, false);
    }
    const float altura = muralla ? muralla->alturaPaseo
                                 : pMundo->DarAlturasTerreno().DarAltura(punto.x, punto.z);
    (void)pMundo->AnyadirMarcador(MARCADOR_MODELO, CrearVector3(punto.x, altura, punto.z),
                                  cuerpo.DarOrientacion(fOrientacion, 1.0f),
                                  pDefProyectil ? pDefProyectil->visual : "");
}

void CProyectil::ImpactarSuelo() {
    ContarDisparo(true);
    // Cleared before Impactar, so that LevantarPolvo does not find the former target and move the
    // dust to a bridge the shot missed.
    nIdObjetivo = -1;
    Impactar(true);
    if (EstaVisible()) {
        LanzarEfectoSuelo(kEfectoGolpeSuelo, {Bloque({8.0f, 0.13f, 1.0f, 1.0f, 0.1f, 1.4f, 0.4f})},
                          vPosicion);
    }
}

// Shown to the local player when the debug word shows everything, without a local side, off its
// map or on a cell it sees, or when the shooting troop is the local player's.
void CProyectil::ActualizarVisibilidad() {
    // The hidden flag wins over the debug view and over ownership, so it is tested first.
    if ((nFlags & PROYECTIL_OCULTO) != 0) {
        wVisibilidad &= static_cast<uint16_t>(~kProyectilVisible);
        return;
    }
    const uint32_t depuracion = pMundo ? pMundo->DarPalabraDepuracion() : 0;
    const bool verTodo = (depuracion & DEPURACION_ACTIVA) != 0 &&
                         (depuracion & (kDepuracionVerProyectiles | DEPURACION_VER_TODO)) != 0;
    CCivilizacion* local = pMundo ? pMundo->DarCivilizacionLocal() : nullptr;
    const CMapaVisibilidad* mapa = local ? local->DarMapaVisibilidad() : nullptr;
    int x = 0;
    int z = 0;
    // The cell is read last because x and z are valid only when CeldaEnMapa has said yes. A
    // missing world gives no local side and so counts as visible.
    bool visible = verTodo || !local || !CeldaEnMapa(mapa, vPosicion, &x, &z) ||
                   (mapa->DarCelda(x, z) & kCuentaCelda) != 0;
    // The shooter is looked up only for an unseen cell, which keeps the player's own shots visible
    // over unexplored ground.
    if (!visible) {
        CEnte* tirador = BuscarEnte(nIdTropa);
        const CTropa* tropa = tirador ? tirador->ComoTropa() : nullptr;
        visible = tropa && tropa->DarCivilizacion() && tropa->DarCivilizacion()->EsLocal();
    }
    wVisibilidad = visible ? wVisibilidad | kProyectilVisible
                           : wVisibilidad & static_cast<uint16_t>(~kProyectilVisible);
}

int CProyectil::CrearObstaculo(float a, float b, float angulo) {
    // The old obstacle goes first, so a projectile has at most one and pObstaculo is not
    // overwritten while still in use.
    QuitarObstaculo();
    auto* obstaculo = new (std::nothrow) CObstaculo;
    if (!obstaculo) {
        return -1;
    }
    obstaculo->tipo = OBSTACULO_CAJA;
    obstaculo->centro = CrearVector2D(vPosicion.x, vPosicion.z);
    obstaculo->mitadX = a * 0.5f;
    obstaculo->mitadZ = b * 0.5f;
    // The radius is half the diagonal, so the circle encloses the box at any angle: sides 6 and 8
    // give halves 3 and 4 and a radius of 5.
    obstaculo->radio = std::sqrt(obstaculo->mitadX * obstaculo->mitadX +
                                 obstaculo->mitadZ * obstaculo->mitadZ);
    obstaculo->angulo = angulo;
    obstaculo->duenyo = -1;
    CTablaIds<CObstaculo>& tabla = pMundo->DarTablaObstaculos();
    obstaculo->id = tabla.DarSiguienteId();
    // Until the table accepts the obstacle it belongs to this method, which must delete it on
    // failure; pObstaculo is then still null.
    if (tabla.Insertar(obstaculo->id, obstaculo) != 0) {
        delete obstaculo;
        return -1;
    }
    pObstaculo = obstaculo;
    return pMundo->AnyadirObstaculo(obstaculo);
}

// Removal goes through the world by id, and the pointer is cleared afterwards, so a second call
// does nothing.
void CProyectil::QuitarObstaculo() {
    if (pObstaculo) {
        pMundo->QuitarObstaculo(pObstaculo->id);
        pObstaculo = nullptr;
    }
}
