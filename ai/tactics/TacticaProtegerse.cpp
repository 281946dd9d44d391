/*
 * Sends a group's troops for cover: those light enough into nearby defence towers, the rest behind
 * a nearby allied building. Start does the work in one go through Proteger, which splits the
 * troops into two handle lists, orders what it can into towers, moves the leftovers to the second
 * list and looks for a building for them. If a building is found the tactic finishes at once.
 * Otherwise, while the tactic is running, Update checks at intervals whether the troops have come
 * to rest. The lists hold handles, not pointers, so each use looks the troop up again and passes
 * over one that is gone.
 */
#include "ai/tactics/TacticaProtegerse.h"

#include <algorithm>
#include <cstring>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/Batallon.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/PlanificadorGrupos.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

const char kNombreTacticaProtegerse[] = "CTacticaProtegerse";

namespace {

// The relations that bind a troop to a tower: it stands in it, or walks in.
constexpr uint32_t kRelacionTorre =
    RELACION_ESTRUCTURA_OTRA | RELACION_ESTRUCTURA_SEGUNDA | RELACION_ESTRUCTURA_PRIMERA;
// The move option of the troops that gather behind a building.
constexpr uint32_t kOpcionMoverRefugio = 1;

// The first buildable defence tower of the data, as its name finds it again.
const TDefEstructura* BuscarDefTorre() {
    const char* tipo = NombreInterno("TORRE_DEFENSA");
    for (CIteradorLista<TDefEstructura*> it(DarListaDefEstructuras()); !it.Terminado();
         it.Siguiente()) {
        const TDefEstructura* definicion = it.DarElemento();
        if ((definicion->flags & FLAG_CONSTRUIBLE_ESTRUCTURA) != 0 && definicion->tipo == tipo) {
            return BuscarDefEstructura(definicion->nombre);
        }
    }
    return nullptr;
}

// Squared distance from the point to the rectangle; 0 inside it.
float Distancia2Rectangulo(const TVector2D& punto, const TRectangulo2D& rectangulo) {
    const float dx = std::max({rectangulo.x0 - punto.x, 0.0f,
                               punto.x - (rectangulo.x0 + rectangulo.ancho)});
    const float dz = std::max({rectangulo.z0 - punto.z, 0.0f,
                               punto.z - (rectangulo.z0 + rectangulo.fondo)});
    return dx * dx + dz * dz;
}

// The other candidates bound to the tower. A troop's own place never counts against it, so one
// already in a full tower is not sent off to another.
int32_t ContarLigadas(const CLista<int32_t>& candidatas, const CEstructura* torre,
                      const CTropa* propia, CMundo* mundo) {
    int32_t ligadas = 0;
    for (const auto* nodo = candidatas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (tropa && tropa != propia &&
            DarEstructuraDeTropa(tropa, mundo, kRelacionTorre) == torre) {
            ligadas++;
        }
    }
    return ligadas;
}

}  // namespace

// A virtual call made during destruction does not reach a derived class, so the qualified name
// spells out which End runs.
CTacticaProtegerse::~CTacticaProtegerse() {
    CTacticaProtegerse::End();
}

int CTacticaProtegerse::Init(CCerebroIA* nuevoCerebro) {
    // Ends an earlier run first, so the tactic can be initialised again. End empties the lists
    // just for an active tactic, hence the unconditional emptying that follows.
    End();
    candidatasTorre.Vaciar();
    otras.Vaciar();
    torresEncontradas = false;
    refugioEncontrado = false;
    cuentaAtras = 0;
    const int resultado = nuevoCerebro ? CTacticaBatallon::Init(nuevoCerebro) : 1;
    // Covers both a missing brain and a base Init that did not activate the tactic: the base is
    // closed again and the caller gets the error code.
    if (!activa) {
        CTacticaBatallon::End();
    }
    return resultado;
}

bool CTacticaProtegerse::Start() {
    // Without a building for cover, Start reports false and does not finish the tactic, even if
    // some troops were ordered into towers.
    if (Proteger() == 0) {
        return false;
    }
    Finalizar();
    return true;
}

void CTacticaProtegerse::End() {
    if (activa) {
        candidatasTorre.Vaciar();
        otras.Vaciar();
    }
    CTacticaBatallon::End();
}

// The countdown starts at 0, so the first running step already checks. A check then sets it to 30,
// and the 30th step after that brings it back to 0 and checks again.
void CTacticaProtegerse::Update() {
    if (estado != E_BASE_RUN) {
        return;
    }
    CTacticaBatallon::Update();
    if (cuentaAtras > 0) {
        cuentaAtras--;
    }
    // An emptied group aborted in the step above; the first check comes at once.
    if (estado != E_BASE_RUN || cuentaAtras > 0) {
        return;
    }
    CLista<int32_t> tropas;
    GetTropas(&tropas);
    bool quietas = true;
    for (const auto* nodo = tropas.DarCabeza(); nodo && quietas; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        // A troop that no longer exists counts as idle; otherwise a loss would keep the tactic
        // from finishing. The loop stops at the first busy troop.
        quietas = !tropa || EstaTropaQuieta(tropa);
    }
    if (quietas) {
        Finalizar();
    }
    cuentaAtras = kIntervaloProtegerse;
}

// The order matters: the split fills both lists, the tower search takes out the troops it placed,
// and what remains joins the others before the building search. Without a buildable tower
// definition both lists stay empty and neither search runs. The result comes from the building
// search alone.
int CTacticaProtegerse::Proteger() {
    candidatasTorre.Vaciar();
    otras.Vaciar();
    if (const TDefEstructura* torre = BuscarDefTorre()) {
        RepartirCandidatas(torre);
    }
    if (candidatasTorre.DarNumElementos() > 0) {
        BuscarTorres();
    }
    // Candidates left without a tower go behind the troops that were too heavy, and this order
    // later decides who gets which post.
    for (const auto* nodo = candidatasTorre.DarCabeza(); nodo; nodo = nodo->siguiente) {
        otras.AnyadirAlFinal(nodo->elemento);
    }
    candidatasTorre.Vaciar();
    if (otras.DarNumElementos() > 0) {
        BuscarRefugio();
    }
    return refugioEncontrado ? 1 : 0;
}

void CTacticaProtegerse::RepartirCandidatas(const TDefEstructura* torre) {
    CLista<int32_t> tropas;
    GetTropas(&tropas);
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
        if (!tipo) {
            continue;
        }
        // The limit is inclusive: with a capacity of 2, category 2 may try a tower and category 3
        // goes to the others. Troops that are gone or have no definition land in neither list.
        CLista<int32_t>& destino =
            tipo->categoriaCarga <= torre->capacidadCarga ? candidatasTorre : otras;
        destino.AnyadirAlFinal(nodo->elemento);
    }
}

void CTacticaProtegerse::BuscarTorres() {
    TRectangulo2D rectangulo;
    RectanguloListaHandles(&rectangulo, &candidatasTorre, mundo);
    const TVector2D centro = CrearVector2D(rectangulo.x0 + rectangulo.ancho * 0.5f,
                                           rectangulo.z0 + rectangulo.fondo * 0.5f);
    CLista<CEnte*> estructuras;
    // The radius search only gathers structures around the centre of the candidates' rectangle.
    // The test below decides, measuring from the rectangle's edge: 400 squared is 20 cells, so a
    // widely spread group can use a tower far from its centre.
    mundo->DarMapa().BuscarEstructurasEnRadio(centro, &estructuras, -1, kRadioTorresProtegerse);
    CLista<CEnte*> torres;
    for (const auto* nodo = estructuras.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEstructura* estructura = nodo->elemento->ComoEstructura();
        if (estructura && estructura->DarTipoEstructura() == TORRE_DEFENSA &&
            Distancia2Rectangulo(estructura->DarPosicion2D(), rectangulo) <=
                kDistancia2TorreProtegerse) {
            torres.AnyadirAlFinal(nodo->elemento);
        }
    }
    torresEncontradas = torres.DarNumElementos() > 0;
    if (!torresEncontradas) {
        return;
    }
    // Troops leave the candidates only after every one was placed: the limit counts those
    // already bound among all of them.
    CLista<int32_t> enviadas;
    for (const auto* nodo = candidatasTorre.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (CEstructura* torre = tropa ? TorreParaTropa(tropa, torres) : nullptr) {
            (void)tropa->OrdenEntrar(torre, 0);
            enviadas.AnyadirAlFinal(nodo->elemento);
        }
    }
    // Removing after the loop also keeps the walk above from stepping through a node that has just
    // been taken out.
    for (const auto* nodo = enviadas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        candidatasTorre.QuitarNodo(candidatasTorre.Buscar(nodo->elemento));
    }
}

// Picks the nearest tower with room, or null when none qualifies. Room is judged by the other
// candidates bound to the tower, so an order given to an earlier troop can use up a place for a
// later one, as soon as it shows in that troop's relations. With maxTropas = 4, three others still
// leave a place and four do not. Troops outside the candidate list are not counted.
CEstructura* CTacticaProtegerse::TorreParaTropa(const CTropa* tropa,
                                                const CLista<CEnte*>& torres) const {
    CEstructura* mejor = nullptr;
    float mejorDistancia2 = 0.0f;
    const TVector2D desde = tropa->DarPosicion2D();
    for (const auto* nodo = torres.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEstructura* torre = nodo->elemento->ComoEstructura();
        const TDefEstructura* definicion = torre->DarDefEstructura();
        if (!torre->DarOcupacion() || !definicion ||
            ContarLigadas(candidatasTorre, torre, tropa, mundo) >= definicion->maxTropas) {
            continue;
        }
        const float distancia2 = DistanciaPlano2(desde, torre->DarPosicion2D());
        // The strict comparison keeps the first of two equally distant towers.
        if (!mejor || distancia2 < mejorDistancia2) {
            mejor = torre;
            mejorDistancia2 = distancia2;
        }
    }
    return mejor;
}

// Two measures are at work: the distance from the troops' rectangle decides whether a building is
// eligible (900 squared, so 30 cells), while the distance from the centre of the troops picks the
// nearest among the eligible ones.
void CTacticaProtegerse::BuscarRefugio() {
    TRectangulo2D rectangulo;
    RectanguloListaHandles(&rectangulo, &otras, mundo);
    TVector2D media;
    CentroListaHandles(&otras, mundo, &media);
    const CCivilizacion* civilizacion = DarCivilizacion();
    const CEstructura* refugio = nullptr;
    float mejorDistancia2 = 0.0f;
    refugioEncontrado = false;
    CVectorDinamico<int32_t>& ids = mundo->DarIdsEstructuras();
    for (int32_t i = 0; i < ids.DarNumElementos(); i++) {
        const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(ids[i]);
        const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
        if (!estructura || !EsCivilizacionAmiga(civilizacion, estructura) ||
            Distancia2Rectangulo(estructura->DarPosicion2D(), rectangulo) >
                kDistancia2RefugioProtegerse) {
            continue;
        }
        // Set as soon as one building qualifies, before anyone knows whether there is room behind
        // it. Proteger returns this flag, so Start finishes the tactic even when EnviarDetras
        // sends nobody.
        refugioEncontrado = true;
        const float distancia2 = DistanciaPlano2(media, estructura->DarPosicion2D());
        if (!refugio || distancia2 < mejorDistancia2) {
            refugio = estructura;
            mejorDistancia2 = distancia2;
        }
    }
    if (refugio) {
        EnviarDetras(refugio);
    }
}

// Moves the whole list or nobody. It gives up when there is no free space 3.5 cells behind the
// building, or when the planner does not return exactly one post per troop.
void CTacticaProtegerse::EnviarDetras(const CEstructura* refugio) {
    TVector2D detras;
    if (!HayEspacioDetras(refugio, kDistanciaRefugioProtegerse, &detras)) {
        return;
    }
    CListaPuntosPlan puestos;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(TDestinoPlan{detras.x, detras.z, -1},
                                                          &otras, &puestos, nullptr);
    if (puestos.DarNumElementos() != otras.DarNumElementos()) {
        return;
    }
    const auto* puesto = puestos.DarCabeza();
    // Posts and troops are paired by position in their lists, so both advance together even when a
    // troop is gone; its post then stays empty instead of shifting the others.
    for (const auto* nodo = otras.DarCabeza(); nodo && puesto;
         nodo = nodo->siguiente, puesto = puesto->siguiente) {
        if (CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            (void)tropa->Mover(CrearVector2D(puesto->elemento.x, puesto->elemento.z),
                               kOpcionMoverRefugio, -1);
        }
    }
}

const char* CTacticaProtegerse::GetName() const { return kNombreTacticaProtegerse; }

int32_t CTacticaProtegerse::GetTipo() const { return TACTICA_PROTEGERSE; }

int CTacticaProtegerse::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaBatallon::Serialize(archivo, contexto);
    }
    // The order of these calls is the record's format. The short-circuit stops at the first field
    // that fails, and the closing block is reached only when everything before it succeeded.
    if (resultado == 0 && (archivo->SerializarListaEnteros(&candidatasTorre) != 0 ||
                           archivo->SerializarListaEnteros(&otras) != 0 ||
                           archivo->SerializarBool(&torresEncontradas) != 0 ||
                           archivo->SerializarBool(&refugioEncontrado) != 0)) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaAtras);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
