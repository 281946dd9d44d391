/*
 * Sorts idle troops into battalions and loners and keeps a table from troop handle to battalion,
 * null for a loner. Preparar builds all three from the troops held; afterwards TropaAnyadida and
 * TropaQuitada change them one troop at a time. The battalions are owned by `grupos` and the table
 * only borrows their addresses, so it is emptied or rebuilt when that list is replaced. Init has
 * to come before Preparar, which adds to the lists without emptying them.
 */
#include "ai/objectives/ObjetivoGestionLibres.h"

#include <algorithm>
#include <list>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/BuscadorCasillas.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Troops closer than this (and, by path, nearer than this) wait together.
constexpr float kDistanciaGrupo2 = 49.0f;
// A troop arriving closer than this to a waiting troop joins it.
constexpr float kDistanciaUnion2 = 256.0f;
// The move to the troop joined: run, in formation.
constexpr uint32_t kOpcionesUnion = 17;
// A path search without a step limit.
constexpr uint32_t kSinLimitePasos = 0xFFFFFFFFu;

}  // namespace

CObjetivoGestionLibres::~CObjetivoGestionLibres() { CObjetivoGestionLibres::End(); }

int CObjetivoGestionLibres::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = CObjetivo::Init(nuevoCerebro);
    grupos.clear();
    solitarias.clear();
    tabla.Init();
    return resultado;
}

void CObjetivoGestionLibres::End() {
    // Makes a second End harmless, as when the destructor runs after an explicit one.
    if (!EstaActivo()) {
        return;
    }
    for (const auto& grupo : grupos) {
        grupo->End();
    }
    grupos.clear();
    solitarias.clear();
    // The table points at the groups just freed.
    tabla.Init();
    CObjetivo::End();
}

void CObjetivoGestionLibres::Update() {
    CObjetivo::Update();
    for (const auto& grupo : grupos) {
        grupo->Update();
    }
}

void CObjetivoGestionLibres::Preparar() {
    // TropaAnyadida places arrivals only in this state and substate.
    PonerEstado(E_BASE_RUN);
    PonerSubEstado(E_SUB_BASE_RUN);
    FormarGrupos();
    // Must follow FormarGrupos, since the table is filled from the groups and loners it leaves.
    ReconstruirTabla();
}

void CObjetivoGestionLibres::Comenzar() {
    for (const auto& grupo : grupos) {
        grupo->Esperar(false);
        grupo->IniciarAccion();
    }
}

// Distances are compared squared: 49 stands for 7. The straight distance is tested first, so a
// path is searched only for members already within it. A near member whose path is too long, such
// as one behind a wall, does not count, but a later member still may.
bool CObjetivoGestionLibres::CercaDeGrupo(const CTropa& tropa,
                                          const std::vector<int32_t>& miembros) const {
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(&tropa, &clase);
    CBuscadorCasillas buscador;
    (void)buscador.Init(&DarMundo()->DarMapa());
    const TVector2D posicion = tropa.DarPosicion2D();
    for (int32_t idMiembro : miembros) {
        const CTropa* miembro = DarTropa(DarMundo(), idMiembro);
        if (!miembro || DistanciaPlano2(posicion, miembro->DarPosicion2D()) >= kDistanciaGrupo2) {
            continue;
        }
        // No path between them (a member on ground the troop cannot enter among others) still
        // counts them near: they stand within reach of each other.
        CListaPuntos camino;
        if (!buscador.BuscarCamino(posicion, miembro->DarPosicion2D(), &camino,
                                   clase.mascaraCasilla, clase.mascaraTerreno, clase.variante,
                                   false, kSinLimitePasos, nullptr) ||
            LongitudCaminoCuadrado(&camino) < kDistanciaGrupo2) {
            return true;
        }
    }
    return false;
}

// The troops are added only after the battalion's Init succeeds. The caller owns the result and
// must store it before mapping troops to it for good.
std::unique_ptr<CBatallon> CObjetivoGestionLibres::NuevoGrupo(const CLista<int32_t>& ids) const {
    auto grupo = std::make_unique<CBatallon>();
    CCerebroIA* cerebro = DarCerebro();
    if (grupo->Init(DarMundo(), cerebro, cerebro ? cerebro->DarCivilizacion() : nullptr) != 0) {
        return nullptr;
    }
    grupo->AnyadirTropas(&ids);
    return grupo;
}

// Takes the first troop left as a seed and grows a cluster around it until no other troop is near
// any member. Each troop leaves the working copy once, so clusters never share one. Handles with
// no live troop are dropped.
void CObjetivoGestionLibres::FormarGrupos() {
    std::list<int32_t> copia(DarTropas().begin(), DarTropas().end());
    while (!copia.empty()) {
        const int32_t primera = copia.front();
        copia.pop_front();
        if (!DarTropa(DarMundo(), primera)) {
            continue;
        }
        std::vector<int32_t> cumulo = {primera};
        for (auto it = copia.begin(); it != copia.end();) {
            const CTropa* tropa = DarTropa(DarMundo(), *it);
            if (tropa && CercaDeGrupo(*tropa, cumulo)) {
                cumulo.push_back(*it);
                // The scan starts over because a troop rejected earlier may be near the new
                // member. With troops at 0, 12 and 6 on a line, 12 is rejected against 0, 6 joins,
                // and the second pass takes 12 through 6. A cluster can thus stretch well beyond
                // 7.
                copia.erase(it);
                it = copia.begin();
            } else {
                ++it;
            }
        }
        if (cumulo.size() < 2) {
            solitarias.push_back(primera);
            continue;
        }
        CLista<int32_t> ids;
        for (int32_t idTropa : cumulo) {
            (void)ids.Anyadir(idTropa);
        }
        if (std::unique_ptr<CBatallon> grupo = NuevoGrupo(ids)) {
            grupos.push_back(std::move(grupo));
        }
    }
}

void CObjetivoGestionLibres::Mapear(int32_t idTropa, CBatallon* grupo) {
    // A troop already in the table keeps its entry.
    (void)tabla.Insertar(uint32_t(idTropa), grupo);
}

// Groups go in before loners, and Mapear keeps the first entry, so a handle found in both would
// map to its group.
void CObjetivoGestionLibres::ReconstruirTabla() {
    tabla.Init();
    for (const auto& grupo : grupos) {
        CLista<int32_t> ids;
        grupo->DarTropas(&ids, nullptr, 0, 0, 0, 0);
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            Mapear(nodo->elemento, grupo.get());
        }
    }
    for (int32_t idTropa : solitarias) {
        Mapear(idTropa, nullptr);
    }
}

// `distancia2` is both limit and result: it comes in as the best squared distance so far and is
// lowered only when a closer candidate is found. Passing the same variable over several lists
// gives the nearest of them all. With 100 already found, a candidate at 144 is ignored and one at
// 81 lowers it to 81. On -1 it is unchanged.
int32_t CObjetivoGestionLibres::MasCercana(const CTropa& tropa,
                                           const std::vector<int32_t>& candidatas,
                                           float* distancia2) const {
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(&tropa, &clase);
    const CMapaLogico& mapa = DarMundo()->DarMapa();
    int32_t mejor = -1;
    for (int32_t idCandidata : candidatas) {
        const CTropa* candidata = DarTropa(DarMundo(), idCandidata);
        if (!candidata || candidata == &tropa) {
            continue;
        }
        const float d2 = DistanciaPlano2(tropa.DarPosicion2D(), candidata->DarPosicion2D());
        if (d2 < kDistanciaUnion2 && d2 < *distancia2 &&
            mapa.EsPuntoTransitable(candidata->DarPosicion2D(), clase.mascaraCasilla,
                                    clase.mascaraTerreno, clase.variante != 0)) {
            *distancia2 = d2;
            mejor = idCandidata;
        }
    }
    return mejor;
}

// Looks for company among the groups first and among the loners only if no group member qualifies,
// so a group member at 15 wins over a loner at 3. The answer is true on every path, including
// before the objective runs, when nothing is placed here.
bool CObjetivoGestionLibres::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    CTropa* tropa = DarTropa(DarMundo(), idTropa);
    if (GetEstado() != E_BASE_RUN || DarSubEstado() != E_SUB_BASE_RUN || !tropa) {
        return true;
    }
    float mejor2 = kDistanciaUnion2;
    int32_t miembro = -1;
    CBatallon* grupoMiembro = nullptr;
    for (const auto& grupo : grupos) {
        CLista<int32_t> ids;
        grupo->DarTropas(&ids, nullptr, 0, 0, 0, 0);
        std::vector<int32_t> miembros;
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            miembros.push_back(nodo->elemento);
        }
        const int32_t cercano = MasCercana(*tropa, miembros, &mejor2);
        // A hit here is strictly closer than those of the groups before it, since mejor2 carries
        // over, so the last hit is the nearest. On a tie the earlier group stays.
        if (cercano != -1) {
            miembro = cercano;
            grupoMiembro = grupo.get();
        }
    }
    if (grupoMiembro) {
        (void)tropa->Mover(DarTropa(DarMundo(), miembro)->DarPosicion2D(), kOpcionesUnion, -1);
        grupoMiembro->AnyadirTropa(idTropa);
        Mapear(idTropa, grupoMiembro);
        return true;
    }
    // Reached only without a group hit, so mejor2 still holds the full limit of 256, which is 16
    // squared.
    const int32_t solitaria = MasCercana(*tropa, solitarias, &mejor2);
    if (solitaria == -1) {
        solitarias.push_back(idTropa);
        Mapear(idTropa, nullptr);
        return true;
    }
    CLista<int32_t> pareja;
    (void)pareja.Anyadir(idTropa);
    (void)pareja.Anyadir(solitaria);
    std::unique_ptr<CBatallon> grupo = NuevoGrupo(pareja);
    // Without a battalion the newcomer waits alone, and the loner it would have joined keeps its
    // place in the list and the table.
    if (!grupo) {
        solitarias.push_back(idTropa);
        Mapear(idTropa, nullptr);
        return true;
    }
    grupo->Esperar(false);
    grupo->IniciarAccion();
    (void)tropa->Mover(DarTropa(DarMundo(), solitaria)->DarPosicion2D(), kOpcionesUnion, -1);
    // The loner now waits in the group: it leaves the loners and maps to its group, so it is
    // offered once and its group is made again when it leaves.
    std::erase(solitarias, solitaria);
    (void)tabla.Quitar(uint32_t(solitaria));
    // Has to come after the removal from the table: Mapear would otherwise leave the loner's null
    // entry in place.
    Mapear(solitaria, grupo.get());
    Mapear(idTropa, grupo.get());
    // Moving the pointer leaves the battalion at the same address, so the entries just mapped stay
    // valid.
    grupos.push_back(std::move(grupo));
    return true;
}

// Rebuilds the battalion inside the same object instead of making a new one, so the table entries
// of the troops that stay still point at it. A loner or an unknown troop yields no group and ends
// here.
void CObjetivoGestionLibres::TropaQuitada(int32_t idTropa) {
    CBatallon* grupo = nullptr;
    (void)tabla.Quitar(uint32_t(idTropa), &grupo);
    if (!grupo) {
        return;
    }
    CLista<int32_t> ids;
    // The members are copied out before End, because the group is then started afresh and filled
    // from this copy.
    grupo->DarTropas(&ids, nullptr, 0, 0, 0, 0);
    grupo->End();
    CLista<int32_t> restantes;
    for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento != idTropa) {
            (void)restantes.Anyadir(nodo->elemento);
        }
    }
    CCerebroIA* cerebro = DarCerebro();
    if (grupo->Init(DarMundo(), cerebro, cerebro ? cerebro->DarCivilizacion() : nullptr) != 0) {
        return;
    }
    grupo->AnyadirTropas(&restantes);
    grupo->Esperar(false);
    grupo->IniciarAccion();
}

// Adds to the list without clearing it, so entries already there stay.
void CObjetivoGestionLibres::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    for (int32_t idTropa : solitarias) {
        if (CTropa* tropa = DarTropa(DarMundo(), idTropa)) {
            lista->push_back({tropa, 0.0f});
        }
    }
    for (const auto& grupo : grupos) {
        const CAccionBatallon* accion = grupo->DarAccion();
        if (accion && accion->EstaCombatiendo()) {
            continue;
        }
        CLista<int32_t> ids;
        grupo->DarTropas(&ids, nullptr, 0, 0, 0, 0);
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (CTropa* tropa = DarTropa(DarMundo(), nodo->elemento)) {
                lista->push_back({tropa, 0.0f});
            }
        }
    }
}

// The layout is the group count, the groups, a block skip, the loner count, their handles and
// another skip. Reading and writing share this order, so a change to one side must be made to
// both.
int CObjetivoGestionLibres::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    int32_t cuenta = int32_t(grupos.size());
    if (resultado == 0 && !SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    if (resultado == 0 && archivo->Escribiendo()) {
        for (const auto& grupo : grupos) {
            SerializarObjetoSiOk(archivo, contexto, &resultado, grupo.get());
        }
    } else if (resultado == 0) {
        // A load replaces the groups held, so these are ended before they are freed.
        for (const auto& grupo : grupos) {
            grupo->End();
        }
        grupos.clear();
        for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
            auto grupo = std::make_unique<CBatallon>();
            resultado = grupo->Serializar(archivo, contexto);
            if (resultado == 0) {
                grupos.push_back(std::move(grupo));
            } else {
                // A partly read group never enters the list, so it is ended here before it is
                // freed.
                grupo->End();
            }
        }
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    int32_t numSolitarias = int32_t(solitarias.size());
    if (resultado == 0 && !SerializarCuenta(archivo, &resultado, &numSolitarias)) {
        return resultado;
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The count comes from the archive, so it is checked at 4 bytes per handle before the
        // vector is sized by it.
        if (!CuentaLegible(archivo, numSolitarias, 4)) {
            return 1;
        }
        // The -1 values only make room; the loop below, shared with saving, overwrites them from
        // the archive.
        solitarias.assign(size_t(numSolitarias), -1);
    }
    for (int32_t& idTropa : solitarias) {
        SerializarSiOk32(archivo, contexto, &resultado, &idTropa);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The table is not saved because it holds addresses; it is made again from the groups and
        // loners just read.
        ReconstruirTabla();
    }
    return resultado;
}
