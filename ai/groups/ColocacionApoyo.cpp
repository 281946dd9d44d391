/*
 * Sends a group's centurions and medics to cells where they can stand during a fight. Troops are
 * listed by id; Paso then pairs them with contact clusters, paints on a grid how many members'
 * discs cover each cell, picks among the most covered cells by area influence and orders the
 * moves. Init must bind the area and make the grid first. The grid, its largest count and the two
 * chosen cells are shared scratch for one cluster at a time, so each step depends on the one
 * before it. Troops that no cluster took follow the group or keep away from the enemies.
 */
#include "ai/groups/ColocacionApoyo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ai/analysis/AreaBusqueda.h"
#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/CubetasArea.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/PlanMovimiento.h"
#include "ai/analysis/PosicionamientoCombate.h"  // CubetaDeCelda
#include "ai/groups/Batallon.h"
#include "ai/groups/GruposContacto.h"
#include "ai/groups/HuecoEnemigo.h"
#include "base/Archivo.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr float kLado = static_cast<float>(CColocacionApoyo::kLadoRejilla);
// The lowest finite float. As the starting best it loses to ordinary scores, negative ones
// included.
constexpr float kMenosInfinito = -3.4028235e38f;
// A support troop this close to its cell is left alone.
constexpr float kDistanciaLlegada2 = 1.0f;
// Window of the search for a group without ordinary fighters.
constexpr int32_t kVentanaSinLuchadores = 20;
// Saved bytes of a list entry: its presence byte and troop id.
constexpr int64_t kBytesEntradaLista = 5;

// Squared, so callers compare it with squared limits and no root is taken.
float Distancia2(const TVector2D& a, float x, float z) {
    const float dx = a.x - x;
    const float dz = a.z - z;
    return dx * dx + dz * dz;
}

// Cell (3, 7) gives (3.5, 7.5). Truncating that gives the cell back, which MoverApoyo relies on to
// compare destinations.
TVector2D CentroCasilla(int32_t x, int32_t z) {
    return CrearVector2D(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
}

// A point exactly on the cluster's edge counts as inside.
bool DentroDelGrupo(const TGrupoContacto& grupo, const TVector2D& punto) {
    return Distancia2(punto, grupo.centroX, grupo.centroZ) <= grupo.radio * grupo.radio;
}

// Some troop of the list stands within its radius + 1 of the cell's centre on both axes.
bool CubiertaPorTropa(const CLista<CTropa*>& tropas, int32_t x, int32_t z) {
    const TVector2D centro = CentroCasilla(x, z);
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D posicion = nodo->elemento->DarPosicion2D();
        // A troop of radius 1.5 reaches 2.5, so it blocks the cells whose centres lie in a square
        // 5 wide around it, not in a circle.
        const float alcance = DarRadioTropa(nodo->elemento) + 1.0f;
        if (std::fabs(posicion.x - centro.x) <= alcance &&
            std::fabs(posicion.z - centro.z) <= alcance) {
            return true;
        }
    }
    return false;
}

// The area's bucket of the cell forbids standing there: living grass the player knows of.
bool CeldaBloqueada(const CAreaCeldas& area, int32_t x, int32_t z) {
    const TCubeta* cubeta = CubetaDeCelda(&area, x, z);
    // A cell without a bucket counts as free.
    return cubeta && (cubeta->banderas & CUBETA_HIERBA) != 0;
}

}  // namespace

// Calling End first means that a failed Init leaves the object inactive with empty lists, whatever
// it held before. The group may be null: MoverSinGrupo tests it. Without a world Init still
// succeeds, but Paso then does nothing.
int CColocacionApoyo::Init(CAreaCeldas* nuevaArea, CBatallon* nuevoGrupo, CMundo* nuevoMundo) {
    End();
    reservado = 0;
    maximaCobertura = 0;
    casillaCenturion = casillaMedico = TCasilla{};
    if (!nuevaArea) {
        return 1;
    }
    area = nuevaArea;
    grupo = nuevoGrupo;
    mundo = nuevoMundo;
    rejillaEnUso = false;
    VaciarListas();
    if (rejilla.Init(kLadoRejilla, kLadoRejilla) != 0) {
        End();
        return 1;
    }
    // The clearing writes straight into the grid's memory, so it has to come after the allocation
    // has succeeded.
    LimpiarRejilla();
    activo = true;
    return 0;
}

// The bound pointers and the grid stay as they are. Paso checks the active flag before it touches
// any of them.
void CColocacionApoyo::End() {
    VaciarListas();
    activo = false;
}

void CColocacionApoyo::VaciarListas() {
    centuriones.Vaciar();
    medicos.Vaciar();
}

// The list keeps the id and not the entry or the troop, so a troop that dies later is simply not
// found when the id is looked up during the pass.
void CColocacionApoyo::AnyadirCenturion(const TEntradaTropa* entrada) {
    if (entrada) {
        (void)centuriones.Anyadir(entrada->id);
    }
}

void CColocacionApoyo::AnyadirMedico(const TEntradaTropa* entrada) {
    if (entrada) {
        (void)medicos.Anyadir(entrada->id);
    }
}

void CColocacionApoyo::QuitarTropa(int32_t id) {
    for (CLista<int32_t>* lista : {&centuriones, &medicos}) {
        // The search starts again from the head after each removal, because the found node is gone
        // by then; it ends when no listing is left.
        while (auto* nodo = lista->Buscar(id)) {
            lista->QuitarNodo(nodo);
        }
    }
}

// --- the pass ---

bool CColocacionApoyo::Paso(const THuecoEnemigo* huecos, int32_t numHuecos) {
    if (!activo || !mundo) {
        return true;
    }
    CGruposContacto* contactos = area->DarGruposContacto();
    if (contactos) {
        Asignar(centuriones, true);
        Asignar(medicos, false);
        // Each cluster is covered, given its cells and served before the next one, so that its
        // own support troops go to its own cells.
        for (const auto* nodo = contactos->DarGrupos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TGrupoContacto& grupoContacto = *nodo->elemento;
            // A cluster that got neither kind would paint a grid nobody uses.
            if (grupoContacto.centurion == -1 && grupoContacto.medico == -1) {
                continue;
            }
            LimpiarRejilla();
            // Tells the save that the grid holds counts worth writing; otherwise only the flag
            // itself is stored.
            rejillaEnUso = true;
            Cubrir(grupoContacto);
            ElegirCasillas(grupoContacto);
            MoverApoyos(grupoContacto);
        }
    }
    // Without contact clusters every listed troop comes through here and the loop below.
    for (const auto* nodo = centuriones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!contactos || !contactos->EsCenturionAsignado(nodo->elemento)) {
            MoverSinGrupo(nodo->elemento, huecos, numHuecos);
        }
    }
    for (const auto* nodo = medicos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!contactos || !contactos->EsMedicoAsignado(nodo->elemento)) {
            MoverSinGrupo(nodo->elemento, huecos, numHuecos);
        }
    }
    return true;
}

// Greedy: clusters choose in list order, each taking the nearest live troop still unmarked. With
// troops at squared distances 9 and 4 from the first cluster, it takes the second one and leaves
// the first for the next cluster, even if that one lies far away.
void CColocacionApoyo::Asignar(const CLista<int32_t>& tropas, bool sonCenturiones) {
    // Fresh marks for each kind, so that troops marked by an earlier use are free again. Within
    // this call a mark means that a cluster has already taken the troop.
    mundo->NuevaMarcaVisita();
    for (auto* nodo = area->DarGruposContacto()->DarGrupos().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        TGrupoContacto& grupoContacto = *nodo->elemento;
        // A reference into the cluster, so the assignment below is stored there, where Paso and
        // the move steps read it.
        int32_t& asignado = sonCenturiones ? grupoContacto.centurion : grupoContacto.medico;
        if (asignado != -1) {
            continue;
        }
        CTropa* mejor = nullptr;
        float mejorDistancia = 0.0f;
        for (const auto* candidato = tropas.DarCabeza(); candidato;
             candidato = candidato->siguiente) {
            CTropa* tropa = BuscarTropaViva(mundo, candidato->elemento);
            if (!tropa || tropa->EstaVisitado()) {
                continue;
            }
            const float distancia =
                Distancia2(tropa->DarPosicion2D(), grupoContacto.centroX, grupoContacto.centroZ);
            if (!mejor || distancia < mejorDistancia) {
                mejor = tropa;
                mejorDistancia = distancia;
            }
        }
        // No free live troop is left, so the later clusters could not get one either.
        if (!mejor) {
            return;
        }
        mejor->MarcarVisitado();
        asignado = mejor->DarHandle();
    }
}

void CColocacionApoyo::LimpiarRejilla() {
    // The elements are single bytes, so the number of cells is also the number of bytes.
    std::memset(rejilla.DarElementos(), 0, static_cast<size_t>(kLadoRejilla) * kLadoRejilla);
}

// Only live members inside the cluster's circle paint. If none does, the largest count stays 0 and
// every cell of the cleared grid equals it, so ElegirCasillas then considers the whole grid.
void CColocacionApoyo::Cubrir(const TGrupoContacto& grupoContacto) {
    maximaCobertura = 0;
    for (const auto* nodo = grupoContacto.miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (tropa && DentroDelGrupo(grupoContacto, tropa->DarPosicion2D())) {
            PintarDisco(grupoContacto, *tropa);
        }
    }
}

// Adds one to each cell of a disc around the troop, column by column outwards from its own column.
// The disc's size comes from the grid side alone: 32 * 0.25 - 0.6 = 7.4 cells.
void CColocacionApoyo::PintarDisco(const TGrupoContacto& grupoContacto, const CTropa& tropa) {
    const float f = kLado * 0.25f - 0.6f;
    if (f <= 0.0f) {
        return;
    }
    const TVector2D posicion = tropa.DarPosicion2D();
    const int32_t c0 = static_cast<int32_t>(posicion.x - grupoContacto.centroX + kLado * 0.5f);
    // Rows run against z: a troop 3 north of the centre in z lands at 16 - 3 = row 13.
    // ElegirCasillas undoes the same flip, so the two formulas must change together.
    const float y = kLado * 0.5f - (posicion.z - grupoContacto.centroZ);
    const int32_t r0 = static_cast<int32_t>(y);
    const float fraccion = y - static_cast<float>(r0);
    for (int32_t b = 0; static_cast<float>(b) < f; ++b) {
        const float bf = static_cast<float>(b);
        // Half the height of the column at distance b. With no fraction, b = 0 gives floor(7.9) -
        // 1 = 6, so 13 rows, and b = 7 gives floor(2.4 + 0.5) - 1 = 1, so 3 rows.
        const int32_t e =
            static_cast<int32_t>(std::floor(std::sqrt(f * f - bf * bf) + fraccion + 0.5f)) - 1;
        PintarColumna(c0 + b, r0 - e, r0 + e);
        // At b = 0 both sides are the same column, and painting it twice would count the troop
        // double there.
        if (b > 0) {
            PintarColumna(c0 - b, r0 - e, r0 + e);
        }
    }
}

void CColocacionApoyo::PintarColumna(int32_t columna, int32_t desde, int32_t hasta) {
    if (columna < 0 || columna >= kLadoRejilla) {
        return;
    }
    // Clipping matters for troops near the cluster's edge, whose discs can pass the grid's border.
    for (int32_t fila = std::max(desde, 0); fila <= std::min(hasta, kLadoRejilla - 1); ++fila) {
        ++rejilla[fila][columna];
        maximaCobertura = std::max<uint32_t>(maximaCobertura, rejilla[fila][columna]);
    }
}

// Scans the cells with the largest count and keeps the best influence for each kind. Comparisons
// are strict, so the first cell in row order wins a tie. The cells are map coordinates, with z
// kept in the casilla's y.
void CColocacionApoyo::ElegirCasillas(const TGrupoContacto& grupoContacto) {
    CTropa* centurion = BuscarTropaViva(mundo, grupoContacto.centurion);
    CTropa* medico = BuscarTropaViva(mundo, grupoContacto.medico);
    if (!centurion && !medico) {
        return;
    }
    // Cleared so that a cell chosen for the previous cluster cannot be used for this one; (0, 0)
    // stands for no cell.
    casillaCenturion = casillaMedico = TCasilla{};
    float mejorCenturion = kMenosInfinito;
    float mejorMedico = kMenosInfinito;
    // Either troop may be missing here. Its class is then not used, since the tests below ask for
    // the troop first.
    TClaseMovimiento claseCenturion;
    TClaseMovimiento claseMedico;
    (void)DarClaseMovimientoTropa(centurion, &claseCenturion);
    (void)DarClaseMovimientoTropa(medico, &claseMedico);
    CLista<CTropa*> ocupantes;
    ResolverListaHandles(&grupoContacto.enemigosCercanos, &ocupantes, mundo);
    const CMapaLogico& mapa = mundo->DarMapa();
    const float baseX = std::floor(grupoContacto.centroX);
    const float baseZ = std::floor(grupoContacto.centroZ);
    for (int32_t i = 0; i < kLadoRejilla; ++i) {
        for (int32_t j = 0; j < kLadoRejilla; ++j) {
            if (rejilla[i][j] != maximaCobertura) {
                continue;
            }
            // Back from grid to map. With the centre's floor at (100, 50), column 16 and row 16
            // give 100.5 and 50.5, which truncate to cell (100, 50); row 10 gives z 56.
            const int32_t x = static_cast<int32_t>(baseX + static_cast<float>(j) - kLado * 0.5f + 0.5f);
            const int32_t z =
                static_cast<int32_t>((kLado + 1.0f) * 0.5f + baseZ - static_cast<float>(i));
            if (!area->Contiene(x, z) || !DentroDelGrupo(grupoContacto, CentroCasilla(x, z))) {
                continue;
            }
            const float valor = area->DarInfluenciaCelda(x, z);
            const bool sirveCenturion = centurion && valor > 0.0f && valor > mejorCenturion;
            const bool sirveMedico = medico && valor > mejorMedico;
            // The score is tested first because the occupant test walks the whole list of nearby
            // enemies.
            if (!(sirveCenturion || sirveMedico) || CubiertaPorTropa(ocupantes, x, z) ||
                CeldaBloqueada(*area, x, z)) {
                continue;
            }
            // The centurion goes first, since the medic's test below needs his updated best. With
            // scores 5, 3 and 7 in scan order, all passable, he takes 5, the medic takes 3, and he
            // then moves on to 7. The 5 he gave up is not handed to the medic.
            if (centurion && valor > mejorCenturion &&
                mapa.EsCasillaTransitable(x, z, claseCenturion)) {
                casillaCenturion = {x, z};
                mejorCenturion = valor;
            }
            // Without a centurion there is no best of his to stay below.
            if (medico && valor > mejorMedico && (!centurion || valor < mejorCenturion) &&
                mapa.EsCasillaTransitable(x, z, claseMedico)) {
                casillaMedico = {x, z};
                mejorMedico = valor;
            }
        }
    }
}

// --- moves ---

void CColocacionApoyo::MoverApoyos(const TGrupoContacto& grupoContacto) {
    MoverApoyo(grupoContacto, grupoContacto.centurion, casillaCenturion);
    MoverApoyo(grupoContacto, grupoContacto.medico, casillaMedico);
}

void CColocacionApoyo::MoverApoyo(const TGrupoContacto& grupoContacto, int32_t id,
                                  const TCasilla& casilla) {
    CTropa* tropa = BuscarTropaViva(mundo, id);
    TEntradaTropa* entrada = tropa ? area->BuscarEntrada(id) : nullptr;
    // A cell left at (0, 0) means that no cell suited the troop.
    if (!entrada || (casilla.x == 0 && casilla.y == 0)) {
        return;
    }
    // The entry's stored destination is a cell centre such as 41.5, which truncates to 41, so an
    // unchanged cell compares equal.
    const bool cambiado = static_cast<int32_t>(entrada->destinoX) != casilla.x ||
                          static_cast<int32_t>(entrada->destinoZ) != casilla.y;
    const TVector2D destino = CentroCasilla(casilla.x, casilla.y);
    // Stored even when no order follows, so that the next pass can tell a new cell from the old
    // one.
    entrada->destinoX = destino.x;
    entrada->destinoZ = destino.z;
    // Already on the way to the same cell: a repeated order would restart the walk at every pass.
    if (!cambiado && !EstaTropaQuieta(tropa)) {
        return;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    if (Distancia2(posicion, destino.x, destino.z) <= kDistanciaLlegada2) {
        return;
    }
    const float radio2 = grupoContacto.radio * grupoContacto.radio;
    // For a radius of 8 this holds beyond the root of 65, about 8.06. It also means that the troop
    // is more than 1 from the centre, so the division by the length below cannot be by zero.
    if (Distancia2(posicion, grupoContacto.centroX, grupoContacto.centroZ) - radio2 > 1.0f) {
        // From outside, first to the cluster's edge.
        const TVector2D centro = CrearVector2D(grupoContacto.centroX, grupoContacto.centroZ);
        const TVector2D haciaTropa = posicion.Diferencia(centro);
        TVector2D borde = centro.Sumar(haciaTropa.Escalar(grupoContacto.radio / haciaTropa.Modulo()));
        TClaseMovimiento clase;
        (void)DarClaseMovimientoTropa(tropa, &clase);
        (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                            clase.variante != 0, mundo->DarMapa(), &borde);
        (void)tropa->Mover(borde, OPCION_CORRER, -1);
        return;
    }
    MoverPorCamino(grupoContacto, tropa, casilla);
}

// Walks inside the cluster along a searched path that goes round the nearby enemies, instead of
// one straight order. The attack is ended first and stays ended even if no path is found.
void CColocacionApoyo::MoverPorCamino(const TGrupoContacto& grupoContacto, CTropa* tropa,
                                      const TCasilla& casilla) {
    tropa->DarControl().TerminarAtaque(true);
    const float margen = grupoContacto.radio + 2.0f;
    TVentanaPlan ventana;
    // A radius of 8 gives a margin of 10: with the centre at 100.3 the window starts at 90 and is
    // 20 wide, so it holds the whole cluster and a little beyond.
    ventana.x0 = static_cast<int32_t>(grupoContacto.centroX - margen);
    ventana.z0 = static_cast<int32_t>(grupoContacto.centroZ - margen);
    ventana.ancho = ventana.fondo = 2 * static_cast<int32_t>(margen);
    CPlanEvitarTropas plan;
    CAreaBusqueda busqueda;
    if (plan.Init(mundo, &grupoContacto.enemigosCercanos, ventana) != 0 ||
        busqueda.Init(&mundo->DarMapa()) != 0) {
        return;
    }
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    const TVector2D posicion = tropa->DarPosicion2D();
    const TCelda inicio{static_cast<int32_t>(posicion.x), static_cast<int32_t>(posicion.z)};
    CLista<TCelda> camino;
    (void)busqueda.Buscar(inicio, TCelda{casilla.x, casilla.y}, &plan, clase, &camino, false);
    // A path of fewer than two cells leaves nowhere to go.
    if (camino.DarNumElementos() < 2) {
        return;
    }
    // The walk starts at the second cell, as the troop already stands in the first. Mover gives
    // the first leg and IrA the later ones, in path order.
    const auto* segunda = camino.DarCabeza()->siguiente;
    (void)tropa->Mover(CentroCasilla(segunda->elemento.x, segunda->elemento.z), OPCION_CORRER,
                       -1);
    for (const auto* nodo = segunda->siguiente; nodo; nodo = nodo->siguiente) {
        (void)tropa->IrA(CentroCasilla(nodo->elemento.x, nodo->elemento.z), -1);
    }
}

void CColocacionApoyo::MoverSinGrupo(int32_t id, const THuecoEnemigo* huecos, int32_t numHuecos) {
    CTropa* tropa = BuscarTropaViva(mundo, id);
    if (!tropa) {
        return;
    }
    TVector2D punto;
    if (grupo && grupo->NumTropasNormales() > 0) {
        // Without a mean position there is nothing to follow, and the troop keeps its present
        // order.
        if (!grupo->DarPosicionMedia(&punto, 0, 0, &id)) {
            return;
        }
        TClaseMovimiento clase;
        (void)DarClaseMovimientoTropa(tropa, &clase);
        (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                            clase.variante != 0, mundo->DarMapa(), &punto);
        (void)tropa->Mover(punto, 0, -1);
        return;
    }
    // No fighters to stand behind: as far from the enemies as a short walk allows.
    CLista<CTropa*> enemigos;
    // A null slot array leaves the list empty, and slots whose enemy is dead are skipped.
    for (int32_t i = 0; huecos && i < numHuecos; ++i) {
        if (CTropa* enemigo = BuscarTropaViva(mundo, huecos[i].idEnemigo)) {
            (void)enemigos.Anyadir(enemigo);
        }
    }
    (void)BuscarMejorCasillaAlcanzable(tropa, kVentanaSinLuchadores, enemigos, &punto);
    (void)tropa->Mover(punto, OPCION_CORRER, -1);
}

// --- save ---

int CColocacionApoyo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool leyendo = !archivo->Escribiendo();
    // A load first rebinds the pointers, because reading the lists looks each troop up in the
    // area. If the context has no world, the area's own is taken.
    if (leyendo) {
        End();
        area = contexto ? contexto->DarAreaCeldas() : nullptr;
        grupo = contexto ? contexto->DarBatallon() : nullptr;
        mundo = contexto ? contexto->DarMundo() : nullptr;
        if (!mundo && area) {
            mundo = area->DarMundo();
        }
        if (!area) {
            return 1;
        }
    }
    // The order of the steps is the saved layout, shared by writing and reading. Each step runs
    // only while the result is still 0.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &reservado);
    if (resultado == 0) {
        resultado = SerializarLista(archivo, &centuriones);
    }
    if (resultado == 0) {
        resultado = SerializarLista(archivo, &medicos);
    }
    if (resultado == 0) {
        resultado = SerializarRejilla(archivo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &maximaCobertura);
    for (int32_t* campo : {&casillaCenturion.x, &casillaCenturion.y, &casillaMedico.x,
                           &casillaMedico.y}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (leyendo) {
        // A failed load may have filled part of the lists; End empties them and leaves the object
        // inactive.
        if (resultado != 0) {
            End();
            return 1;
        }
        activo = true;
    }
    return resultado;
}

int CColocacionApoyo::SerializarLista(CArchivo* archivo, CLista<int32_t>* lista) {
    const bool leyendo = !archivo->Escribiendo();
    int32_t cuenta = lista->DarNumElementos();
    // The count is checked before the loop: 10 entries need at least 50 bytes still to be read.
    if (archivo->SerializarEntero(&cuenta) != 0 ||
        (leyendo && !CuentaLegible(archivo, cuenta, kBytesEntradaLista))) {
        return 1;
    }
    if (leyendo) {
        lista->Vaciar();
    }
    const auto* nodo = lista->DarCabeza();
    for (int32_t i = 0; i < cuenta; ++i) {
        bool presente = true;
        // Only writing follows the nodes. On a load the list has just been emptied, so the node is
        // null and must not be read.
        int32_t id = leyendo ? -1 : nodo->elemento;
        if (archivo->SerializarBool(&presente) != 0 ||
            (presente && archivo->SerializarEntero32(&id) != 0)) {
            return 1;
        }
        if (leyendo) {
            // Every listed troop has an entry in the fight area.
            if (!presente || !area->BuscarEntrada(id) || !lista->Anyadir(id)) {
                return 1;
            }
        } else {
            nodo = nodo->siguiente;
        }
    }
    return 0;
}

int CColocacionApoyo::SerializarRejilla(CArchivo* archivo) {
    if (archivo->SerializarBool(&rejillaEnUso) != 0) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    // A load may come to an object that never went through Init, so the grid is made here too.
    if (leyendo && rejilla.Init(kLadoRejilla, kLadoRejilla) != 0) {
        return 1;
    }
    if (!rejillaEnUso) {
        if (leyendo) {
            LimpiarRejilla();
        }
        return 0;
    }
    int32_t filas = kLadoRejilla;
    int32_t columnas = kLadoRejilla;
    // Writing stores both sides and passes the comparison unchanged; on a load they must match
    // before the counts are read as one block.
    if (archivo->SerializarEntero(&filas) != 0 || archivo->SerializarEntero(&columnas) != 0 ||
        filas != kLadoRejilla || columnas != kLadoRejilla) {
        return 1;
    }
    return archivo->SerializarBytes(rejilla.DarElementos(), 1, kLadoRejilla * kLadoRejilla);
}
