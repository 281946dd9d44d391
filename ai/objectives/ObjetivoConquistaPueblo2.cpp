/*
 * Takes a village and then holds it, moving through phases: not started, advance, taking and
 * management. Preparar() turns the gathered groups into conquest tactics, each with its own route,
 * and Comenzar() picks the first phase by whose village it is. Update() then runs the phase's
 * step, its tactics, the end check and the power figures, in that order. When a conquest tactic
 * finishes, all of them give way to a single management tactic, which trains, asks for help and
 * lends builders. The power figures feed the priority, the retreat decision and the choice of
 * troops to give away.
 */
#include "ai/objectives/ObjetivoConquistaPueblo2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/EvaluacionPueblo.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaConquistaPueblo2.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "map/BuscadorCasillas.h"
#include "map/BusquedaCamino.h"
#include "map/BusquedaRegiones.h"
#include "map/GestorCaminos.h"
#include "map/IRenderContext.h"
#include "map/PlanificadorRegiones.h"
#include "orders/Diplomacia.h"
#include "script/ValorScript.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr char kErrorParametros[] = "Parametros Incorrectos";
// Troops within this distance of the village tell whether the side holds it.
constexpr float kRadioPuebloPropio = 10.0f;
// The count must be strictly greater than this, so two own troops do not make the village ours and
// three do.
constexpr int32_t kMinTropasPuebloPropio = 2;
// A troop with fewer soldiers cannot spare a lookout.
constexpr int32_t kMinUnidadesVigia = 3;
// What a losing village asks of its supporters.
constexpr float kDistanciaApoyo = 1000.0f;
constexpr int32_t kPotenciaMinimaApoyo = 1000;
// A builder this close to the village builds where it stands; else at most this far from it,
// and this much short of the builder.
constexpr float kDistanciaConstruirEnSitio = 15.0f;
constexpr float kDistanciaMaximaConstruir = 20.0f;
constexpr float kMargenConstruir = 5.0f;
// Starting value for a shortest-path search: the largest finite float, so the first path found
// replaces it.
constexpr float kLongitudSinCamino = 3.4028235e38f;
// A "DistribuirTropas" entry on disk: percentage, objective id, civilization id.
constexpr int64_t kBytesReparto = 12;

TVector2D CentroDeCasilla(int32_t x, int32_t y) { return CentroCasilla(TCasilla{x, y}); }

// The class code is what makes the static_cast valid. Null comes back for a null structure as well
// as for one of another class, so callers need a single test.
const CPueblo* ComoPueblo(const CEstructura* estructura) {
    return estructura && estructura->DarClaseEstructura() == kCodigoClasePueblo
               ? static_cast<const CPueblo*>(estructura)
               : nullptr;
}

// The troop's soldiers.
int32_t NumUnidades(const CTropa* tropa) { return tropa->DarUnidades().DarNumElementos(); }

// The script value as a bool: a bool's own value, a number's truth.
bool ValorBool(const CValorScript& valor) {
    // A value that cannot be converted counts as false, so a badly typed script parameter switches
    // the option off instead of failing.
    bool logico = false;
    return valor.ConvertirABool(&logico) == 0 && logico;
}

float ValorFloat(const CValorScript& valor) {
    float numero = 0.0f;
    return valor.ConvertirAFloat(&numero) == 0 ? numero : 0.0f;
}

// The region path from the start to the goal as points, noted in the objective's debug view
// when it is given; false when there is none.
bool CaminoAproximacion(CPlanificadorRegiones* planificador, CCerebroIA* cerebro,
                        const TVector2D& inicio, const TVector2D& meta,
                        TConjuntoRegiones* penalizadas, CLista<TVector2D>* puntos,
                        const CObjetivoConquistaPueblo2* vista) {
    // The penalised set may be null, for a stretch that is free to cross the village. The points
    // are written only when a path exists.
    CListaRegiones regiones;
    if (!planificador->BuscarCamino(CasillaDeMapa(inicio), CasillaDeMapa(meta), &regiones, cerebro,
                                    nullptr, penalizadas)) {
        return false;
    }
    planificador->RegionesAPuntos(regiones, puntos, inicio, meta);
    if (vista) {
        vista->AnotarBusquedaAproximacion(regiones, *puntos);
    }
    return true;
}

// Appends without emptying the destination, which lets BuscarAproximacion() join two stretches
// into one route. A caller that wants a plain copy empties the list first.
void CopiarPuntos(const CLista<TVector2D>& origen, CLista<TVector2D>* destino) {
    for (const auto* nodo = origen.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)destino->Anyadir(nodo->elemento);
    }
}

}  // namespace

CObjetivoConquistaPueblo2::CObjetivoConquistaPueblo2() = default;

// The qualified name says which End() runs: during destruction a virtual call would not reach an
// override in a derived class either.
CObjetivoConquistaPueblo2::~CObjetivoConquistaPueblo2() { CObjetivoConquistaPueblo2::End(); }

// Brings a reused objective back to its initial values, where -1 stands for no village, no memory
// element and no open group. Training starts enabled; the guarnicion conversions and tower options
// start disabled until the attitude or a script sets them.
void CObjetivoConquistaPueblo2::RestablecerCampos() {
    pueblo = -1;
    fase = E_CP_SIN_EMPEZAR;
    idElemento = -1;
    tacticasConquista.clear();
    tacticaGestion.reset();
    reclamaElemento = false;
    gestionTorres = false;
    gestionDefensoresTorres = false;
    tieneGrupoGenerado = false;
    nombreGrupoGenerado.clear();
    tropasPendientes.clear();
    grupos.clear();
    grupoActual = -1;
    reclamarElemento = false;
    generarTropas = true;
    convertirGuarnicionAliada = false;
    convertirGuarnicionEnemiga = false;
    centurionProhibidoAyudaCombate = false;
    potenciaMinimaPueblo = 0;
    potenciaDeseadaPueblo = 0;
    potenciaHuirConElCenturion = 0;
    tiempoTrasCombate = 0;
    potMinDefensa = 0;
    ventajaMinimaDefensa = 0.0f;
    potDeseadaDefensa = 0;
    ventajaDeseadaDefensa = 0.0f;
    pedirRefuerzosDefensa = 0.0f;
    reparto.clear();
}

int CObjetivoConquistaPueblo2::Init(CElementoMemoria* elemento, CCerebroIA* nuevoCerebro,
                                    const char* grupoGenerado, bool reclamar) {
    // End() has to come before the reset, because it needs the old village id and claim mark to
    // unregister the structure and release the memory element. It does nothing on an inactive
    // objective, so the reset is still needed for a clean start.
    End();
    RestablecerCampos();
    (void)CObjetivo::Init(nuevoCerebro);
    // An element whose structure is -1 gives no village to work on. The base part has already been
    // initialised, so the objective is ended again before 1 is returned.
    if (!elemento || elemento->DarIdEstructura() == -1) {
        End();
        return 1;
    }
    pueblo = elemento->DarIdEstructura();
    idElemento = elemento->DarId();
    reclamarElemento = reclamar;
    // Default for the "HuirConElCenturion" flag, which GetFlag() can raise only while the
    // objective's power is below this figure. A script can replace it through SetParam().
    potenciaHuirConElCenturion = 10000;
    if (const TActitudIA* actitud = nuevoCerebro ? nuevoCerebro->DarActitud() : nullptr) {
        // A negative delay in the attitude means no tower management; 0 or more turns it on.
        gestionTorres = actitud->segsHastaConstruirTorres >= 0;
        potMinDefensa = actitud->potMinDefensaPueblo;
        ventajaMinimaDefensa = actitud->ventajaMinimaDefensaPueblo;
        potDeseadaDefensa = actitud->potDeseadaDefensaPueblo;
        ventajaDeseadaDefensa = actitud->ventajaDeseadaDefensaPueblo;
        pedirRefuerzosDefensa = actitud->pedirRefuerzosDefPueblo;
    }
    if (grupoGenerado) {
        // The flag is kept apart from the text so that an empty name and no name remain different,
        // both here and in the saved record.
        tieneGrupoGenerado = true;
        nombreGrupoGenerado = grupoGenerado;
    }
    return 0;
}

// Releases what the objective holds outside itself, the memory claim and the registration with the
// troop manager, and then its own tactics. The active test makes a second call harmless, which
// matters because Init(), a failed Init() and the destructor can all reach it. The work that goes
// through the brain is done before the base End().
void CObjetivoConquistaPueblo2::End() {
    if (!EstaActivo()) {
        return;
    }
    VaciarBusquedaAproximacion();
    CCerebroIA* cerebro = DarCerebro();
    // Only a claim that was really made is released: reclamarElemento is the wish given to Init(),
    // reclamaElemento the fact recorded in Comenzar().
    if (reclamaElemento) {
        if (CElementoMemoria* elemento = DarElementoMemoria()) {
            elemento->Soltar(this);
        }
        reclamaElemento = false;
    }
    if (CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr) {
        gestor->DesregistrarEstructura(pueblo);
    }
    tacticasConquista.clear();
    tacticaGestion.reset();
    tieneGrupoGenerado = false;
    nombreGrupoGenerado.clear();
    grupos.clear();
    grupoActual = -1;
    CObjetivo::End();
}

// The element is looked up by id on each call and no pointer is kept, so one that has left the
// memory shows up as null. Callers have to test for it.
CElementoMemoria* CObjetivoConquistaPueblo2::DarElementoMemoria() const {
    const CMemoriaIA* memoria = DarCerebro() ? DarCerebro()->DarMemoria() : nullptr;
    return memoria ? memoria->DarElementoPorId(idElemento) : nullptr;
}

// Any missing link, from the world to the map data, gives null. Preparar() and
// CrearTacticaConquista() build no tactic in that case.
const TDatosIAPueblo* CObjetivoConquistaPueblo2::DarDatosPueblo() const {
    const CDatosIAMision* datosIA = DarMundo() ? DarMundo()->DarDatosIA() : nullptr;
    const CDatosIAMapa* datosMapa = datosIA ? datosIA->DarDatosMapa() : nullptr;
    return datosMapa ? datosMapa->DarDatosPueblo(pueblo) : nullptr;
}

// --- whose village ---

bool CObjetivoConquistaPueblo2::EsPuebloPropio() const {
    // Decides by the guarnicion first and by nearby troops second. An allied guarnicion settles it
    // as ours and one of another non-neutral side as not ours. With a neutral one or none, the
    // troops around the village decide: a single enemy is enough to lose it, and otherwise more
    // than kMinTropasPuebloPropio troops of this very side are needed. Allied troops do not count
    // towards that number.
    CMundo* mundo = DarMundo();
    const CCivilizacion* propia = DarCerebro() ? DarCerebro()->DarCivilizacion() : nullptr;
    const CEstructura* estructura = BuscarEstructuraViva(mundo, pueblo);
    if (!estructura || !propia) {
        return false;
    }
    const CPueblo* aldea = ComoPueblo(estructura);
    const CEstructura* guarnicion =
        aldea ? aldea->DarGuarnicionVisible(propia->DarJugador()) : nullptr;
    const CCivilizacion* duenya = guarnicion ? guarnicion->DarCivilizacion() : nullptr;
    if (duenya && CivilizacionesAliadas(duenya, propia)) {
        return true;
    }
    if (duenya && !duenya->EsNeutral()) {
        return false;
    }
    const TVector2D centro = estructura->DarPosicion2D();
    CListaEntes cerca;
    mundo->DarMapa().BuscarTropasEnRadio(centro, &cerca, kRadioPuebloPropio);
    int32_t propias = 0;
    for (const auto* nodo = cerca.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        // The exact distance is checked again on squared values, which avoids a root. A troop at
        // exactly 10 is already outside.
        if (!tropa ||
            tropa->DarPosicion2D().Diferencia(centro).ModuloCuadrado() >=
                kRadioPuebloPropio * kRadioPuebloPropio) {
            continue;
        }
        if (SonCivilizacionesEnemigas(tropa->DarCivilizacion(), propia)) {
            return false;
        }
        propias += tropa->DarCivilizacion() == propia ? 1 : 0;
    }
    return propias > kMinTropasPuebloPropio;
}

// --- troops coming and going ---

bool CObjetivoConquistaPueblo2::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    // While managing, the tactic receives the troop at once. The pending list only tells the next
    // PasoGestion() that someone arrived, so that it sets the running state again.
    if (fase == E_CP_GESTION) {
        tropasPendientes.push_back(idTropa);
        if (tacticaGestion) {
            tacticaGestion->AddTropa(idTropa, nullptr);
        }
        return true;
    }
    if (!BuscarTropaViva(DarMundo(), idTropa)) {
        return true;
    }
    // A group index of -1 means no group is open, so the first troop opens one and those that
    // follow join it. Three troops arriving in a row all end up in the same group, and later move
    // under the same conquest tactic.
    if (grupoActual < 0) {
        grupos.emplace_back();
        grupoActual = int32_t(grupos.size()) - 1;
    }
    grupos[size_t(grupoActual)].push_back(idTropa);
    return true;
}

// Closes a batch of reinforcements that came during the conquest: the open group becomes a tactic
// of its own and the next troop will open another group. Before the start nothing happens here, so
// the first troops stay together until Preparar() uses them.
void CObjetivoConquistaPueblo2::TropasRecibidas() {
    if ((fase == E_CP_AVANCE || fase == E_CP_TOMA) && grupoActual >= 0) {
        const std::vector<int32_t> grupo = grupos[size_t(grupoActual)];
        (void)AnyadirGrupoConquista(grupo, 0, nullptr);
        grupoActual = -1;
    }
}

// The objective does not record which conquest tactic holds a troop, so the removal is offered to
// all of them.
void CObjetivoConquistaPueblo2::TropaQuitada(int32_t idTropa) {
    if (fase == E_CP_AVANCE || fase == E_CP_TOMA) {
        for (const auto& tactica : tacticasConquista) {
            (void)tactica->QuitarTropa(idTropa);
        }
    } else if (fase == E_CP_GESTION && tacticaGestion) {
        (void)tacticaGestion->QuitarTropa(idTropa);
    }
}

bool CObjetivoConquistaPueblo2::AnyadirGrupoConquista(const std::vector<int32_t>& tropas,
                                                      uint32_t flags, const TVector2D* punto) {
    // A group that joins during the taking phase and already has a troop near the village goes
    // straight in, without waiting for RevisarTacticasConquista() to find it. The running state is
    // set even if no tactic could be made; the return value tells the two cases apart.
    CTacticaConquistaPueblo2* tactica = CrearTacticaConquista(tropas, flags, punto);
    if (tactica && fase == E_CP_TOMA && tactica->HayTropaCercaDelPueblo()) {
        tactica->Entrar(true);
    }
    PonerEstado(E_BASE_RUN);
    PonerSubEstado(0);
    return tactica != nullptr;
}

// --- the start ---

void CObjetivoConquistaPueblo2::Preparar() {
    // Builds one tactic per group but starts none: Comenzar() does that, so this must run first. A
    // group without a route gets no tactic. For a village that is already ours the groups are
    // simply dropped, since CrearTacticaGestion() takes the troops from the objective's own list.
    // Without village data it returns early, leaving groups and state untouched.
    if (!EsPuebloPropio()) {
        const TDatosIAPueblo* datos = DarDatosPueblo();
        if (!datos) {
            return;
        }
        for (const std::vector<int32_t>& grupo : grupos) {
            if (grupo.empty()) {
                continue;
            }
            auto tactica = std::make_unique<CTacticaConquistaPueblo2>();
            if (PrepararTacticaConquista(grupo, *datos, tactica.get(), 0, nullptr)) {
                tactica->flagsDuenyo = 1;
                tacticasConquista.push_back(std::move(tactica));
            }
        }
    }
    grupos.clear();
    grupoActual = -1;
    PonerEstado(E_BASE_RUN);
    PonerSubEstado(0);
}

void CObjetivoConquistaPueblo2::Comenzar() {
    // Ownership is asked again here, not carried over from Preparar(). If the village is not ours
    // and no tactic was prepared, the first Update() finds the list empty and aborts the
    // objective.
    if (EsPuebloPropio()) {
        CrearTacticaGestion();
        fase = E_CP_GESTION;
    } else {
        for (const auto& tactica : tacticasConquista) {
            (void)tactica->Start();
        }
        fase = E_CP_AVANCE;
    }
    CElementoMemoria* elemento = DarElementoMemoria();
    // The claim is noted as made so that it is not repeated and so that End() knows it has
    // something to release.
    if (elemento && reclamarElemento && !reclamaElemento) {
        elemento->Reclamar(this);
        reclamaElemento = true;
    }
    grupoActual = -1;
    // Has to follow the phase change, because the phase decides which of the two power formulas is
    // used.
    CalcularPotencias();
}

// --- conquest tactics ---

CTacticaConquistaPueblo2* CObjetivoConquistaPueblo2::CrearTacticaConquista(
    const std::vector<int32_t>& tropas, uint32_t flags, const TVector2D* punto) {
    // Unlike Preparar(), this starts the tactic at once, as the conquest is already under way. The
    // vector owns it and the returned pointer is only borrowed: it survives growth of the vector,
    // which moves the owning pointers and not the tactics, but not the removal of its entry.
    const TDatosIAPueblo* datos = DarDatosPueblo();
    if (!datos) {
        return nullptr;
    }
    auto tactica = std::make_unique<CTacticaConquistaPueblo2>();
    if (!PrepararTacticaConquista(tropas, *datos, tactica.get(), flags, punto)) {
        return nullptr;
    }
    tactica->flagsDuenyo = flags;
    (void)tactica->Start();
    tacticasConquista.push_back(std::move(tactica));
    return tacticasConquista.back().get();
}

// Turns the approach flags into points to try. The bits combine: forest plus shore gives the cells
// of ternas[1] followed by those of ternas[2]. No flags at all means the plain points, the same
// list that APROXIMACION_CUALQUIERA adds. The order matters in a tie, since the search keeps the
// first of two equally long routes.
void CObjetivoConquistaPueblo2::CandidatosAproximacion(const TDatosIAPueblo& datos,
                                                       uint32_t flags,
                                                       std::vector<TVector2D>* candidatos) {
    candidatos->clear();
    const auto anyadirPuntos = [&](const std::vector<TPuntoCasilla>& puntos) {
        for (const TPuntoCasilla& p : puntos) {
            candidatos->push_back(CentroDeCasilla(p.x, p.y));
        }
    };
    // An access's third cell is its middle, where a group can stand.
    const auto anyadirTernas = [&](const std::vector<TTernaCasillas>& ternas) {
        for (const TTernaCasillas& t : ternas) {
            candidatos->push_back(CentroDeCasilla(t.x3, t.y3));
        }
    };
    if (flags == 0) {
        anyadirPuntos(datos.puntos[0]);
        return;
    }
    if (flags & APROXIMACION_BOSQUE) anyadirTernas(datos.ternas[1]);
    if (flags & APROXIMACION_BOSQUE_ORILLA) anyadirTernas(datos.ternas[3]);
    if (flags & APROXIMACION_CUALQUIERA) anyadirPuntos(datos.puntos[0]);
    if (flags & APROXIMACION_ORILLA) anyadirTernas(datos.ternas[2]);
}

// Finds the route before touching the tactic, so a group that cannot get there leaves it
// uninitialised. If none of the candidates can be reached, the village's exit point is tried as a
// last resort. False means no route, no living village or a failed Init(), and the caller then
// discards the tactic.
bool CObjetivoConquistaPueblo2::PrepararTacticaConquista(const std::vector<int32_t>& grupo,
                                                         const TDatosIAPueblo& datos,
                                                         CTacticaConquistaPueblo2* tactica,
                                                         uint32_t flags,
                                                         const TVector2D* punto) const {
    std::vector<TVector2D> candidatos;
    CandidatosAproximacion(datos, flags, &candidatos);
    TVector2D elegido{};
    CLista<TVector2D> camino;
    if (!BuscarAproximacion(candidatos, grupo, datos, punto, &elegido, &camino)) {
        const CEstructura* estructura = BuscarEstructuraViva(DarMundo(), pueblo);
        if (!estructura) {
            return false;
        }
        const TVector3& salida = estructura->DarPuntoSalida();
        // Map points are two-dimensional: the world's x and z become the plane's two coordinates,
        // and the height is left out.
        const std::vector<TVector2D> soloSalida{CrearVector2D(salida.x, salida.z)};
        camino.Vaciar();
        if (!BuscarAproximacion(soloSalida, grupo, datos, punto, &elegido, &camino)) {
            return false;
        }
    }
    if (tactica->Init(pueblo, DarCerebro(), true) != 0) {
        return false;
    }
    // The tactic remembers the owner's point besides the route that passes through it.
    // RevisarTacticasConquista() looks at this mark when the tactic stops to wait.
    tactica->hayPuntoDuenyo = punto != nullptr;
    if (punto) {
        tactica->puntoDuenyo = *punto;
    }
    tactica->PonerRuta(camino);
    for (int32_t idTropa : grupo) {
        tactica->AddTropa(idTropa, nullptr);
    }
    return true;
}

// Measures a full route from the group's centre to each candidate and keeps the shortest. With an
// owner's point the route has two stretches: centre to point, free to cross the village, and point
// to candidate, with the village's regions penalised. The outputs are written only when a route is
// found. A group without a living troop is refused, since it has no centre to start from.
bool CObjetivoConquistaPueblo2::BuscarAproximacion(const std::vector<TVector2D>& candidatos,
                                                   const std::vector<int32_t>& grupo,
                                                   const TDatosIAPueblo& datos,
                                                   const TVector2D* punto, TVector2D* elegido,
                                                   CLista<TVector2D>* camino) const {
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return false;
    }
    CLista<int32_t> handles;
    for (int32_t id : grupo) {
        (void)handles.Anyadir(id);
    }
    TClaseMovimiento clase;
    // One movement class is worked out for the whole group, and it selects the planner and the
    // cells on which a candidate is acceptable.
    DarClaseMovimientoListaHandles(&handles, mundo, &clase);
    bool hayVivas = false;
    for (int32_t id : grupo) {
        hayVivas = hayVivas || BuscarTropaViva(mundo, id);
    }
    if (!hayVivas) {
        return false;
    }
    TVector2D centro{};
    CentroListaHandles(&handles, mundo, &centro);
    CPlanificadorRegiones* planificador =
        mundo->DarGestorCaminos().DarPlanificadorTropa(clase);
    if (!planificador) {
        return false;
    }
    // The path should go round the village, not through it.
    TConjuntoRegiones regionesPueblo;
    for (const TRegionesClase& entrada : datos.regiones) {
        // Village regions are stored by movement class. Only those belonging to the planner in use
        // are collected, because the search compares against that planner's own regions.
        if (mundo->DarGestorCaminos().BuscarPlanificadorClase(entrada.clase) == planificador) {
            for (TNodoRegion* region : entrada.regiones) {
                (void)regionesPueblo.Anyadir(region);
            }
        }
    }
    // Copying every search costs a step; only a shown view wants it.
    const CObjetivoConquistaPueblo2* vista =
        FlagDepuracion(mundo->DarPalabraDepuracion(), DEPURACION_VISTAS_IA) ? this : nullptr;
    float mejor = kLongitudSinCamino;
    bool encontrado = false;
    // The candidate is taken by value because the next call may move it to a nearby accessible
    // cell; the caller's list stays as it was. The moved point is the one handed back.
    for (TVector2D candidato : candidatos) {
        (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                            clase.variante != 0, mundo->DarMapa(), &candidato);
        CLista<TVector2D> puntos;
        TVector2D inicio = centro;
        if (punto) {
            if (!CaminoAproximacion(planificador, DarCerebro(), centro, *punto, nullptr, &puntos,
                                    vista)) {
                continue;
            }
            inicio = *punto;
        }
        CLista<TVector2D> tramo;
        if (!CaminoAproximacion(planificador, DarCerebro(), inicio, candidato, &regionesPueblo,
                                &tramo, vista)) {
            continue;
        }
        CopiarPuntos(tramo, &puntos);
        encontrado = true;
        const float longitud = LongitudCamino(&puntos);
        // Strictly shorter, so ties keep the earlier candidate: with lengths 42, 35 and 35 the
        // second wins. The old route is emptied first because CopiarPuntos() only appends.
        if (longitud < mejor) {
            mejor = longitud;
            *elegido = candidato;
            camino->Vaciar();
            CopiarPuntos(puntos, camino);
        }
    }
    return encontrado;
}

// Reviews the running tactics, counts those running, waiting and fighting, and sends waiting ones
// onward. The return value says whether any was told to enter, which PasoAvance() takes as the
// signal to begin the taking phase. Finished and aborted tactics are left out of the three counts.
bool CObjetivoConquistaPueblo2::RevisarTacticasConquista(int32_t* enMarcha, int32_t* llegadas,
                                                         int32_t* combatiendo) {
    bool cambio = false;
    *enMarcha = *llegadas = *combatiendo = 0;
    const TDatosIAPueblo* datos = DarDatosPueblo();
    for (const auto& tactica : tacticasConquista) {
        if (tactica->DarEstado() != E_BASE_RUN) {
            continue;
        }
        ++*enMarcha;
        const bool lucha = tactica->EstaCombatiendo();
        *combatiendo += lucha ? 1 : 0;
        if (tactica->DarFase() != FASE_CONQUISTA_ESPERA) {
            continue;
        }
        // Once the village is being taken nobody waits any longer, except a tactic that still has
        // an owner's point to deal with. One sent in here is not counted as arrived.
        if (fase == E_CP_TOMA && !tactica->hayPuntoDuenyo) {
            tactica->Entrar(true);
            cambio = true;
            continue;
        }
        ++*llegadas;
        // A group attacked while it waits stops waiting and goes in, whatever the others are
        // doing.
        if (lucha) {
            tactica->Entrar(false);
            cambio = true;
        } else if (tactica->hayPuntoDuenyo) {
            // A waiting tactic with an owner's point gets a new route from where the group stands
            // now to that point. The mark is cleared so that its next wait is treated as an
            // ordinary one. If there is no route, it enters directly instead of waiting for ever.
            CLista<int32_t> ids;
            tactica->GetTropas(&ids);
            std::vector<int32_t> grupo;
            for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
                grupo.push_back(nodo->elemento);
            }
            TVector2D elegido{};
            CLista<TVector2D> camino;
            if (datos && BuscarAproximacion({tactica->puntoDuenyo}, grupo, *datos, nullptr,
                                            &elegido, &camino)) {
                tactica->PonerRuta(camino);
                tactica->hayPuntoDuenyo = false;
                tactica->Reanudar();
            } else {
                tactica->Entrar(false);
                cambio = true;
            }
        }
    }
    return cambio;
}

void CObjetivoConquistaPueblo2::TomarPendientes() {
    if (!tropasPendientes.empty()) {
        // The ids are moved to a local list and the member is cleared before the tactic is built:
        // a moved-from vector has no guaranteed content, and these troops must not be taken twice.
        const std::vector<int32_t> pendientes = std::move(tropasPendientes);
        tropasPendientes.clear();
        (void)AnyadirGrupoConquista(pendientes, 0, nullptr);
    }
}

void CObjetivoConquistaPueblo2::PasoAvance() {
    TomarPendientes();
    int32_t enMarcha = 0;
    int32_t llegadas = 0;
    int32_t combatiendo = 0;
    const bool cambio = RevisarTacticasConquista(&enMarcha, &llegadas, &combatiendo);
    // Three ways to begin the taking: a tactic has already been sent in, all the running ones are
    // waiting, or at least one waits while another fights. With three running, three waiting is
    // enough, and so is one waiting plus one fighting. The test on enMarcha stops 0 of 0 from
    // counting as everyone having arrived. The waiting groups are sent in by the next step's
    // PasoToma().
    if (cambio || (enMarcha > 0 && llegadas == enMarcha) || (llegadas > 0 && combatiendo > 0)) {
        fase = E_CP_TOMA;
    }
}

// One finished tactic is enough to consider the village taken, unless another is fighting its way
// in. In that case the change is put off and the question asked again at the next step.
void CObjetivoConquistaPueblo2::PasoToma() {
    TomarPendientes();
    int32_t enMarcha = 0;
    int32_t llegadas = 0;
    int32_t combatiendo = 0;
    (void)RevisarTacticasConquista(&enMarcha, &llegadas, &combatiendo);
    bool terminada = false;
    bool asaltoEnCombate = false;
    for (const auto& tactica : tacticasConquista) {
        terminada = terminada || tactica->DarEstado() == E_BASE_FINALIZADO;
        if (tactica->DarFase() == FASE_CONQUISTA_ENTRADA && tactica->EstaCombatiendo()) {
            asaltoEnCombate = true;
            // Leaving early may miss a finished tactic further on, but the result is the same:
            // with an assault in combat the change does not happen anyway.
            break;
        }
    }
    if (terminada && !asaltoEnCombate) {
        // The conquest tactics go first, because the management tactic takes all the troops of the
        // objective and none should answer to two tactics.
        tacticasConquista.clear();
        CrearTacticaGestion();
        fase = E_CP_GESTION;
    }
}

// Only aborted tactics are removed. Finished ones must stay in the list, as they are what tells
// PasoToma() that the village has been taken.
void CObjetivoConquistaPueblo2::BorrarTacticasConquista() {
    std::erase_if(tacticasConquista,
                  [](const auto& tactica) { return tactica->DarEstado() == E_BASE_ABORTADO; });
}

// --- holding ---

void CObjetivoConquistaPueblo2::CrearTacticaGestion() {
    // Builds the tactic in a local pointer and stores it only when it is complete. The options a
    // script set before this phase are handed over here, since SetParam() can pass them on only to
    // a tactic that already exists. All the objective's troops go in, whichever conquest group
    // they came from.
    CCerebroIA* cerebro = DarCerebro();
    auto tactica = std::make_unique<CTacticaGestionPueblo2>();
    if (tactica->Init(DarMundo(), cerebro ? cerebro->DarCivilizacion() : nullptr, cerebro, pueblo,
                      DarId()) != 0) {
        // Without its village there is nothing to hold: the next check aborts the objective.
        tacticaGestion.reset();
        return;
    }
    tactica->PonerConvertirAliada(convertirGuarnicionAliada);
    tactica->PonerConvertirEnemiga(convertirGuarnicionEnemiga);
    tactica->PonerCenturionProhibido(centurionProhibidoAyudaCombate);
    for (int32_t idTropa : DarTropas()) {
        tactica->AddTropa(idTropa, nullptr);
    }
    (void)tactica->Start();
    tactica->PonerGestionTorres(gestionTorres);
    tactica->PonerGestionDefensoresTorres(gestionDefensoresTorres);
    tacticaGestion = std::move(tactica);
}

bool CObjetivoConquistaPueblo2::TomarPuebloPropioOcupado() {
    return tacticaGestion && tacticaGestion->TomarPuebloPropioOcupado();
}

bool CObjetivoConquistaPueblo2::TomarPuebloAbandonado() {
    return tacticaGestion && tacticaGestion->TomarPuebloAbandonado();
}

// Keeps the village's registration with the troop manager in step with the state of the village.
// The manager holds one owner per structure, so the registration is dropped only when this
// objective is that owner; otherwise another objective would lose its own.
void CObjetivoConquistaPueblo2::GestionarEntrenamiento() {
    CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr;
    if (!gestor) {
        return;
    }
    const bool propio = gestor->DarDuenyoEstructura(pueblo) == this;
    // With training switched off the registration is given up, and nothing below can make it again
    // until a script turns training back on.
    if (!generarTropas) {
        if (propio) {
            gestor->DesregistrarEstructura(pueblo);
            (void)TomarPuebloAbandonado();
        }
        return;
    }
    if (TomarPuebloPropioOcupado()) {
        gestor->RegistrarEstructura(pueblo, this);
    }
    if (tacticaGestion && tacticaGestion->PuebloAbandonado() &&
        gestor->DarDuenyoEstructura(pueblo) == this) {
        (void)TomarPuebloAbandonado();
        gestor->DesregistrarEstructura(pueblo);
    }
}

// Makes the step's requests. Support or power is asked for in one of two ways, while the
// centurion, the builders and the tower defenders are asked for independently, so one step may
// send several requests. Without a living village or a management tactic there is nowhere to send
// anyone.
void CObjetivoConquistaPueblo2::PedirLoQueFalta() {
    const CEstructura* estructura = BuscarEstructuraViva(DarMundo(), pueblo);
    if (!estructura || !tacticaGestion) {
        return;
    }
    const TVector3& salida = estructura->DarPuntoSalida();
    TPuntoRefuerzo punto;
    punto.cualquierDistancia = false;
    punto.x = salida.x;
    punto.z = salida.z;
    punto.zona = tacticaGestion->DarZonaPueblo();
    CTacticaGestionPueblo2& tactica = *tacticaGestion;
    // A losing fight asks supporters for the missing power. Otherwise reinforcements are requested
    // below a fraction of the minimum: with a minimum of 1000, a factor of 0.5 and a desired power
    // of 1500, the threshold is 500, so a village holding 400 asks for 1100. A factor of 0 makes
    // the threshold 0.
    if (tactica.EstaCombatiendo() && tactica.VaPerdiendo()) {
        PedirApoyo(CrearVector2D(salida.x, salida.z), kDistanciaApoyo, kPotenciaMinimaApoyo,
                   tactica.PotenciaQueFalta(), false);
    } else if (tactica.PotenciaTotal() <
               int32_t(float(potenciaMinimaPueblo) * pedirRefuerzosDefensa)) {
        PedirRefuerzo(punto, 1, potenciaDeseadaPueblo - tactica.PotenciaTotal(), 0);
    }
    if (tactica.DarEstado() == E_BASE_RUN && tactica.SinCenturion()) {
        PedirRefuerzo(punto, 0, 0, ROL_CENTURION);
    }
    if (tactica.FaltanConstructores()) {
        PedirRefuerzo(punto, 0, 0, ROL_CONSTRUCTOR);
    }
    const int32_t sinLlenar = tactica.DarDistribucion().estado.torresSinLlenar;
    CGestorTropasIA* gestor = DarCerebro()->DarGestorTropas();
    const CDefTipoTropa* tipos = DarCerebro()->DarDefTipoTropa();
    // Tower defenders are requested only while the village is registered with the troop manager,
    // and as many as the tower distribution reports unfilled.
    if (sinLlenar > 0 && gestor && gestor->EstaEstructuraRegistrada(pueblo) && tipos) {
        (void)PedirCantidadGrupo(sinLlenar, tipos->BuscarGrupo(kGrupoDefensoresTorres), pueblo);
    }
}

void CObjetivoConquistaPueblo2::PasoGestion() {
    // The pending ids are not added to the tactic here: TropaAnyadida() did that on arrival. They
    // only cause the running state to be set again.
    if (!tropasPendientes.empty()) {
        PonerEstado(E_BASE_RUN);
        PonerSubEstado(0);
        tropasPendientes.clear();
    }
    GestionarEntrenamiento();
    PedirLoQueFalta();
}

// --- every step ---

void CObjetivoConquistaPueblo2::Update() {
    // The phase is read once per step, so a change made by PasoAvance() or PasoToma() takes effect
    // in the next one. When PasoToma() hands over to management, the conquest loop finds an empty
    // list and the new tactic gets its first Update() a step later.
    if (fase == E_CP_AVANCE || fase == E_CP_TOMA) {
        if (fase == E_CP_AVANCE) {
            PasoAvance();
        } else {
            PasoToma();
        }
        // A tactic may be deleted by PasoToma: the loop reads the list as it stands.
        for (size_t i = 0; i < tacticasConquista.size(); ++i) {
            tacticasConquista[i]->Update();
        }
    } else if (fase == E_CP_GESTION) {
        PasoGestion();
        if (tacticaGestion) {
            tacticaGestion->Update();
        }
    }
    ComprobarFin();
    CalcularPotencias();
    CObjetivo::Update();
}

// Runs on every step and either confirms the running state or aborts. The conquest ends without
// success when no tactic is left, management when its tactic is missing or no longer running. A
// phase that has not started also aborts, so Comenzar() must come before the first Update().
void CObjetivoConquistaPueblo2::ComprobarFin() {
    if (fase == E_CP_AVANCE || fase == E_CP_TOMA) {
        BorrarTacticasConquista();
        if (tacticasConquista.empty()) {
            Abortar();
            return;
        }
    } else if (fase == E_CP_GESTION) {
        if (!tacticaGestion || tacticaGestion->DarEstado() != E_BASE_RUN) {
            Abortar();
            return;
        }
    } else {
        Abortar();
        return;
    }
    PonerEstado(E_BASE_RUN);
    PonerSubEstado(0);
}

// While holding, both figures follow the enemy power nearby but never fall below the configured
// minimum. With a minimum of 500, an advantage of 1.5 and enemies worth 600, the result is 900;
// with no enemies it is 500. While conquering they are calculated from the memory element, and
// without one they stay at 0, which CalcularPrioridad() reads as having enough.
void CObjetivoConquistaPueblo2::CalcularPotencias() {
    if (fase == E_CP_GESTION) {
        const int32_t enemiga = tacticaGestion ? tacticaGestion->PotenciaEnemigaCercana() : 0;
        potenciaMinimaPueblo =
            std::max(potMinDefensa, int32_t(float(enemiga) * ventajaMinimaDefensa));
        potenciaDeseadaPueblo =
            std::max(potMinDefensa, int32_t(float(enemiga) * ventajaDeseadaDefensa));
        return;
    }
    if (fase == E_CP_AVANCE || fase == E_CP_TOMA) {
        const CElementoMemoria* elemento = DarElementoMemoria();
        potenciaMinimaPueblo = potenciaDeseadaPueblo = 0;
        if (elemento) {
            (void)CalcularPotenciaAtaquePueblo(elemento, DarCerebro(), nullptr,
                                               &potenciaMinimaPueblo, &potenciaDeseadaPueblo);
        }
    }
}

void CObjetivoConquistaPueblo2::CalcularPrioridad() {
    // Without a wanted power (before the start, without a memory element, or a script's 0)
    // whatever the objective has is enough.
    if (potenciaDeseadaPueblo <= 0) {
        PonerPrioridad(1.0f);
        return;
    }
    // The priority is the share of the desired power already present, capped at 1. A power of 450
    // against a desired 600 gives 0.75; 900 would give 1.5 and is cut to 1.
    const float prioridad = float(Potencia()) / float(potenciaDeseadaPueblo);
    PonerPrioridad(prioridad > 1.0f ? 1.0f : prioridad);
}

// Uses the priority as a measure of viability, so it depends on CalcularPrioridad() having run.
// With a threshold of 0.4, a force at 0.3 of its desired power retreats and one at 0.5 goes on. A
// village being held is not abandoned this way, and without an attitude there is no threshold to
// fall below.
bool CObjetivoConquistaPueblo2::DebeRetirarse() const {
    if (fase != E_CP_AVANCE && fase != E_CP_TOMA) {
        return false;
    }
    CCerebroIA* cerebro = DarCerebro();
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    return actitud && actitud->viabPuebloRetirarse > GetPrioridad();
}

// One conquest group in combat is enough. ListarTropasLibres() and DarTropasPrescindibles() rely
// on this to offer no troops while there is fighting.
bool CObjetivoConquistaPueblo2::EstoyCombatiendo() const {
    if (fase == E_CP_AVANCE || fase == E_CP_TOMA) {
        for (const auto& tactica : tacticasConquista) {
            if (tactica->EstaCombatiendo()) {
                return true;
            }
        }
        return false;
    }
    return fase == E_CP_GESTION && tacticaGestion && tacticaGestion->EstaCombatiendo();
}

bool CObjetivoConquistaPueblo2::TieneCenturion() const {
    return fase == E_CP_GESTION && tacticaGestion && tacticaGestion->DarCenturion() != -1;
}

void CObjetivoConquistaPueblo2::PonerDuenoTactica(int32_t idObjetivo) {
    if (tacticaGestion) {
        tacticaGestion->PonerValorDuenyo(idObjetivo);
    }
}

// --- troops the objective gives up ---

bool CObjetivoConquistaPueblo2::EstaRetenida(int32_t idTropa, float* valor) const {
    *valor = 0.0f;
    // Only the management tactic can hold a troop back; in the other phases nothing is retained
    // and the value stays 0. The tactic also fills in the value that ListarTropasLibres() sorts
    // by.
    if (fase != E_CP_GESTION || !tacticaGestion) {
        return false;
    }
    bool propia = false;
    return !tacticaGestion->PuedeCederTropa(idTropa, &propia, valor);
}

// A simpler answer than ListarTropasLibres(): it leaves out the troops the tactic retains, but
// does not look at the minimum power. When asked to, it empties the list before the combat test,
// so a fighting objective returns an empty list and not an old one.
void CObjetivoConquistaPueblo2::DarTropasPrescindibles(std::vector<int32_t>* lista,
                                                       bool vaciar) const {
    if (vaciar) {
        lista->clear();
    }
    if (EstoyCombatiendo()) {
        return;
    }
    for (int32_t idTropa : DarTropas()) {
        float valor = 0.0f;
        if (!EstaRetenida(idTropa, &valor)) {
            lista->push_back(idTropa);
        }
    }
}

// Offers what is left after covering the minimum power. Retained troops and those out building are
// never offered, but their power counts towards the minimum. The rest are sorted by value and then
// taken back from the front until the minimum is reached. The list is emptied even if the
// objective is fighting.
void CObjetivoConquistaPueblo2::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    lista->clear();
    if (EstoyCombatiendo()) {
        return;
    }
    CMundo* mundo = DarMundo();
    int32_t guardada = 0;
    for (int32_t idTropa : DarTropas()) {
        CTropa* tropa = BuscarTropaViva(mundo, idTropa);
        if (!tropa) {
            continue;
        }
        float valor = 0.0f;
        const bool retenida = EstaRetenida(idTropa, &valor);
        const bool construye = std::find(DarConstructores().begin(), DarConstructores().end(),
                                         idTropa) != DarConstructores().end();
        if (retenida || construye) {
            guardada += PotenciaTropa(tropa);
        } else {
            lista->push_back({tropa, valor});
        }
    }
    OrdenarListaIA(std::span<TTropaLibreListada>(*lista),
                   [](const TTropaLibreListada& entrada) { return entrada.valor; });
    // Builders are the last thing a village gives away.
    const CDefTipoTropa* tipos = DarCerebro() ? DarCerebro()->DarDefTipoTropa() : nullptr;
    const CGrupoTipoTropa* constructores = tipos ? tipos->BuscarGrupo(kGrupoConstructores) : nullptr;
    if (constructores) {
        const auto it = std::find_if(lista->begin(), lista->end(), [&](const auto& entrada) {
            return constructores->ContieneTropa(entrada.tropa);
        });
        if (it != lista->end()) {
            // Copied before the erase, which invalidates the iterator. Only the first builder
            // found is moved to the end.
            const TTropaLibreListada constructor = *it;
            lista->erase(it);
            lista->push_back(constructor);
        }
    }
    auto it = lista->begin();
    // With a minimum of 1000, 400 already kept and free powers of 300, 0, 500 and 200, the 300 and
    // the 500 are taken back (1200) and the 0 and the 200 stay on offer. A troop without power
    // cannot help to reach the minimum, so it is skipped. The iterator advances by hand only when
    // nothing was erased.
    while (it != lista->end() && guardada < potenciaMinimaPueblo) {
        const int32_t potencia = PotenciaTropa(it->tropa);
        if (potencia >= 1) {
            guardada += potencia;
            it = lista->erase(it);
        } else {
            ++it;
        }
    }
}

// --- trained troops ---

void CObjetivoConquistaPueblo2::RecibirTropa(int32_t idTropa) {
    // The troop first joins the script's named group, then this objective, and only then may be
    // passed on. RepartirTropa() counts on that order: it subtracts the troop's power from this
    // objective's total.
    CMundo* mundo = DarMundo();
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (tieneGrupoGenerado && tropa && mundo && mundo->DarDatosIA()) {
        mundo->DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(tropa,
                                                                   nombreGrupoGenerado.c_str());
    }
    (void)AnyadirTropa(idTropa, nullptr);
    if (!reparto.empty()) {
        RepartirTropa(idTropa);
    }
}

// Gives the troop to the objective furthest below its share. Percentages are divided by their own
// total, so they need not add up to 100, and objectives that no longer exist drop out together
// with their percentage. The power held is compared on the same scale.
void CObjetivoConquistaPueblo2::RepartirTropa(int32_t idTropa) {
    CCerebroIA* cerebro = DarCerebro();
    const int32_t propia = PotenciaTropa(BuscarTropaViva(DarMundo(), idTropa));
    struct TCandidato {
        CObjetivo* objetivo;
        float porcentaje;
        int32_t potencia;
    };
    std::vector<TCandidato> candidatos;
    float totalPorcentaje = 0.0f;
    float totalPotencia = 0.0f;
    for (const TRepartoObjetivo& entrada : reparto) {
        CObjetivo* objetivo = cerebro->BuscarObjetivo(entrada.idObjetivo, entrada.idCivilizacion);
        if (!objetivo) {
            continue;
        }
        // The new troop already counts in this objective's power. Without the subtraction it would
        // make this objective look better supplied than it was before the troop arrived.
        const int32_t potencia = objetivo->Potencia() - (objetivo == this ? propia : 0);
        candidatos.push_back({objetivo, entrada.porcentaje, potencia});
        totalPorcentaje += entrada.porcentaje;
        totalPotencia += float(potencia);
    }
    CObjetivo* elegido = nullptr;
    float mejor = 0.0f;
    for (const TCandidato& c : candidatos) {
        const float cuota = totalPorcentaje > 0.0f ? c.porcentaje / totalPorcentaje : 0.0f;
        const float tiene = totalPotencia > 0.0f ? float(c.potencia) / totalPotencia : 0.0f;
        // With shares of 60 and 40 and powers of 900 and 100, the differences are -0.3 and +0.3,
        // so the second objective gets the troop. When nobody has any power yet, the largest
        // percentage wins. If no difference is above 0, nobody is chosen and the troop stays here.
        if (cuota - tiene > mejor) {
            mejor = cuota - tiene;
            elegido = c.objetivo;
        }
    }
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    if (elegido && elegido != this && gestor) {
        gestor->AsignarTropa(idTropa, elegido, true);
        (void)elegido->AnyadirTropa(idTropa, nullptr);
    }
}

// --- building ---

CTropa* CObjetivoConquistaPueblo2::BuscarConstructor(const char* tipo) const {
    // Searches the management tactic's battalion and not the objective's whole troop list, and
    // returns the first living member able to build that type.
    if (fase != E_CP_GESTION || !tacticaGestion) {
        return nullptr;
    }
    CLista<int32_t> miembros;
    tacticaGestion->DarBatallon().DarTropas(&miembros, nullptr, 0, 0, 0, 0);
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropaViva(DarMundo(), nodo->elemento);
        if (tropa && tropa->PuedeConstruirTipo(tipo)) {
            return tropa;
        }
    }
    return nullptr;
}

bool CObjetivoConquistaPueblo2::PuedeConstruir(const TDefUnidad* definicion) {
    return definicion && BuscarConstructor(definicion->tipo) != nullptr;
}

// Takes the builder out of the tactic, so that the village's management does not give it other
// orders, and sends it to build. ConstruccionTerminada() puts it back. Returns the builder's id,
// or -1 if there is no definition, no builder or no living village.
int32_t CObjetivoConquistaPueblo2::EncargarConstruccion(const TDefUnidad* definicion) {
    CTropa* constructor = definicion ? BuscarConstructor(definicion->tipo) : nullptr;
    const CEstructura* estructura = BuscarEstructuraViva(DarMundo(), pueblo);
    if (!constructor || !estructura) {
        return -1;
    }
    const int32_t idTropa = constructor->DarHandle();
    (void)tacticaGestion->QuitarTropa(idTropa);
    const TVector2D centro = estructura->DarPosicion2D();
    const TVector2D haciaConstructor = constructor->DarPosicion2D().Diferencia(centro);
    const float distancia = haciaConstructor.Modulo();
    TVector2D lugar = constructor->DarPosicion2D();
    if (distancia > kDistanciaConstruirEnSitio) {
        // The site lies on the line from the village to the builder. A builder 30 away gives
        // min(25, 20), so the site is 20 from the centre; one 18 away gives 13; one 12 away builds
        // where it stands. The branch needs a distance above 15, so the division below never sees
        // a zero.
        const float alejamiento = std::min(distancia - kMargenConstruir, kDistanciaMaximaConstruir);
        lugar = centro.Sumar(haciaConstructor.Escalar(alejamiento / distancia));
    }
    OrdenarConstruir(idTropa, definicion->tipo, lugar);
    return idTropa;
}

void CObjetivoConquistaPueblo2::ConstruccionTerminada(int32_t idTropa) {
    // If the village stopped being managed in the meantime there is no tactic to return to, and
    // the troop simply remains with the objective.
    if (fase == E_CP_GESTION && tacticaGestion) {
        tacticaGestion->AddTropa(idTropa, nullptr);
    }
}

// --- lookouts ---

void CObjetivoConquistaPueblo2::SepararVigia() {
    // Splits one soldier off a troop the village can spare, to serve as a lookout. Troops that are
    // retained, too small or unable to split are passed over, and if none is left nothing happens.
    CMundo* mundo = DarMundo();
    CTropa* elegida = nullptr;
    for (int32_t idTropa : DarTropas()) {
        CTropa* tropa = BuscarTropaViva(mundo, idTropa);
        float valor = 0.0f;
        if (!tropa || EstaRetenida(idTropa, &valor) || NumUnidades(tropa) < kMinUnidadesVigia ||
            !tropa->PuedeSepararse(1, true)) {
            continue;
        }
        // A later troop replaces the chosen one only if it is no more powerful per definition and
        // also has fewer soldiers. Against a choice of power 5 with 10 soldiers, power 5 with 6
        // wins, while power 4 with 10 does not.
        if (!elegida || (tropa->DarDefUnidad()->potenciaTropa <=
                             elegida->DarDefUnidad()->potenciaTropa &&
                         NumUnidades(tropa) < NumUnidades(elegida))) {
            elegida = tropa;
        }
    }
    if (!elegida) {
        return;
    }
    // The split-off soldier inherits the mark; the troop it leaves must not keep it.
    std::unique_ptr<CPropiedadIA> propiedad(CrearPropiedadIA("PRIV_VIGIA"));
    // Ownership of the property passes to the troop only if it is accepted, which is why release()
    // comes after this test. On a refusal the unique_ptr deletes it and no split is made.
    if (!propiedad || !elegida->AnyadirPropiedadIA(propiedad.get())) {
        return;
    }
    (void)propiedad.release();
    (void)elegida->Dividir(1, false, true, true, false);
    elegida->QuitarPropiedadesIA(PROPIEDAD_PRIV_VIGIA);
}

// --- script parameters ---

int CObjetivoConquistaPueblo2::SetParamDistribuir(const CValorScript* valores, int cuenta,
                                                  char* mensaje, size_t tamMensaje) {
    // Reads the village's own percentage and then pairs of objective and percentage: the keyword,
    // 50.0, A, 30.0, B, 20.0 gives three entries. The new list replaces the old one. Percentages
    // must be script floats; an integer is rejected.
    reparto.clear();
    if (valores[1].DarTipo() != SCRIPT_FLOAT) {
        return ErrorMensajeIA(mensaje, tamMensaje, "Falta el porcentaje para el pueblo");
    }
    const CCivilizacion* propia = DarCerebro()->DarCivilizacion();
    // Entries store the objective's id and its civilization's index, not a pointer.
    // RepartirTropa() looks them up each time, so an objective that has ended is simply not found.
    reparto.push_back({valores[1].DarFloat(), DarId(), propia ? propia->DarIndice() : -1});
    for (int i = 2; i < cuenta; i += 2) {
        bool esObjetivo = false;
        CObjetivo* otro = ObjetivoDeHandle(valores[i], &esObjetivo);
        // The count is tested before the second half of the pair is read: with five values, the
        // objective at index 4 has no percentage and is an error. A value that is an objective
        // handle but no longer leads to one is not an error, and its pair is skipped below.
        if (!esObjetivo || i + 1 >= cuenta || valores[i + 1].DarTipo() != SCRIPT_FLOAT) {
            return ErrorMensajeIA(mensaje, tamMensaje,
                                  "Una pareja objetivo/porcentaje no es correcta");
        }
        const CCivilizacion* suya =
            otro && otro->DarCerebro() ? otro->DarCerebro()->DarCivilizacion() : nullptr;
        if (otro) {
            reparto.push_back({valores[i + 1].DarFloat(), otro->DarId(),
                               suya ? suya->DarIndice() : -1});
        }
    }
    return 0;
}

// The conversion, tower and centurion-ban options are stored here and also passed to the
// management tactic if there is one; otherwise CrearTacticaGestion() hands them over later. The
// defence powers and advantages are only stored, as CalcularPotencias() reads them again on each
// step.
int CObjetivoConquistaPueblo2::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                        size_t tamMensaje) {
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    const char* nombre = valores[0].DarTexto();
    const CValorScript& valor = valores[1];
    const auto es = [nombre](const char* clave) { return std::strcmp(nombre, clave) == 0; };
    CTacticaGestionPueblo2* tactica = tacticaGestion.get();
    if (es("GenerarTropas")) {
        generarTropas = ValorBool(valor);
    } else if (es("ConvertirGuarnicionAliada")) {
        convertirGuarnicionAliada = ValorBool(valor);
        if (tactica) tactica->PonerConvertirAliada(convertirGuarnicionAliada);
    } else if (es("ConvertirGuarnicionEnemiga")) {
        convertirGuarnicionEnemiga = ValorBool(valor);
        if (tactica) tactica->PonerConvertirEnemiga(convertirGuarnicionEnemiga);
    } else if (es("TiempoTrasCombateParaConstruirGuarnicion")) {
        tiempoTrasCombate = TruncarFloatScript(ValorFloat(valor));
        if (tactica) tactica->PonerTiempoTrasCombate(tiempoTrasCombate);
    } else if (es("NombreGrupoGenerado")) {
        // Any value that is not a string removes the group name, so troops received afterwards are
        // not put in a group.
        tieneGrupoGenerado = valor.DarTipo() == SCRIPT_STRING;
        nombreGrupoGenerado = tieneGrupoGenerado ? valor.DarTexto() : "";
    } else if (es("POTMIN_DEFENSA_PUEBLO")) {
        potMinDefensa = TruncarFloatScript(ValorFloat(valor));
    } else if (es("POT_DESEADA_DEFENSA_PUEBLO")) {
        potDeseadaDefensa = TruncarFloatScript(ValorFloat(valor));
    } else if (es("VENTAJA_MINIMA_DEFENSA_PUEBLO")) {
        ventajaMinimaDefensa = ValorFloat(valor);
    } else if (es("VENTAJA_DESEADA_DEFENSA_PUEBLO")) {
        ventajaDeseadaDefensa = ValorFloat(valor);
    } else if (es("PEDIR_REFUERZOS_DEF_PUEBLO")) {
        pedirRefuerzosDefensa = ValorFloat(valor);
    } else if (es("GESTION_DE_TORRES")) {
        gestionTorres = ValorBool(valor);
        if (tactica) tactica->PonerGestionTorres(gestionTorres);
    } else if (es("GESTION_DE_DEFENSORES_DE_TORRES")) {
        gestionDefensoresTorres = ValorBool(valor);
        if (tactica) tactica->PonerGestionDefensoresTorres(gestionDefensoresTorres);
    } else if (es("CENTURION_AYUDA_COMBATE")) {
        if (tactica) tactica->PonerCenturionAyuda(ValorBool(valor));
    } else if (es("CenturionProhibidoAyudaCombate")) {
        centurionProhibidoAyudaCombate = ValorBool(valor);
        if (tactica) tactica->PonerCenturionProhibido(centurionProhibidoAyudaCombate);
    } else if (es("PotenciaHuirConElCenturion")) {
        potenciaHuirConElCenturion = TruncarFloatScript(ValorFloat(valor));
    } else if (es("DistribuirTropas")) {
        // This keyword takes a variable number of values, so the whole array goes on instead of
        // the single value read above.
        return SetParamDistribuir(valores, cuenta, mensaje, tamMensaje);
    } else {
        (void)CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    return 0;
}

bool CObjetivoConquistaPueblo2::GetFlag(const char* nombre) const {
    // The flag answered here is worked out on request and not stored. It is true only if the
    // managed village is losing a fight, a centurion is among the troops and the objective's power
    // is below potenciaHuirConElCenturion. Other names, and a null one, go to the base class.
    if (!nombre || std::strcmp(nombre, "HuirConElCenturion") != 0) {
        return CObjetivo::GetFlag(nombre);
    }
    if (fase != E_CP_GESTION || !tacticaGestion || !tacticaGestion->EstaCombatiendo() ||
        !tacticaGestion->VaPerdiendo()) {
        return false;
    }
    bool conCenturion = false;
    for (int32_t idTropa : DarTropas()) {
        const CTropa* tropa = BuscarTropaViva(DarMundo(), idTropa);
        conCenturion = conCenturion || (tropa && EsTropaCenturion(tropa, DarCerebro()));
    }
    return conCenturion && Potencia() < potenciaHuirConElCenturion;
}

// --- save and load ---

int CObjetivoConquistaPueblo2::SerializarTacticas(CArchivo* archivo,
                                                  CContextoSerializacion* contexto) {
    // One function both saves and loads. The number of conquest tactics goes first; when loading,
    // that many empty tactics are created and each fills itself from the file.
    int resultado = 0;
    int32_t cuenta = int32_t(tacticasConquista.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Every tactic record holds at least its base fields.
        if (!CuentaLegible(archivo, cuenta, 4)) {
            return 1;
        }
        tacticasConquista.clear();
        for (int32_t i = 0; i < cuenta; ++i) {
            tacticasConquista.push_back(std::make_unique<CTacticaConquistaPueblo2>());
        }
    }
    for (const auto& tactica : tacticasConquista) {
        if (resultado == 0) {
            resultado = tactica->Serialize(archivo, contexto);
        }
    }
    // When saving, this says whether a management tactic follows; when loading, the file's answer
    // replaces it and decides whether one is created and read.
    bool hayGestion = tacticaGestion != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&hayGestion) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && hayGestion) {
        if (!archivo->Escribiendo()) {
            tacticaGestion = std::make_unique<CTacticaGestionPueblo2>();
        }
        resultado = tacticaGestion->Serialize(archivo, contexto);
    }
    return resultado;
}

// Saves or loads the plain fields. The order of these calls is the file format: a field moved,
// added or removed changes the meaning of all that follow it, and existing saves would be misread.
int CObjetivoConquistaPueblo2::SerializarCampos(CArchivo* archivo,
                                                CContextoSerializacion* contexto) {
    int resultado = 0;
    SerializarBoolsSiOk(archivo, &resultado,
                        {&reclamaElemento, &gestionTorres, &gestionDefensoresTorres});
    // A null text stands for no group name, which keeps that case apart from an empty one. When
    // saving, the pointer belongs to the string and must not be freed; when loading, the text
    // received is copied and then released with Liberar().
    char* texto = nullptr;
    if (archivo->Escribiendo() && tieneGrupoGenerado) {
        texto = nombreGrupoGenerado.data();
    }
    SerializarTexto(archivo, contexto, &resultado, &texto);
    if (!archivo->Escribiendo()) {
        tieneGrupoGenerado = texto != nullptr;
        nombreGrupoGenerado = texto ? texto : "";
        Liberar(texto);
    }
    int32_t cuenta = int32_t(tropasPendientes.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, 4)) {
            return 1;
        }
        // The list is given its final size first, so the same loop below serves both to write the
        // ids and to fill them in.
        tropasPendientes.assign(size_t(cuenta), -1);
    }
    for (int32_t& id : tropasPendientes) {
        SerializarSiOk32(archivo, contexto, &resultado, &id);
    }
    cuenta = int32_t(reparto.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesReparto)) {
            return 1;
        }
        reparto.assign(size_t(cuenta), TRepartoObjetivo{});
    }
    for (TRepartoObjetivo& entrada : reparto) {
        SerializarFinitosSiOk(archivo, &resultado, {&entrada.porcentaje});
        SerializarSiOk32(archivo, contexto, &resultado, &entrada.idObjetivo);
        SerializarSiOk32(archivo, contexto, &resultado, &entrada.idCivilizacion);
    }
    SerializarBoolsSiOk(archivo, &resultado,
                        {&reclamarElemento, &generarTropas, &convertirGuarnicionAliada,
                         &convertirGuarnicionEnemiga});
    for (int32_t* campo : {&potenciaMinimaPueblo, &potenciaDeseadaPueblo,
                           &potenciaHuirConElCenturion, &tiempoTrasCombate, &potMinDefensa}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&ventajaMinimaDefensa});
    SerializarSiOk32(archivo, contexto, &resultado, &potDeseadaDefensa);
    SerializarFinitosSiOk(archivo, &resultado, {&ventajaDeseadaDefensa, &pedirRefuerzosDefensa});
    SerializarBoolsSiOk(archivo, &resultado, {&centurionProhibidoAyudaCombate});
    return resultado;
}

// The village, phase and element id go before the tactics and the remaining fields. The first
// error travels through the later calls, which do nothing once the result is not 0.
int CObjetivoConquistaPueblo2::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    for (int32_t* campo : {&pueblo, &fase, &idElemento}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = SerializarTacticas(archivo, contexto);
    if (resultado == 0) resultado = SerializarCampos(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (!archivo->Escribiendo()) {
        // The groups being gathered are not part of the record, so loading starts without any, and
        // the next troop to arrive during the conquest opens a new one.
        grupos.clear();
        grupoActual = -1;
        if (resultado != 0) {
            // Nothing half-read is kept.
            tacticasConquista.clear();
            tacticaGestion.reset();
        }
    }
    return resultado;
}

// --- debug view ---

namespace {

constexpr uint32_t kTeclaBusquedaAproximacion = 'P';
constexpr uint32_t kColoresRegionesBusqueda[] = {0x80ff0000u, 0x8000ff00u, 0x800000ffu};
constexpr float kRadioMarcaBusqueda = 0.3f;

// Region corners are cell coordinates; they are placed on the x and z plane at height 0.
TVector3 EsquinaRegion(int32_t x, int32_t z) {
    return TVector3{static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

}  // namespace

// Empties the previous notes first, so the view shows the last search made, which is not
// necessarily the route that was chosen. It is const because the search that calls it is; the two
// lists it fills are debug data and not part of the objective's state.
void CObjetivoConquistaPueblo2::AnotarBusquedaAproximacion(const CLista<TNodoRegion*>& regiones,
                                                           const CLista<TVector2D>& puntos) const {
    VaciarBusquedaAproximacion();
    for (const auto* nodo = regiones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TNodoRegion* region = nodo->elemento;
        // The rectangle is copied instead of keeping the region pointer, so drawing later does not
        // depend on the planner's nodes.
        regionesUltimaBusqueda.push_back({region->x0, region->y0, region->x1, region->y1});
    }
    for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        puntosUltimaBusqueda.push_back(nodo->elemento);
    }
}

void CObjetivoConquistaPueblo2::VaciarBusquedaAproximacion() const {
    regionesUltimaBusqueda.clear();
    puntosUltimaBusqueda.clear();
}

void CObjetivoConquistaPueblo2::DibujarBusquedaAproximacion(IRenderContext* contexto) const {
    size_t color = 0;
    for (const TRectRegion& r : regionesUltimaBusqueda) {
        // The corners go round the rectangle in order, so that the four points form a closed
        // outline without crossing sides.
        const TVector3 esquinas[4] = {EsquinaRegion(r.x0, r.z1), EsquinaRegion(r.x1, r.z1),
                                      EsquinaRegion(r.x1, r.z0), EsquinaRegion(r.x0, r.z0)};
        contexto->DibujarPoligono3D(4, esquinas, kColoresRegionesBusqueda[color]);
        // The colours repeat as 0, 1, 2, 0, so that consecutive regions along the path can be told
        // apart.
        color = (color + 1) % std::size(kColoresRegionesBusqueda);
    }
    for (const TVector2D& punto : puntosUltimaBusqueda) {
        DibujarFlechaDebug(contexto, punto, 0.0f, kRadioMarcaBusqueda);
    }
}

void CObjetivoConquistaPueblo2::DebugDraw(IRenderContext* contexto) {
    if (fase == E_CP_GESTION) {
        if (tacticaGestion) {
            tacticaGestion->DebugDraw(contexto);
        }
    } else {
        for (const auto& tactica : tacticasConquista) {
            tactica->DebugDraw(contexto);
        }
    }
    // The search view appears only while its key is pressed, and it has something to show only if
    // the searches ran with the AI views enabled, since BuscarAproximacion() takes no notes
    // otherwise.
    if (contexto && contexto->TeclaPulsada(kTeclaBusquedaAproximacion)) {
        DibujarBusquedaAproximacion(contexto);
    }
}
