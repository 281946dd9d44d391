/*
 * Splits a set of troops into fronts, each a body of troops with a centre and an access point to
 * go to. Init takes the troop handles; repeated Paso calls then group nearby troops of one
 * movement class, time each group's walk to the points its class admits, and share the groups out
 * so that power spreads over the points. The steps hand on their work through the groups, points
 * and fronts held here, with candidates naming points by index. Groups and points are emptied once
 * the fronts exist. The state can be saved between calls and resumed from the stored step.
 */
#include "ai/objectives/DistribuidorFrentes.h"

#include <algorithm>
#include <limits>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/BloqueosTemporales.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/ListaRegistros.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/BusquedaCamino.h"
#include "troops/Tropa.h"
#include "world/ConsultasMundo.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kBitOrilla = 1u << ORILLA;
constexpr uint32_t kBitBosqueCerrado = 1u << BOSQUE_CERRADO;
constexpr uint32_t kSinTopeBusqueda = 0xFFFFFFFFu;
constexpr float kTiempoInfinito = std::numeric_limits<float>::max();
// Fronts to one point from centres nearer than this (squared) go as one.
constexpr float kDistanciaFusion2 = 225.0f;
// The approach kinds in the order their points enter the array.
constexpr int32_t kOrdenTipos[kNumTiposAccesoFrente] = {
    ACCESO_FRENTE_BOSQUE_ORILLA, ACCESO_FRENTE_BOSQUE, ACCESO_FRENTE_ORILLA,
    ACCESO_FRENTE_CUALQUIERA};
// The least bytes a saved group, candidate, point and front take.
constexpr int64_t kBytesGrupo = 34;
// Three four-byte values. The group's 34 are two masks, three floats, the class and two counts at
// four bytes each, plus two one-byte flags, with both lists empty.
constexpr int64_t kBytesCandidato = 12;
constexpr int64_t kBytesPunto = 20;
// Four floats and the point index make 20 bytes; the other 4 are the count of an empty troop list.
// A field added to a record must be added to its minimum here too.
constexpr int64_t kBytesFrente = 24;

// Some centre of the list lies within merging distance of the point.
bool AlcanzaCentro(const std::vector<TVector2D>& centros, const TVector2D& punto) {
    // Strictly nearer than 15 units: centres (0, 0) and (9, 12) give 81 + 144 = 225 and stay
    // apart, while (9, 11) gives 202 and merges.
    return std::any_of(centros.begin(), centros.end(), [&](const TVector2D& centro) {
        return DistanciaPlano2(centro, punto) < kDistanciaFusion2;
    });
}

// Does nothing once an earlier step has failed, so the first error code is the one that survives.
void SerializarSiOkLista(CArchivo* archivo, int* resultado, CLista<int32_t>* lista) {
    if (*resultado == 0) *resultado = archivo->SerializarListaEnteros(lista);
}

}  // namespace

// A clear bit counts as being able to use that terrain, so a mask with neither bit set gives
// CLASE_FRENTE_TODO. The result also indexes the four lists in Agrupar, so it has to stay within 0
// to 3.
int32_t ClaseFrenteDeMascara(uint32_t mascaraTerreno) {
    const bool orilla = (mascaraTerreno & kBitOrilla) == 0;
    const bool bosque = (mascaraTerreno & kBitBosqueCerrado) == 0;
    if (orilla && bosque) return CLASE_FRENTE_TODO;
    if (orilla) return CLASE_FRENTE_ORILLA;
    if (bosque) return CLASE_FRENTE_BOSQUE;
    return CLASE_FRENTE_NI_ORILLA_NI_BOSQUE;
}

// The class and the access kind are compared as plain numbers, so the shore and forest values of
// the two enumerations must keep matching. A class that can use both terrains is admitted
// everywhere; the others get their own kind and the unrestricted points.
bool ClaseFrenteAdmiteAcceso(int32_t clase, int32_t tipoAcceso) {
    return tipoAcceso == ACCESO_FRENTE_CUALQUIERA || clase == CLASE_FRENTE_TODO ||
           tipoAcceso == clase;
}

// The result holds pointers into the analysis, not copies, so it must not be used after the
// analysis is gone.
TAccesosFrentes AccesosDeAnalisis(const CAnalisisPueblo& analisis) {
    TAccesosFrentes accesos;
    for (int tipo = 0; tipo < kNumTiposAccesoFrente; tipo++) {
        accesos.accesos[tipo] = &analisis.ternas[tipo];
    }
    accesos.evitar = &analisis.puntos[PUNTOS_AREA_PUEBLO];
    return accesos;
}

// Ends any run in progress first, so the object can be used again. Handles are taken without a
// check here; those with no living troop drop out when Agrupar runs.
int CDistribuidorFrentes::Init(CMundo* nuevoMundo, const std::vector<int32_t>& handles) {
    End();
    mundo = nuevoMundo;
    for (int32_t handle : handles) {
        (void)tropas.Anyadir(handle);
    }
    puntos.reserve(32);
    paso = PASO_FRENTES_AGRUPAR;
    activo = true;
    return 0;
}

// Clears only while active. Whoever fills the lists must therefore have set activo, or this call
// leaves them as they are.
void CDistribuidorFrentes::End() {
    if (!activo) {
        return;
    }
    tropas.Vaciar();
    grupos.clear();
    puntos.clear();
    frentes.clear();
    activo = false;
}

// Returns true once the fronts are ready, and goes on doing so without further work. Path
// searching takes one group per call to spread its cost: three groups need one call to group,
// three to search and one to share out, so the fifth returns true. With no groups, the third does.
bool CDistribuidorFrentes::Paso(const TAccesosFrentes& accesos) {
    switch (paso) {
        case PASO_FRENTES_AGRUPAR:
            Agrupar(accesos);
            return false;
        case PASO_FRENTES_CAMINOS:
            BuscarCaminosGrupo(accesos);
            return false;
        case PASO_FRENTES_REPARTIR:
            Repartir();
            return true;
        default:
            return true;
    }
}

// --- step 0 ---

void CDistribuidorFrentes::Agrupar(const TAccesosFrentes& accesos) {
    // One list per class, so troops that can use different terrain never share a group, however
    // near they stand.
    CLista<int32_t> porClase[4];
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            (void)porClase[ClaseFrenteDeMascara(DarMascaraTerrenoTropa(tropa))].Anyadir(
                nodo->elemento);
        }
    }
    RecogerPuntos(accesos);
    for (int32_t clase = 0; clase < 4; clase++) {
        AgruparClase(porClase[clase], clase);
    }
    paso = PASO_FRENTES_CAMINOS;
}

// Copies the points so that the later steps need only their own array. A point's position in it
// becomes its identity for candidates and fronts, so the array must not be reordered until the
// fronts are merged. A kind without a list adds nothing.
void CDistribuidorFrentes::RecogerPuntos(const TAccesosFrentes& accesos) {
    puntos.clear();
    puntos.reserve(32);
    for (int32_t tipo : kOrdenTipos) {
        if (!accesos.accesos[tipo]) {
            continue;
        }
        for (const TTernaCasillas& acceso : *accesos.accesos[tipo]) {
            puntos.push_back(TPuntoFrente{tipo, float(acceso.x3), float(acceso.y3),
                                          float(acceso.valor), 0.0f});
        }
    }
}

void CDistribuidorFrentes::AgruparClase(const CLista<int32_t>& handles, int32_t clase) {
    CListaTropas vivas;
    HandlesATropas(&handles, &vivas, mundo, true);
    CGruposTropas cercanas;
    AgruparTropasCercanas(&vivas, &cercanas, -1.0f);
    for (auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        auto grupo = std::make_unique<TGrupoFrente>();
        grupo->claseFrente = clase;
        // Starts at the largest float so that the first member's speed replaces it; the slowest
        // member then sets the pace for the group.
        grupo->velocidadMinima = kTiempoInfinito;
        int32_t cuenta = 0;
        for (auto* miembro = nodo->elemento->DarCabeza(); miembro; miembro = miembro->siguiente) {
            const CTropa* tropa = miembro->elemento;
            (void)grupo->tropas.Anyadir(tropa->DarHandle());
            grupo->velocidadMinima = std::min(grupo->velocidadMinima, tropa->DarVelocidadAndar());
            grupo->centro = grupo->centro.Sumar(tropa->DarPosicion2D());
            TClaseMovimiento claseTropa;
            (void)DarClaseMovimientoTropa(tropa, &claseTropa);
            // The union of the masks gives the group the limits of all its members: 01 and 10
            // become 11. A path found with it suits the whole group, not just one troop.
            grupo->clase.mascaraCasilla |= claseTropa.mascaraCasilla;
            grupo->clase.mascaraTerreno |= claseTropa.mascaraTerreno;
            grupo->clase.variante |= claseTropa.variante;
            cuenta++;
        }
        // Without this an empty group would divide by zero just below. Skipping it leaves it out
        // of the sharing as well.
        if (cuenta == 0) {
            continue;
        }
        // The average can fall on ground the group cannot stand on, such as the middle of a lake
        // it surrounds, so the centre is then moved to a nearby accessible cell. Path searches
        // start from there.
        grupo->centro = grupo->centro.Escalar(1.0f / float(cuenta));
        (void)BuscarCasillaAccesibleCercana(grupo->clase.mascaraCasilla,
                                            grupo->clase.mascaraTerreno, true, mundo->DarMapa(),
                                            &grupo->centro);
        grupos.push_back(std::move(grupo));
    }
    // The groups kept only handles, so the temporary lists of troop pointers can go.
    LiberarListaDeListas(&cercanas);
}

// --- step 1 ---

void CDistribuidorFrentes::BuscarCaminosGrupo(const TAccesosFrentes& accesos) {
    // The first group without its searches done is the next one. As the flag is saved with the
    // group, a loaded run goes on where it stopped.
    const auto pendiente = std::find_if(grupos.begin(), grupos.end(),
                                        [](const auto& grupo) { return !grupo->caminosHechos; });
    if (pendiente == grupos.end()) {
        paso = PASO_FRENTES_REPARTIR;
        return;
    }
    TGrupoFrente& grupo = **pendiente;
    grupo.caminosHechos = true;
    // The marks stay only for this group's searches.
    CBloqueosTemporales bloqueos;
    (void)bloqueos.Init(&mundo->DarMapa());
    // These cells are closed to the searches so that paths go round them instead of through. The
    // list is read again for each group, so the caller must still supply it in this step, also
    // after loading.
    if (accesos.evitar) {
        CLista<TCelda> celdas;
        for (const TPuntoCasilla& celda : *accesos.evitar) {
            (void)celdas.Anyadir(TCelda{celda.x, celda.y});
        }
        bloqueos.BloquearPuntos(celdas);
    }
    for (size_t i = 0; i < puntos.size(); i++) {
        float tiempo = 0.0f;
        if (ClaseFrenteAdmiteAcceso(grupo.claseFrente, puntos[i].tipo) &&
            TiempoHasta(&bloqueos, grupo, puntos[i], &tiempo)) {
            // Stores the index rather than a pointer, which lets the candidate be saved and
            // loaded. A group that reaches no point keeps an empty list and ends up in no front.
            grupo.candidatos.push_back(TCandidatoFrente{puntos[i].tipo, tiempo, int32_t(i)});
        }
    }
    // Groups are handled in order, so when the last one is done the step can change now instead of
    // spending another call on finding nothing pending.
    if (pendiente + 1 == grupos.end()) {
        paso = PASO_FRENTES_REPARTIR;
    }
}

// Walking time from the group's centre to the point, written only when true is returned. A path of
// 120 at a slowest speed of 1.5 takes 80. A speed of zero gives the infinite time but still true,
// so the point remains a last choice.
bool CDistribuidorFrentes::TiempoHasta(CBloqueosTemporales* bloqueos, const TGrupoFrente& grupo,
                                       const TPuntoFrente& punto, float* tiempo) const {
    const TClaseMovimiento& clase = grupo.clase;
    const TVector2D destino = CrearVector2D(punto.x, punto.z);
    // Tested before the path search, which has no limit on its effort and would be wasted on a
    // point the group cannot stand on.
    if (!mundo->DarMapa().EsPuntoTransitable(destino, clase.mascaraCasilla, clase.mascaraTerreno,
                                             clase.variante != 0)) {
        return false;
    }
    CListaPuntos camino;
    if (!bloqueos->BuscarCamino(grupo.centro, destino, &camino, clase.mascaraCasilla,
                                clase.mascaraTerreno, clase.variante, kSinTopeBusqueda, nullptr,
                                0)) {
        return false;
    }
    // Smoothing repeats until it reports nothing more to do, because the length is measured on the
    // final path.
    while (bloqueos->SuavizarCamino(&camino, clase.mascaraCasilla, clase.mascaraTerreno,
                                    clase.variante != 0)) {
    }
    *tiempo = grupo.velocidadMinima > 0.0f ? LongitudCamino(&camino) / grupo.velocidadMinima
                                           : kTiempoInfinito;
    return true;
}

// --- step 2 ---

bool CDistribuidorFrentes::MejorCandidato(float potenciaTotal, size_t* grupo,
                                          const TCandidatoFrente** mejor) const {
    // Meaningless until a first candidate is taken; the null test on *mejor below guards it.
    float costeMejor = 0.0f;
    *mejor = nullptr;
    for (size_t g = 0; g < grupos.size(); g++) {
        for (const TCandidatoFrente& candidato : grupos[g]->candidatos) {
            // With no power at all the time alone decides; a point that already has all of it
            // is the dearest there is.
            const float libre =
                potenciaTotal > 0.0f
                    ? 1.0f - puntos[size_t(candidato.indicePunto)].potenciaAsignada / potenciaTotal
                    : 1.0f;
            const float coste = libre > 0.0f ? candidato.tiempo / libre : kTiempoInfinito;
            // The first candidate is taken whatever its cost, so even one of infinite time can be
            // chosen. On equal cost the earlier one stays, which makes the order of groups and
            // points decide ties.
            if (!*mejor || coste < costeMejor) {
                costeMejor = coste;
                *mejor = &candidato;
                *grupo = g;
            }
        }
    }
    return *mejor != nullptr;
}

// Greedy sharing: the cheapest pair of group and point is fixed, then costs are worked out again.
// Say A has power 60 and B 40, A reaches P in 10, and B reaches P in 12 and Q in 25. A takes P
// first, leaving it 0.4 free; B would now pay 12 / 0.4 = 30 there, so it goes to Q.
void CDistribuidorFrentes::Repartir() {
    // Summed before any group is removed, so that the shares are measured against the same total
    // throughout.
    float potenciaTotal = 0.0f;
    for (const auto& grupo : grupos) {
        potenciaTotal += float(PotenciaListaHandles(&grupo->tropas, mundo));
    }
    std::vector<std::unique_ptr<TFrente>> pendientes;
    size_t indiceGrupo = 0;
    const TCandidatoFrente* mejor = nullptr;
    while (MejorCandidato(potenciaTotal, &indiceGrupo, &mejor)) {
        TGrupoFrente& grupo = *grupos[indiceGrupo];
        TPuntoFrente& punto = puntos[size_t(mejor->indicePunto)];
        punto.potenciaAsignada += float(PotenciaListaHandles(&grupo.tropas, mundo));
        auto frente = std::make_unique<TFrente>();
        for (auto* nodo = grupo.tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)frente->tropas.Anyadir(nodo->elemento);
        }
        frente->centro = grupo.centro;
        frente->punto = CrearVector2D(punto.x, punto.z);
        frente->indicePunto = mejor->indicePunto;
        pendientes.push_back(std::move(frente));
        // Must come last in the loop: `grupo` and `mejor` both refer into the group destroyed
        // here.
        grupos.erase(grupos.begin() + std::ptrdiff_t(indiceGrupo));
    }
    // Only groups without candidates are left by now; their troops are in no front.
    grupos.clear();
    frentes.clear();
    FusionarFrentes(&pendientes);
    puntos.clear();
    paso = PASO_FRENTES_COMPLETO;
}

// Joins fronts that share a point and lie close together, directly or through others. With centres
// at x = 0, 20 and 10, the first pass joins only the third to the first; the second pass then
// reaches 20 from 10. The joined front keeps the centre and point of the first.
void CDistribuidorFrentes::FusionarFrentes(std::vector<std::unique_ptr<TFrente>>* pendientes) {
    for (size_t i = 0; i < pendientes->size(); i++) {
        std::unique_ptr<TFrente>& frente = (*pendientes)[i];
        if (!frente) {
            continue;
        }
        // A front reaches as far as any of its groups, so one that grew may take a front it
        // could not reach before: passes repeat until one merges nothing.
        std::vector<TVector2D> centros{frente->centro};
        bool fusionado = true;
        while (fusionado) {
            fusionado = false;
            // Starting after i is enough, since earlier entries have already been moved out or
            // absorbed.
            for (size_t j = i + 1; j < pendientes->size(); j++) {
                std::unique_ptr<TFrente>& otro = (*pendientes)[j];
                if (otro && otro->indicePunto == frente->indicePunto &&
                    AlcanzaCentro(centros, otro->centro)) {
                    for (auto* nodo = otro->tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
                        (void)frente->tropas.Anyadir(nodo->elemento);
                    }
                    centros.push_back(otro->centro);
                    // Leaves a null in place instead of erasing, so the positions both loops rely
                    // on do not shift.
                    otro.reset();
                    fusionado = true;
                }
            }
        }
        frentes.push_back(std::move(frente));
    }
}

// --- the record ---

int CDistribuidorFrentes::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // One routine both saves and loads, so the order of the calls is the record's layout and
    // changing it breaks existing records. After a failure the remaining steps are skipped.
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        End();
        mundo = contexto->DarMundo();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &paso);
    SaltarBloqueSiOk(archivo, &resultado);
    SerializarSiOkLista(archivo, &resultado, &tropas);
    SaltarBloqueSiOk(archivo, &resultado);
    if (resultado == 0) {
        resultado = SerializarVectorRegistros(
            archivo, &grupos, kBytesGrupo,
            [&](TGrupoFrente* grupo) { return SerializarGrupo(archivo, grupo); });
    }
    SaltarBloqueSiOk(archivo, &resultado);
    int32_t numPuntos = int32_t(puntos.size());
    SerializarSiOk32(archivo, contexto, &resultado, &numPuntos);
    if (resultado == 0 && cargando) {
        // The count comes from the archive, so it is checked against the least size of a point
        // before memory is taken for it.
        if (!CuentaLegible(archivo, numPuntos, kBytesPunto)) {
            resultado = 1;
        } else {
            puntos.reserve(32);
            puntos.assign(size_t(numPuntos), TPuntoFrente{});
        }
    }
    for (TPuntoFrente& punto : puntos) {
        if (resultado == 0) resultado = SerializarPunto(archivo, &punto);
    }
    SaltarBloqueSiOk(archivo, &resultado);
    if (resultado == 0) {
        resultado = SerializarVectorRegistros(
            archivo, &frentes, kBytesFrente,
            [&](TFrente* frente) { return SerializarFrente(archivo, frente); });
    }
    SaltarBloqueSiOk(archivo, &resultado);
    if (cargando) {
        // Set before the check because End does nothing while inactive; otherwise a failed load
        // would leave half-read lists behind.
        activo = true;
        if (resultado != 0 || !CargaValida()) {
            End();
            return 1;
        }
    }
    return resultado;
}

int CDistribuidorFrentes::SerializarGrupo(CArchivo* archivo, TGrupoFrente* grupo) {
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &grupo->clase.mascaraCasilla);
    SerializarSiOk32(archivo, nullptr, &resultado, &grupo->clase.mascaraTerreno);
    // Stored as a flag, so any non-zero value becomes 1, in the group being saved as well as in a
    // loaded one.
    bool grande = grupo->clase.variante != 0;
    SerializarBoolsSiOk(archivo, &resultado, {&grande});
    grupo->clase.variante = grande ? 1 : 0;
    SerializarFinitosSiOk(archivo, &resultado,
                          {&grupo->centro.x, &grupo->centro.z, &grupo->velocidadMinima});
    SerializarSiOk32(archivo, nullptr, &resultado, &grupo->claseFrente);
    SerializarBoolsSiOk(archivo, &resultado, {&grupo->caminosHechos});
    SerializarSiOkLista(archivo, &resultado, &grupo->tropas);
    int32_t cuenta = int32_t(grupo->candidatos.size());
    SerializarSiOk32(archivo, nullptr, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesCandidato)) {
            return 1;
        }
        grupo->candidatos.assign(size_t(cuenta), TCandidatoFrente{});
    }
    for (TCandidatoFrente& candidato : grupo->candidatos) {
        SerializarSiOk32(archivo, nullptr, &resultado, &candidato.tipo);
        SerializarFinitosSiOk(archivo, &resultado, {&candidato.tiempo});
        SerializarSiOk32(archivo, nullptr, &resultado, &candidato.indicePunto);
    }
    return resultado;
}

int CDistribuidorFrentes::SerializarPunto(CArchivo* archivo, TPuntoFrente* punto) {
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &punto->tipo);
    SerializarFinitosSiOk(archivo, &resultado,
                          {&punto->x, &punto->z, &punto->valor, &punto->potenciaAsignada});
    return resultado;
}

int CDistribuidorFrentes::SerializarFrente(CArchivo* archivo, TFrente* frente) {
    int resultado = 0;
    SerializarSiOkLista(archivo, &resultado, &frente->tropas);
    SerializarFinitosSiOk(archivo, &resultado,
                          {&frente->centro.x, &frente->centro.z, &frente->punto.x,
                           &frente->punto.z});
    SerializarSiOk32(archivo, nullptr, &resultado, &frente->indicePunto);
    return resultado;
}

// Checks what the later steps use without checking: a known step, a world, and candidate indices
// inside the point array, which MejorCandidato reads directly. Front indices are not compared with
// the points, since a finished run has fronts but an empty point array.
bool CDistribuidorFrentes::CargaValida() const {
    if (paso < PASO_FRENTES_AGRUPAR || paso > PASO_FRENTES_COMPLETO || !mundo) {
        return false;
    }
    for (const auto& grupo : grupos) {
        if (grupo->claseFrente < 0 || grupo->claseFrente >= kNumTiposAccesoFrente) {
            return false;
        }
        for (const TCandidatoFrente& candidato : grupo->candidatos) {
            if (candidato.indicePunto < 0 || size_t(candidato.indicePunto) >= puntos.size()) {
                return false;
            }
        }
    }
    return true;
}
