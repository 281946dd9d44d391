// The troop's rows of slots: building them from a formation, linking them front to back and
// giving every soldier its slot.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/DisposicionFormacion.h"
#include "map/MapaLogico.h"
#include "movement/FilaFormacion.h"
#include "troops/OrdenFilas.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Key of a slot in the free-slot list of the assignment walk.
int32_t ClavePuesto(int32_t fila, int32_t columna) { return columna + fila * 65536; }

// How many soldiers share a slot of a table formation; 0 where the table has no slot.
int32_t CopiasPuestoTabla(int32_t fila, int32_t columna, int32_t filas, int32_t columnas) {
    // The copies make the edges denser than the inside. With 4 rows of 5 columns, the rows hold 7,
    // 7, 2 and 12 soldiers, 28 in all.
    const bool extremo = columna == 0 || columna == columnas - 1;
    if (filas == 1) {
        return 2;
    }
    if (fila == 0) {
        return extremo ? 2 : 1;
    }
    // Tested before the odd and even rows, so with two rows the second one counts as the back row
    // and not as an odd one.
    if (fila == filas - 1) {
        return extremo ? 3 : 2;
    }
    if (fila % 2 == 1) {
        return extremo ? 2 : 1;
    }
    return extremo ? 1 : 0;
}

// One entry of the assignment walk: a slot (unidad null) or a soldier waiting for one.
struct TEntradaPuesto {
    // Squared distance used for sorting: of a slot from the soldiers' mean position, of a soldier
    // from the centre of the slots.
    float clave = 0.0f;
    int32_t fila = -1;
    int32_t columna = -1;
    TVector2D punto;
    CUnidad* unidad = nullptr;
};

// The soldier of the list nearest to the point; the first on ties.
CLista<CUnidad*>::TNodo* UnidadMasCercana(const CLista<CUnidad*>& lista, const TVector2D& punto) {
    // Stays null when the list is empty, so callers that use the node directly must check the list
    // first. Squared distances are enough to compare.
    CLista<CUnidad*>::TNodo* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const float d = nodo->elemento->DarPosicion2D().Diferencia(punto).ModuloCuadrado();
        if (!mejor || d < mejorDistancia) {
            mejor = nodo;
            mejorDistancia = d;
        }
    }
    return mejor;
}

// The first soldier of the list whose unit type is the one named (any letter case); null for
// none or for no name.
CLista<CUnidad*>::TNodo* LibreDeTipo(const CLista<CUnidad*>& lista, const char* tipo) {
    // The name is read at once, so it may be empty but not null.
    if (tipo[0] == '\0') {
        return nullptr;
    }
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TDefUnidad* def = nodo->elemento->DarDefUnidad();
        if (def && CompararSinMayusculas(def->tipo, tipo) == 0) {
            return nodo;
        }
    }
    return nullptr;
}

}  // namespace

bool CTropa::EsFormacionTabla() const { return formacion && formacion->tortuga; }

// Turns a handle into a soldier. The result is null for -1, without a world, for a handle that no
// longer resolves and for an entity that is not a soldier.
CUnidad* CTropa::BuscarUnidad(int32_t id) const {
    CEnte* ente = id != -1 && DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoUnidad() : nullptr;
}

// Replaces the rows with new ones of the given widths. The new set is finished before the old one
// is dropped, so on failure (1) the troop keeps its old rows. A count of 0 is valid and leaves the
// troop without rows.
int CTropa::IniciarFilas(int32_t cuantas, const int32_t* posicionesPorFila) {
    CFilaFormacion* nuevas = cuantas > 0 ? new (std::nothrow) CFilaFormacion[cuantas] : nullptr;
    if (cuantas > 0 && !nuevas) {
        return 1;
    }
    const float velocidad = DarVelocidadAndar();
    for (int32_t f = 0; f < cuantas; f++) {
        if (nuevas[f].Init(this, f, posicionesPorFila[f], velocidad) != 0) {
            delete[] nuevas;
            return 1;
        }
    }
    // From here on nothing can fail. The old rows' slots and soldier handles go with them, so
    // soldiers have to be given slots again.
    delete[] filas;
    filas = nuevas;
    numFilas = cuantas;
    // The row ahead was an index into the old rows; EnlazarFilas sets it anew.
    filaDelante = -1;
    return 0;
}

// Rebuilds the rows for the current head count in a fixed order: row widths, the rows themselves,
// slot positions, links, outline. It does not put soldiers into the slots; AsignarPuestos does
// that.
void CTropa::CrearFilas(const CDefFormacion* def) {
    const int32_t n = numUnidadesFormacion;
    if (def != formacion) {
        PonerDefFormacion(def);
    }
    std::vector<int32_t> porFila;
    // Defined rows give one slot for each listed place, whatever the number of soldiers.
    if (def && def->numFilasMaquina > 0) {
        for (int32_t f = 0; f < def->numFilasMaquina; f++) {
            porFila.push_back(def->filasMaquina[f].DarNumElementos());
        }
    } else if (def) {
        int32_t numFilasNuevas = 0;
        int32_t columnas = 0;
        if (def->tortuga) {
            DimensionesTortuga(n, &numFilasNuevas, &columnas);
        } else {
            // A formula that gives no columns, or a negative count, makes no rows at all.
            columnas = std::max(def->EvaluarFuncion(n), 0);
            // Division rounded up: 23 soldiers in 8 columns give 30 / 8 = 3 rows. The test for
            // columns also keeps the division away from zero.
            numFilasNuevas = columnas > 0 ? (n + columnas - 1) / columnas : 0;
        }
        // All rows get the full width, the last one too, so 23 soldiers in 8 columns get 24 slots
        // and one may stay empty.
        porFila.assign(static_cast<size_t>(numFilasNuevas), columnas);
    }
    // IniciarFilas keeps the old rows when it fails, and those no longer fit the formation set
    // above; they are cleared so the troop has no rows rather than wrong ones.
    if (IniciarFilas(static_cast<int32_t>(porFila.size()), porFila.data()) != 0) {
        (void)IniciarFilas(0, nullptr);
        return;
    }
    if (def && def->numFilasMaquina > 0) {
        std::vector<TFilaSlots> slots(static_cast<size_t>(numFilas));
        for (int32_t f = 0; f < numFilas; f++) {
            // These entries point into the rows' own arrays, so the placing code writes straight
            // into the rows.
            slots[f] = {filas[f].DarPosiciones(), filas[f].DarNumPosiciones()};
        }
        ColocarPosicionesMaquina(slots.data(), numFilas, def, DarAngulo(), DarPosicion2D());
    } else if (numFilas > 0) {
        ColocarFilasGeneradas(def);
    }
    // Links and outline are both worked out from slot positions, so they have to wait until the
    // slots are placed.
    EnlazarFilas();
    CalcularExtension();
}

// Lays out a formation that has no defined places, then shifts it so that the centre of its slots
// lies on the troop's reference point. It needs at least one row, as it reads the first.
void CTropa::ColocarFilasGeneradas(const CDefFormacion* def) {
    std::vector<TVector2D*> punteros(static_cast<size_t>(numFilas));
    for (int32_t f = 0; f < numFilas; f++) {
        punteros[f] = filas[f].DarPosiciones();
    }
    // The grid has one column count, taken from the first row; this holds because CrearFilas gives
    // generated rows equal widths.
    TRejillaSlots rejilla{punteros.data(), numFilas, filas[0].DarNumPosiciones()};
    // Saved before the reference point is moved, since it is the point to come back to.
    const TVector3 antes = DarPosicion3D();
    if ((def->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0) {
        ColocarFormacionDesordenada(&rejilla, DarAngulo(), DarPosicion2D(), def);
    } else {
        ColocarFilasFormacion(&rejilla, DarAngulo(), DarPosicion2D(), def);
    }
    // The layout's centre is taken as the reference point for a moment, so that moving back to
    // the old point shifts every slot by the layout's error.
    const TVector2D centro = DarCentroPuestos();
    // The map is told while DarPosicion2D still gives the old point; after the next step the old
    // sector could no longer be found from it.
    if (DarMapa()) {
        DarMapa()->MoverTropaDeSector(DarHandle(), DarPosicion2D(), centro);
    }
    PonerPosicion3D(CrearVector3(centro.x, 0.0f, centro.z));
    PonerPosicion(antes, true, -1, false);
}

// Stores where each slot lies relative to the troop, then chains the rows by their depth: the row
// next behind the reference point follows the point itself, the others follow the row ahead of
// them.
void CTropa::EnlazarFilas() {
    const bool desordenada =
        formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
    const TVector2D referencia = DarPosicion2D();
    std::vector<TOrdenFila> orden;
    orden.reserve(static_cast<size_t>(numFilas) + 1);
    for (int32_t f = 0; f < numFilas; f++) {
        CFilaFormacion& fila = filas[f];
        const int32_t n = fila.DarNumPosiciones();
        for (int32_t i = 0; i < n; i++) {
            // Taking away the reference point and turning back by the facing gives an offset in
            // the troop's own frame, which stays valid when the troop moves or turns.
            fila.DarDesplazamientos()[i] =
                fila.DarPosiciones()[i].Diferencia(referencia).Rotar(-DarAngulo());
        }
        TVector2D centro;
        // The middle of a row is halfway between its first and last slot. Scattered rows have no
        // such line and empty rows no slots, so they keep the default centre.
        if (n > 0 && !desordenada) {
            centro = fila.DarDesplazamientos()[0].Sumar(fila.DarDesplazamientos()[n - 1]).Escalar(
                0.5f);
        }
        // In the troop's frame x is the depth along the facing and z the distance to the side.
        fila.PonerDesplazamientoFrontal(centro.x);
        fila.PonerDesplazamientoLateral(centro.z);
        // A provisional link by index; the two passes below replace it for each row.
        fila.PonerReferencia(f - 1, false);
        orden.push_back({ORDEN_FILA_FILA, f, centro.x, false});
    }
    // The reference point's marker goes after the rows, and the sort is stable: a row on the
    // reference point counts as behind it, and every peer links the rows alike.
    orden.push_back({ORDEN_FILA_MARCA, -1, 0.0f, false});
    std::stable_sort(orden.begin(), orden.end(), [](const TOrdenFila& a, const TOrdenFila& b) {
        return CompararOrdenFilas(a, b) < 0;
    });
    filaDelante = -1;
    for (size_t k = 0; k < orden.size(); k++) {
        if (orden[k].Tipo != ORDEN_FILA_MARCA) {
            continue;
        }
        // The row just before the marker hangs on the reference point itself and is marked as
        // linked, so the second pass leaves it alone. If no row comes before the marker, none
        // follows the point directly.
        if (k > 0) {
            filas[orden[k - 1].Fila].PonerReferencia(-1, true);
            orden[k - 1].Enlazada = true;
        }
        filaDelante = k + 1 < orden.size() ? orden[k + 1].Fila : -1;
    }
    // With the order A, B, marker, C, D, the first pass ties B to the point and makes C the row
    // ahead. This pass ties A to B and C to D, and leaves D with no row to follow.
    for (size_t k = 0; k < orden.size(); k++) {
        if (orden[k].Tipo == ORDEN_FILA_MARCA || orden[k].Enlazada) {
            continue;
        }
        size_t siguiente = k + 1;
        if (siguiente < orden.size() && orden[siguiente].Tipo == ORDEN_FILA_MARCA) {
            siguiente++;
        }
        filas[orden[k].Fila].PonerReferencia(
            siguiente < orden.size() ? orden[siguiente].Fila : -1, false);
    }
}

// Writes both sides of the link, soldier to slot and slot to soldier, which must agree. On a
// shared slot the row remembers only the soldier placed last. The row and column must exist.
void CTropa::OcuparPuesto(CUnidad* unidad, int32_t fila, int32_t columna) {
    unidad->PonerPuesto(static_cast<int16_t>(fila), static_cast<int16_t>(columna));
    filas[fila].DarIdsUnidades()[columna] = unidad->DarHandle();
}

// Starts from nothing: it clears the old slots on both sides, collects the soldiers that need one
// and passes them to one of two ways of sharing out.
void CTropa::AsignarPuestos() {
    CLista<CUnidad*> libres;
    TVector2D suma;
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        unidad->PonerPuesto(-1, -1);
        unidad->PonerPosicionDotacion(-1);
        // A machine is never put in the free list, so it takes no slot; it carries the typed flag
        // instead. The others lose that flag here, and only AsignarPuestosDefinidos may give it
        // back.
        const bool maquina = unidad->EsMaquina();
        unidad->PonerFlags(maquina ? unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO
                                   : unidad->DarFlags() & ~FLAG_UNIDAD_PUESTO_TIPADO);
        suma = suma.Sumar(unidad->DarPosicion2D());
        if (!maquina) {
            (void)libres.Anyadir(unidad);
        }
    }
    // The walk in AsignarPuestosGenerados takes -1 as the sign of an empty slot, so old handles
    // must be gone first.
    for (int32_t f = 0; f < numFilas; f++) {
        std::fill_n(filas[f].DarIdsUnidades(), filas[f].DarNumPosiciones(), -1);
    }
    const int32_t cuenta = unidades.DarNumElementos();
    // The mean covers machines too, as they were added to the sum above.
    const TVector2D media = cuenta > 0 ? suma.Escalar(1.0f / static_cast<float>(cuenta)) : suma;
    if (formacion && formacion->numFilasMaquina > 0) {
        AsignarPuestosDefinidos(&libres);
    } else {
        AsignarPuestosGenerados(&libres, media);
        // Only table formations put several soldiers on one slot, so the others need no index
        // within the slot.
        if (EsFormacionTabla()) {
            RepartirPuestosCompartidos();
        }
    }
}

// Goes through the defined places in order and gives each one a soldier until either runs out.
// Soldiers left over keep slot -1.
void CTropa::AsignarPuestosDefinidos(CLista<CUnidad*>* libres) {
    for (int32_t f = 0; f < numFilas && f < formacion->numFilasMaquina; f++) {
        const CFilaPosicionesMaquina& definidas = formacion->filasMaquina[f];
        for (int32_t c = 0; c < filas[f].DarNumPosiciones() && libres->DarNumElementos() > 0;
             c++) {
            const TPosicionMaquina* puesto = definidas[c];
            // A place takes the first free soldier of the unit type it names; a name no free
            // soldier has (a crew role such as "empujar_izq") takes the next free soldier.
            CLista<CUnidad*>::TNodo* elegido = LibreDeTipo(*libres, puesto->texto);
            const bool tipado = elegido != nullptr;
            if (!tipado) {
                elegido = libres->DarCabeza();
            }
            CUnidad* unidad = elegido->elemento;
            // A position at the troop's own point names a crew role, not a place to stand.
            if (std::fabs(puesto->x) > 1e-6f || std::fabs(puesto->y) > 1e-6f) {
                OcuparPuesto(unidad, f, c);
            }
            // The crew position is set even where no slot was taken, since a role at the troop's
            // own point still counts.
            unidad->PonerPosicionDotacion(static_cast<int16_t>(puesto->tipo));
            // A place kept for its unit type makes the soldier crew: it defends its machine.
            if (tipado) {
                unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO);
            }
            // The soldier leaves the free list with or without a slot, so it cannot be given a
            // second role.
            libres->QuitarNodo(elegido);
        }
    }
}

// Matches soldiers to slots in one walk over both kinds of entry, farthest first. A slot entry
// calls the nearest free soldier, a soldier entry goes to the nearest free slot. Serving the
// outermost first keeps them from being left with what remains on the far side.
void CTropa::AsignarPuestosGenerados(CLista<CUnidad*>* libres, const TVector2D& media) {
    std::vector<TEntradaPuesto> entradas;
    std::vector<int32_t> libresPuesto;
    TVector2D sumaPuestos;
    const bool tabla = EsFormacionTabla();
    for (int32_t f = 0; f < numFilas; f++) {
        const int32_t columnas = filas[f].DarNumPosiciones();
        for (int32_t c = 0; c < columnas; c++) {
            const int32_t copias = tabla ? CopiasPuestoTabla(f, c, numFilas, columnas) : 1;
            const TVector2D punto = filas[f].DarPosiciones()[c];
            for (int32_t k = 0; k < copias; k++) {
                entradas.push_back({punto.Diferencia(media).ModuloCuadrado(), f, c, punto});
                // A slot with three copies appears three times here, and each soldier placed there
                // removes one of them.
                libresPuesto.push_back(ClavePuesto(f, c));
                sumaPuestos = sumaPuestos.Sumar(punto);
            }
        }
    }
    const size_t numPuestos = entradas.size();
    // Copies count in this centre, so dense edges pull it towards them. With no slots the
    // soldiers' mean stands in and the division by zero is avoided.
    const TVector2D centroPuestos =
        numPuestos > 0 ? sumaPuestos.Escalar(1.0f / static_cast<float>(numPuestos)) : media;
    for (auto* nodo = libres->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D punto = nodo->elemento->DarPosicion2D();
        // Row and column -1 go with a soldier entry; the walk tells the two kinds apart by the
        // soldier pointer.
        entradas.push_back({punto.Diferencia(centroPuestos).ModuloCuadrado(), -1, -1, punto,
                            nodo->elemento});
    }
    // Farthest first; equal keys keep their order so every peer walks alike.
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const TEntradaPuesto& a, const TEntradaPuesto& b) {
                         return a.clave > b.clave;
                     });
    for (const TEntradaPuesto& entrada : entradas) {
        // Either list running out ends the matching, so below this line there is at least one free
        // soldier and one free slot.
        if (libres->DarNumElementos() == 0 || libresPuesto.empty()) {
            break;
        }
        if (!entrada.unidad) {
            const int32_t clave = ClavePuesto(entrada.fila, entrada.columna);
            auto libre = std::find(libresPuesto.begin(), libresPuesto.end(), clave);
            // A slot entry fills only an empty slot. The further copies of a shared slot are
            // skipped here and can be taken only by soldier entries.
            if (filas[entrada.fila].DarIdsUnidades()[entrada.columna] != -1 ||
                libre == libresPuesto.end()) {
                continue;
            }
            CLista<CUnidad*>::TNodo* nodo = UnidadMasCercana(*libres, entrada.punto);
            OcuparPuesto(nodo->elemento, entrada.fila, entrada.columna);
            libres->QuitarNodo(nodo);
            libresPuesto.erase(libre);
            continue;
        }
        // A soldier that a slot entry has already called is no longer in the free list, so its own
        // entry does nothing.
        CLista<CUnidad*>::TNodo* nodo = libres->Buscar(entrada.unidad);
        if (!nodo) {
            continue;
        }
        auto mejor = libresPuesto.end();
        float mejorDistancia = 0.0f;
        for (auto it = libresPuesto.begin(); it != libresPuesto.end(); ++it) {
            // The key is split back into its parts: row 2, column 5 is stored as 131077, and
            // dividing by 65536 gives 2 with 5 left over.
            const float d = filas[*it / 65536]
                                .DarPosiciones()[*it % 65536]
                                .Diferencia(entrada.punto)
                                .ModuloCuadrado();
            if (mejor == libresPuesto.end() || d < mejorDistancia) {
                mejor = it;
                mejorDistancia = d;
            }
        }
        // The key is read twice before the erase below, which makes the iterator invalid. Only one
        // copy is erased, so a shared slot stays open for others.
        OcuparPuesto(entrada.unidad, *mejor / 65536, *mejor % 65536);
        libres->QuitarNodo(nodo);
        libresPuesto.erase(mejor);
    }
}

// Numbers the soldiers that share a slot and rebuilds the list of reserves from those without one.
// It reads the slots the soldiers hold, so it must run after they are assigned.
void CTropa::RepartirPuestosCompartidos() {
    while (reservas.DarNumElementos() > 0) {
        (void)reservas.QuitarEn(reservas.DarNumElementos() - 1);
    }
    std::vector<int16_t> compartidos;
    for (int32_t f = 0; f < numFilas; f++) {
        // The counters are per column and start again at 0 for each row.
        compartidos.assign(static_cast<size_t>(filas[f].DarNumPosiciones()), 0);
        for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
            CUnidad* unidad = nodo->elemento;
            if (unidad->DarFila() == f && unidad->DarColumna() >= 0) {
                // Three soldiers on one slot get 0, 1 and 2, in the order of the troop's list.
                unidad->PonerIndicePuesto(compartidos[unidad->DarColumna()]++);
            }
        }
    }
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Machines have no row either, but they are not reserves.
        if (nodo->elemento->DarFila() < 0 && !nodo->elemento->EsMaquina()) {
            (void)reservas.Insertar(nodo->elemento->DarHandle(), -1);
        }
    }
}

// Works in the opposite direction to OcuparPuesto: the handles in the rows are taken as right and
// written back to the soldiers. Empty slots and stale handles resolve to null and are skipped; on
// a shared slot only the soldier whose handle is stored is updated.
void CTropa::AsignarFilasUnidades() {
    for (int32_t f = 0; f < numFilas; f++) {
        for (int32_t c = 0; c < filas[f].DarNumPosiciones(); c++) {
            if (CUnidad* unidad = BuscarUnidad(filas[f].DarIdsUnidades()[c])) {
                unidad->PonerPuesto(static_cast<int16_t>(f), static_cast<int16_t>(c));
            }
        }
    }
}

// Clears only the soldiers' side. The rows keep their handles, from which AsignarFilasUnidades can
// restore the slots.
void CTropa::SoltarPuestos() {
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerPuesto(-1, -1);
    }
}
