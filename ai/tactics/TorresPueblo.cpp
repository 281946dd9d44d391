/*
 * Builds and garrisons the defence towers of a village on behalf of an owner, which supplies the
 * world, the battalion, the brain and the list of builders. ActualizarTorres is a state machine
 * that waits, picks the first site without a tower, gathers builders for it and later notices lost
 * towers. GuarnecerTorres works beside it, sending battalion troops into standing towers and
 * handing back those no longer tied to one. The two share the state, which also sets how many
 * defenders a tower asks for. Troops pass between the battalion, the builders and the defenders,
 * and the owner's distribution is told when one leaves the battalion.
 */
#include "ai/tactics/TorresPueblo.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/groups/Batallon.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Texto.h"
#include "combat/actions/AccionConstruir.h"
#include "defs/DefEstructura.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Squared so that it can be compared with DistanciaPlano2 without a root.
constexpr float kDistancia2SitioTorre = kRadioSitioTorre * kRadioSitioTorre;
// A troop turned into builders gives at least this many men, and is split only when it has
// more than this margin over what it gives.
constexpr int32_t kMinimoConvertidos = 5;
constexpr int32_t kMargenDivision = 4;
// DarEstructuraDeTropa's ties: a defender on its way counts for its tower (assigned, or walking
// in); a defender stays listed while any tie holds it.
constexpr uint32_t kRelacionDefensorAsignado =
    RELACION_ESTRUCTURA_ASIGNADA | RELACION_ESTRUCTURA_SEGUNDA;
// PurgarDefensores uses this wider set to decide who stays listed. ContarDefensoresAsignados uses
// the narrower one, as its result is added to the tower's occupants.
constexpr uint32_t kRelacionDefensorEnTorre =
    kRelacionDefensorAsignado | RELACION_ESTRUCTURA_OTRA;
// The village state in which its garrison work is under way, and the one whose towers get
// defenders; the distribution phase that keeps them out.
constexpr int32_t kPuebloSinGuarnicion = 1;
constexpr int32_t kPuebloPropioOcupado = 3;
constexpr int32_t kFaseSinGuarnecer = 4;

// The tower a defender is tied to in one of the ways asked. A troop walking to a structure's
// door to go in has no carrier and no entering action yet: the structure its order targets
// counts as the walk-in tie.
CEstructura* DarTorreDeDefensor(const CTropa* tropa, CMundo* mundo, uint32_t relaciones) {
    // An actual tie wins over the walk-in flag. The fallback applies only when the ties asked for
    // include the second one, which both sets above do.
    if (CEstructura* estructura = DarEstructuraDeTropa(tropa, mundo, relaciones)) {
        return estructura;
    }
    const bool entrando = (tropa->DarFlags() & FLAG_TROPA_ENTRANDO) != 0;
    return entrando && (relaciones & RELACION_ESTRUCTURA_SEGUNDA) != 0
               ? BuscarEstructuraViva(mundo, tropa->DarIdEstructuraEntrada())
               : nullptr;
}

// Builder needs are measured in men, not troops: a troop of 8 takes 8 off the need.
int32_t NumSoldados(const CTropa* tropa) { return tropa->DarUnidades().DarNumElementos(); }

// Such a troop counts towards the need but is given no new order, which would interrupt what it is
// doing.
bool EstaTrabajando(const CTropa* tropa) {
    return tropa->EstaConstruyendoAccion() || tropa->EstaTransformandoALigera();
}

// Takes the men off the minimum and, if there is one, off the cap. Either may fall below zero: a
// need of 3 met by a troop of 8 becomes -5, so callers test for less than 1 or more than 0, not
// for equality.
void Restar(int32_t soldados, int32_t* necesarios, int32_t* cantidad) {
    *necesarios -= soldados;
    if (cantidad) {
        *cantidad -= soldados;
    }
}

// The cell's corner, used for searches around a site: cell (12, 7) gives (12, 7). BuscarSitioTorre
// adds half a cell for the place to build at.
TVector2D PuntoDeSitio(const TPuntoCasilla& sitio) {
    return CrearVector2D(static_cast<float>(sitio.x), static_cast<float>(sitio.y));
}

// Null without a village record, which callers treat as no sites. The list belongs to the record.
const std::vector<TPuntoCasilla>* DarSitios(const TDatosIAPueblo* datos) {
    return datos ? &datos->puntos[PUNTOS_TORRES] : nullptr;
}

// A structure without an occupation holds nobody and gives 0.
int32_t NumOcupantes(const CEstructura* torre) {
    const COcupacion* ocupacion = torre->DarOcupacion();
    return ocupacion ? ocupacion->DarNumeroTropas() : 0;
}

// -1 when there is no battalion or it has no civilisation; Decidir takes a negative player as a
// reason to wait.
int32_t DarJugador(CDuenyoTorres& duenyo) {
    const CBatallon* grupo = duenyo.DarGrupo();
    const CCivilizacion* civilizacion = grupo ? grupo->DarCivilizacion() : nullptr;
    return civilizacion ? civilizacion->DarJugador() : -1;
}

const TActitudIA* DarActitud(CDuenyoTorres& duenyo) {
    CCerebroIA* cerebro = duenyo.DarCerebro();
    return cerebro ? cerebro->DarActitud() : nullptr;
}

// A troop that may be sent into a tower now: not entering one, not walking into a structure,
// not already inside the carrier it targets.
bool PuedeIrATorre(const CTropa* tropa) {
    if ((tropa->DarFlags() & FLAG_TROPA_ENTRANDO) != 0 || tropa->DarControl().DarAccionEntrar()) {
        return false;
    }
    const COcupacion* contenedor = tropa->DarContenedorObjetivo();
    return !contenedor || !contenedor->ContieneTropa(tropa);
}

// The tower job: build the definition near the site (a free spot where it fits), or finish the
// scaffold found there.
TTrabajoConstructores TrabajoTorre(CMundo* mundo, const TDefEstructura* definicion,
                                   const TVector2D& posicion, float orientacion,
                                   int32_t idEstructura) {
    TTrabajoConstructores trabajo;
    trabajo.puede = [](const CTropa* tropa) { return tropa->PuedeConstruir(); };
    // Captures by value, so the position is copied and the job does not depend on the caller's
    // variable. The world and the definition are captured as pointers and must outlive the job.
    trabajo.ordenar = [=](CTropa* tropa) {
        if (idEstructura != -1) {
            (void)tropa->OrdenConstruirEstructura(idEstructura, 0);
            return;
        }
        // A fresh copy for each order, because the search overwrites it. Each builder's search
        // thus starts from the site itself and sees the map as it is when that order is given.
        TVector2D punto = posicion;
        (void)BuscarPosicionCercanaParaTipo(definicion->nombre, orientacion, mundo->DarMapa(),
                                            &punto);
        tropa->OrdenConstruir(definicion->nombre, punto, orientacion, 0);
    };
    return trabajo;
}

}  // namespace

// --- the village's tower sites ---

int32_t ContarSitiosTorre(const TDatosIAPueblo* datos) {
    const std::vector<TPuntoCasilla>* sitios = DarSitios(datos);
    return sitios ? static_cast<int32_t>(sitios->size()) : 0;
}

// The output list is replaced, and is left empty without a world. The handles given are those of
// standing structures of the type asked, with their position within the site's radius.
void BuscarEstructurasEnSitio(CMundo* mundo, const TPuntoCasilla& sitio, int32_t tipo,
                              CLista<int32_t>* salida) {
    salida->Vaciar();
    if (!mundo) {
        return;
    }
    const TVector2D punto = PuntoDeSitio(sitio);
    CListaEntes cercanas;
    // The map search only gathers candidates; type, life and the distance to the structure's own
    // position are checked on each one below.
    mundo->DarMapa().BuscarEstructurasEnRadio(punto, &cercanas, -1, kRadioSitioTorre);
    for (const auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEstructura* estructura = nodo->elemento->ComoEstructura();
        // A fallen structure stays listed until every side has forgotten it.
        if (estructura && estructura->DarTipoEstructura() == tipo && estructura->DarVida() > 0 &&
            BuscarEstructuraViva(mundo, estructura->DarHandle()) &&
            DistanciaPlano2(estructura->DarPosicion2D(), punto) <= kDistancia2SitioTorre) {
            (void)salida->Anyadir(estructura->DarHandle());
        }
    }
}

// A scaffold has its own type, so a tower still being built is not found here.
void BuscarTorresEnSitio(CMundo* mundo, const TPuntoCasilla& sitio, CLista<int32_t>* salida) {
    BuscarEstructurasEnSitio(mundo, sitio, TORRE_DEFENSA, salida);
}

void BuscarAndamiosEnSitio(CMundo* mundo, const TPuntoCasilla& sitio, CLista<int32_t>* salida) {
    BuscarEstructurasEnSitio(mundo, sitio, ANDAMIO, salida);
}

// Counts sites that have a tower, not towers, so that the result can be compared with
// ContarSitiosTorre. Sites with 2, 0 and 1 towers give 2.
int32_t ContarTorresConstruidas(CMundo* mundo, const TDatosIAPueblo* datos) {
    const std::vector<TPuntoCasilla>* sitios = DarSitios(datos);
    int32_t construidas = 0;
    CLista<int32_t> torres;
    for (size_t i = 0; sitios && i < sitios->size(); i++) {
        BuscarTorresEnSitio(mundo, (*sitios)[i], &torres);
        construidas += torres.DarNumElementos() > 0 ? 1 : 0;
    }
    return construidas;
}

// Takes the first tower found at each site. A tower within reach of two sites is listed once,
// though ContarTorresConstruidas counts both of those sites.
void ListarTorres(CMundo* mundo, const TDatosIAPueblo* datos, CLista<int32_t>* salida) {
    salida->Vaciar();
    const std::vector<TPuntoCasilla>* sitios = DarSitios(datos);
    if (!sitios) {
        return;
    }
    CLista<int32_t> torres;
    for (const TPuntoCasilla& sitio : *sitios) {
        BuscarTorresEnSitio(mundo, sitio, &torres);
        const auto* primera = torres.DarCabeza();
        if (primera && !salida->Buscar(primera->elemento)) {
            (void)salida->Anyadir(primera->elemento);
        }
    }
}

// Looks only at the structure lying under the point itself, while BuscarAndamiosEnSitio searches
// the whole radius. A structure that is no scaffold gives null.
CEstructura* BuscarAndamioEnPunto(CMundo* mundo, const TPuntoCasilla& punto) {
    CEstructura* estructura =
        mundo ? mundo->DarMapa().DarEstructuraBajoPunto(PuntoDeSitio(punto), -1) : nullptr;
    return estructura && estructura->DarTipoEstructura() == ANDAMIO ? estructura : nullptr;
}

// The first scaffold in the order of the sites, found by radius; null when no site has one.
CEstructura* BuscarAndamioEnSitios(CMundo* mundo, const TDatosIAPueblo* datos) {
    const std::vector<TPuntoCasilla>* sitios = DarSitios(datos);
    if (!sitios) {
        return nullptr;
    }
    CLista<int32_t> andamios;
    for (const TPuntoCasilla& sitio : *sitios) {
        BuscarAndamiosEnSitio(mundo, sitio, &andamios);
        if (const auto* primero = andamios.DarCabeza()) {
            return BuscarEstructuraViva(mundo, primero->elemento);
        }
    }
    return nullptr;
}

// Splits the troops by the entering flag. Either output may be null to drop that half, and neither
// is emptied first, so results add to what is there. An id without a live troop goes with the
// unmarked ones.
void SepararTropasMarcadas(CMundo* mundo, const CLista<int32_t>* tropas,
                           CLista<int32_t>* marcadas, CLista<int32_t>* otras) {
    for (const auto* nodo = tropas ? tropas->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        const bool marcada = tropa && (tropa->DarFlags() & FLAG_TROPA_ENTRANDO) != 0;
        CLista<int32_t>* destino = marcada ? marcadas : otras;
        if (destino) {
            (void)destino->Anyadir(nodo->elemento);
        }
    }
}

// --- life ---

void CTorresPueblo::Reiniciar(CCerebroIA* cerebro) {
    estado = TORRES_DECIDIENDO;
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    const int32_t segundos = actitud ? actitud->segsHastaConstruirTorres : 0;
    // Seconds become ticks, and a negative delay counts as none. Without an attitude the delay is
    // 0 and Decidir may plan in its first step.
    cuenta = segundos >= 0 ? segundos * kTicksPorSegundo : 0;
    // At 0 the first sharing out of defenders works out the request at once.
    temporizador = 0;
    peticion = -1;
    peticionTotal = -1;
    defensores.Vaciar();
}

void CTorresPueblo::Vaciar() { defensores.Vaciar(); }

// --- the state machine ---

void CTorresPueblo::ActualizarTorres(CDuenyoTorres& duenyo) {
    CMundo* mundo = duenyo.DarMundo();
    // The usual path is deciding, building, built, and back to deciding when a tower is lost.
    // TORRES_SIN_SITIOS falls to the default and has no way out here; only Reiniciar or a load
    // changes it.
    switch (estado) {
        case TORRES_DECIDIENDO:
            Decidir(duenyo);
            break;
        case TORRES_CONSTRUYENDO:
            // As long as the owner reports enough builders the work goes on, and the towers are
            // not counted.
            if (duenyo.ConstructoresSuficientes(DarDefTorre(duenyo))) {
                break;
            }
            // The builders no longer suffice: either each site has its tower and they are
            // released, or a site still lacks one and the decision starts again with the troops
            // redistributed.
            if (ContarTorresConstruidas(mundo, duenyo.DarDatosPueblo()) ==
                ContarSitiosTorre(duenyo.DarDatosPueblo())) {
                duenyo.SoltarConstructores();
                estado = TORRES_CONSTRUIDAS;
            } else {
                estado = TORRES_DECIDIENDO;
                duenyo.Redistribuir(false);
            }
            break;
        case TORRES_CONSTRUIDAS:
            // A lost tower reopens the decision. The starting delay is not set again, so it does
            // not hold up the rebuilding.
            if (ContarTorresConstruidas(mundo, duenyo.DarDatosPueblo()) !=
                ContarSitiosTorre(duenyo.DarDatosPueblo())) {
                estado = TORRES_DECIDIENDO;
            }
            break;
        default:
            break;
    }
}

// A series of gates, tried at each step while deciding: the village's garrison visible to the
// player, nothing to repair, the delay over, and at least one site. The first two come before the
// countdown, so the delay stands still while either holds the decision back.
void CTorresPueblo::Decidir(CDuenyoTorres& duenyo) {
    const CEstructura* estructura = BuscarEstructuraViva(duenyo.DarMundo(), duenyo.DarPueblo());
    // The class code is compared before the static cast, which checks nothing itself; any other
    // structure gives null.
    const CPueblo* pueblo = estructura && estructura->DarClaseEstructura() == kCodigoClasePueblo
                                ? static_cast<const CPueblo*>(estructura)
                                : nullptr;
    const int32_t jugador = DarJugador(duenyo);
    if (!pueblo || jugador < 0 || !pueblo->DarGuarnicionVisible(jugador)) {
        return;
    }
    // A repair goes before a new tower.
    if (duenyo.ElegirReparacion() != -1) {
        return;
    }
    // Tested again after the decrement, so the step that reaches 0 goes on to plan: from 2 the
    // first step leaves 1 and returns, the second leaves 0 and plans.
    if (cuenta > 0) {
        cuenta--;
    }
    if (cuenta > 0) {
        return;
    }
    if (ContarSitiosTorre(duenyo.DarDatosPueblo()) > 0) {
        // If planning fails the state stays as it is and the next step tries again, with no new
        // delay.
        if (PlanificarTorre(duenyo)) {
            estado = TORRES_CONSTRUYENDO;
        }
        return;
    }
    // Without sites there will be no tower work, so the builders are let go before the machine
    // comes to rest.
    duenyo.SoltarConstructores();
    estado = TORRES_SIN_SITIOS;
}

// True only when enough men were put to work, which is what moves the machine to building. It
// fails when the owner cannot work, the race has no tower, the builders already suffice, or no
// site is free.
bool CTorresPueblo::PlanificarTorre(CDuenyoTorres& duenyo) {
    if (!duenyo.PuedeTrabajar()) {
        return false;
    }
    const TDefEstructura* definicion = DarDefTorre(duenyo);
    // Without a tower its race builds there is nothing to plan; the decision waits.
    if (!definicion || duenyo.ConstructoresSuficientes(definicion)) {
        return false;
    }
    const TActitudIA* actitud = DarActitud(duenyo);
    const int32_t deActitud = actitud ? actitud->minimasUnidadesConstruyendo : 0;
    // The attitude's minimum, but no more than the tower can employ: a minimum of 12 with a
    // maximum of 8 asks for 8. Without an attitude the minimum is 0 and already met, though
    // recruiting still goes up to the tower's maximum.
    const int32_t necesarios = std::min(deActitud, definicion->maxConstruir);
    TVector2D posicion;
    float orientacion = 0.0f;
    int32_t idEstructura = -1;
    if (!BuscarSitioTorre(duenyo, &posicion, &orientacion, &idEstructura)) {
        return false;
    }
    const bool asignados = AsignarConstructores(duenyo, necesarios, definicion->maxConstruir,
                                                definicion, posicion, orientacion, idEstructura);
    // The owner is told of a shortage when the minimum was not reached. Orders already given stand
    // even then; only the state change is held back.
    duenyo.PonerConstructoresCortos(!asignados);
    duenyo.ActualizarListas();
    return asignados;
}

// Searches the definitions for one that is buildable, carries the defence tower's name in any case
// of letters, and can be built by the battalion's race. Null without a race or a match. The result
// belongs to the definitions list.
const TDefEstructura* CTorresPueblo::DarDefTorre(CDuenyoTorres& duenyo) {
    const CBatallon* grupo = duenyo.DarGrupo();
    const CCivilizacion* civilizacion = grupo ? grupo->DarCivilizacion() : nullptr;
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    if (!raza) {
        return nullptr;
    }
    for (CIteradorLista<TDefEstructura*> it(DarListaDefEstructuras()); !it.Terminado();
         it.Siguiente()) {
        const TDefEstructura* definicion = it.DarElemento();
        if ((definicion->flags & FLAG_CONSTRUIBLE_ESTRUCTURA) != 0 &&
            CompararSinMayusculas(definicion->nombre, kNombreTorreDefensa) == 0 &&
            raza->PuedeConstruir(definicion)) {
            return definicion;
        }
    }
    return nullptr;
}

// Takes the first site without a tower, in the order of the record. The position and orientation
// are written only when a site is found, while the structure id is set to -1 at once and so is
// valid either way.
bool CTorresPueblo::BuscarSitioTorre(CDuenyoTorres& duenyo, TVector2D* posicion,
                                     float* orientacion, int32_t* idEstructura) {
    *idEstructura = -1;
    const std::vector<TPuntoCasilla>* sitios = DarSitios(duenyo.DarDatosPueblo());
    if (!sitios) {
        return false;
    }
    CMundo* mundo = duenyo.DarMundo();
    CLista<int32_t> encontradas;
    for (const TPuntoCasilla& sitio : *sitios) {
        BuscarTorresEnSitio(mundo, sitio, &encontradas);
        if (encontradas.DarNumElementos() > 0) {
            continue;
        }
        // The same list is used again; the search empties it first. A scaffold found here is
        // passed on by id, so the builders finish it instead of starting another beside it.
        BuscarAndamiosEnSitio(mundo, sitio, &encontradas);
        if (const auto* andamio = encontradas.DarCabeza()) {
            *idEstructura = andamio->elemento;
        }
        *posicion = CrearVector2D(static_cast<float>(sitio.x) + 0.5f,
                                  static_cast<float>(sitio.y) + 0.5f);
        *orientacion = 0.0f;
        return true;
    }
    return false;
}

// The garrison's work comes first, and only in the village state where it is under way. Failing
// that, a scaffold at a tower site is reported, but just while deciding; in the other states the
// result is null.
CEstructura* CTorresPueblo::DarConstruccionPueblo(CDuenyoTorres& duenyo) const {
    CMundo* mundo = duenyo.DarMundo();
    if (duenyo.DarEstadoPueblo() == kPuebloSinGuarnicion) {
        const CEstructura* pueblo = BuscarEstructuraViva(mundo, duenyo.DarPueblo());
        // The garrison under construction is the structure linked at the village's garrison
        // place.
        if (CEstructura* obra = pueblo ? pueblo->DarGuarnicion() : nullptr) {
            return obra;
        }
    }
    return estado == TORRES_DECIDIENDO ? BuscarAndamioEnSitios(mundo, duenyo.DarDatosPueblo())
                                       : nullptr;
}

// Finds the work from the builders themselves: the scaffold of the first one whose build action
// points to a structure still standing.
CEstructura* CTorresPueblo::DarConstruccionDeConstructores(CDuenyoTorres& duenyo) {
    CMundo* mundo = duenyo.DarMundo();
    const CLista<int32_t>* constructores = duenyo.DarConstructores();
    for (const auto* nodo = constructores ? constructores->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        // The cast would also accept a class derived from the build action, so the type is
        // compared as well.
        const auto* accion = dynamic_cast<const CAccionConstruir*>(DarAccionTropa(tropa));
        if (!accion || accion->DarTipo() != kAccionConstruir) {
            continue;
        }
        if (CEstructura* obra = BuscarEstructuraViva(mundo, accion->DarIdAndamio())) {
            return obra;
        }
    }
    return nullptr;
}

// --- builders ---

bool CTorresPueblo::AsignarConstructores(CDuenyoTorres& duenyo, int32_t necesarios,
                                         int32_t cantidadTorre, const TDefEstructura* definicion,
                                         const TVector2D& posicion, float orientacion,
                                         int32_t idEstructura) {
    // Two amounts of men are tracked from here on: the minimum, which decides the result, and the
    // tower's maximum, which limits recruiting. With 5 and 10, current builders of 4 men leave 1
    // and 6, and a recruited troop of 6 leaves -5 and 0, so the answer is true.
    necesarios = std::min(necesarios, cantidadTorre);
    const TTrabajoConstructores trabajo =
        TrabajoTorre(duenyo.DarMundo(), definicion, posicion, orientacion, idEstructura);
    OrdenarConstructores(duenyo, trabajo, &necesarios, &cantidadTorre);
    // During a fight no troop is taken from the battalion; only those already builders get the
    // job.
    if (!duenyo.EstaCombatiendo()) {
        ReclutarConstructores(duenyo, trabajo, &necesarios, &cantidadTorre);
        if (duenyo.PermiteLigeras()) {
            // Turning troops into builders is the last resort and covers only the minimum, not the
            // maximum.
            ConvertirEnConstructores(duenyo, &necesarios, PotenciaTropa);
        }
    }
    return necesarios < 1;
}

// Goes through all the current builders, even once the need is met, so that none is left without
// an order. One that neither works already nor can do the job is not counted and stays in the
// list.
void CTorresPueblo::OrdenarConstructores(CDuenyoTorres& duenyo,
                                         const TTrabajoConstructores& trabajo,
                                         int32_t* necesarios, int32_t* cantidad) {
    CMundo* mundo = duenyo.DarMundo();
    const CLista<int32_t>* constructores = duenyo.DarConstructores();
    for (const auto* nodo = constructores ? constructores->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa) {
            continue;
        }
        if (EstaTrabajando(tropa)) {
            Restar(NumSoldados(tropa), necesarios, cantidad);
        } else if (trabajo.puede(tropa)) {
            Restar(NumSoldados(tropa), necesarios, cantidad);
            trabajo.ordenar(tropa);
        }
    }
}

void CTorresPueblo::ReclutarConstructores(CDuenyoTorres& duenyo,
                                          const TTrabajoConstructores& trabajo,
                                          int32_t* necesarios, int32_t* cantidad) {
    CBatallon* grupo = duenyo.DarGrupo();
    CCerebroIA* cerebro = duenyo.DarCerebro();
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    CLista<int32_t>* constructores = duenyo.DarConstructores();
    if (!grupo || !tipos || !constructores) {
        return;
    }
    // Recruiting stops at the maximum when one is given, else at the minimum. Whole troops are
    // taken, so the limit may be overshot: 3 men still wanted and a troop of 8 leave -5.
    const int32_t* limite = cantidad ? cantidad : necesarios;
    // Troops drawn from the battalion but unfit for the job. They are kept out until the loop
    // ends, because putting one back at once could have it drawn again and again.
    CLista<int32_t> apartadas;
    while (*limite > 0) {
        // The call takes the troop out of the battalion, so from here it must end up either among
        // the builders or in the list set aside.
        const int32_t id = grupo->QuitarTropaDeGrupo(kGrupoConstructores, tipos);
        if (id == -1) {
            break;
        }
        CTropa* tropa = BuscarTropaViva(duenyo.DarMundo(), id);
        if (!tropa || !trabajo.puede(tropa)) {
            (void)apartadas.Anyadir(id);
            continue;
        }
        duenyo.QuitarDeDistribucion(id);
        Restar(NumSoldados(tropa), necesarios, cantidad);
        trabajo.ordenar(tropa);
        (void)constructores->Anyadir(id);
    }
    // Those set aside go back together; their place in the distribution was never touched.
    grupo->AnyadirTropas(&apartadas);
}

// Turns battalion troops into light infantry until the need is met, going through them in the
// order of the power function given. Here they get no building order: they join the builders, and
// OrdenarConstructores counts them as working while they are being turned.
void CTorresPueblo::ConvertirEnConstructores(CDuenyoTorres& duenyo, int32_t* necesarios,
                                             int32_t (*potencia)(const CTropa*)) {
    CBatallon* grupo = duenyo.DarGrupo();
    CLista<int32_t>* constructores = duenyo.DarConstructores();
    if (!grupo || !constructores || *necesarios < 1) {
        return;
    }
    CMundo* mundo = duenyo.DarMundo();
    // The group changes while troops are turned: walk a sorted copy of its handles.
    CLista<CTropa*> tropas;
    grupo->DarPunterosTropas(&tropas);
    OrdenarListaIA(&tropas, [potencia](CTropa* tropa) { return potencia(tropa); });
    CLista<int32_t> ids;
    HandlesDeListaTropas(&tropas, &ids);
    for (const auto* nodo = ids.DarCabeza(); nodo && *necesarios >= 1; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa || !tropa->PuedeTransformarALigera(false)) {
            continue;
        }
        // At least 5 men are asked for even if fewer are needed. With a need of 2, a troop of 10
        // would keep 5, more than the margin of 4, and gives 5 if it can be split; a troop of 9
        // would keep only 4 and is turned whole.
        const int32_t deseados = std::max(*necesarios, kMinimoConvertidos);
        const int32_t soldados = NumSoldados(tropa);
        CTropa* usada = tropa;
        if (soldados - deseados > kMargenDivision && tropa->PuedeSepararse(deseados, true)) {
            usada = tropa->Dividir(deseados, true, true, true, false);
            if (!usada) {
                // A split that fails leaves the need unchanged, and the next troop is tried.
                continue;
            }
        }
        (void)usada->TransformarALigera();
        *necesarios -= NumSoldados(usada);
        (void)constructores->Anyadir(usada->DarHandle());
        // The distribution is corrected only if the battalion really held the troop used, which
        // may be a part just split off.
        if (grupo->QuitarTropa(usada->DarHandle())) {
            duenyo.QuitarDeDistribucion(usada->DarHandle());
        }
    }
}

// --- tower defenders ---

void CTorresPueblo::GuarnecerTorres(CDuenyoTorres& duenyo) {
    // Towers get defenders only when the village is in the right state, the distribution phase
    // allows it and the village has tower sites. The request timer runs under the same conditions
    // and stands still otherwise.
    if (estado != TORRES_SIN_SITIOS && duenyo.DarFaseDistribucion() != kFaseSinGuarnecer &&
        duenyo.DarEstadoPueblo() == kPuebloPropioOcupado) {
        if (temporizador > 0) {
            temporizador--;
        }
        CMundo* mundo = duenyo.DarMundo();
        const TDefEstructura* definicion = DarDefTorre(duenyo);
        CLista<int32_t> torres;
        // Without a tower definition the list stays empty and nothing is shared out, so the
        // functions below can use the definition unchecked.
        if (definicion) {
            ListarTorres(mundo, duenyo.DarDatosPueblo(), &torres);
            FiltrarTorresSinDefensa(mundo, DarJugador(duenyo), &torres, definicion, &defensores);
        }
        if (torres.DarNumElementos() > 0) {
            int32_t demanda = 0;
            int32_t potencia = 0;
            int32_t cuentaDeseada = 0;
            CalcularNecesidadDefensores(duenyo, &torres, definicion, &demanda, &potencia,
                                        &cuentaDeseada);
            if (cuentaDeseada > 0) {
                RepartirDefensores(duenyo, &torres, definicion, demanda, potencia,
                                   cuentaDeseada);
            }
        }
    }
    // Runs on each call, even when no tower is to be garrisoned, so that defenders who lose their
    // tower return to the battalion.
    PurgarDefensores(duenyo);
}

// Counts the listed troops tied to this very tower as assigned or walking in. A null list gives 0,
// and ids without a live troop are skipped.
int32_t CTorresPueblo::ContarDefensoresAsignados(CMundo* mundo, const CEstructura* torre,
                                                 const CLista<int32_t>* tropas) {
    int32_t asignados = 0;
    for (const auto* nodo = tropas ? tropas->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (tropa && DarTorreDeDefensor(tropa, mundo, kRelacionDefensorAsignado) == torre) {
            asignados++;
        }
    }
    return asignados;
}

// Leaves in the list only towers that stand, as the player sees them, and have a place left. With
// room for 2, one occupant and one defender on the way already fill a tower, so it is removed.
void CTorresPueblo::FiltrarTorresSinDefensa(CMundo* mundo, int jugador, CLista<int32_t>* torres,
                                            const TDefEstructura* definicion,
                                            const CLista<int32_t>* enCamino) {
    auto* nodo = torres->DarCabeza();
    while (nodo) {
        // Fetched before the node may be removed.
        auto* siguiente = nodo->siguiente;
        const CEstructura* torre = BuscarEstructuraViva(mundo, nodo->elemento);
        const int32_t ocupantes = torre ? NumOcupantes(torre) : 0;
        // No tower definition gives a defender's share of the hit points: any standing tower
        // takes defenders.
        const bool sirve = torre && ocupantes < definicion->maxTropas && torre->DarVidaVista(jugador) > 0 &&
                           ocupantes + ContarDefensoresAsignados(mundo, torre, enCamino) <
                               definicion->maxTropas;
        if (!sirve) {
            torres->QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// Adds to the three totals, so the caller must start them at 0. Each wanted place adds the
// attitude's power to the first, the defender class's power to the second and 1 to the third: 2
// places with powers 30 and 50 add 60, 100 and 2.
void CTorresPueblo::CalcularNecesidadDefensores(CDuenyoTorres& duenyo,
                                                const CLista<int32_t>* torres,
                                                const TDefEstructura* definicion,
                                                int32_t* demandaActitud,
                                                int32_t* potenciaDeseada,
                                                int32_t* cuentaDeseada) const {
    CMundo* mundo = duenyo.DarMundo();
    const TActitudIA* actitud = DarActitud(duenyo);
    const int32_t valorActitud = actitud ? actitud->potMinPuestoTorreDefensa : 0;
    CCerebroIA* cerebro = duenyo.DarCerebro();
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    CGrupoTipoTropa* clase = tipos ? tipos->BuscarGrupo(kGrupoDefensoresTorres) : nullptr;
    // Without the class the wanted power stays 0, and RepartirDefensores then picks no new troop.
    const int32_t valorClase = clase ? clase->DarPotencia() : 0;
    const int32_t capacidad = definicion->maxTropas;
    for (const auto* nodo = torres->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEstructura* torre = BuscarEstructuraViva(mundo, nodo->elemento);
        if (!torre) {
            continue;
        }
        int32_t demanda = 0;
        // With all towers built, a tower asks for its free places: capacity 3 with 1 inside asks
        // for 2. Before that it asks for a single defender, and for none if one is inside or on
        // the way, so that building is not starved of troops.
        if (!torre->DarOcupacion()) {
            demanda = estado == TORRES_CONSTRUIDAS ? capacidad : 1;
        } else if (estado == TORRES_CONSTRUIDAS) {
            demanda = capacidad - NumOcupantes(torre);
        } else {
            const bool atendida = NumOcupantes(torre) > 0 ||
                                  ContarDefensoresAsignados(mundo, torre, &defensores) > 0;
            demanda = atendida ? 0 : 1;
        }
        *demandaActitud += demanda * valorActitud;
        *potenciaDeseada += demanda * valorClase;
        *cuentaDeseada += demanda;
    }
}

// Battalion members that fit the tower's load limit, belong to the defender class and are free to
// go in now. They are sorted by falling power, so the wanted power is reached with few troops.
void CTorresPueblo::BuscarCandidatosDefensores(CDuenyoTorres& duenyo, CLista<CTropa*>* salida,
                                               const TDefEstructura* definicion) {
    salida->Vaciar();
    CBatallon* grupo = duenyo.DarGrupo();
    CCerebroIA* cerebro = duenyo.DarCerebro();
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    if (!grupo || !tipos) {
        return;
    }
    CLista<CTropa*> miembros;
    grupo->DarPunterosTropas(&miembros);
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        if (tipo && tipo->categoriaCarga <= definicion->capacidadCarga &&
            tipos->TropaEnGrupo(tropa, kGrupoDefensoresTorres) && PuedeIrATorre(tropa)) {
            (void)salida->Anyadir(tropa);
        }
    }
    OrdenarListaIA(salida, [](CTropa* tropa) { return PotenciaTropa(tropa); }, std::greater<>{});
}

namespace {

// The first tower of the list the troop may enter with a place left, counting those on their
// way; a tower the troop fills leaves the list. Null for none, or for a troop that may not go
// into a tower now.
CEstructura* TomarTorre(CMundo* mundo, const CTropa* tropa, CLista<int32_t>* torres,
                        const TDefEstructura* definicion, const CLista<int32_t>* enCamino) {
    if (!PuedeIrATorre(tropa)) {
        return nullptr;
    }
    for (auto* nodo = torres->DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEstructura* torre = BuscarEstructuraViva(mundo, nodo->elemento);
        if (!torre || !tropa->PuedeEntrar(torre)) {
            continue;
        }
        // Those on the way are counted with those inside, else several troops could be sent to the
        // same last place.
        const int32_t ocupados =
            NumOcupantes(torre) + CTorresPueblo::ContarDefensoresAsignados(mundo, torre, enCamino);
        if (ocupados < definicion->maxTropas) {
            // The troop takes the last place, so the tower is offered to nobody else: with room
            // for 2 and one inside, 1 + 1 fills it. The node may be removed here because the walk
            // ends with the return.
            if (ocupados + 1 >= definicion->maxTropas) {
                torres->QuitarNodo(nodo);
            }
            return torre;
        }
    }
    return nullptr;
}

}  // namespace

// Picks new defenders, refreshes the request for more, then hands out the places: first to
// defenders already listed, then to the new ones. Both passes draw from the same list of towers,
// which shrinks as they fill.
void CTorresPueblo::RepartirDefensores(CDuenyoTorres& duenyo, CLista<int32_t>* torres,
                                       const TDefEstructura* definicion, int32_t demandaActitud,
                                       int32_t potenciaDeseada, int32_t cuentaDeseada) {
    CMundo* mundo = duenyo.DarMundo();
    CLista<CTropa*> candidatos;
    BuscarCandidatosDefensores(duenyo, &candidatos, definicion);
    CLista<int32_t> tomadas;
    int32_t potenciaTomada = 0;
    // Stops at the wanted count or the wanted power, whichever comes first. With 3 troops and a
    // power of 100 wanted, candidates of 60, 50 and 40 give the first two, 110 in all.
    for (const auto* nodo = candidatos.DarCabeza();
         nodo && tomadas.DarNumElementos() < cuentaDeseada && potenciaTomada < potenciaDeseada;
         nodo = nodo->siguiente) {
        (void)tomadas.Anyadir(nodo->elemento->DarHandle());
        potenciaTomada += PotenciaTropa(nodo->elemento);
    }
    // The request is worked out anew only when the timer has run out, and keeps its figures in
    // between. Wanted 100, taken 60 and an attitude demand of 30 give a total of 40 and a request
    // of 30; taking more than was wanted makes both negative.
    if (temporizador == 0) {
        temporizador = kTicksPeticionDefensores;
        peticionTotal = potenciaDeseada - potenciaTomada;
        peticion = std::min(demandaActitud, peticionTotal);
    }
    // Ordered by the number inside; a tower that no longer stands counts as 0 and is skipped later
    // by TomarTorre.
    OrdenarListaIA(torres, [mundo](int32_t id) {
        const CEstructura* torre = BuscarEstructuraViva(mundo, id);
        return torre ? NumOcupantes(torre) : 0;
    });
    CLista<CTropa*> listados;
    // Listed defenders choose before the new ones. Those already entering or inside are turned
    // away by TomarTorre, so in effect only the idle ones get an order.
    ResolverListaHandles(&defensores, &listados, mundo);
    for (const auto* nodo = listados.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CEstructura* torre = TomarTorre(mundo, nodo->elemento, torres, definicion,
                                            &defensores)) {
            (void)nodo->elemento->OrdenEntrar(torre, 0);
        }
    }
    CCerebroIA* cerebro = duenyo.DarCerebro();
    CObjetivo* objetivo = cerebro ? cerebro->BuscarObjetivo(duenyo.DarValorDuenyo()) : nullptr;
    CBatallon* grupo = duenyo.DarGrupo();
    for (const auto* nodo = tomadas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const int32_t id = nodo->elemento;
        CTropa* tropa = BuscarTropaViva(mundo, id);
        CEstructura* torre =
            tropa ? TomarTorre(mundo, tropa, torres, definicion, &defensores) : nullptr;
        // Nothing has been changed for this troop yet, so without a tower it simply stays in the
        // battalion.
        if (!torre) {
            continue;
        }
        (void)defensores.Anyadir(id);
        // Without the objective the troop still becomes a defender; only its value there is left
        // as it was.
        if (objetivo) {
            objetivo->CambiarValorTropaLibre(id, kPesoDefensorTorre);
        }
        // Leaves the battalion and the distribution together, so the troop is not given other work
        // while it guards the tower.
        if (grupo && grupo->QuitarTropa(id)) {
            duenyo.QuitarDeDistribucion(id);
        }
        (void)tropa->OrdenEntrar(torre, 0);
    }
}

// A live defender with no tie left to any structure goes back to the battalion, and the owner is
// asked to redistribute for each one returned. The wider set of ties keeps those assigned or
// walking in from being taken back on their way.
void CTorresPueblo::PurgarDefensores(CDuenyoTorres& duenyo) {
    CMundo* mundo = duenyo.DarMundo();
    CBatallon* grupo = duenyo.DarGrupo();
    auto* nodo = defensores.DarCabeza();
    while (nodo) {
        // Fetched first, as the current node may be removed below.
        auto* siguiente = nodo->siguiente;
        const int32_t id = nodo->elemento;
        const CTropa* tropa = BuscarTropaViva(mundo, id);
        if (tropa && !DarTorreDeDefensor(tropa, mundo, kRelacionDefensorEnTorre)) {
            defensores.QuitarNodo(nodo);
            if (grupo) {
                grupo->AnyadirTropa(id);
            }
            duenyo.Redistribuir(true);
        }
        nodo = siguiente;
    }
}

// --- the defenders list ---

bool CTorresPueblo::EsDefensor(int32_t idTropa) const {
    return defensores.Buscar(idTropa) != nullptr;
}

// Clearing the timer makes the next sharing out recalculate the request at once, since a defender
// has just been lost. An id that is not listed changes nothing and gives false.
bool CTorresPueblo::QuitarDefensor(int32_t idTropa) {
    auto* nodo = defensores.Buscar(idTropa);
    if (!nodo) {
        return false;
    }
    defensores.QuitarNodo(nodo);
    temporizador = 0;
    return true;
}

int32_t CTorresPueblo::PotenciaDefensores(CMundo* mundo) const {
    return PotenciaListaHandles(&defensores, mundo);
}

// --- the save record's fields ---

int CTorresPueblo::SerializarEstado(CArchivo* archivo) {
    // The fields are saved by separate methods, so the caller decides where each one goes in its
    // record. The same call reads or writes, and the order must therefore be the same in both
    // directions.
    return archivo->SerializarEntero32(&estado);
}

int CTorresPueblo::SerializarPeticion(CArchivo* archivo) {
    // The second figure is handled only if the first succeeded; otherwise the first error is
    // returned.
    const int resultado = archivo->SerializarEntero32(&peticion);
    return resultado != 0 ? resultado : archivo->SerializarEntero32(&peticionTotal);
}

int CTorresPueblo::SerializarDefensores(CArchivo* archivo) {
    return archivo->SerializarListaEnteros(&defensores);
}

int CTorresPueblo::SerializarTemporizador(CArchivo* archivo) {
    return archivo->SerializarEntero32(&temporizador);
}

int CTorresPueblo::SerializarCuenta(CArchivo* archivo) {
    return archivo->SerializarEntero32(&cuenta);
}

int CTorresPueblo::ComprobarCarga(const TDatosIAPueblo* datos) const {
    // Depends on the order of the enumeration, with TORRES_DECIDIENDO first and TORRES_SIN_SITIOS
    // last; a state added outside that range would be refused.
    if (estado < TORRES_DECIDIENDO || estado > TORRES_SIN_SITIOS) {
        return 1;
    }
    // Building and built make no sense without sites. With none, 0 towers would equal 0 sites and
    // the machine would rest in the built state, so such a load is refused with 1.
    const bool necesitaSitios = estado == TORRES_CONSTRUYENDO || estado == TORRES_CONSTRUIDAS;
    return necesitaSitios && ContarSitiosTorre(datos) == 0 ? 1 : 0;
}
