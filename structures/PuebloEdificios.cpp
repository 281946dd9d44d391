// The village's buildings and looks: damage and healing spread over the buildings, their stages,
// shadows and ruins, the chimney smokes and the collapse smoke. Everything here but the
// buildings' hit points is presentation.
#include <algorithm>
#include <new>

#include "defs/DefPueblo.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefVisual.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "world/IEscenarioVisual.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kEfectoHumoChimenea = 1;
constexpr int32_t kEfectoHumoEscombros = 9;
constexpr int32_t kPrioridadHumo = 50;
constexpr float kFactorHumoDerrumbe = 0.3f;
constexpr int32_t kTipoDanyoFuego = 1;
constexpr uint32_t kColorSinConfig = 0xFFFFFFFFu;

}  // namespace

// --- damage and healing ---

CEdificioPueblo* CPueblo::DarEdificioCercano(const TVector2D& punto, uint32_t mascara,
                                             bool soloVivos) const {
    // A mask of 0 accepts any building; otherwise one shared flag is enough, and a building
    // without a record has no flags and fails. Squared distances suffice for comparing, and on a
    // tie the earlier building in the list stays.
    CEdificioPueblo* cercano = nullptr;
    float mejor = 0.0f;
    for (const auto* n = edificios.DarCabeza(); n; n = n->siguiente) {
        CEdificioPueblo* edificio = n->elemento;
        const uint32_t flags = edificio->DarRegistro() ? edificio->DarRegistro()->flags : 0;
        if ((soloVivos && edificio->DarVida() <= 0) || (mascara != 0 && (flags & mascara) == 0)) {
            continue;
        }
        const float d = edificio->DarPosicion().Diferencia(punto).ModuloCuadrado();
        if (!cercano || d < mejor) {
            cercano = edificio;
            mejor = d;
        }
    }
    return cercano;
}

// The buildings share what the base class really took off, not what was asked: if a hit of 80
// lowers the village from 500 to 440, 60 is spread. When the base class reports destruction, the
// garrison's scaffold takes its whole visible life as fire damage.
bool CPueblo::RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) {
    const int32_t antes = DarVida();
    const bool destruido = CEstructuraEntrenamiento::RecibirDanyo(danyo, tipoDanyo, punto);
    RepartirDanyo(antes - DarVida(), punto);
    CEstructura* andamio = destruido ? DarAndamioGuarnicion() : nullptr;
    if (andamio) {
        (void)andamio->RecibirDanyo(andamio->DarVidaVista(-1), kTipoDanyoFuego,
                                    andamio->DarPosicion2D());
    }
    return destruido;
}

// The nearest living destructible building absorbs what it can and the rest passes to the next
// nearest. With 70 damage and 30 life left in the nearest, that one drops to 0 and the next takes
// 40. Each pass takes at least 1, so the loop ends when the damage or the buildings run out.
void CPueblo::RepartirDanyo(int32_t danyo, const TVector2D& punto) {
    if (vidaPorEdificio <= 0) {
        return;
    }
    bool cambiado = false;
    while (danyo > 0) {
        CEdificioPueblo* edificio = DarEdificioCercano(punto, FLAG_DESTRUIBLE, true);
        if (!edificio) {
            break;
        }
        const int32_t d = std::min(edificio->DarVida(), danyo);
        danyo -= d;
        edificio->PonerVida(edificio->DarVida() - d);
        // ElegirGeometria stands first in the test so that it still runs for this building when an
        // earlier one has already changed.
        cambiado = edificio->ElegirGeometria(vidaPorEdificio) || cambiado;
        if (cambiado) {
            MostrarEdificio(*edificio, true);
        }
    }
    // Shadows are repainted once after the whole spread, since PintarSombras goes over every
    // building each time.
    if (cambiado) {
        PintarSombras(true);
    }
}

// As with damage, the life really gained is what gets shared, so healing cut short by the base
// class isn't handed out in full.
void CPueblo::Curar(int32_t cantidad) {
    const int32_t antes = DarVida();
    CEstructuraEntrenamiento::Curar(cantidad);
    RepartirCuracion(DarVida() - antes);
}

// Unlike damage, healing follows list order and ignores distance: each destructible building is
// filled up to vidaPorEdificio before the next gets any. With 100 per building, two at 70 and 50
// and 60 healed, the first takes 30 and the second rises to 80.
void CPueblo::RepartirCuracion(int32_t curado) {
    if (vidaPorEdificio <= 0 || curado <= 0) {
        return;
    }
    bool cambiado = false;
    for (auto* n = edificios.DarCabeza(); n && curado > 0; n = n->siguiente) {
        CEdificioPueblo* edificio = n->elemento;
        if (!edificio->EsDestruible() || edificio->DarVida() >= vidaPorEdificio) {
            continue;
        }
        const int32_t d = std::min(vidaPorEdificio - edificio->DarVida(), curado);
        curado -= d;
        edificio->PonerVida(edificio->DarVida() + d);
        if (edificio->ElegirGeometria(vidaPorEdificio)) {
            cambiado = true;
            MostrarEdificio(*edificio, false);
        }
    }
    if (cambiado) {
        PintarSombras(true);
    }
    // Healing left over means the loop reached the end of the list, so the destructible buildings
    // already have at least vidaPorEdificio; this sets them to exactly that.
    if (curado > 0) {
        CurarEdificios();
    }
}

// Sets hit points only. It neither chooses a new stage nor shows one, so a caller that needs the
// look to follow must do that itself.
void CPueblo::CurarEdificios() {
    for (auto* n = edificios.DarCabeza(); n; n = n->siguiente) {
        if (n->elemento->EsDestruible()) {
            n->elemento->PonerVida(vidaPorEdificio);
        }
    }
}

// Nothing is shown when the local player has no view of the village. Damage asks for smoke and
// healing doesn't, and even then the visual must carry the flag. The null test on the visual also
// covers EfectoDerrumbe, which reads its radius unchecked.
void CPueblo::MostrarEdificio(const CEdificioPueblo& edificio, bool conHumo) const {
    if (!VistaPorLocal()) {
        return;
    }
    edificio.MostrarGeometria(DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr);
    const TDefVisual* visual = edificio.DarVisual();
    if (conHumo && visual && (visual->flags & FLAG_HUMO_CAMBIO_FASE_DESTRUCCION) != 0) {
        EfectoDerrumbe(edificio);
    }
}

void CPueblo::EfectoDerrumbe(const CEdificioPueblo& edificio) const {
    CMundo* mundo = DarMundo();
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    // Each civilization has one bit in the mask, so index 2 tests bit value 4. With no local
    // civilization the test is skipped and the smoke is launched.
    if (local && (DarMascaraVisibilidad() & (1u << local->DarIndice())) == 0) {
        return;
    }
    IGestorEfectos* efectos = DarGestorEfectos();
    if (!efectos) {
        return;
    }
    const TVector2D punto = edificio.DarPosicion();
    const TManejadorEfecto efecto = efectos->LanzarEfectoPrioridad(
        kEfectoHumoEscombros, CrearVector3(punto.x, 0.0f, punto.z), 0, kPrioridadHumo);
    if (efecto.id == 0) {
        return;
    }
    TParametrosEfecto parametros;
    // The single parameter grows with the building: a radius of 10 gives 3.
    parametros.valores[0] = kFactorHumoDerrumbe * edificio.DarVisual()->radio;
    parametros.numero = 1;
    efectos->ConfigurarEfecto(efecto, 0, parametros);
    // The handle isn't kept by the village, so this release is the last call made on the effect
    // from here.
    efectos->LiberarTrasActualizaciones(efecto, 0);
}

// --- looks ---

void CPueblo::PintarSombras(bool restaurar) {
    // The old shadows must come off before the ground is saved again, or the saved texels would
    // contain them and they could never be removed. Pass restaurar as false when nothing has been
    // painted yet, as after loading.
    ITerrenoVisual* terreno = DarTerrenoVisual();
    if (!terreno) {
        return;
    }
    // Every building saves its texels before any paints, so overlapping shadows restore exactly.
    for (auto* n = edificios.DarCabeza(); restaurar && n; n = n->siguiente) {
        n->elemento->RestaurarSombra(terreno);
    }
    for (auto* n = edificios.DarCabeza(); n; n = n->siguiente) {
        n->elemento->GuardarSombra(terreno);
    }
    for (auto* n = edificios.DarCabeza(); n; n = n->siguiente) {
        n->elemento->PintarSombra(terreno);
    }
}

// Shows each building's current geometry again without choosing a new stage, then repaints the
// shadows to match.
void CPueblo::RefrescarAspecto() {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    for (auto* n = edificios.DarCabeza(); n; n = n->siguiente) {
        n->elemento->MostrarGeometria(escenario);
    }
    PintarSombras(true);
}

// PonerRuinas must come before MostrarGeometria, which shows the state it leaves. The smokes are
// dropped too, so ruins don't go on smoking.
void CPueblo::MostrarRuinas() {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    for (auto* n = edificios.DarCabeza(); n; n = n->siguiente) {
        n->elemento->PonerRuinas();
        n->elemento->MostrarGeometria(escenario);
    }
    PintarSombras(true);
    BorrarHumos();
    CEstructuraEntrenamiento::MostrarRuinas();
}

void CPueblo::ActualizarInterpolado(float a, float b) {
    CEstructuraEntrenamiento::ActualizarInterpolado(a, b);
    for (auto* n = aldeanos.DarCabeza(); n; n = n->siguiente) {
        n->elemento->critter->ActualizarInterpolado(a, b);
    }
    // ColorearHumos uses the world and the local civilization without testing them, so this guard
    // has to stay in front of it.
    if (DarMundo() && DarMundo()->DarCivilizacionLocal()) {
        ColorearHumos();
    }
}

void CPueblo::DibujarDepuracionEstructura(IRenderContext* contexto) const {
    for (auto* n = aldeanos.DarCabeza(); n; n = n->siguiente) {
        n->elemento->critter->DibujarCuerpo(contexto);
    }
    CEstructuraEntrenamiento::DibujarDepuracionEstructura(contexto);
}

// --- chimney smokes ---

void CPueblo::CrearHumos() {
    // Clearing first makes a repeated call replace the smokes instead of doubling them.
    BorrarHumos();
    IGestorEfectos* efectos = DarGestorEfectos();
    if (!efectos || !defPueblo) {
        return;
    }
    // The share of the village that is inhabited, so 30 of 40 gives 0.75. The floor of 1 avoids
    // dividing by zero.
    const float intensidad = static_cast<float>(DarHabitantes()) /
                             static_cast<float>(std::max(defPueblo->maxHabitantes, 1));
    const TDefTipoTerreno* terreno = DarMundo() ? DarMundo()->DarConfigTerreno() : nullptr;
    IEscenarioVisual* escenario = DarMundo()->DarEscenarioVisual();
    for (const auto* n = defPueblo->humos.DarCabeza(); n; n = n->siguiente) {
        const TVector2D giro = CrearVector2D(n->elemento->x, n->elemento->z).Rotar(DarAngulo());
        // Only x and z turn with the village; the height is simply added. The finished point is
        // kept in the entry because ColorearHumos looks up its map cell later.
        const TVector3 punto = CrearVector3(DarPosicion3D().x + giro.x,
                                            DarPosicion3D().y + n->elemento->y,
                                            DarPosicion3D().z + giro.z);
        const TManejadorEfecto efecto =
            efectos->LanzarEfectoPrioridad(kEfectoHumoChimenea, punto, 0, kPrioridadHumo);
        // An effect id of 0 or a failed allocation costs only this chimney its entry; the loop
        // goes on with the others.
        auto* humo = efecto.id != 0 ? new (std::nothrow) THumoPueblo{efecto, punto} : nullptr;
        if (!humo || !humos.Anyadir(humo)) {
            delete humo;
            continue;
        }
        efectos->RegistrarManejador(efecto);
        efectos->ActivarEfecto(efecto, true);
        efectos->ColocarEfecto(efecto, punto);
        efectos->PonerIntensidadEfecto(efecto, intensidad);
        if (terreno && escenario) {
            escenario->PonerColorEfecto(efecto.id, terreno->colorHumo);
        }
    }
}

// The list holds pointers, so the entries are deleted before Init drops the nodes. They are freed
// even when there is no effects manager to release the effects.
void CPueblo::BorrarHumos() {
    IGestorEfectos* efectos = DarGestorEfectos();
    for (auto* n = humos.DarCabeza(); n; n = n->siguiente) {
        if (efectos) {
            efectos->LiberarTrasActualizaciones(n->elemento->efecto, 0);
        }
        delete n->elemento;
    }
    humos.Init();
}

// Drops the entries whose effect the manager no longer finds, and all of them when there is no
// manager. Returning the manager lets callers purge and test for null in one step, and leaves them
// only handles that were just found.
IGestorEfectos* CPueblo::PurgarHumos() {
    IGestorEfectos* efectos = DarGestorEfectos();
    auto* nodo = humos.DarCabeza();
    while (nodo) {
        auto* siguiente = nodo->siguiente;
        if (!efectos || !efectos->BuscarEfecto(nodo->elemento->efecto)) {
            delete nodo->elemento;
            humos.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    return efectos;
}

// Follows the population: the same inhabited share as in CrearHumos is set again on each remaining
// smoke.
void CPueblo::ActualizarHumos() {
    IGestorEfectos* efectos = PurgarHumos();
    if (!efectos || !defPueblo) {
        return;
    }
    const float intensidad = static_cast<float>(DarHabitantes()) /
                             static_cast<float>(std::max(defPueblo->maxHabitantes, 1));
    for (auto* n = humos.DarCabeza(); n; n = n->siguiente) {
        efectos->PonerIntensidadEfecto(n->elemento->efecto, intensidad);
    }
}

void CPueblo::ColorearHumos() {
    CMundo* mundo = DarMundo();
    IEscenarioVisual* escenario = mundo->DarEscenarioVisual();
    if (!PurgarHumos() || !escenario) {
        return;
    }
    const TDefTipoTerreno* terreno = mundo->DarConfigTerreno();
    const uint32_t color = terreno ? terreno->colorHumo : kColorSinConfig;
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    const CMapaVisibilidad* vision = mundo->DarMapaVisibilidad(local->DarIndice());
    const bool verTodo = Depuracion(DEPURACION_VER_TODO);
    for (auto* n = humos.DarCabeza(); n; n = n->siguiente) {
        const int32_t x = TruncarCoordenada(n->elemento->punto.x);
        const int32_t z = TruncarCoordenada(n->elemento->punto.z);
        // A smoke outside the map, or with no visibility map at hand, isn't treated as hidden and
        // keeps its full colour. This test must also come before DarCelda, which is given only
        // cells inside the map.
        const bool dentro = vision && x >= 0 && z >= 0 && x < vision->DarAncho() &&
                            z < vision->DarAlto();
        const bool oculto = !verTodo && dentro && (vision->DarCelda(x, z) & 0x7F) == 0;
        // Halves the four colour bytes at once. The mask clears the bit each byte receives from
        // its neighbour: 0x80FF4020 shifts to 0x407FA010 and is masked to 0x407F2010.
        escenario->PonerColorEfecto(n->elemento->efecto.id,
                                    oculto ? (color >> 1) & 0x7F7F7F7Fu : color);
    }
}
