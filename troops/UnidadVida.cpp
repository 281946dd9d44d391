// The soldier's life: hit points, death and removal, regeneration, experience, ability effects,
// damage over time, the auras of centurions and medics and what the local player sees of it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "defs/DefHabilidad.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/MovimientoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A quarter turn in radians, the bound given to the draw of a dying soldier's angle.
constexpr float kMedioPi = 1.5707964f;
// The death timer lies between these many ticks.
constexpr int32_t kMuerteMinima = 33;
constexpr int32_t kMuerteMaxima = 66;
// Centurions this close to a dying soldier may gain its experience.
constexpr float kRadioExperiencia = 15.0f;
// Debug bit that stops damage over time.
constexpr uint32_t kDepuracionSinDanyoPeriodico = 0x40;
// Every player's bit of a visibility mask.
constexpr uint16_t kMascaraTodos = 0xFFFF;
// The viewers counted in a visibility map's byte.
constexpr uint8_t kContadorVisores = 0x7F;

// Whether a reading of the maps still holds for the key: the same generation, cell and viewers.
bool MismaLectura(const TLecturaVista& leida, const TLecturaVista& clave) {
    // The mask and the local view are the results of a reading, not part of its key, so they are
    // not compared.
    return leida.generacion == clave.generacion && leida.propia == clave.propia &&
           leida.mapaLocal == clave.mapaLocal && leida.x == clave.x && leida.z == clave.z &&
           leida.marcada == clave.marcada;
}

uint32_t FlagsDepuracion(const CMundo* mundo) {
    // Without a world or a game mode no debug bit counts as set and the normal rules apply.
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarFlagsDepuracion() : 0;
}

CUnidad* UnidadDe(const CMundo* mundo, int32_t id) {
    // Ids are kept instead of pointers, so a soldier that has gone, or an entity of another kind,
    // comes back as null and callers must test for it.
    CEnte* ente = mundo && id != -1 ? const_cast<CMundo*>(mundo)->DarTablaEntes().BuscarHandle(id)
                                    : nullptr;
    return ente ? ente->ComoUnidad() : nullptr;
}

CTropa* TropaDe(const CMundo* mundo, int32_t id) {
    CEnte* ente = mundo && id != -1 ? const_cast<CMundo*>(mundo)->DarTablaEntes().BuscarHandle(id)
                                    : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

// The entity's position brought inside the map.
TVector2D PuntoDentroDelMapa(const CEnte* ente) {
    // Without a map the position is returned as it is. On a map 200 wide, an x of 203.5 becomes
    // 200 and one of -1 becomes 0.
    const CMapaLogico* mapa = ente->DarMapa();
    TVector2D punto = ente->DarPosicion2D();
    if (mapa) {
        punto.x = std::clamp(punto.x, 0.0f, static_cast<float>(mapa->DarAncho()));
        punto.z = std::clamp(punto.z, 0.0f, static_cast<float>(mapa->DarAlto()));
    }
    return punto;
}

bool Paraliza(const TDefHabilidad* habilidad) {
    return habilidad && (habilidad->flagsTipo & FLAG_PARALIZA_UNIDADES) != 0;
}

}  // namespace

// --- hit points and death ---

void CUnidad::PonerVida(int32_t nueva) {
    // Zero is final: once the hit points are at 0 each later call returns here, so a death starts
    // only once and nobody is revived through this method.
    if (nueva == vida || vida == 0) {
        return;
    }
    // Clamped before the difference is taken, so the troop's total loses just what the soldier
    // had: from 30 to -5 it changes by -30, not -35.
    const int32_t ajustada = std::max(nueva, 0);
    // Critters and birds have no troop to keep a total.
    if (tropa) {
        tropa->SumarVida(ajustada - vida);
    }
    vida = ajustada;
    if (vida >= 1) {
        return;
    }
    // Only the handle is queued here. The soldier stays in its troop and in the entity table until
    // Retirar.
    if (DarMundo() && DarHandle() != -1) {
        // A full list leaves the soldier at 0 until the next blow finds it.
        (void)DarMundo()->DarUnidadesMuertas().Insertar(DarHandle(), -1);
    }
    IniciarMuerte();
}

void CUnidad::RecibirDanyo(int32_t cantidad) {
    // Worked out in 64 bits because negative damage adds life: 100 minus -2147483647 would
    // overflow 32 bits, and is capped at INT32_MAX instead. The soldier's own maximum is not
    // applied here.
    const int64_t resto = int64_t{vida} - cantidad;
    PonerVida(resto < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(resto, INT32_MAX)));
}

void CUnidad::IniciarMuerte() {
    // Both draws are made before the branch, so machines use them up too, although only
    // CaerAlMorir needs the angle.
    float angulo = AleatorioReal(kMedioPi);
    if (AleatorioEntero(1) != 0) {
        angulo = -angulo;
    }
    if (EsMaquina() || fila < 0) {
        if (cuerpo) {
            cuerpo->Morir();
        }
    } else {
        CaerAlMorir(angulo);
    }
    if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor())) {
        emisor->Morir();
    }
    // The bodies end the dying by their animation; the timer is still drawn so that every peer
    // keeps the same sequence of draws.
    (void)std::clamp(AleatorioEntero(kMuerteMaxima), kMuerteMinima, kMuerteMaxima);
    if (control) {
        control->BorrarAccion();
    }
    // A familiar without an entity id dies here with the soldier. One that has an id is left
    // alone, and a scout's is dealt with later by AvisarPerdidaATropa.
    if (familiar && familiar->id == -1 && familiar->objeto) {
        familiar->objeto->Morir();
    }
    // The soldier comes off the map now, whereas it leaves its troop and the table later, in
    // Retirar.
    QuitarDeMapa();
}

// Chooses between two ends: turning by the drawn angle and dying on the spot, or being thrown in a
// direction and dying in the fall.
void CUnidad::CaerAlMorir(float angulo) {
    CMovimientoUnidad* andar = DarMovimiento();
    const bool escalando = !EsVoladora() && andar && andar->EstaEscalando();
    const bool conRuta = andar && andar->DarPuntosRuta().DarNumElementos() > 0;
    // A climber always falls and uses no draw. One is made only for a soldier that is not climbing
    // and has a route, so reordering these conditions would change the shared sequence of draws.
    const bool cae = escalando || (conRuta && AleatorioEntero(10) > 5);
    if (!cae) {
        if (movimiento) {
            movimiento->Girar(DarAngulo() + angulo);
        }
        if (cuerpo) {
            cuerpo->Morir();
        }
        return;
    }
    // The fall follows the facing, unless there is a route, when it points at the next waypoint:
    // one 3 further along both x and z gives a quarter of pi.
    float direccion = DarAngulo();
    if (conRuta) {
        const TVector2D& siguiente = andar->DarPuntosRuta().DarCabeza()->elemento;
        direccion = std::atan2(siguiente.z - DarPosicion2D().z, siguiente.x - DarPosicion2D().x);
    }
    // Changing the sign mirrors the direction across the x axis: 0.5 radians becomes -0.5.
    if (AleatorioEntero(10) > 5) {
        direccion = -direccion;
    }
    if (movimiento) {
        movimiento->Despedir(CrearVector2D(std::cos(direccion), std::sin(direccion)));
    }
    if (cuerpo) {
        cuerpo->MorirCayendo();
    }
}

// Takes a dead soldier out of everything that knows it. The order matters: the troop is warned
// while the soldier still belongs to it, then lets it go, and the troop's own fate is settled on
// the numbers that remain.
void CUnidad::Retirar() {
    // Taken first: the troop lets the soldier go below, and may itself go, before the
    // civilization's counts are kept.
    CTropa* suTropa = tropa;
    CCivilizacion* civilizacion = DarCivilizacion();
    if (suTropa) {
        // Must come before QuitarUnidad, since the loss of a machine is worked out from the troop
        // that still holds it.
        AvisarPerdidaATropa(suTropa);
    }
    RepartirExperiencia(definicion ? definicion->experienciaPorMorir : 0);
    if (suTropa) {
        suTropa->QuitarUnidad(this);
        if (COcupacion* contenedor = suTropa->DarContenedorObjetivo()) {
            contenedor->TropaEliminada(this, suTropa);
        }
        TrasQuitarDeTropa(suTropa);
    }
    if (civilizacion) {
        // ActualizarVisibilidad reads the revealing of a civilization through the troop. For a
        // soldier without one it goes by this flag, so a revealed soldier stays in sight after
        // leaving its troop.
        if (civilizacion->EstaRevelada()) {
            flags |= FLAG_UNIDAD_VISIBLE_TODOS;
        }
        // Familiars neither count as losses nor bring experience to the civilization. A soldier
        // without a definition counts as a loss worth 0.
        if (!definicion || (definicion->flags & FLAG_FAMILIAR) == 0) {
            civilizacion->SumarExperiencia(definicion ? definicion->experienciaPorMorir : 0);
            civilizacion->SumarUnidadesPerdidas(1);
        }
    }
    if (EsEsquivable() && idObstaculo != -1 && DarMundo()) {
        DarMundo()->QuitarObstaculo(idObstaculo);
    }
    OlvidarEnInterfaz();
    // Leaving the table comes last because the steps above still work with the soldier's handle.
    SalirDeTabla();
}

// Settles what depended on the soldier while it is still in its troop: the contact held by its
// target's troop, a scout's familiar and, for a machine, the crew and the load.
void CUnidad::AvisarPerdidaATropa(CTropa* suTropa) {
    const CMundo* mundo = DarMundo();
    CUnidad* objetivo = comportamiento ? UnidadDe(mundo, comportamiento->DarIdObjetivo()) : nullptr;
    CTropa* suya = objetivo ? objetivo->DarTropa() : nullptr;
    if (suya && suya->DarComportamiento()) {
        suya->DarComportamiento()->QuitarContacto(DarHandle(), suTropa->DarHandle());
    }
    const bool explorador = definicion && definicion->base == NombreInterno("EXPLORADOR");
    CUnidad* liberado = explorador && familiar ? UnidadDe(mundo, familiar->id) : nullptr;
    // A living familiar outlasts its scout. Its troop drops its order and is sent to the place
    // where it already stands, brought inside the map.
    if (liberado && liberado->DarTropa() && liberado->DarVida() > 0) {
        CTropa* deFamiliar = liberado->DarTropa();
        deFamiliar->DarControl().AnularOrden();
        (void)deFamiliar->DarControl().IrAPunto(PuntoDentroDelMapa(deFamiliar));
    }
    if (EsMaquina()) {
        PerderMaquina(suTropa);
    }
}

void CUnidad::PerderMaquina(CTropa* suTropa) {
    // The definition is read without a test, so this may only be called for a unit that has one.
    // Machines with positions take their crew with them; the others leave their men alive and
    // idle.
    const bool conDotacion = definicion->TienePosicionesMaquina();
    for (CIteradorLista<CUnidad*> it(&suTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* otra = it.DarElemento();
        // The machine itself, the dead and other machines are passed over, which leaves the men of
        // the troop.
        if (otra == this || otra->DarVida() <= 0 || otra->EsMaquina()) {
            continue;
        }
        if (conDotacion) {
            // The crew dies with its machine.
            if (otra->DarComportamiento()) {
                // Twice the life left is more than enough to kill: a man with 40 hit points takes
                // 80.
                otra->DarComportamiento()->RecibirDanyo(2 * otra->DarVida(), 0, -1);
            }
        } else {
            if (otra->DarComportamiento()) {
                otra->DarComportamiento()->DejarDeAtacar();
            }
            if (otra->DarCuerpo()) {
                otra->DarCuerpo()->PonerReposo();
            }
        }
    }
    if (!conDotacion) {
        (void)suTropa->DarControl().SacarEspecial(DarHandle());
    }
    suTropa->PonerFlags(suTropa->DarFlags() | FLAG_TROPA_CON_BAJAS);
    // What the machine carried dies with it.
    if (COcupacion* carga = suTropa->DarOcupacion()) {
        carga->MatarOcupantes();
    }
}

// A troop left without soldiers lets its structure go and is destroyed by its civilization's
// step, which every other troop of the tick may still find; a crewless machine passes to the
// neutral side.
void CUnidad::TrasQuitarDeTropa(CTropa* suTropa) {
    CMundo* mundo = DarMundo();
    // Counted after QuitarUnidad, so 0 means that the soldier just removed was the last one.
    if (suTropa->DarNumUnidadesFormacion() == 0) {
        CEnte* ente = mundo && idEstructura != -1 ? mundo->DarTablaEntes().BuscarHandle(idEstructura)
                                                  : nullptr;
        if (CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr) {
            estructura->QuitarTropa(suTropa->DarHandle());
        }
        return;
    }
    // One unit left in a troop that still has a machine id means that the machine stands alone. In
    // other cases the troop carries on as it is.
    if (suTropa->DarNumUnidadesFormacion() != 1 || suTropa->DarIdMaquina() == -1) {
        return;
    }
    CCivilizacion* neutral = mundo ? mundo->DarCivilizacionNeutral() : nullptr;
    CCivilizacion* duenya = suTropa->DarCivilizacion();
    // The order is cancelled before the change of owner, so the neutral side does not receive a
    // troop still carrying out its former owner's order.
    suTropa->DarControl().AnularOrden();
    // The owner lets the troop go before the neutral side takes it. A troop that is already
    // neutral stays where it is.
    if (neutral && duenya && neutral != duenya) {
        duenya->QuitarTropa(suTropa);
        (void)neutral->AnyadirTropa(suTropa);
    }
    CUnidad* maquina = suTropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    if (maquina && maquina->DarCuerpo()) {
        maquina->DarCuerpo()->PonerReposo();
    }
}

// The level is not stored but worked out from the experience at each call, so the maxima below
// follow a change of experience at once.
int32_t CUnidad::DarNivelCenturion() const {
    const CCivilizacion* civilizacion = DarCivilizacion();
    return civilizacion ? civilizacion->NivelPara(experiencia) : 0;
}

int32_t CUnidad::DarVidaMaxima() const {
    if (!definicion) {
        return 0;
    }
    const CCivilizacion* civilizacion = DarCivilizacion();
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    if (!EsCenturion() || !raza) {
        return definicion->vida;
    }
    // With 100 hit points in the definition and an increment of 20, a centurion of level 3 has
    // 160.
    return definicion->vida + DarNivelCenturion() * raza->incrementoVidaCenturion;
}

// Follows the same rule as DarVidaMaxima: only a centurion whose civilization has a race adds its
// level to the definition's value.
int32_t CUnidad::DarManaMaximo() const {
    if (!definicion) {
        return 0;
    }
    const CCivilizacion* civilizacion = DarCivilizacion();
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    if (!EsCenturion() || !raza) {
        return definicion->manaMaximo;
    }
    return definicion->manaMaximo + DarNivelCenturion() * raza->incrementoManaCenturion;
}

// A dead soldier does not count as wounded, so 0 hit points give false.
bool CUnidad::EstaHerida() const {
    return vida > 0 && vida < DarVidaMaxima();
}

void CUnidad::Regenerar() {
    // The counter advances for everyone, also for the unhurt, so a wound does not start a new
    // period: healing comes at the next turn of the running one.
    if (++contadorRegeneracion < kPeriodoRegeneracion) {
        return;
    }
    contadorRegeneracion = 0;
    const int32_t maxima = DarVidaMaxima();
    // PonerVida's guard is bypassed here, so the test for life above 0 is what keeps the dead from
    // being healed. With 95 of 100 and a regeneration of 10, the result is 100.
    if (definicion && definicion->regeneracion != 0 && vida > 0 && vida < maxima) {
        // Written directly: the troop's total does not follow.
        vida = std::min(vida + definicion->regeneracion, maxima);
    }
}

// --- experience ---

void CUnidad::PonerExperiencia(int32_t nueva) {
    // The old value is needed to tell which threshold is being crossed. With thresholds 0, 100 and
    // 300, going from 50 to 120 passes 100 and restores full life.
    const int32_t antes = experiencia;
    experiencia = nueva;
    const CCivilizacion* civilizacion = DarCivilizacion();
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    if (!raza) {
        return;
    }
    // The threshold after the highest one the old experience reached; none when it reached none.
    const auto& niveles = raza->nivelesCenturion;
    // The last match wins, so the race's levels must be in ascending order of experience.
    int32_t alcanzado = -1;
    for (int i = 0; i < niveles.DarNumElementos(); i++) {
        if (niveles[i]->experiencia <= antes) {
            alcanzado = i;
        }
    }
    if (alcanzado < 0 || alcanzado + 1 >= niveles.DarNumElementos()) {
        return;
    }
    const int32_t umbral = niveles[alcanzado + 1]->experiencia;
    if (antes <= umbral && umbral < nueva) {
        // The new experience is already stored, so the maximum includes the level just gained.
        vida = DarVidaMaxima();
    }
}

// Each centurion in reach receives the whole amount; it is not divided among them. Nothing is
// given when the soldier's race has no centurion levels or there is no map.
void CUnidad::RepartirExperiencia(int32_t cantidad) {
    const CCivilizacion* civilizacion = DarCivilizacion();
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    CMapaLogico* mapa = DarMapa();
    const int numero = raza ? raza->nivelesCenturion.DarNumElementos() : 0;
    if (numero == 0 || !mapa) {
        return;
    }
    // The last level's threshold is the ceiling: with a ceiling of 1000, a centurion at 950 that
    // gains 100 stops at 1000.
    const int32_t tope = raza->nivelesCenturion[numero - 1]->experiencia;
    CListaEntes cercanas;
    // The search finds troops near the dying soldier. Each centurion's own radius is then measured
    // from the centurion itself, so a radius above the search distance does not bring in troops
    // that were not found.
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &cercanas, kRadioExperiencia);
    for (const CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento->ComoTropa();
        CUnidad* centurion = otra ? otra->DarUnidadEspecial(UNIDAD_CENTURION) : nullptr;
        if (!centurion || !centurion->definicion) {
            continue;
        }
        // The distance is squared, so it is compared with the square of the radius and no root is
        // needed.
        const float radio = centurion->definicion->radioAccionCenturion;
        if (DistanciaPlano2(centurion, this) < radio * radio) {
            centurion->PonerExperiencia(std::min(centurion->experiencia + cantidad, tope));
        }
    }
}

// --- ability effects ---

void CUnidad::AnyadirEfecto(const TDefHabilidad* habilidad, int32_t flagsEfecto) {
    // Adds one record without looking for an earlier one of the same ability, so an ability may be
    // in the list more than once.
    if (!habilidad) {
        return;
    }
    const bool paraliza = Paraliza(habilidad);
    const int32_t duracion =
        EsEspecial() ? habilidad->tiempoEspecialParaliza : habilidad->tiempoBasicoParaliza;
    // Paralysis lasts longer the more soldiers the troop already has set apart: with 2 apart and a
    // base of 50 ticks it lasts 150. The soldier itself is not yet counted, since ApartarUnidad
    // comes later.
    const int32_t multiplicador =
        paraliza && tropa ? tropa->DarUnidadesApartadas().DarNumElementos() + 1 : 1;
    auto* efecto = new (std::nothrow) TEfectoHabilidad{flagsEfecto, duracion * multiplicador,
                                                       habilidad};
    // The list takes over the record only when Insertar returns 0; until then it is freed here.
    // Leaving now also keeps the soldier from being set apart without a record whose end would
    // bring it back.
    if (!efecto || efectos.Insertar(efecto, -1) != 0) {
        delete efecto;
        return;
    }
    if (!paraliza) {
        return;
    }
    if (tropa) {
        (void)tropa->ApartarUnidad(this);
    }
    if (cuerpo) {
        cuerpo->Aturdir();
    }
}

// Lengthens only the first record of the ability, and does nothing when there is none.
void CUnidad::ProlongarEfecto(const TDefHabilidad* habilidad, int32_t ticks) {
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        if (efectos[i]->habilidad == habilidad) {
            efectos[i]->ticks += ticks;
            return;
        }
    }
}

// Looks at the ticks alone. An empty list counts as finished, and so does a permanent record that
// has run down to 0.
bool CUnidad::EfectosAcabados() const {
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        if (efectos[i]->ticks > 0) {
            return false;
        }
    }
    return true;
}

bool CUnidad::TieneEfecto(const TDefHabilidad* habilidad) const {
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        if (efectos[i]->habilidad == habilidad) {
            return true;
        }
    }
    return false;
}

bool CUnidad::EstaParalizada() const {
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        if (Paraliza(efectos[i]->habilidad)) {
            return true;
        }
    }
    return false;
}

// Undoes AnyadirEfecto for one record and frees it. The index must be valid, and the troop is
// dealt with first because the record's ability is still needed for that.
void CUnidad::QuitarEfectoEn(int32_t indice) {
    TEfectoHabilidad* efecto = efectos[indice];
    if (Paraliza(efecto->habilidad) && tropa) {
        (void)tropa->ReincorporarUnidad(this);
    }
    delete efecto;
    const int32_t ultimo = efectos.DarNumElementos() - 1;
    // The last record fills the gap, so the order is not kept: removing the first of A, B, C
    // leaves C, B. Loops that go upwards must look at the same index again.
    efectos[indice] = efectos[ultimo];
    (void)efectos.QuitarEn(ultimo);
}

void CUnidad::QuitarEfectosParalizantes() {
    int32_t i = 0;
    // The index moves on only when nothing was removed, because another record may have taken that
    // place.
    while (i < efectos.DarNumElementos()) {
        if (Paraliza(efectos[i]->habilidad)) {
            QuitarEfectoEn(i);
        } else {
            i++;
        }
    }
}

void CUnidad::VaciarEfectos() {
    while (efectos.DarNumElementos() > 0) {
        // Taking them from the end means that no other record has to move.
        QuitarEfectoEn(efectos.DarNumElementos() - 1);
    }
}

// Clears both the abilities' records and the damage over time, then refreshes the selection only
// if the interface is following this soldier.
void CUnidad::QuitarEfectos() {
    VaciarEfectos();
    LiberarDanyoPeriodico();
    if ((marcasVista & MARCA_VISTA_SEGUIDA) == 0) {
        return;
    }
    const CMundo* mundo = DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    if (IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr) {
        interfaz->RefrescarSeleccion();
    }
}

void CUnidad::ActualizarEfectos() {
    int32_t i = 0;
    while (i < efectos.DarNumElementos()) {
        TEfectoHabilidad* efecto = efectos[i];
        // Held at 0 so that a record which has to wait, or a permanent one, does not go on into
        // negative ticks.
        efecto->ticks = std::max(efecto->ticks - 1, 0);
        const bool acabado = (efecto->flags & kEfectoPermanente) == 0 && efecto->ticks == 0;
        // A finished effect stays at 0 ticks while the troop cannot take the soldier back, and is
        // tried again at the next call.
        if (acabado && (!tropa || tropa->PuedeReincorporarse(this))) {
            // The last record moves here and is examined in this same pass.
            QuitarEfectoEn(i);
        } else {
            i++;
        }
    }
}

// --- damage over time ---

void CUnidad::PonerDanyoPeriodico(const TDanyoPeriodico& registro) {
    // Counted only if the soldier was not burning yet, so setting it alight again does not count
    // it twice in the troop.
    if (registro.tipo == DANYO_PERIODICO_FUEGO && tropa && !EstaQuemandose()) {
        tropa->SumarQuemandose(1);
    }
    // A soldier has a single record, reused if present: new damage replaces the old and does not
    // add to it.
    if (!danyoPeriodico) {
        danyoPeriodico = new (std::nothrow) TDanyoPeriodico;
    }
    if (danyoPeriodico) {
        *danyoPeriodico = registro;
    }
}

void CUnidad::PonerVeneno(const TRegistroVeneno& veneno) {
    PonerDanyoPeriodico(TDanyoPeriodico{DANYO_PERIODICO_VENENO, veneno.duracion, veneno.factor});
}

void CUnidad::LiberarDanyoPeriodico() {
    if (!danyoPeriodico) {
        return;
    }
    // The kind is read before the record is freed, as the troop's count of burning soldiers goes
    // down only for fire.
    if (danyoPeriodico->tipo == DANYO_PERIODICO_FUEGO && tropa) {
        tropa->SumarQuemandose(-1);
    }
    delete danyoPeriodico;
    danyoPeriodico = nullptr;
}

// Ends the damage only if it is of the given kind, so putting out a fire leaves poison at work.
void CUnidad::QuitarDanyoPeriodico(int32_t tipo) {
    if (danyoPeriodico && danyoPeriodico->tipo == tipo) {
        LiberarDanyoPeriodico();
    }
}

bool CUnidad::EstaQuemandose() const {
    return danyoPeriodico && danyoPeriodico->tipo == DANYO_PERIODICO_FUEGO;
}

bool CUnidad::EstaEnvenenada() const {
    return danyoPeriodico && danyoPeriodico->tipo == DANYO_PERIODICO_VENENO;
}

int32_t CUnidad::DarDanyoPeriodico() const {
    if (!danyoPeriodico) {
        return 0;
    }
    // A share of the maximum, not of the life left, so the blows do not weaken as the soldier
    // does. Fractions are dropped: 7.5 becomes 7.
    return static_cast<int32_t>(static_cast<float>(DarVidaMaxima()) * danyoPeriodico->fraccion);
}

void CUnidad::ActualizarDanyoPeriodico() {
    if (!danyoPeriodico) {
        return;
    }
    // The record is freed one call after reaching 0, because the call that brings it to 0 may
    // still do damage.
    const int32_t quedaban = danyoPeriodico->ticks;
    if (quedaban == 0) {
        LiberarDanyoPeriodico();
        return;
    }
    danyoPeriodico->ticks = quedaban - 1;
    const uint32_t depuracion = FlagsDepuracion(DarMundo());
    // The time runs on even when the debug bit holds back the damage. With a period of 20, a
    // record of 60 ticks strikes at 40, 20 and 0, three times in all.
    if (FlagDepuracion(depuracion, kDepuracionSinDanyoPeriodico) ||
        danyoPeriodico->ticks % kPeriodoDanyoPeriodico != 0) {
        return;
    }
    if (comportamiento) {
        comportamiento->RecibirDanyo(DarDanyoPeriodico(), 0, -1);
    }
    if (tropa) {
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CON_BAJAS);
    }
}

// --- auras ---

float CUnidad::DarRadioAura() const {
    // A centurion's reach comes from its definition, any other unit's from an ability. If that is
    // not defined the radius is 0, and CalcularTropasEnAura then finds nobody.
    if (EsCenturion()) {
        return definicion->radioAccionCenturion;
    }
    const TDefHabilidad* rango = BuscarDefHabilidad(NombreInterno("RANGO_REGENERACION"));
    return rango ? rango->rangoMaximo : 0.0f;
}

void CUnidad::CalcularTropasEnAura() {
    // Emptied before any test, so an early return does not leave the troops of an earlier
    // reckoning. The handles stored here serve AplicarAura, AplicarAuraMana and TropaEnAura.
    tropasEnAura.Vaciar();
    CMapaLogico* mapa = DarMapa();
    if (!mapa || !definicion) {
        return;
    }
    const float radio = DarRadioAura();
    const CCivilizacion* propia = DarCivilizacion();
    CListaEntes cercanas;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &cercanas, radio);
    for (const CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento->ComoTropa();
        // Left out are the soldier's own troop, those not allied and those at the radius or
        // beyond. A medic also passes over troops that have a machine.
        if (!otra || otra == tropa || !CivilizacionesAliadas(otra->DarCivilizacion(), propia) ||
            DistanciaPlano2(otra, this) >= radio * radio ||
            (EsMedico() && otra->DarIdMaquina() != -1)) {
            continue;
        }
        (void)tropasEnAura.Anyadir(otra->DarHandle());
    }
}

void CUnidad::AplicarAura() {
    const CMundo* mundo = DarMundo();
    for (const TNodoLista<int32_t>* nodo = tropasEnAura.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = TropaDe(mundo, nodo->elemento);
        // The list may be older than this call, so a troop that has gone since is skipped.
        if (!otra) {
            continue;
        }
        // A troop already bound or regenerating keeps the source it has; a second centurion or
        // medic does not replace it.
        if (EsCenturion() && (otra->DarFlags() & FLAG_TROPA_VINCULADA) == 0) {
            otra->VincularAUnidad(this);
        } else if (EsMedico() && (otra->DarFlags() & FLAG_TROPA_REGENERANDO) == 0) {
            otra->RegenerarDesde(this);
        }
    }
}

void CUnidad::AplicarAuraMana() {
    const TDefHabilidad* aura = BuscarDefHabilidad(NombreInterno("AURA_MANA"));
    const CMundo* mundo = DarMundo();
    if (!aura) {
        return;
    }
    for (const TNodoLista<int32_t>* nodo = tropasEnAura.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = TropaDe(mundo, nodo->elemento);
        if (!otra) {
            continue;
        }
        // The gain is reckoned on the complete maximum but the result is held to the present one:
        // 90 plus 20 with a maximum of 100 gives 100. It does not fall below 0 either.
        const int32_t ganancia =
            aura->roboMana.Calcular(static_cast<float>(otra->DarManaMaximoCompleto()));
        const int32_t mana = std::min(otra->DarMana() + ganancia, otra->DarManaMaximo());
        otra->PonerMana(std::max(mana, 0));
    }
}

// Answers from the last reckoning of the aura, not from where the troops stand now.
bool CUnidad::TropaEnAura(int32_t idTropa) const {
    for (const TNodoLista<int32_t>* nodo = tropasEnAura.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento == idTropa) {
            return true;
        }
    }
    return false;
}

// --- what the local player sees ---

TVistaTropa LeerVistaTropa(const CTropa* tropa) {
    // Gathers what all the soldiers of a troop share, so it can be read once and passed to each of
    // them. Without a troop the default values are returned.
    TVistaTropa vista;
    if (!tropa) {
        return vista;
    }
    vista.propia = tropa->DarCivilizacion();
    vista.revelada = vista.propia && vista.propia->EstaRevelada();
    vista.marcada = (tropa->DarFlags() & FLAG_TROPA_REVELADA) != 0;
    const bool oculta = (tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE) != 0;
    const bool ajena = vista.propia && !vista.propia->EsLocal();
    // A transforming troop is hidden from its owner too. Hiding in the woods works only on troops
    // that are not the local player's, and a debug bit lifts it.
    vista.oculta = tropa->DarControl().EstaTransformando() ||
                   (oculta && ajena &&
                    !FlagDepuracion(FlagsDepuracion(tropa->DarMundo()), DEPURACION_VER_OCULTAS));
    return vista;
}

void CUnidad::ActualizarVisibilidad(const CMapaVisibilidad* mapaLocal, bool verTodo,
                                    bool verOcultas) {
    // Tested here as well, so the troop is not read for a soldier that takes no part in
    // visibility.
    if ((flags & FLAG_UNIDAD_VISIBILIDAD) != 0) {
        ActualizarVisibilidad(LeerVistaTropa(tropa), mapaLocal, verTodo, verOcultas);
    }
}

void CUnidad::ActualizarVisibilidad(const TVistaTropa& vista, const CMapaVisibilidad* mapaLocal,
                                    bool verTodo, bool verOcultas) {
    if ((flags & FLAG_UNIDAD_VISIBILIDAD) == 0) {
        return;
    }
    const bool revelada = tropa ? vista.revelada : (flags & FLAG_UNIDAD_VISIBLE_TODOS) != 0;
    bool mostrada = false;
    if (verTodo || revelada) {
        PonerMascaraVisibilidad(kMascaraTodos);
        mostrada = EsMostrable(vista);
    } else {
        // A marked troop is shown like one under the debug view, even where the local map has no
        // sight of it, but the mask still holds only those who see the cell.
        mostrada = MirarCivilizaciones(vista, mapaLocal, verOcultas || vista.marcada);
    }
    if (tropa) {
        // Bits are only added here, so the troop's mask gathers what is seen of each of its
        // soldiers.
        tropa->PonerMascaraVisibilidad(tropa->DarMascaraVisibilidad() | DarMascaraVisibilidad());
    }
    PonerVisible(mostrada);
    if (mostrada && tropa) {
        tropa->SumarUnidadMostrada();
    }
}

// The mask of the civilizations whose sight reaches the soldier's cell (with the mark shown only
// its own), and whether the local player is shown it. A soldier standing still keeps what it read
// until a map or the civilizations' sight changes.
bool CUnidad::MirarCivilizaciones(const TVistaTropa& vista, const CMapaVisibilidad* mapaLocal,
                                  bool mostrada) {
    const CMundo* mundo = DarMundo();
    const CMapaLogico* mapa = DarMapa();
    if (!mundo || !mapa || mapa->DarAncho() < 1 || mapa->DarAlto() < 1) {
        // Without a usable map nobody's sight can be read, so the mask is empty and only a forced
        // showing remains.
        PonerMascaraVisibilidad(0);
        return mostrada && EsMostrable(vista);
    }
    TLecturaVista clave;
    clave.generacion = CMapaVisibilidad::DarGeneracion();
    clave.propia = vista.propia;
    clave.mapaLocal = mapaLocal;
    // Kept within the grid because it is used as an index: on a map 128 wide, cell 128 reads cell
    // 127.
    clave.x = std::clamp(celdaX, 0, mapa->DarAncho() - 1);
    clave.z = std::clamp(celdaZ, 0, mapa->DarAlto() - 1);
    clave.marcada = (flags & FLAG_UNIDAD_MARCA_VISIBLE) != 0;
    if (!MismaLectura(lecturaVista, clave)) {
        LeerMapasVista(clave);
    }
    PonerMascaraVisibilidad(lecturaVista.mascara);
    // Being seen is not enough: a soldier hidden by EsMostrable keeps its mask but is not shown.
    return (mostrada || lecturaVista.vistaLocal) && EsMostrable(vista);
}

// With the mark only the soldier's own civilization sees it.
void CUnidad::LeerMapasVista(const TLecturaVista& clave) {
    // Storing the whole key also replaces the former mask and local view, so the loop does not add
    // to an earlier reading.
    lecturaVista = clave;
    CVectorDinamico<CCivilizacion*>& civilizaciones = DarMundo()->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        const CCivilizacion* otra = civilizaciones[i];
        const CMapaVisibilidad* suMapa = otra->DarMapaVisibilidad();
        // The owner always sees its soldier, even without a visibility map of its own.
        const bool ve = otra == clave.propia ||
                        (!clave.marcada && suMapa &&
                         (suMapa->DarCelda(clave.x, clave.z) & kContadorVisores) != 0);
        if (ve) {
            lecturaVista.mascara = static_cast<uint16_t>(lecturaVista.mascara | otra->DarMascara());
            lecturaVista.vistaLocal =
                lecturaVista.vistaLocal || (clave.mapaLocal && suMapa == clave.mapaLocal);
        }
    }
}

void CUnidad::CambiarVisibilidadCivilizacion(bool ve, int32_t idCivilizacion,
                                             const CMapaVisibilidad* mapaLocal) {
    // Changes one civilization's bit without reading the maps. Ids outside the list are ignored.
    const CMundo* mundo = DarMundo();
    if (!mundo || idCivilizacion < 0 ||
        idCivilizacion >= const_cast<CMundo*>(mundo)->DarCivilizaciones().DarNumElementos()) {
        return;
    }
    const CCivilizacion* civilizacion =
        const_cast<CMundo*>(mundo)->DarCivilizaciones()[idCivilizacion];
    const uint16_t bit = static_cast<uint16_t>(civilizacion->DarMascara());
    // With a mask of 0101, gaining the bit 0010 gives 0111 and losing it again gives back 0101.
    PonerMascaraVisibilidad(ve ? DarMascaraVisibilidad() | bit : DarMascaraVisibilidad() & ~bit);
    if (mapaLocal && civilizacion->DarMapaVisibilidad() == mapaLocal) {
        PonerVisible(ve && EsMostrable());
    }
}

bool CUnidad::EsMostrable() const {
    return EsMostrable(LeerVistaTropa(tropa));
}

bool CUnidad::EsMostrable(const TVistaTropa& vista) const {
    // Judges only whether the soldier may be drawn, not whether anyone sees its cell; callers
    // combine the two.
    if ((flags & FLAG_UNIDAD_OCULTA_LOCAL) != 0) {
        return false;
    }
    if (idEstructura != -1 && control && control->DarEstado() == 0) {
        return false;
    }
    return !vista.oculta;
}

void CUnidad::PonerVisible(bool visible) {
    const bool antes = (marcasVista & MARCA_VISTA_MOSTRADA) != 0;
    // What follows happens only on a change, so repeating the same state each tick costs nothing
    // and sends no further notices.
    if (antes == visible) {
        return;
    }
    const CMundo* mundo = DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    // A soldier at 0 hit points keeps its marker when it goes out of sight; only a living one is
    // forgotten by the interface here.
    if (!visible && vida > 0 && marcadorInterfaz && interfaz) {
        interfaz->OlvidarEnte(DarHandle(), marcadorInterfaz);
        marcadorInterfaz = nullptr;
    }
    if (EsMaquina() && tropa && tropa->DarComportamiento()) {
        tropa->DarComportamiento()->CambioVisibilidad();
    }
    if (visible) {
        marcasVista |= MARCA_VISTA_MOSTRADA;
    } else {
        marcasVista &= ~MARCA_VISTA_MOSTRADA;
    }
}
