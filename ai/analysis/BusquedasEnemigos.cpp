/*
 * Answers who is an enemy or ally of whom and collects the troops and structures that pass such
 * tests around a point, a troop, a zone or a fortress. Most searches share one path: a sector
 * walker gets candidates from the logic map and hands them to a lambda, which applies the
 * relation, visibility and distance tests and adds what passes to the caller's list. The threat
 * queries start instead from the lists of contacts, attackers and aggressors that a troop's
 * behaviour keeps. Nothing is remembered here between calls, so the only thing that builds up is
 * the caller's list, which some searches empty first and others extend.
 */
#include "ai/analysis/BusquedasEnemigos.h"

#include <algorithm>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"
#include "world/Zona.h"

namespace {

// A threat this close (squared) counts whatever its weapon.
constexpr float kDistanciaAmenaza2 = 64.0f;
// The fire value at which a burning structure or machine has reached its top.
constexpr int32_t kFuegoAlMaximo = 1500;
// How far past a troop's own radius another troop may stand and still overlap it.
constexpr float kFactorSolape = 1.5f;

// Visits each troop, familiars left out, of the logic map's sectors that cover the radius
// around the point, in the order the map lists them.
template <class F>
void RecorrerTropasEnSectores(CMapaLogico& mapa, const TVector2D& punto, float radio,
                              F visitar) {
    // The candidates are gathered in full into a local list before the first visit. They are
    // chosen by sector, so some can lie beyond the radius, and a visitor that needs the exact
    // circle has to measure it.
    CListaEntes encontrados;
    mapa.BuscarTropasEnRadio(punto, &encontrados, radio);
    for (auto* nodo = encontrados.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento->ComoTropa();
        if (tropa && !EsTropaFamiliar(tropa)) {
            visitar(tropa);
        }
    }
}

// Each structure of every player in the sectors that cover the radius, in the map's order.
template <class F>
void RecorrerEstructurasEnSectores(CMapaLogico& mapa, const TVector2D& punto, float radio,
                                   F visitar) {
    CListaEntes encontradas;
    // No owner is filtered out at this step, and neither ruins nor unseen structures are dropped
    // by the walker; the visitor decides on all of that.
    mapa.BuscarEstructurasEnRadio(punto, &encontradas, -1, radio);
    for (auto* nodo = encontradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CEstructura* estructura = nodo->elemento->ComoEstructura()) {
            visitar(estructura);
        }
    }
}

// Another civilization, neither allied with the given one nor neutral.
bool EsDuenyoEnemigo(const CCivilizacion* civilizacion, const CCivilizacion* duenyo) {
    // Only the owner is tested for neutrality, not the asking side. A neutral civilizacion can
    // therefore get true here, where SonCivilizacionesEnemigas would answer false.
    return civilizacion && duenyo && duenyo != civilizacion && !duenyo->EsNeutral() &&
           !CivilizacionesAliadas(duenyo, civilizacion);
}

// The item moves to the end of the list: taken out where it was, appended again.
template <class T>
void AnyadirAlFinal(std::vector<T>* lista, T elemento) {
    // The other items keep their relative order: adding 7 to 5, 7, 9 gives 5, 9, 7. The position
    // in the list thus tells which item was found last, and each call costs a pass over the whole
    // list.
    lista->erase(std::remove(lista->begin(), lista->end(), elemento), lista->end());
    lista->push_back(elemento);
}

// The item is appended unless it is listed already.
template <class T>
void AnyadirSiFalta(std::vector<T>* lista, T elemento) {
    // An item already listed keeps its place, so adding 7 to 5, 7, 9 changes nothing. Swapping
    // this helper with AnyadirAlFinal would alter the order of the outputs.
    if (std::find(lista->begin(), lista->end(), elemento) == lista->end()) {
        lista->push_back(elemento);
    }
}

// The structure's type passes the filter of interned type names; no filter takes every type.
bool PasaFiltroTipos(const CEstructura& estructura, const std::vector<const char*>* tipos) {
    if (!tipos || tipos->empty()) {
        return true;
    }
    // Once there is a filter, a structure without a definition or type name fails it, though it
    // passes when there is none. The find compares pointers, not text, so the filter must hold
    // interned names; an equal string stored elsewhere would not match.
    const TDefEstructura* definicion = estructura.DarDefEstructura();
    const char* tipo = definicion ? definicion->tipo : nullptr;
    return tipo && std::find(tipos->begin(), tipos->end(), tipo) != tipos->end();
}

// The live, non-familiar troops of the troop's list of troops that hit it, in order.
template <class F>
void RecorrerAgresores(int32_t idTropa, CMundo* mundo, F visitar) {
    // A dead id or a troop without behaviour produces no visit at all. The visitor receives the
    // live victim by reference, so it need not look it up again.
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    if (!comportamiento) {
        return;
    }
    for (const auto* nodo = comportamiento->DarAgresores().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        // The entries hold ids, not pointers, so each one is resolved again here and an aggressor
        // that has died since is skipped.
        CTropa* agresor = BuscarTropaViva(mundo, nodo->elemento->idTropa);
        if (agresor && !EsTropaFamiliar(agresor)) {
            visitar(*tropa, agresor);
        }
    }
}

// An allied troop, not a familiar, fighting strictly within the radius of the troop; the
// alliance is measured against the civilization.
bool HayAliadoCombatiendo(const CTropa& tropa, const CCivilizacion* civilizacion, float radio) {
    CMapaLogico* mapa = tropa.DarMapa();
    if (!mapa || !civilizacion) {
        return false;
    }
    const TVector2D centro = tropa.DarPosicion2D();
    bool hay = false;
    RecorrerTropasEnSectores(*mapa, centro, radio, [&](CTropa* otra) {
        const CComportamientoTropa* comportamiento = otra->DarComportamiento();
        // Once hay is true the short circuit skips the remaining tests, although the walk itself
        // runs to the end. The distance test is strict, so a radius of 0 finds nobody, not even
        // the troop at the centre.
        hay = hay || (CivilizacionesAliadas(otra->DarCivilizacion(), civilizacion) &&
                      comportamiento && comportamiento->EstaAtacando(-1) &&
                      DistanciaPlano2(otra->DarPosicion2D(), centro) < radio * radio);
    });
    return hay;
}

}  // namespace

// --- relations ---

bool EsTropaFamiliar(const CTropa* tropa) {
    // A null troop answers false, the same as an ordinary troop, so a caller that negates the
    // result must test for null itself, as the sector walker does.
    return tropa && (tropa->DarFlags() & FLAG_TROPA_SIN_RESALTE) != 0;
}

// A neutral civilization on either side gives false. There is no separate test for a and b being
// the same one; that case rests on CivilizacionesAliadas alone.
bool SonCivilizacionesEnemigas(const CCivilizacion* a, const CCivilizacion* b) {
    return a && b && !a->EsNeutral() && !b->EsNeutral() && !CivilizacionesAliadas(a, b);
}

bool EsTropaEnemigaVisible(const CCivilizacion* civilizacion, const CTropa* tropa) {
    // The first call must stay first: it proves both pointers non-null before the second line
    // dereferences them.
    return EsTropaEnemigaLibre(civilizacion, tropa) &&
           tropa->EsVisiblePara(civilizacion->DarJugador());
}

bool EsTropaEnemigaLibre(const CCivilizacion* civilizacion, const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    // A troop without a behaviour object counts as free, since nothing can report it busy.
    return tropa && EsDuenyoEnemigo(civilizacion, tropa->DarCivilizacion()) &&
           (!comportamiento || comportamiento->TropaLibre());
}

bool ObjetivoExcluido(const CTropa* objetivo, const CCivilizacion* civilizacion) {
    // The answer is inverted with respect to the other relation tests: true means leave it alone.
    // The null test has to come first because the terms after it dereference the target.
    return !objetivo || objetivo->DarUnidades().DarNumElementos() == 0 ||
           !SonCivilizacionesEnemigas(civilizacion, objetivo->DarCivilizacion()) ||
           EsTropaFamiliar(objetivo);
}

bool EsEstructuraEnemigaVista(const CCivilizacion* civilizacion, const CEstructura* estructura) {
    // This reads the life that the player knows of, not the structure's real life, which is what
    // BuscarObjetivosFortaleza reads through DarVida.
    return estructura && civilizacion &&
           estructura->DarVidaVista(civilizacion->DarJugador()) > 0 &&
           EsDuenyoEnemigo(civilizacion, estructura->DarCivilizacion()) &&
           estructura->EsVisiblePara(civilizacion->DarJugador());
}

bool EsEstructuraDeInteres(const CEstructura* estructura) {
    if (!estructura || estructura->DarTipoEstructura() == PUEBLO) {
        return false;
    }
    if (!estructura->EsAndamio()) {
        return true;
    }
    // The cast is valid only because EsAndamio has answered true above. A bridge site passes even
    // without a target definition; for the garrison the type is compared by pointer with the
    // interned name.
    const auto* andamio = static_cast<const CAndamio*>(estructura);
    const TDefEstructura* objetivo = andamio->DarObjetivoEstructura();
    return andamio->ConstruyePuente() ||
           (objetivo && objetivo->tipo == NombreInterno("GUARNICION"));
}

bool EsObjetivoAtaqueAliado(const CTropa* tropa, const CCivilizacion* civilizacion) {
    const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    // The target is resolved through its id, so one that has died since the order was given yields
    // null and the answer is false. The civilization compared is the caller's, which need not be
    // the troop's own.
    const CTropa* objetivo =
        comportamiento ? BuscarTropaViva(tropa->DarMundo(), comportamiento->DarIdObjetivoActual())
                       : nullptr;
    return objetivo && civilizacion &&
           CivilizacionesAliadas(objetivo->DarCivilizacion(), civilizacion);
}

bool SonEntesAliados(const CEnte* a, const CEnte* b) {
    if (!a || !b) {
        return false;
    }
    // Identity is settled before the owners are looked at, so an entity without an owner is still
    // allied with itself.
    if (a == b) {
        return true;
    }
    const CCivilizacion* duenyoA = a->DarCivilizacion();
    const CCivilizacion* duenyoB = b->DarCivilizacion();
    // Owners are matched by player number and not by pointer, so two civilization objects of one
    // player count as allied.
    return duenyoA && duenyoB &&
           (duenyoA->DarJugador() == duenyoB->DarJugador() ||
            CivilizacionesAliadas(duenyoB, duenyoA));
}

bool EsDeCivilizacionAmiga(const CCivilizacion* civilizacion, const CFortaleza* fortaleza) {
    CMundo* mundo = fortaleza && fortaleza->mapa ? fortaleza->mapa->DarMundo() : nullptr;
    if (!civilizacion || !mundo) {
        return false;
    }
    // The owner is stored as an index, so it must be checked before the array is read: with 4
    // civilizations, 0 to 3 are usable and 4 already answers false.
    const int32_t indice = fortaleza->DarDuenyo();
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    // An index the array does not reach names nobody, as -1 does.
    if (indice < 0 || indice >= civilizaciones.DarNumElementos()) {
        return false;
    }
    const CCivilizacion* duenyo = civilizaciones[indice];
    return duenyo == civilizacion || CivilizacionesAliadas(duenyo, civilizacion);
}

bool EsCivilizacionAmiga(const CCivilizacion* civilizacion, const CEnte* ente) {
    const CCivilizacion* duenyo = ente ? ente->DarCivilizacion() : nullptr;
    return civilizacion && duenyo &&
           (duenyo == civilizacion || CivilizacionesAliadas(duenyo, civilizacion));
}

CCivilizacion* DarCivilizacionDuenya(const CEstructura* estructura) {
    CCivilizacion* duenyo = estructura ? estructura->DarCivilizacion() : nullptr;
    if (duenyo && !duenyo->EsNeutral()) {
        return duenyo;
    }
    // This point is reached with a missing owner as well as with a neutral one, and both are
    // treated alike. Once the garrison is no longer a construction site it is ignored, and the
    // result is null.
    const CEstructura* guarnicion = estructura ? estructura->DarGuarnicion() : nullptr;
    CCivilizacion* suyo =
        guarnicion && guarnicion->EsAndamio() ? guarnicion->DarCivilizacion() : nullptr;
    return suyo && !suyo->EsNeutral() ? suyo : nullptr;
}

bool EsEstructuraOMaquina(const CEnte* ente) {
    // The cast to CTropa is protected by the type test before it, so the order of the two
    // conditions matters.
    return ente && (ente->DarTipo() == TIPO_EA ||
                    (ente->DarTipo() == TIPO_TROPA &&
                     TieneMaquinaTropa(static_cast<const CTropa*>(ente))));
}

bool EstaEnLlamasAlMaximo(const CEnte* ente, int jugador) {
    if (!ente) {
        return false;
    }
    // A structure is decided here and never reaches the machine branch. The jugador argument
    // matters only in this case: 1499 of known fire is not enough, 1500 is. A machine's fire is
    // read directly, whoever asks.
    if (ente->DarTipo() == TIPO_EA) {
        return static_cast<const CEstructura*>(ente)->DarFuegoVisto(jugador) >= kFuegoAlMaximo;
    }
    const CTropa* tropa = ente->DarTipo() == TIPO_TROPA ? static_cast<const CTropa*>(ente)
                                                        : nullptr;
    const CUnidad* maquina =
        TieneMaquinaTropa(tropa) ? tropa->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
    const CComportamientoUnidad* comportamiento = maquina ? maquina->DarComportamiento() : nullptr;
    return comportamiento && comportamiento->DarFuego() >= kFuegoAlMaximo;
}

// --- searches around a point or a troop ---

void BuscarEnemigosEnRadio(const TVector2D& punto, float radio, CMundo* mundo,
                           const CCivilizacion* civilizacion, std::vector<CTropa*>* salida) {
    if (!mundo || !civilizacion || !salida) {
        return;
    }
    // Distances are compared as squares, which avoids a root. The edge is excluded: with a radius
    // of 10 the limit is 100, so an enemy exactly 10 away is left out, whereas the searches that
    // use <= would take it.
    RecorrerTropasEnSectores(mundo->DarMapa(), punto, radio, [&](CTropa* tropa) {
        if (EsTropaEnemigaVisible(civilizacion, tropa) &&
            DistanciaPlano2(tropa->DarPosicion2D(), punto) < radio * radio) {
            // Because the list is kept between calls, an enemy found again by a later search moves
            // behind the others: A, B becomes B, A when A is found again.
            AnyadirAlFinal(salida, tropa);
        }
    });
}

void BuscarEnemigosEnVisionTropa(int32_t idTropa, CMundo* mundo,
                                 const CCivilizacion* civilizacion, std::vector<CTropa*>* salida) {
    // The civilization is passed separately from the troop, so visibility and enmity are judged
    // for the caller's side and only the centre and radius come from the troop.
    if (const CTropa* tropa = BuscarTropaViva(mundo, idTropa)) {
        BuscarEnemigosEnRadio(tropa->DarPosicion2D(), float(tropa->DarRadioVision()), mundo,
                              civilizacion, salida);
    }
}

void BuscarEnemigosAlAlcance(int32_t idTropa, CMundo* mundo, std::vector<CTropa*>* salida) {
    // A troop without an owner passes a null civilization on, and BuscarEnemigosEnRadio then
    // leaves the list untouched.
    if (const CTropa* tropa = BuscarTropaViva(mundo, idTropa)) {
        BuscarEnemigosEnRadio(tropa->DarPosicion2D(), DarRangoMaxTropa(tropa), mundo,
                              tropa->DarCivilizacion(), salida);
    }
}

void TropasDeCivilizacionCerca(const CCivilizacion* civilizacion, const CTropa* tropa,
                               CLista<int32_t>* salida, float radio) {
    if (!salida) {
        return;
    }
    // The list is emptied before the other arguments are checked, so a null civilization or a
    // troop without a map leaves it empty. The vector searches below check first and keep the old
    // contents in that case.
    salida->Vaciar();
    CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    if (!civilizacion || !mapa) {
        return;
    }
    const TVector2D centro = tropa->DarPosicion2D();
    RecorrerTropasEnSectores(*mapa, centro, radio, [&](CTropa* otra) {
        // Only this exact civilization matches, allies do not. The central troop is not excluded,
        // so it can appear in its own result when it belongs to the civilization, its distance
        // being 0.
        if (otra->DarCivilizacion() == civilizacion &&
            DistanciaPlano2(otra->DarPosicion2D(), centro) <= radio * radio) {
            salida->Anyadir(otra->DarHandle());
        }
    });
}

void BuscarAliadosEnRadio(const CCivilizacion* civilizacion, const TVector2D& punto, float radio,
                          std::vector<CTropa*>* salida) {
    CMundo* mundo = civilizacion ? civilizacion->DarMundo() : nullptr;
    if (!mundo || !salida) {
        return;
    }
    // The clear comes after the checks, so an early return leaves the results of an earlier search
    // in the list; a caller that reuses a vector must allow for that.
    salida->clear();
    RecorrerTropasEnSectores(mundo->DarMapa(), punto, radio, [&](CTropa* tropa) {
        const CCivilizacion* duenyo = tropa->DarCivilizacion();
        if (duenyo && duenyo != civilizacion && CivilizacionesAliadas(duenyo, civilizacion) &&
            DistanciaPlano2(tropa->DarPosicion2D(), punto) <= radio * radio) {
            salida->push_back(tropa);
        }
    });
}

void BuscarTropasPropiasEnRadio(const CCivilizacion* civilizacion, const CEnte* ente,
                                float radio, std::vector<CTropa*>* salida) {
    CMapaLogico* mapa = ente ? ente->DarMapa() : nullptr;
    if (!civilizacion || !mapa || !salida) {
        return;
    }
    salida->clear();
    const TVector2D centro = ente->DarPosicion2D();
    RecorrerTropasEnSectores(*mapa, centro, radio, [&](CTropa* tropa) {
        const CCivilizacion* duenyo = tropa->DarCivilizacion();
        // Ownership is matched by player number here, not by pointer. If the entity is itself one
        // of the player's troops, it can be listed too, at distance 0.
        if (duenyo && duenyo->DarJugador() == civilizacion->DarJugador() &&
            DistanciaPlano2(tropa->DarPosicion2D(), centro) <= radio * radio) {
            salida->push_back(tropa);
        }
    });
}

void BuscarEnemigosLibresEnZona(const CZona* zona, const CCivilizacion* civilizacion,
                                CMundo* mundo, std::vector<CTropa*>* salida) {
    if (!zona || !civilizacion || !mundo || !salida) {
        return;
    }
    salida->clear();
    // The centre and radius only choose which sectors to look in, and Contiene makes the final
    // decision, so no distance is measured. The radius has to cover the whole zone, or troops in
    // an uncovered part would be missed.
    RecorrerTropasEnSectores(mundo->DarMapa(), zona->DarCentro(), zona->DarRadio(),
                             [&](CTropa* tropa) {
                                 if (EsTropaEnemigaLibre(civilizacion, tropa) &&
                                     zona->Contiene(tropa->DarPosicion2D())) {
                                     salida->push_back(tropa);
                                 }
                             });
}

void BuscarEstructurasEnemigasEnVision(CMundo* mundo, int32_t idTropa,
                                       const CCivilizacion* civilizacion,
                                       std::vector<CEstructura*>* salida,
                                       const std::vector<const char*>* tipos) {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa || !civilizacion || !salida) {
        return;
    }
    const TVector2D centro = tropa->DarPosicion2D();
    const float radio = float(tropa->DarRadioVision());
    // The list is not emptied, so results of several troops can be merged into one; a structure
    // seen by more than one of them ends up where the last search put it.
    RecorrerEstructurasEnSectores(mundo->DarMapa(), centro, radio, [&](CEstructura* estructura) {
        if (PasaFiltroTipos(*estructura, tipos) && EsEstructuraDeInteres(estructura) &&
            EsEstructuraEnemigaVista(civilizacion, estructura) &&
            DistanciaPlano2(estructura->DarPosicion2D(), centro) <= radio * radio) {
            AnyadirAlFinal(salida, estructura);
        }
    });
}

void BuscarEnemigosExtra(int32_t idTropa, CMundo* mundo, const CCivilizacion* civilizacion,
                         std::vector<int32_t>* salida, const CParejaBandosGrupo* pareja) {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa || !civilizacion || !salida || !pareja) {
        return;
    }
    const TVector2D centro = tropa->DarPosicion2D();
    const float radio = float(tropa->DarRadioVision());
    // This is close to BuscarEstructurasEnemigasEnVision, but it stores ids instead of pointers
    // and takes its type filter from the pair. A missing pair yields nothing, while a missing type
    // filter there accepts every type.
    RecorrerEstructurasEnSectores(mundo->DarMapa(), centro, radio, [&](CEstructura* estructura) {
        if (EsEstructuraDeInteres(estructura) &&
            EsEstructuraEnemigaVista(civilizacion, estructura) &&
            pareja->EsTipoObjetivoPermitido(estructura->DarNombreTipo()) &&
            DistanciaPlano2(estructura->DarPosicion2D(), centro) <= radio * radio) {
            AnyadirAlFinal(salida, estructura->DarHandle());
        }
    });
}

void BuscarObservadoresEnemigos(const CTropa* tropa, CMundo* mundo,
                                std::vector<CTropa*>* salida) {
    const CCivilizacion* duenyo = tropa ? tropa->DarCivilizacion() : nullptr;
    if (!duenyo || !mundo || !salida) {
        return;
    }
    salida->clear();
    const TVector2D centro = tropa->DarPosicion2D();
    const float radio = float(tropa->DarRadioVision());
    RecorrerTropasEnSectores(mundo->DarMapa(), centro, radio, [&](CTropa* otra) {
        const CCivilizacion* suyo = otra->DarCivilizacion();
        // The enemy test must come first, because it is what guarantees that suyo is non-null
        // before its player is read. The radius is the watched troop's own vision, not the
        // observer's.
        if (SonCivilizacionesEnemigas(duenyo, suyo) && tropa->EsVisiblePara(suyo->DarJugador()) &&
            duenyo->HayLineaVision(otra->DarPosicion2D(), centro, 0) &&
            DistanciaPlano2(otra->DarPosicion2D(), centro) <= radio * radio) {
            salida->push_back(otra);
        }
    });
}

void BuscarObjetivosFortaleza(const CCivilizacion* civilizacion, const CFortaleza* fortaleza,
                              CMundo* mundo, std::vector<int32_t>* salida) {
    if (!civilizacion || !fortaleza || !mundo || !salida) {
        return;
    }
    const int jugador = civilizacion->DarJugador();
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    // The troops come from each civilization's own list and not from the map's sectors, so the
    // output follows the civilization index and then that list. A null entry in the array fails
    // the enemy test and is skipped.
    for (int32_t i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        if (!SonCivilizacionesEnemigas(civilizacion, civilizaciones[i])) {
            continue;
        }
        for (auto* nodo = civilizaciones[i]->DarTropas().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            const CTropa* tropa = nodo->elemento;
            const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
            // The sector walker is not used here, so familiars have to be rejected explicitly. As
            // in EsTropaEnemigaLibre, a troop without behaviour counts as free.
            if (tropa->EsVisiblePara(jugador) && !EsTropaFamiliar(tropa) &&
                (!comportamiento || comportamiento->TropaLibre()) &&
                fortaleza->ContienePunto(tropa->DarPosicion2D())) {
                AnyadirAlFinal(salida, tropa->DarHandle());
            }
        }
    }
    // The wall hooks, the gates the player sees and the barracks, while they stand.
    for (int32_t i = 0; i < fortaleza->ganchos.DarNumElementos(); ++i) {
        // Hooks need only be standing; neither sight nor owner is asked. The caller is expected to
        // have chosen a fortress worth attacking, since this function does not compare the
        // fortress's owner with the civilization.
        if (fortaleza->ganchos[i]->DarVida() > 0) {
            AnyadirAlFinal(salida, fortaleza->ganchos[i]->DarHandle());
        }
    }
    for (int32_t i = 0; i < fortaleza->puertas.DarNumElementos(); ++i) {
        if (fortaleza->puertas[i]->DarVida() > 0 && fortaleza->puertas[i]->EsVisiblePara(jugador)) {
            AnyadirAlFinal(salida, fortaleza->puertas[i]->DarHandle());
        }
    }
    for (int32_t i = 0; i < fortaleza->barracones.DarNumElementos(); ++i) {
        // Barracks already listed keep their position, unlike hooks and gates. With 10, 20 in the
        // list, a barracks with id 10 leaves it as it is, while a gate with id 10 would turn it
        // into 20, 10.
        if (fortaleza->barracones[i]->DarVida() > 0) {
            AnyadirSiFalta(salida, fortaleza->barracones[i]->DarHandle());
        }
    }
}

// --- threats around one troop ---

void AnyadirAtacantesTropa(int32_t idTropa, CMundo* mundo, std::vector<int32_t>* salida) {
    if (!salida) {
        return;
    }
    // New ids follow the order of the aggressor list, and calling this again with the same
    // aggressors changes nothing.
    RecorrerAgresores(idTropa, mundo, [&](const CTropa&, CTropa* agresor) {
        AnyadirSiFalta(salida, agresor->DarHandle());
    });
}

void AnyadirAtacantesFueraDeAlcance(int32_t idTropa, CMundo* mundo, std::vector<int32_t>* todos,
                                    std::vector<int32_t>* fuera) {
    RecorrerAgresores(idTropa, mundo, [&](const CTropa& tropa, CTropa* agresor) {
        if (todos) {
            AnyadirSiFalta(todos, agresor->DarHandle());
        }
        const CCivilizacion* duenyo = tropa.DarCivilizacion();
        const float alcance = DarRangoMaxTropa(&tropa);
        // The two lists are filled independently, so an aggressor can be in both. With a reach of
        // 5 the limit is 25: one at distance 6 gives 36 and is added, one at exactly 5 is added
        // only if unseen. If the troop has no owner nobody can see for it, so every aggressor
        // counts as out of reach.
        if (fuera &&
            (DistanciaPlano2(agresor->DarPosicion2D(), tropa.DarPosicion2D()) >
                 alcance * alcance ||
             !duenyo || !agresor->EsVisiblePara(duenyo->DarJugador()))) {
            AnyadirSiFalta(fuera, agresor->DarHandle());
        }
    });
}

CTropa* DarAmenazaTropa(const CTropa* tropa, CMundo* mundo) {
    CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    if (!comportamiento) {
        return nullptr;
    }
    const TVector2D centro = tropa->DarPosicion2D();
    // The edge counts as close: exactly 8 cells away gives 64, which still passes.
    auto cerca = [&](const CTropa* otra) {
        return DistanciaPlano2(otra->DarPosicion2D(), centro) <= kDistanciaAmenaza2;
    };
    // Contacts are examined before attackers, and the first match in array order is returned, not
    // the nearest one. A ranged troop qualifies here at any distance, even if it is not attacking
    // this troop.
    const CVectorDinamico<TContactoTropa*>& contactos = comportamiento->DarContactos();
    for (int32_t i = 0; i < contactos.DarNumElementos(); ++i) {
        CTropa* otra = BuscarTropaViva(mundo, contactos[i]->idTropa);
        if (otra && (EsTropaDeDistancia(otra) || cerca(otra))) {
            return otra;
        }
    }
    for (int32_t i = 0; i < comportamiento->DarNumAtacantes(); ++i) {
        CTropa* otra = BuscarTropaViva(mundo, comportamiento->DarAtacante(i));
        const CComportamientoTropa* suyo = otra ? otra->DarComportamiento() : nullptr;
        // The rule for ranged troops is stricter in this second pass: they must be attacking this
        // very troop, and being close is not enough. One without behaviour cannot be shown to
        // attack, so it is passed over.
        if (otra && (EsTropaDeDistancia(otra)
                         ? suyo && suyo->EstaAtacando(tropa->DarHandle())
                         : cerca(otra))) {
            return otra;
        }
    }
    return nullptr;
}

bool HayAliadoCombatiendoCercaCenturion(const CTropa* tropa, const CCerebroIA* cerebro) {
    // EsTropaCenturion has to answer first, because the troop is dereferenced only once it is
    // true. Alliance is measured against the troop's own civilization, unlike the medic's case,
    // which uses the brain's.
    return EsTropaCenturion(tropa, cerebro) &&
           HayAliadoCombatiendo(*tropa, tropa->DarCivilizacion(), DarRadioAccionCenturion(tropa));
}

bool HayAliadoCombatiendoCercaMedico(const CTropa* tropa, const CCerebroIA* cerebro) {
    // The range is fetched before anything else because a missing ability makes the remaining
    // tests pointless.
    const float rango = DarRangoRegeneracion();
    // Without the ability there is no range: a radius of -1 would still take in the medic.
    return rango >= 0.0f && EsTropaMedico(tropa, cerebro) && cerebro &&
           HayAliadoCombatiendo(*tropa, cerebro->DarCivilizacion(), rango);
}

float DarRadioAccionCenturion(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    // A radius of 0 makes the strict distance test in HayAliadoCombatiendo fail for everybody, so
    // a troop without a type never finds a fighting ally.
    return tipo ? tipo->radioAccionCenturion : 0.0f;
}

float DarRangoRegeneracion() {
    const TDefHabilidad* habilidad = BuscarDefHabilidad(NombreInterno("RANGO_REGENERACION"));
    // The negative value is a marker and not a distance; since the searches square the radius,
    // callers must test its sign before using it.
    return habilidad ? habilidad->rangoMaximo : -1.0f;
}

bool HayEnemigoSolapado(const CTropa* tropa) {
    CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    if (!mapa) {
        return false;
    }
    bool hay = false;
    // The widened radius only gathers candidates, for instance 3 cells around a troop of radius 2,
    // and SeSolapanTropas makes the exact decision. An enemy whose centre lies outside the sectors
    // gathered is not examined.
    RecorrerTropasEnSectores(*mapa, tropa->DarPosicion2D(), kFactorSolape * DarRadioTropa(tropa),
                             [&](CTropa* otra) {
                                 hay = hay || (SonCivilizacionesEnemigas(tropa->DarCivilizacion(),
                                                                         otra->DarCivilizacion()) &&
                                               SeSolapanTropas(otra, tropa));
                             });
    return hay;
}

bool LineaBloqueadaEntreTropas(const CTropa* desde, const CEnte* hasta) {
    const CCivilizacion* civilizacion = desde ? desde->DarCivilizacion() : nullptr;
    // When the question cannot be put, the line counts as blocked, so a caller never takes a
    // missing entity for a clear view. The sight rules applied are those of the first troop's
    // owner, and distance plays no part in this function.
    return !civilizacion || !hasta ||
           !civilizacion->HayLineaVision(desde->DarPosicion2D(), hasta->DarPosicion2D(), 0);
}
