/*
 * Computes figures over lists of troops and splits, sorts or groups such lists. The lists come as
 * troop ids, troop pointers or troop-weight pairs, and small visitor templates hide the
 * difference: ids are looked up in the world at each visit and dead ones skipped, while null
 * pointers are left out. Power, movement class and mean position are then written once and reused
 * by the public overloads. Distances are compared squared, which gives the same order without a
 * square root. Points can also be gathered into clusters, whose lists the caller must release.
 */
#include "ai/analysis/ListasTropas.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/groups/Batallon.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ConsultasMundo.h"

namespace {

// A troop is close enough to its destination within this squared distance (5 cells).
constexpr float kDistancia2CercaDestino = 25.0f;

// The troop of an item of a troop list or of a pair list.
CTropa* TropaDe(CTropa* tropa) { return tropa; }
CTropa* TropaDe(const TTropaPeso& par) { return par.tropa; }

// Visits the live troops of the ids, in order.
template <class F>
void RecorrerTropasVivas(const CLista<int32_t>* handles, CMundo* mundo, F visitar) {
    // A null list visits nothing. Each id is resolved at the moment of its visit, so no troop
    // pointer is kept between calls.
    for (auto* nodo = handles ? handles->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            visitar(tropa);
        }
    }
}

// Visits the troops of a troop or pair list, in order, null ones left out.
template <class T, class F>
void RecorrerTropas(const CLista<T>* lista, F visitar) {
    // The two TropaDe overloads let this one loop serve both plain troop lists and pair lists.
    for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = TropaDe(nodo->elemento)) {
            visitar(tropa);
        }
    }
}

// Powers of large types summed over a list would pass the 32-bit range: the sum stops at its
// ends instead of wrapping.
int32_t SumarPotencia(int32_t suma, int32_t potencia) {
    // The sum is made in 64 bits, where two 32-bit values cannot overflow. For example 2147483000
    // + 1000 gives 2147484000, which is cut to 2147483647.
    const int64_t total = int64_t(suma) + int64_t(potencia);
    if (total > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (total < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return int32_t(total);
}

// Joins the troop's class to the total by OR, so masks 1 and 4 give 5. A troop whose class cannot
// be read adds nothing.
void SumarClase(const CTropa* tropa, TClaseMovimiento* clase) {
    TClaseMovimiento suya;
    if (DarClaseMovimientoTropa(tropa, &suya)) {
        clase->mascaraCasilla |= suya.mascaraCasilla;
        clase->mascaraTerreno |= suya.mascaraTerreno;
        clase->variante |= suya.variante;
    }
}

float Distancia2(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

template <class T>
int32_t PotenciaDeLista(const CLista<T>* lista) {
    int32_t suma = 0;
    RecorrerTropas(lista, [&](const CTropa* tropa) {
        suma = SumarPotencia(suma, PotenciaTropa(tropa));
    });
    return suma;
}

// The class is reset before the union, so bits the caller left in it do not mix with the result,
// and an empty list yields the default class.
template <class T>
void ClaseDeLista(const CLista<T>* lista, TClaseMovimiento* clase) {
    *clase = TClaseMovimiento{};
    RecorrerTropas(lista, [&](const CTropa* tropa) { SumarClase(tropa, clase); });
}

// The positions of the troops that recorrer visits, summed and divided by the list's count.
// Troops it leaves out (dead ids, null items) count with the origin; (0, 0) for no entry.
template <class F>
void Media(int32_t num, F recorrer, TVector2D* centro) {
    if (!centro) {
        return;
    }
    *centro = TVector2D{};
    // Leaves the centre at (0, 0) and avoids a division by zero.
    if (num <= 0) {
        return;
    }
    // The caller supplies the walk and receives the adding function, which lets id lists and
    // pointer lists share this mean.
    recorrer([&](const CTropa* tropa) {
        centro->x += tropa->DarPosicion2D().x;
        centro->z += tropa->DarPosicion2D().z;
    });
    centro->x /= float(num);
    centro->z /= float(num);
}

template <class T>
void CentroDeLista(const CLista<T>* lista, TVector2D* centro) {
    Media(
        lista ? lista->DarNumElementos() : 0,
        [&](auto visitar) { RecorrerTropas(lista, visitar); }, centro);
}

// The null check comes before the name is read, so a pair without a troop matches no type.
bool TieneTipo(const TTropaPeso& par, const char* tipo) {
    return par.tropa && std::strcmp(par.tropa->DarNombreTipo(), tipo) == 0;
}

// Whether the point lies closer than the distance whose square is given to a point of the list.
bool CercaDeAlguno(const TVector2D& punto, const CLista<TVector2D>& lista, float distancia2) {
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Strictly less: with a squared limit of 25, points exactly 5 apart are not neighbours.
        if (Distancia2(punto, nodo->elemento) < distancia2) {
            return true;
        }
    }
    return false;
}

// Moves into the cluster the first point of the work list near one of its members; false when
// none is.
bool UnirUnPunto(CLista<TVector2D>* trabajo, CLista<TVector2D>* grupo, float distancia2) {
    for (auto* nodo = trabajo->DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CercaDeAlguno(nodo->elemento, *grupo, distancia2)) {
            // The point is added to the cluster before it leaves the work list, so a failed add
            // loses nothing: it stays there and can start a cluster of its own.
            if (!grupo->Anyadir(nodo->elemento)) {
                return false;
            }
            trabajo->QuitarNodo(nodo);
            // Returning at once matters, because the node the loop stands on has just been
            // removed.
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t PotenciaListaHandles(const CLista<int32_t>* handles, CMundo* mundo) {
    int32_t suma = 0;
    RecorrerTropasVivas(handles, mundo, [&](const CTropa* tropa) {
        suma = SumarPotencia(suma, PotenciaTropa(tropa));
    });
    return suma;
}

int32_t PotenciaListaTropas(const CLista<CTropa*>* tropas) { return PotenciaDeLista(tropas); }

int32_t PotenciaListaTropas(const CLista<TTropaPeso>* pares) { return PotenciaDeLista(pares); }

void DarClaseMovimientoListaTropas(const CLista<CTropa*>* tropas, TClaseMovimiento* clase) {
    if (clase) {
        ClaseDeLista(tropas, clase);
    }
}

// Unlike the overload for plain troops, a null list here leaves the class untouched instead of
// resetting it.
void DarClaseMovimientoListaTropas(const CLista<TTropaPeso>* pares, TClaseMovimiento* clase) {
    if (pares && clase) {
        ClaseDeLista(pares, clase);
    }
}

void DarClaseMovimientoListaHandles(const CLista<int32_t>* handles, CMundo* mundo,
                                    TClaseMovimiento* clase) {
    if (!clase) {
        return;
    }
    *clase = TClaseMovimiento{};
    RecorrerTropasVivas(handles, mundo, [&](const CTropa* tropa) { SumarClase(tropa, clase); });
}

void DarClaseMovimientoBatallon(const CBatallon* batallon, CMundo* mundo,
                                TClaseMovimiento* clase) {
    if (!clase) {
        return;
    }
    *clase = TClaseMovimiento{};
    if (!batallon) {
        return;
    }
    // Members are stored by id, so each is looked up in the world and those no longer alive are
    // passed over.
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento->idTropa)) {
            SumarClase(tropa, clase);
        }
    }
}

// Takes troops from the front of origen until their summed power reaches the target, and returns
// that sum. The last troop may overshoot: with powers 4, 5 and 3 and a target of 10, the sums run
// 4, 9, 12 and all three are taken. When the list runs out first, the result is below the target,
// so callers must compare it.
int32_t SeleccionarTropasPorPotencia(CLista<int32_t>* origen, CLista<int32_t>* salida,
                                     int32_t potencia, CMundo* mundo, const TVector2D* punto,
                                     bool mover, bool vaciar) {
    if (!origen || !salida) {
        return 0;
    }
    // Sorting reorders origen itself, even when mover is false, and makes the nearest troops the
    // first to be taken. Without a point the existing order decides.
    if (punto) {
        OrdenarTropasPorDistancia(origen, mundo, *punto);
    }
    if (vaciar) {
        salida->Vaciar();
    }
    int32_t suma = 0;
    // Tested after the sort and the emptying, so a target of zero or less still has both effects.
    if (potencia <= 0) {
        return 0;
    }
    auto* nodo = origen->DarCabeza();
    while (nodo && suma < potencia) {
        // The next node is read before the current one may be removed from origen.
        auto* siguiente = nodo->siguiente;
        const int32_t suya = PotenciaTropa(BuscarTropaViva(mundo, nodo->elemento));
        // An entry of power below 1 would not bring the sum nearer to the target; it is skipped
        // and stays in origen. The move below happens just when the add succeeded, so an id is not
        // dropped from both lists.
        if (suya >= 1 && salida->Anyadir(nodo->elemento)) {
            suma = SumarPotencia(suma, suya);
            if (mover) {
                origen->QuitarNodo(nodo);
            }
        }
        nodo = siguiente;
    }
    return suma;
}

// A simpler relative of the id version: it neither sorts, empties the output nor removes from the
// source.
int32_t SeleccionarTropasPorPotenciaDeLista(const CLista<CTropa*>* origen,
                                            CLista<CTropa*>* salida, int32_t potencia) {
    int32_t suma = 0;
    if (!salida) {
        return 0;
    }
    for (auto* nodo = origen ? origen->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        const int32_t suya = PotenciaTropa(nodo->elemento);
        if (suya > 0 && salida->Anyadir(nodo->elemento)) {
            suma = SumarPotencia(suma, suya);
            // The target is tested after a troop has been added, so even a target of 0 takes the
            // first troop that has power.
            if (suma >= potencia) {
                break;
            }
        }
    }
    return suma;
}

// Null items measure 0 and therefore sort to the front.
void OrdenarTropasPorDistancia(CLista<CTropa*>* tropas, const TVector2D& punto) {
    OrdenarListaIA(tropas, [&](const CTropa* tropa) { return Distancia2PuntoTropa(punto, tropa); });
}

void OrdenarTropasPorDistancia(CLista<int32_t>* handles, CMundo* mundo, const TVector2D& punto) {
    // Ids of no live troop go after every live one, all equal among themselves.
    OrdenarListaIA(handles, [&](int32_t id) {
        const CTropa* tropa = BuscarTropaViva(mundo, id);
        // Pairs compare by their first member before the second, so a live troop at squared
        // distance 900, (0, 900), still precedes a dead id, (1, 0).
        return tropa ? std::pair(0, Distancia2PuntoTropa(punto, tropa)) : std::pair(1, 0.0f);
    });
}

CTropa* BuscarTropaMasCercana(CMundo* mundo, const CLista<int32_t>* handles,
                              const TVector2D& punto) {
    CTropa* cercana = nullptr;
    float mejor = 0.0f;
    RecorrerTropasVivas(handles, mundo, [&](CTropa* tropa) {
        const float distancia2 = Distancia2PuntoTropa(punto, tropa);
        // The first live troop is accepted whatever its distance, so the starting value of mejor
        // does not matter. On a tie the earlier troop in the list stays. With no live troop the
        // result is null.
        if (!cercana || distancia2 < mejor) {
            cercana = tropa;
            mejor = distancia2;
        }
    });
    return cercana;
}

void CentroListaHandles(const CLista<int32_t>* handles, CMundo* mundo, TVector2D* centro) {
    Media(
        handles ? handles->DarNumElementos() : 0,
        [&](auto visitar) { RecorrerTropasVivas(handles, mundo, visitar); }, centro);
}

void CentroListaTropas(const CLista<CTropa*>* tropas, TVector2D* centro) {
    CentroDeLista(tropas, centro);
}

void CentroListaTropas(const CLista<TTropaPeso>* pares, TVector2D* centro) {
    CentroDeLista(pares, centro);
}

void RectanguloListaHandles(TRectangulo2D* rectangulo, const CLista<int32_t>* handles,
                            CMundo* mundo) {
    if (!rectangulo) {
        return;
    }
    // The limits start inverted so that the first live troop replaces them, given map positions
    // that are not negative. With no live troop they stay inverted and the width and depth come
    // out negative.
    float minX = FLT_MAX;
    float minZ = FLT_MAX;
    float maxX = -1.0f;
    float maxZ = -1.0f;
    RecorrerTropasVivas(handles, mundo, [&](const CTropa* tropa) {
        const TVector2D posicion = tropa->DarPosicion2D();
        minX = std::min(minX, posicion.x);
        minZ = std::min(minZ, posicion.z);
        maxX = std::max(maxX, posicion.x);
        maxZ = std::max(maxZ, posicion.z);
    });
    rectangulo->x0 = minX;
    rectangulo->z0 = minZ;
    // The added 1 counts the cell at both ends: troops at x 10 and 14 give a width of 5, and a
    // single troop gives 1.
    rectangulo->ancho = maxX - minX + 1.0f;
    rectangulo->fondo = maxZ - minZ + 1.0f;
}

// Averages the points and joins their classes by OR in a single pass. Either output may be null,
// and the returned count tells an empty list, whose centre is (0, 0), from a real mean at the
// origin.
int32_t CentroYClaseLista(const CLista<TPuntoClase>* puntos, TClaseMovimiento* clase,
                          TVector2D* centro) {
    TClaseMovimiento suma;
    TVector2D media{};
    const int32_t num = puntos ? puntos->DarNumElementos() : 0;
    for (auto* nodo = puntos ? puntos->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        media.x += nodo->elemento.punto.x;
        media.z += nodo->elemento.punto.z;
        suma.mascaraCasilla |= nodo->elemento.clase.mascaraCasilla;
        suma.mascaraTerreno |= nodo->elemento.clase.mascaraTerreno;
        suma.variante |= nodo->elemento.clase.variante;
    }
    if (num > 0) {
        media.x /= float(num);
        media.z /= float(num);
    }
    if (clase) {
        *clase = suma;
    }
    if (centro) {
        *centro = media;
    }
    return num;
}

float DistanciaTropas(const CTropa* a, const CTropa* b) {
    return std::sqrt(Distancia2Tropas(a, b));
}

// A missing troop gives 0, the same as two troops on one spot, so a caller that must tell them
// apart has to check for null first.
float Distancia2Tropas(const CTropa* a, const CTropa* b) {
    return a && b ? Distancia2(a->DarPosicion2D(), b->DarPosicion2D()) : 0.0f;
}

float Distancia2PuntoTropa(const TVector2D& punto, const CTropa* tropa) {
    return tropa ? Distancia2(punto, tropa->DarPosicion2D()) : 0.0f;
}

// Returns -1 when no id names a live troop, which the starting value of the maximum provides. The
// flag grande is set to true but not cleared here, so the caller must initialise it.
float DarRadioMaxListaHandles(const CLista<int32_t>* handles, CMundo* mundo, bool* grande) {
    float radio = -1.0f;
    RecorrerTropasVivas(handles, mundo, [&](const CTropa* tropa) {
        radio = std::max(radio, DarRadioTropa(tropa));
        if (grande && EsTropaGrande(tropa)) {
            *grande = true;
        }
    });
    return radio;
}

// The first live troop answers for the whole list; null when there is none.
CMapaLogico* DarMapaListaHandles(const CLista<int32_t>* handles, CMundo* mundo) {
    for (auto* nodo = handles ? handles->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            return tropa->DarMapa();
        }
    }
    return nullptr;
}

bool HayTropaViva(const CLista<int32_t>* handles, CMundo* mundo) {
    bool viva = false;
    RecorrerTropasVivas(handles, mundo, [&](const CTropa*) { viva = true; });
    return viva;
}

// True for a list with no live troop, since nothing contradicts the starting value. One troop
// outside the limit is enough to make it false.
bool TropasCercaDeDestino(CMundo* mundo, const CLista<int32_t>* handles) {
    bool cerca = true;
    RecorrerTropasVivas(handles, mundo, [&](const CTropa* tropa) {
        cerca = cerca && EstaTropaCercaDestino(tropa, kDistancia2CercaDestino);
    });
    return cerca;
}

void MarcarControlTropas(CMundo* mundo, const CLista<int32_t>* handles) {
    RecorrerTropasVivas(handles, mundo, [](CTropa* tropa) {
        CControlTropa& control = tropa->DarControl();
        // The bit is joined to the current flags, so the other control flags keep their values.
        control.PonerBanderasControl(control.DarBanderasControl() | CONTROL_REEMITIR_RUTA);
    });
}

void HandlesDeListaTropas(const CLista<CTropa*>* tropas, CLista<int32_t>* salida) {
    if (tropas && salida) {
        HandlesDeTropas(tropas, salida);
    }
}

void ResolverListaHandles(const CLista<int32_t>* handles, CLista<CTropa*>* salida,
                          CMundo* mundo) {
    if (salida) {
        HandlesATropas(handles, salida, mundo, true);
    }
}

// Both outputs are appended to, in source order. Either may be null, and its share is then
// dropped, which lets a caller ask for just one side.
void SepararTropasMarcadas(const CLista<CTropa*>* tropas, CLista<CTropa*>* marcadas,
                           CLista<CTropa*>* sinMarcar) {
    for (auto* nodo = tropas ? tropas->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        // A null item counts as unmarked and is passed on as null to sinMarcar.
        const bool marcada = tropa && (tropa->DarFlags() & FLAG_TROPA_ENTRANDO) != 0;
        CLista<CTropa*>* salida = marcada ? marcadas : sinMarcar;
        if (salida) {
            salida->Anyadir(tropa);
        }
    }
}

TTropaPeso BuscarEntePorTipo(const char* tipo, const CLista<TTropaPeso>* pares) {
    for (auto* nodo = pares && tipo ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (TieneTipo(nodo->elemento, tipo)) {
            return nodo->elemento;
        }
    }
    // The empty pair means not found. It cannot be confused with a match, because a match requires
    // a troop.
    return TTropaPeso{};
}

bool HayEntePorTipo(const CLista<TTropaPeso>* pares, const char* tipo) {
    return BuscarEntePorTipo(tipo, pares).tropa != nullptr;
}

// The result points into the list itself, so it holds just while that node stays there. The key is
// compared by address and is not dereferenced.
const TTropaPeso* BuscarPorClave(const CLista<TTropaPeso>* pares, const CTropa* clave) {
    for (auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.tropa == clave) {
            return &nodo->elemento;
        }
    }
    return nullptr;
}

// Zero does not count as positive, and the walk stops at the first hit.
bool HayValorPositivo(const CLista<TTropaPeso>* pares) {
    for (auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.peso > 0.0f) {
            return true;
        }
    }
    return false;
}

float MediaValores(const CLista<TTropaPeso>* pares, bool soloPositivos) {
    float suma = 0.0f;
    int32_t positivos = 0;
    for (auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        suma += nodo->elemento.peso;
        positivos += nodo->elemento.peso > 0.0f ? 1 : 0;
    }
    // Weights of zero add nothing and are left out of the divisor: 2, 4 and 0 have mean 6 / 2 = 3.
    // Without a positive weight the plain sum is returned, which avoids dividing by zero.
    return soloPositivos && positivos > 0 ? suma / float(positivos) : suma;
}

// Two points share a cluster when a chain of near points links them, even if they lie far apart.
// With distance 5 and x at 0, 4, 8 and 20, the seed 0 brings in 4, then 4 brings in 8, and 20
// forms a second cluster.
void AgruparPuntos(const CLista<TVector2D>* puntos, CGruposPuntos* grupos, float distancia) {
    if (!grupos) {
        return;
    }
    // Emptying drops the pointers without deleting the clusters, so a list filled by an earlier
    // call has to go through LiberarGruposPuntos first.
    grupos->Vaciar();
    CLista<TVector2D> trabajo;
    for (auto* nodo = puntos ? puntos->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        // Points are consumed from this copy as they join clusters, so the caller's list stays
        // intact.
        trabajo.Anyadir(nodo->elemento);
    }
    const float distancia2 = distancia * distancia;
    while (auto* semilla = trabajo.DarCabeza()) {
        auto* grupo = new (std::nothrow) CLista<TVector2D>;
        // If a cluster cannot be created or stored, it is freed and the grouping stops; the
        // clusters already finished remain in the output.
        if (!grupo || !grupos->Anyadir(grupo)) {
            delete grupo;
            return;
        }
        // The seed is copied into the cluster before its node is removed, as the node holds the
        // value. Removing it also shortens the work list on each round, so the outer loop ends.
        grupo->Anyadir(semilla->elemento);
        trabajo.QuitarNodo(semilla);
        // Each point that joins may bring others within reach: scan again until none joins.
        bool unido = true;
        while (unido) {
            unido = UnirUnPunto(&trabajo, grupo, distancia2);
        }
    }
}

// The clusters are owned through raw pointers, so each is deleted before the list is emptied.
// Emptying afterwards leaves no dangling pointers, and a second call finds nothing to free.
void LiberarGruposPuntos(CGruposPuntos* grupos) {
    if (!grupos) {
        return;
    }
    for (auto* nodo = grupos->DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    grupos->Vaciar();
}
