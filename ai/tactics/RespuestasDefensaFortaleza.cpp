/*
 * Turns a scan of the attackers into orders for a fortress's archers, pikemen, melee troops and
 * cavalry. Apart from the archers' choice of targets, which is a plain loop, the responses share
 * one path: a list of places or enemies is built, RepartirEnPasadas pairs it with the available
 * troops, and a callback counts the troop and orders it or notes it for an order. The same troop
 * list is then handed on to the next duty and finally to a placement method. The cavalry also
 * depends on the threats kept in memoria between calls, which must be updated before its
 * candidates are drawn from them.
 */
#include "ai/tactics/RespuestasDefensaFortaleza.h"

#include <algorithm>
#include <cstdint>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "base/Geometria.h"
#include "defs/DefUnidad.h"
#include "combat/actions/Accion.h"
#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/AccionPuerta.h"
#include "map/BusquedaCamino.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"
#include "world/TablaEntes.h"

namespace {

// Move option bits: onto the named wall section (archers to their spots); attack moves.
constexpr uint32_t kOpcionesPuntoDisparo = 16;
constexpr uint32_t kOpcionesPiqueroMuralla = 17;
constexpr uint32_t kOpcionesIntrusos = 5;
constexpr uint32_t kOpcionesSalida = 17;
// Placement bits of the troops sent back to their posts.
constexpr uint32_t kOpcionesVueltaPuesto = 4;
constexpr uint32_t kOpcionesVueltaCaballeria = 17;
// A troop this near (squared) its destination is not moved again.
constexpr float kDistancia2Movido = 0.1f;
// An archer's arrows are worth this expected effect on a target already shot at by two troops.
constexpr float kEfectoMinimoDisparo = 0.05f;
constexpr int32_t kTropasSinEfectoMinimo = 2;
// The cavalry rides out only while no other attacker stands this near its structure.
constexpr float kRadioSalida = 5.0f;
// The sortie's path test: a large troop with these blocking masks.
constexpr uint32_t kMascaraCasillaSalida = 0x80C1;
constexpr uint32_t kMascaraTerrenoSalida = 0x944;

// Gives -1 for a troop without movement or not on a wall, the same value LanzarJinete passes when
// no section is meant.
int32_t IdMurallaTropa(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return movimiento && tropa->EstaEnMuralla() ? movimiento->DarIdMuralla() : -1;
}

// Moves the troop to the point unless it fights already or stands there.
void MoverSiLibre(CTropa* tropa, const TVector2D& punto, uint32_t opciones, int32_t idMuralla) {
    // The limit is on the squared distance, so 0.1 means about 0.32 map units. The result of Mover
    // is dropped: callers count the troop as assigned whether or not it was moved.
    if (!EstaTropaCombatiendo(tropa) &&
        DistanciaPlano2(tropa->DarPosicion2D(), punto) > kDistancia2Movido) {
        (void)tropa->Mover(punto, opciones, idMuralla);
    }
}

// The first ordinary section without three joints that holds the point or the point 1 from it
// along z; its first joint's point nearest to the given one.
bool PuntoJuntoAPuerta(const CFortaleza* fortaleza, const TVector2D& puerta, TVector2D* salida,
                       int32_t* idMuralla) {
    // The order of the fortress's list decides here, not the distance: the search stops at the
    // first section that fits.
    for (int32_t i = 0; i < fortaleza->murallas.DarNumElementos(); i++) {
        const CMuralla* muralla = fortaleza->murallas[i];
        if (muralla->tipo != MURALLA_NORMAL || muralla->TieneTresUniones() ||
            muralla->segmentos.DarNumElementos() == 0) {
            continue;
        }
        if (MurallaJuntoAPunto(muralla, puerta)) {
            *salida = muralla->segmentos[0]->DarPuntoCercano(puerta);
            *idMuralla = muralla->id;
            return true;
        }
    }
    // Both outputs are left untouched when no section fits.
    return false;
}

}  // namespace

// Only z is widened: for (10, 20) the points tried are (10, 20), (10, 21) and (10, 19). A section
// that is one unit away along x does not match.
bool MurallaJuntoAPunto(const CMuralla* muralla, const TVector2D& punto) {
    return muralla->ContienePunto(punto) ||
           muralla->ContienePunto(CrearVector2D(punto.x, punto.z + 1.0f)) ||
           muralla->ContienePunto(CrearVector2D(punto.x, punto.z - 1.0f));
}

int32_t HombresTropa(const CTropa* tropa) { return tropa->DarUnidades().DarNumElementos(); }

// Compares the nearest point of each usable section's first joint and keeps the closest. The
// outputs are written only when something is found, so a false result leaves them as they were.
bool PuntoMurallaCercano(const CFortaleza* fortaleza, const TVector2D& punto, TVector2D* salida,
                         int32_t* idMuralla) {
    bool hay = false;
    float mejor = 0.0f;
    // A null fortress ends the loop before its first pass, and the result is false.
    for (int32_t i = 0; fortaleza && i < fortaleza->murallas.DarNumElementos(); i++) {
        const CMuralla* muralla = fortaleza->murallas[i];
        if (muralla->tipo != MURALLA_NORMAL || muralla->TieneTresUniones() ||
            muralla->segmentos.DarNumElementos() == 0) {
            continue;
        }
        // Only the first joint stands for the section. It must be of type 0 and longer than 1,
        // otherwise the whole section is passed over even if its other joints would do.
        const CSegmentoMuralla* union_ = muralla->segmentos[0];
        if (union_->tipo != 0 || union_->extremoB.Diferencia(union_->extremoA).Modulo() <= 1.0f) {
            continue;
        }
        const TVector2D cercano = union_->DarPuntoCercano(punto);
        const float d2 = DistanciaPlano2(cercano, punto);
        // The flag lets the first candidate in whatever its distance. The strict comparison keeps
        // the earlier section on a tie.
        if (!hay || d2 < mejor) {
            hay = true;
            mejor = d2;
            *salida = cercano;
            *idMuralla = muralla->id;
        }
    }
    return hay;
}

// Asks three sources in order: the wall an assault tower is tied to, the target of a running wall
// assault, and the wall beside a gate being struck. On false the caller has to find a point
// itself, as ColocarArqueros does with PuntoMurallaCercano. The fortress must not be null, because
// the gate case reads its walls unchecked.
bool PuntoMaquinaAsedio(const CTropa* maquina, const CFortaleza* fortaleza, CMundo* mundo,
                        TVector2D* salida, int32_t* idMuralla) {
    if (const COcupacionTorreAsalto* torre = maquina->DarOcupacion();
        torre && torre->DarIdMuralla() >= 0) {
        *salida = torre->DarPuntoAcople();
        *idMuralla = torre->DarIdMuralla();
        return true;
    }
    // A finished action no longer tells where the machine is working, so it counts as none.
    const CAccion* accion = DarAccionTropa(maquina);
    if (!accion || accion->HaTerminado()) {
        return false;
    }
    if (const auto* asalto = dynamic_cast<const CAccionAsaltarMuralla*>(accion)) {
        *salida = asalto->DarPuntoObjetivo();
        *idMuralla = asalto->DarIdMuralla();
        return true;
    }
    // Either cast may give null: another kind of action leaves golpe null, and a structure that is
    // gone or is no gate leaves puerta null. Both end in false.
    const auto* golpe = dynamic_cast<const CAccionPuerta*>(accion);
    const auto* puerta = golpe ? dynamic_cast<const CPuerta*>(BuscarEstructuraViva(
                                     mundo, golpe->DarIdEstructura()))
                               : nullptr;
    return puerta && PuntoJuntoAPuerta(fortaleza, puerta->DarPosicion2D(), salida, idMuralla);
}

bool ObjetivoEnRangoArquero(const CTropa* arquero, const CTropa* objetivo) {
    // Outside a structure the height difference is taken from the range: with range 10, a target 3
    // higher is reached up to 7 and one 2 lower up to 12. An archer inside a structure keeps its
    // plain range.
    float alcance = DarRangoMaxTropa(arquero);
    if (!DarEstructuraContenedor(arquero)) {
        alcance -= objetivo->DarPosicion3D().y - arquero->DarPosicion3D().y;
    }
    // The sign has to be tested before squaring. Range 3 against a target 5 higher gives -2, whose
    // square 4 would wrongly accept a target at distance 1.
    return alcance > 0.0f &&
           alcance * alcance > DistanciaPlano2(arquero->DarPosicion2D(), objetivo->DarPosicion2D());
}

bool MereceDisparo(const CTropa* arquero, const CTropa* objetivo, const TFuegoObjetivo& fuego,
                   const CCivilizacion* civilizacion) {
    // The men already firing may be at most twice the target's men, counted before this archer
    // joins. Against 10 men, archer troops of 10 are let in at 0, 10 and 20 men and refused at 30.
    // The damage estimate matters only from the third troop on. A null target or civilisation
    // gives false.
    return objetivo && civilizacion && objetivo->EsVisiblePara(civilizacion->DarJugador()) &&
           2 * HombresTropa(objetivo) >= fuego.hombres &&
           !ObjetivoExcluido(objetivo, civilizacion) &&
           (fuego.tropas < kTropasSinEfectoMinimo ||
            DanyoEstimadoTropa(arquero, objetivo) >= kEfectoMinimoDisparo);
}

// Each dispatch refers to its objective by index, so the objectives must not be reordered or
// erased until the dispatches have been carried out. Raising enviados in the callback is what
// closes an objective once it has kMaxPiquerosPorObjetivo pikemen.
void RepartirObjetivosPiqueros(std::vector<TObjetivoPiquero>* objetivos,
                               std::vector<CTropa*>* piqueros, CMundo* mundo,
                               std::vector<TEnvioPiquero>* envios) {
    RepartirEnPasadas(
        objetivos, piqueros,
        [mundo](const TObjetivoPiquero& objetivo) {
            return TDestinoPasada{objetivo.enviados < kMaxPiquerosPorObjetivo, objetivo.punto,
                                  mundo->DarTablaEntes().BuscarHandle(objetivo.idObjetivo)};
        },
        [&](size_t j, CTropa* piquero) {
            envios->push_back(TEnvioPiquero{piquero, j});
            (*objetivos)[j].enviados++;
        });
}

// --- archers' fire ---

void CTacticaDefensaFortaleza::RepartirDisparos() {
    // The fire is counted afresh on each call, starting at zero men and troops. A target that is
    // no longer alive keeps its entry with a null troop, which the test below rejects.
    std::vector<TFuegoObjetivo> fuegos;
    for (int32_t id : objetivos) {
        fuegos.push_back(TFuegoObjetivo{id, BuscarTropaViva(mundo, id), 0, 0});
    }
    const CCivilizacion* civilizacion = DarCivilizacion();
    for (CTropa* arquero : Vivas(DEFENSA_ARQUEROS)) {
        // The null test must stay first, since the range check reads the target's position.
        const auto vale = [&](const TFuegoObjetivo& fuego) {
            return fuego.tropa && ObjetivoEnRangoArquero(arquero, fuego.tropa) &&
                   MereceDisparo(arquero, fuego.tropa, fuego, civilizacion);
        };
        // The present target is tried first, so an archer does not switch while its target is
        // still worth the arrows.
        const int32_t actual = DarObjetivoAtaqueTropa(arquero);
        auto elegido = std::find_if(fuegos.begin(), fuegos.end(), [&](const TFuegoObjetivo& f) {
            return f.idObjetivo == actual && vale(f);
        });
        if (elegido == fuegos.end()) {
            // Otherwise the first worthwhile target in list order is taken. As earlier archers
            // fill the first targets, later ones spill over to the next.
            elegido = std::find_if(fuegos.begin(), fuegos.end(), vale);
            if (elegido == fuegos.end()) {
                // With nothing worth shooting at, the archer gets no new order and is counted
                // nowhere.
                continue;
            }
            if (elegido->idObjetivo != actual) {
                (void)arquero->OrdenAtacar(elegido->tropa, 0, 0);
            }
        }
        // Counted for kept targets as well as new ones, because the following archers are judged
        // against these totals.
        elegido->hombres += HombresTropa(arquero);
        elegido->tropas++;
    }
}

// --- archers' firing spots ---

void CTacticaDefensaFortaleza::ColocarArqueros(const TEscaneoDefensa& escaneo) {
    const CFortaleza* fortaleza = DarFortaleza();
    if (!fortaleza) {
        return;
    }
    // Points against siege machines come first, then those against groups of attackers.
    std::vector<TPuntoDisparo> puntos;
    for (int32_t id : escaneo.maquinas) {
        const CTropa* maquina = BuscarTropaViva(mundo, id);
        TPuntoDisparo punto;
        punto.idMaquina = id;
        if (!maquina) {
            continue;
        }
        // A machine whose own target on the wall is unknown is answered from the wall point
        // nearest to it, and the point then keeps its default type. Without such a wall it is
        // skipped.
        if (PuntoMaquinaAsedio(maquina, fortaleza, mundo, &punto.punto, &punto.idMuralla)) {
            punto.tipo = DISPARO_PUNTO_MAQUINA;
        } else if (!PuntoMurallaCercano(fortaleza, maquina->DarPosicion2D(), &punto.punto,
                                        &punto.idMuralla)) {
            continue;
        }
        if (!CercaDePeligro(punto.punto)) {
            puntos.push_back(punto);
        }
    }
    for (const TGrupoAtacantes& grupo : escaneo.grupos) {
        TPuntoDisparo punto;
        punto.tipo = DISPARO_GRUPO;
        // The weight scales how many archers the point takes: a group of 3 troops with a ratio of
        // 2 stays open while fewer than 6 are assigned.
        punto.peso = int32_t(grupo.tropas.size());
        if (PuntoMurallaCercano(fortaleza, grupo.punto, &punto.punto, &punto.idMuralla) &&
            !CercaDePeligro(punto.punto)) {
            puntos.push_back(punto);
        }
    }
    std::vector<CTropa*> arqueros = Disponibles(DEFENSA_ARQUEROS);
    RepartirEnPasadas(
        &puntos, &arqueros,
        [this](const TPuntoDisparo& punto) {
            return TDestinoPasada{punto.asignados < punto.peso * ratioArqueros, punto.punto,
                                  nullptr};
        },
        [&](size_t j, CTropa* arquero) {
            TPuntoDisparo& punto = puntos[j];
            MoverSiLibre(arquero, punto.punto, kOpcionesPuntoDisparo, punto.idMuralla);
            // The new post is recorded even if the archer was fighting and so was not moved.
            if (TTropaDefensa* registro = BuscarRegistro(DEFENSA_ARQUEROS, arquero->DarHandle())) {
                registro->puesto = punto.punto;
                registro->idMuralla = punto.idMuralla;
            }
            punto.asignados++;
        });
    // Archers in combat are taken out first, so that the return to the walls does not pull them
    // out of their fight.
    std::erase_if(arqueros, [](const CTropa* arquero) { return EstaTropaCombatiendo(arquero); });
    ColocarEnMurallas(&arqueros, kOpcionesVueltaPuesto);
}

// --- pikemen, melee and intruders ---

void CTacticaDefensaFortaleza::RespuestaPiqueros(const TEscaneoDefensa& escaneo) {
    // Enemy constructions are listed before ladders, and both kinds share one distribution.
    std::vector<TObjetivoPiquero> objetivosPiqueros;
    for (const CEstructura* construccion : escaneo.construcciones) {
        TObjetivoPiquero objetivo;
        objetivo.punto = construccion->DarPosicion2D();
        objetivo.idObjetivo = construccion->DarHandle();
        objetivosPiqueros.push_back(objetivo);
    }
    for (int32_t id : escaneo.maquinas) {
        const CTropa* escala = BuscarTropaViva(mundo, id);
        const CAccion* accion = escala ? DarAccionTropa(escala) : nullptr;
        const auto* asalto = dynamic_cast<const CAccionAsaltarMuralla*>(accion);
        // Only a ladder with an assault still running is an objective. The order of the tests
        // matters: a dead troop gives a null asalto, which stops the check before escala is read.
        if (!asalto || asalto->HaTerminado() || !escala->DarDefUnidad() ||
            escala->DarDefUnidad()->base != NombreInterno("ESCALA")) {
            continue;
        }
        TObjetivoPiquero objetivo;
        objetivo.tipo = PIQUERO_ESCALA;
        objetivo.punto = asalto->DarPuntoObjetivo();
        objetivo.idMuralla = asalto->DarIdMuralla();
        objetivo.idObjetivo = id;
        objetivosPiqueros.push_back(objetivo);
    }
    std::vector<CTropa*> piqueros = Disponibles(DEFENSA_PIQUEROS);
    std::vector<TEnvioPiquero> envios;
    RepartirObjetivosPiqueros(&objetivosPiqueros, &piqueros, mundo, &envios);
    // Orders are given only after the whole distribution is done. A pikeman already attacking its
    // construction is not ordered again, while one sent to a ladder goes to the wall point where
    // the ladder is aimed.
    for (const TEnvioPiquero& envio : envios) {
        const TObjetivoPiquero& objetivo = objetivosPiqueros[envio.objetivo];
        if (objetivo.tipo == PIQUERO_CONSTRUCCION) {
            if (DarObjetivoAtaqueTropa(envio.piquero) != objetivo.idObjetivo) {
                (void)envio.piquero->OrdenAtacarPorId(objetivo.idObjetivo, 0, 0);
            }
        } else {
            (void)MoverTropaSiHaceFalta(envio.piquero, objetivo.punto, kOpcionesPiqueroMuralla,
                                        objetivo.idMuralla);
        }
    }
    // Intruders come after constructions and ladders, and the gates come last, each step working
    // on the same list.
    AtacarIntrusos(escaneo, &piqueros, false);
    ColocarEnPuertas(&piqueros, kOpcionesVueltaPuesto);
}

// Melee troops take no part against constructions or ladders; they deal with intruders and then
// man the gates.
void CTacticaDefensaFortaleza::RespuestaInfanteria(const TEscaneoDefensa& escaneo) {
    std::vector<CTropa*> melee = Disponibles(DEFENSA_MELEE);
    AtacarIntrusos(escaneo, &melee, false);
    ColocarEnPuertas(&melee, kOpcionesVueltaPuesto);
}

void CTacticaDefensaFortaleza::AtacarIntrusos(const TEscaneoDefensa& escaneo,
                                              std::vector<CTropa*>* defensores,
                                              bool caballeria) {
    // Without a fortress nobody is sent and the list of defenders stays as it was, so the caller's
    // next step still gets all of them.
    const CFortaleza* fortaleza = DarFortaleza();
    if (!fortaleza) {
        return;
    }
    std::vector<CTropa*> intrusos;
    for (CTropa* atacante : escaneo.tropasAtacantes) {
        // An intruder is an attacker standing inside the fortress. Cavalry leaves out those up on
        // a wall.
        if (fortaleza->ContienePunto(atacante->DarPosicion2D()) &&
            !(caballeria && atacante->EstaEnMuralla())) {
            intrusos.push_back(atacante);
        }
    }
    RepartirEnPasadas(
        &intrusos, defensores,
        [](const CTropa* intruso) {
            // Intruders are always open, so the number of defenders per intruder has no limit
            // here.
            return TDestinoPasada{true, intruso->DarPosicion2D(), intruso};
        },
        [&intrusos](size_t j, CTropa* defensor) {
            // The defender is moved to where the intruder stands, with the intruder's wall
            // section, so one fought on a wall is met on that same section.
            MoverSiLibre(defensor, intrusos[j]->DarPosicion2D(), kOpcionesIntrusos,
                         IdMurallaTropa(intrusos[j]));
        });
}

// --- cavalry sortie ---

bool CTacticaDefensaFortaleza::PuedeSalir(const CTropa* tropa,
                                          const TEscaneoDefensa& escaneo) const {
    // The structure nearest to the rider is the one that must not be left under threat.
    std::vector<CEstructura*> estructuras;
    DarEstructuras(&estructuras);
    const CEstructura* cercana = nullptr;
    float mejor = 0.0f;
    for (const CEstructura* estructura : estructuras) {
        const float d2 = DistanciaPlano2(estructura->DarPosicion2D(), tropa->DarPosicion2D());
        if (!cercana || d2 < mejor) {
            cercana = estructura;
            mejor = d2;
        }
    }
    // With no structure to guard, nothing holds the rider back.
    if (!cercana) {
        return true;
    }
    // Remembered troops are the sortie's own targets, so they do not forbid it. Without a memory
    // the list is empty and every attacker counts.
    const std::vector<int32_t> recordadas = memoria ? memoria->tropas : std::vector<int32_t>{};
    return std::none_of(
        escaneo.tropasAtacantes.begin(), escaneo.tropasAtacantes.end(), [&](const CTropa* a) {
            // Distances are compared squared: an attacker 4 away (16 < 25) keeps the rider in, one
            // exactly 5 away does not.
            return std::find(recordadas.begin(), recordadas.end(), a->DarHandle()) ==
                       recordadas.end() &&
                   DistanciaPlano2(a->DarPosicion2D(), cercana->DarPosicion2D()) <
                       kRadioSalida * kRadioSalida;
        });
}

// Rides towards a candidate that is unseen or out of range, and attacks once it is both seen and
// in range. With range 2, a squared distance above 4 means riding on. A rider already at the spot
// of an unseen candidate gets no order, nor does one whose first contact is the candidate.
void CTacticaDefensaFortaleza::LanzarJinete(CTropa* jinete, const CTropa* candidato,
                                            bool visto) {
    const float rango = DarRangoMaxTropa(jinete);
    const float d2 = DistanciaPlano2(jinete->DarPosicion2D(), candidato->DarPosicion2D());
    if (!visto || d2 > rango * rango) {
        if (d2 > kDistancia2Movido) {
            (void)jinete->Mover(candidato->DarPosicion2D(), kOpcionesSalida, -1);
        }
    } else if (DarEnemigoContactoTropa(jinete, 0) != candidato->DarHandle()) {
        (void)jinete->OrdenAtacarPorId(candidato->DarHandle(), 0, 0);
    }
}

// Merges the scan's threats into the memory. It reads memoria unchecked, so the caller must have
// tested it, and it erases from the scan it is given.
void CTacticaDefensaFortaleza::RecordarAmenazas(TEscaneoDefensa* escaneo) {
    const std::vector<CTropa*> propias = Vivas(DEFENSA_CABALLERIA);
    // A threat someone else already fights is theirs.
    const auto combatidaPorOtros = [&](int32_t id) {
        const CTropa* amenaza = BuscarTropaViva(mundo, id);
        for (int32_t i = 0; amenaza && i < NumEnemigosContactoTropa(amenaza); i++) {
            const int32_t rival = DarEnemigoContactoTropa(amenaza, i);
            // One opponent from outside the own cavalry is enough, even if riders fight the threat
            // too. An id whose troop is dead gives false and stays listed; CandidatosSalida skips
            // it later.
            if (std::none_of(propias.begin(), propias.end(),
                             [rival](const CTropa* t) { return t->DarHandle() == rival; })) {
                return true;
            }
        }
        return false;
    };
    // Both lists are filtered before the merge; otherwise a threat fought by others would be put
    // straight back into the memory.
    std::erase_if(escaneo->amenazas, combatidaPorOtros);
    std::erase_if(memoria->tropas, combatidaPorOtros);
    if (!escaneo->amenazas.empty()) {
        for (int32_t id : escaneo->amenazas) {
            // Each id is kept once, so that a threat does not become two candidates and draw twice
            // its share of riders.
            if (std::find(memoria->tropas.begin(), memoria->tropas.end(), id) ==
                memoria->tropas.end()) {
                memoria->tropas.push_back(id);
            }
        }
        // Any threat left in the scan restarts the lifetime of the whole memory. With none, the
        // list is forgotten as a whole once more than kVidaPeligroDefensa ticks have passed.
        memoria->tick = ticks;
    } else if (ticks - memoria->tick > kVidaPeligroDefensa) {
        memoria->tropas.clear();
    }
}

// Keeps the remembered threats that can be reached by land. One path test from the reference rider
// stands for all the cavalry. Without a rider, or if the search cannot be set up, the list is
// empty and no dangerous place is noted.
std::vector<TCandidatoSalida> CTacticaDefensaFortaleza::CandidatosSalida(const CTropa* referencia) {
    std::vector<TCandidatoSalida> candidatos;
    CBusquedaCamino busqueda;
    if (!referencia || busqueda.Init(&mundo->DarMapa()) != 0) {
        return candidatos;
    }
    for (int32_t id : memoria->tropas) {
        CTropa* candidato = BuscarTropaViva(mundo, id);
        if (!candidato) {
            continue;
        }
        if (busqueda.ExisteCamino(referencia->DarPosicion2D(), candidato->DarPosicion2D(),
                                  kMascaraCasillaSalida, kMascaraTerrenoSalida, 1, UINT32_MAX,
                                  nullptr, 0)) {
            candidatos.push_back(TCandidatoSalida{candidato, 0});
        } else if (const CEnte* blanco = mundo->DarTablaEntes().BuscarHandle(
                       DarObjetivoAtaqueTropa(candidato))) {
            // Out of reach: what it attacks is a place to keep away from.
            AnyadirPeligro(blanco->DarPosicion2D());
        }
    }
    busqueda.End();
    return candidatos;
}

void CTacticaDefensaFortaleza::SalidaCaballeria(const TEscaneoDefensa& escaneoOriginal) {
    if (!memoria) {
        return;
    }
    // A copy, because RecordarAmenazas erases threats and the caller's scan must stay whole.
    TEscaneoDefensa escaneo = escaneoOriginal;
    RecordarAmenazas(&escaneo);
    std::vector<CTropa*> caballeria = Disponibles(DEFENSA_CABALLERIA);
    // Worked out before the check for destruction below, since it also notes the places to keep
    // away from, which is wanted even when no sortie follows.
    std::vector<TCandidatoSalida> candidatos =
        CandidatosSalida(caballeria.empty() ? nullptr : caballeria.front());
    // Once something counts as destroyed, the cavalry fights the intruders inside instead of
    // riding out, and it is not sent back to its posts on this path.
    if (ContarDestruidos() > 0) {
        AtacarIntrusos(escaneo, &caballeria, true);
        return;
    }
    const int jugador = DarCivilizacion() ? DarCivilizacion()->DarJugador() : -1;
    RepartirEnPasadas(
        &candidatos, &caballeria,
        [this](const TCandidatoSalida& candidato) {
            return TDestinoPasada{candidato.enviados < ratioCaballerias,
                                  candidato.tropa->DarPosicion2D(), candidato.tropa};
        },
        [&](size_t j, CTropa* jinete) {
            TCandidatoSalida& candidato = candidatos[j];
            // Counted before it is known whether the rider may leave, so one held back still uses
            // up a place of this candidate.
            candidato.enviados++;
            const bool vista = candidato.tropa->EsVisiblePara(jugador);
            // Seeing a candidate that was given a rider renews the memory, even if the scan
            // reported no threat this time.
            if (vista) {
                memoria->tick = ticks;
            }
            if (PuedeSalir(jinete, escaneo) && !EstaTropaCombatiendo(jinete)) {
                LanzarJinete(jinete, candidato.tropa, vista);
            }
        });
    ColocarCaballeria(&caballeria, kOpcionesVueltaCaballeria);
}
