// The open-field plan: rows of troops across the way the group travels, the slots dealt to the
// troops whose current points lie nearest them, special troops in the middle, then every slot
// checked against the map and repaired along a spiral around it.
#include <algorithm>
#include <cmath>

#include "map/BusquedaCamino.h"
#include "map/PlanificadorGrupos.h"
#include "map/ZonaAlcanzable.h"

namespace {

constexpr int kEspiralUna = 20;
constexpr int kEspiralReparacion = 30;
// Largest allowed gap, up or down, between the ground height at a slot and at the destination; a
// difference of exactly this much still passes.
constexpr float kToleranciaAltura = 1.5f;
constexpr float kAnchoFila = 8.0f;
// Gap between neighbours inside one row, before scaling. The distance between rows comes from
// troop sizes in ColocarFilas and does not use it.
constexpr float kSeparacionFilas = 0.1f;
// Compared with squared distances, so it is also a cut-off: a slot and a troop point 10,000 units
// or more apart are not paired.
constexpr float kMejorInicial = 100000000.0f;
constexpr int kMargenVentana = 2;
constexpr int kVentanaMinima = 10;
constexpr int kVentanaUna = 5;

// Missing options mean a scale of 1, so callers can multiply by the result without testing the
// pointer.
float Escala(const TOpcionesPlan* opciones) { return opciones ? opciones->escala : 1.0f; }

// NormalizarTamanyo works through pointers, so it gets local copies and the troop keeps its own
// measures; the first of the two values serves as the troop's size from here on.
float DarTamanyo(const TTropaPlan& tropa) {
    float a = tropa.ancho;
    float b = tropa.fondo;
    NormalizarTamanyo(&a, &b, tropa.desordenada);
    return a;
}

TVector2D Punto(const TPuntoPlan& p) { return CrearVector2D(p.x, p.z); }
TVector2D Punto(const TDestinoPlan& d) { return CrearVector2D(d.x, d.z); }

// The search area: the destination's cell widened by mx and mz.
void PonerVentana(CBusquedaCamino* busqueda, const TDestinoPlan& destino, int mx, int mz) {
    // The casts drop the fraction: a destination at x = 12.7 with mx = 5 gives columns 7 to 17.
    int cx = static_cast<int>(destino.x);
    int cz = static_cast<int>(destino.z);
    busqueda->PonerArea(cx - mx, cz - mz, cx + mx, cz + mz);
}

// Distinct keys in ascending order.
bool OrdenarClaves(const CVectorDinamico<TFilaPlan>& filas, CVectorDinamico<int32_t>* claves) {
    for (int j = 0; j < filas.DarNumElementos(); j++) {
        // Each key walks to the first entry not smaller than itself. Keys 3, 1, 3 give [3], then
        // [1, 3], and the second 3 stops at its equal and is skipped. The end-of-list test must
        // come first in both conditions, since it guards the read of (*claves)[i].
        int i = 0;
        while (i < claves->DarNumElementos() && (*claves)[i] < filas[j].clave) {
            i++;
        }
        bool nueva = i == claves->DarNumElementos() || (*claves)[i] != filas[j].clave;
        if (nueva && claves->Insertar(filas[j].clave, i) != 0) {
            return false;
        }
    }
    return true;
}

// Each troop's size and key in the layout, and the sum of the unit vectors from the troops'
// points to the destination.
bool LeerFilas(const CVectorDinamico<TTropaPlan>& tropas, const TVector2D& destino, float escala,
               CVectorDinamico<TFilaPlan>* filas, TVector2D* avance) {
    // filas gets one entry per troop in the same order, so index j means the same troop in both
    // lists; the later slot code depends on that. The size is scaled here, while the class is
    // taken from the unscaled measures.
    for (int j = 0; j < tropas.DarNumElementos(); j++) {
        TFilaPlan fila;
        fila.tamanyo = DarTamanyo(tropas[j]) * escala;
        fila.clave = tropas[j].clave;
        fila.clase = ClaseTamanyo(tropas[j].ancho, tropas[j].fondo);
        TVector2D hacia = destino.Diferencia(tropas[j].punto);
        float largo = hacia.Modulo();
        // A troop already standing on the destination has no direction to add, and dividing by its
        // near-zero distance would swamp the sum.
        if (largo >= 0.000001f) {
            *avance = avance->Sumar(hacia.Escalar(1.0f / largo));
        }
        if (filas->Insertar(fila, -1) != 0) {
            return false;
        }
    }
    return true;
}

// Rows fill in key order, each troop's step the larger of its size and the next troop's; a row
// is full once it is longer than the row width, or, by key, after each key's last troop. Each
// row's span is the place of its last troop.
bool RepartirFilas(const CVectorDinamico<int32_t>& claves, bool filaPorClave, float anchoFila,
                   float escala, CVectorDinamico<TFilaPlan>* filas,
                   CVectorDinamico<float>* largos) {
    const int n = filas->DarNumElementos();
    // f is where the next troop goes along the row and h the last step taken, so f - h is the
    // place of the row's last troop. With five troops of size 2, width 8 and scale 1, the step is
    // 2.1: the first four stand at 0, 2.1, 4.2 and 6.3, f reaches 8.4 and the row is full with a
    // span of 6.3. The fifth opens row 1 at 0.
    float f = 0.0f;
    float h = 0.0f;
    int fila = 0;
    bool llena = false;
    for (int c = 0; c < claves.DarNumElementos(); c++) {
        for (int j = 0; j < n; j++) {
            TFilaPlan& tropa = (*filas)[j];
            if (tropa.clave != claves[c]) {
                continue;
            }
            // A full row is closed when another troop turns up, not when it fills, so a row that
            // fills on the last troop leaves no empty row after it.
            if (llena) {
                if (largos->Insertar(f - h, -1) != 0) {
                    return false;
                }
                f = 0.0f;
                fila++;
                llena = false;
            }
            tropa.fila = fila;
            tropa.posicion = f;
            float siguiente = j + 1 < n ? (*filas)[j + 1].tamanyo : 0.0f;
            h = std::fmax(tropa.tamanyo, siguiente) + kSeparacionFilas * escala;
            f += h;
            llena = f > anchoFila;
        }
        // Without filaPorClave, f carries over to the next key, so one row can hold troops of
        // several keys.
        llena = llena || filaPorClave;
    }
    // The last row is still open here. Closing it keeps one span per row number, which
    // ColocarFilas relies on when it indexes largos by row.
    return largos->Insertar(f - h, -1) == 0;
}

}  // namespace

// Fills puntos with one place per troop and returns the heading. The order of steps matters:
// CentrarTropasEspeciales and IntercambiarHuecos only trade existing slots, while RepararHuecos
// may move them, so it runs last and judges each slot with its final owner.
float CPlanificadorGrupos::PlanificarCampoAbierto(const TDestinoPlan& destino,
                                                  CVectorDinamico<TPuntoPlan>* puntos,
                                                  const TOpcionesPlan* opciones) {
    // The list has to start empty because CalcularFilas appends its slots and then reads entry j
    // as the slot of troop j.
    puntos->End();
    int pares = listaTrabajo ? listaTrabajo->DarNumElementos() : 0;
    if (pares == 0) {
        return 0.0f;
    }
    if (pares == 1) {
        return puntos->Insertar(PlanificarUna(destino, opciones), -1) == 0 ? rumbo : 0.0f;
    }
    // A failure can leave some slots already appended, so the list is cleared again; rumbo then
    // keeps whatever value it had.
    if (!CalcularFilas(destino, puntos, opciones)) {
        puntos->End();
        return rumbo;
    }
    CentrarTropasEspeciales(destino, puntos);
    IntercambiarHuecos(puntos);
    RepararHuecos(destino, puntos, opciones);
    return rumbo;
}

// Plans a single place: the destination itself if it needs no check or passes it, otherwise the
// first free point around it. rumbo changes only if the options give an orientation.
TPuntoPlan CPlanificadorGrupos::PlanificarUna(const TDestinoPlan& destino,
                                              const TOpcionesPlan* opciones) {
    if (TieneOpcion(opciones, OPCION_PLAN_ORIENTACION)) {
        rumbo = opciones->orientacion;
    }
    TPuntoPlan d{destino.x, destino.z, -1};
    // Without options, or with occupancy switched off and no reserved points, the destination is
    // returned untested.
    if (tropas.DarNumElementos() == 0 || !opciones ||
        (!opciones->reservados && TieneOpcion(opciones, OPCION_PLAN_SIN_OCUPACION))) {
        return d;
    }
    const TTropaPlan& tropa = tropas[0];
    if (EsPuntoValido(d) &&
        !EstaPuntoOcupado(d, tropa.civilizacion, opciones->reservados, nullptr, -1.0f)) {
        return d;
    }
    // The result can be ignored because BuscarPuntoLibre writes d only on success; if nothing is
    // free, d is still the destination.
    BuscarPuntoLibre(destino, tropa.civilizacion, opciones->reservados, &d);
    return d;
}

// Walks the spiral around the destination and takes the first point that is valid, unoccupied and
// reachable by every troop. salida is left untouched when none qualifies.
bool CPlanificadorGrupos::BuscarPuntoLibre(const TDestinoPlan& destino,
                                           const CCivilizacion* lado,
                                           const CListaPuntosPlan* reservados,
                                           TPuntoPlan* salida) {
    CListaPuntosPlan espiral;
    GenerarEspiral(Punto(destino), kEspiralUna, &espiral);
    PonerVentana(busqueda, destino, kVentanaUna, kVentanaUna);
    CZonaAlcanzable zona;
    // zonaDestino points at a local object, so it must be null again before this method returns.
    // That is why the loop stops through hallado instead of returning from inside.
    zonaDestino = &zona;
    bool hallado = false;
    for (auto* nodo = espiral.DarCabeza(); nodo && !hallado; nodo = nodo->siguiente) {
        const TPuntoPlan& c = nodo->elemento;
        if (EsPuntoValido(c) && !EstaPuntoOcupado(c, lado, reservados, nullptr, -1.0f) &&
            AlcanzanTodas(Punto(destino), Punto(c))) {
            *salida = c;
            hallado = true;
        }
    }
    zonaDestino = nullptr;
    return hallado;
}

// Callers pass the destination as the start, so this asks whether a candidate connects to the
// destination, not whether the troops can get there from where they stand. It is true for an empty
// troop list.
bool CPlanificadorGrupos::AlcanzanTodas(const TVector2D& desde, const TVector2D& hasta) {
    for (int t = 0; t < tropas.DarNumElementos(); t++) {
        if (!HayCamino(tropas[t], desde, hasta)) {
            return false;
        }
    }
    return true;
}

// Builds the slots in the order of tropas: measure, sort keys, deal into rows, place, pair, then
// fit to the map. Returns false when there are no troops or a list cannot grow, possibly with
// huecos partly filled.
bool CPlanificadorGrupos::CalcularFilas(const TDestinoPlan& destino,
                                        CVectorDinamico<TPuntoPlan>* huecos,
                                        const TOpcionesPlan* opciones) {
    const int n = tropas.DarNumElementos();
    const float escala = Escala(opciones);
    const float anchoFila =
        (TieneOpcion(opciones, OPCION_PLAN_ANCHO_FILA) ? opciones->anchoFila : kAnchoFila) * escala;
    CVectorDinamico<TFilaPlan> filas;
    CVectorDinamico<int32_t> claves;
    CVectorDinamico<float> largos;  // each row's span
    TVector2D avance;
    // The order of these calls is fixed: OrdenarClaves reads the entries LeerFilas made, and
    // RepartirFilas needs the keys sorted to number the rows.
    if (n == 0 || !LeerFilas(tropas, Punto(destino), escala, &filas, &avance) ||
        !OrdenarClaves(filas, &claves) ||
        !RepartirFilas(claves, TieneOpcion(opciones, OPCION_PLAN_FILA_POR_CLAVE), anchoFila,
                       escala, &filas, &largos)) {
        return false;
    }
    // Unit vectors give each troop an equal say however far away it is: one troop due along x and
    // another due along z turn the rows to 45 degrees even if one is three times as far off.
    // Dividing both parts by n does not change the angle.
    const float a = TieneOpcion(opciones, OPCION_PLAN_ORIENTACION)
                        ? opciones->orientacion
                        : std::atan2(avance.z / static_cast<float>(n),
                                     avance.x / static_cast<float>(n));
    if (!ColocarFilas(destino, a, filas, largos, opciones, huecos)) {
        return false;
    }
    // Without pairing, slot j simply stays with troop j in layout order.
    if (!TieneOpcion(opciones, OPCION_PLAN_SIN_EMPAREJAR) &&
        !EmparejarGrupos(filas, largos.DarNumElementos(), huecos)) {
        return false;
    }
    // Points are adjusted to the map after pairing, so the pairing compares the regular layout
    // rather than shifted points.
    for (int j = 0; j < n; j++) {
        TVector2D p = Punto((*huecos)[j]);
        mapa->AjustarPunto(&p);
        (*huecos)[j] = TPuntoPlan{p.x, p.z, -1};
    }
    TVector2D c = DarCentroTropas();
    // This heading comes from the troops' centre, not from the angle a used for the rows, so the
    // two can differ unless the options fix the orientation.
    rumbo = TieneOpcion(opciones, OPCION_PLAN_ORIENTACION) ? opciones->orientacion
                                                         : std::atan2(destino.z - c.z,
                                                                      destino.x - c.x);
    return true;
}

// Works in a local frame, x along the heading and z across it, then rotates by a and moves to the
// destination. Row 0 is the foremost and later rows fall behind it. Slots are appended in the
// order of filas, so slot j belongs to troop j.
bool CPlanificadorGrupos::ColocarFilas(const TDestinoPlan& destino, float a,
                                       const CVectorDinamico<TFilaPlan>& filas,
                                       const CVectorDinamico<float>& largos,
                                       const TOpcionesPlan* opciones,
                                       CVectorDinamico<TPuntoPlan>* huecos) const {
    const int numFilas = largos.DarNumElementos();
    CVectorDinamico<float> mayores;  // the largest troop of each row
    for (int k = 0; k < numFilas; k++) {
        float mayor = 0.0f;
        for (int j = 0; j < filas.DarNumElementos(); j++) {
            if (filas[j].fila == k) {
                mayor = std::fmax(mayor, filas[j].tamanyo);
            }
        }
        if (mayores.Insertar(mayor, -1) != 0) {
            return false;
        }
    }
    // The rows are centred in depth on the destination: half of each gap, measured by the
    // largest troop seen so far.
    float centrado = 0.0f;
    float maximo = numFilas > 0 ? mayores[0] : 0.0f;
    // With largest troops of 2, 2 and 1 the gaps are 2 and 2, centrado becomes 1 + 1 = 2, and the
    // rows stand at x = 2, 0 and -2. With centring off they stand at 0, -2 and -4, the front row
    // on the destination.
    for (int b = 0; !TieneOpcion(opciones, OPCION_PLAN_SIN_CENTRAR) && b + 1 < numFilas; b++) {
        maximo = std::fmax(maximo, mayores[b + 1]);
        centrado += 0.5f * maximo;
    }
    const float coseno = std::cos(a);
    const float seno = std::sin(a);
    for (int j = 0; j < filas.DarNumElementos(); j++) {
        float total = 0.0f;
        for (int u = 0; u < filas[j].fila; u++) {
            total += std::fmax(mayores[u], mayores[u + 1]);
        }
        float x = centrado - total;
        // The span runs from the first troop to the last, so taking off half of it balances the
        // row: places 0 to 6.3 become -3.15 to 3.15.
        float z = filas[j].posicion - 0.5f * largos[filas[j].fila];
        TPuntoPlan hueco{destino.x + (x * coseno - z * seno), destino.z + (x * seno + z * coseno),
                         -1};
        if (huecos->Insertar(hueco, -1) != 0) {
            return false;
        }
    }
    return true;
}

// Splits the troops into groups whose slots are interchangeable and pairs each group separately.
// Slots move only between troops of the same class and key, which keeps sizes and key order in the
// layout.
bool CPlanificadorGrupos::EmparejarGrupos(const CVectorDinamico<TFilaPlan>& filas, int numFilas,
                                          CVectorDinamico<TPuntoPlan>* huecos) const {
    const int n = filas.DarNumElementos();
    CVectorDinamico<uint8_t> emparejada;
    for (int j = 0; j < n; j++) {
        if (emparejada.Insertar(0, -1) != 0) {
            return false;
        }
    }
    for (int j = 0; j < n; j++) {
        if (emparejada[j]) {
            continue;
        }
        CVectorDinamico<int> grupo;
        for (int k = 0; k < n; k++) {
            // Two exceptions widen a group: with just two troops the class is ignored, and with a
            // single row the key is.
            bool mismaClase = n == 2 || filas[k].clase == filas[j].clase;
            bool mismaFila = numFilas == 1 || filas[k].clave == filas[j].clave;
            if (!emparejada[k] && mismaClase && mismaFila) {
                if (grupo.Insertar(k, -1) != 0) {
                    return false;
                }
                emparejada[k] = 1;
            }
        }
        if (grupo.DarNumElementos() > 1 &&
            !EmparejarHuecos(grupo.DarElementos(), grupo.DarNumElementos(), huecos)) {
            return false;
        }
    }
    return true;
}

// Deals the group's slots by relative position. Take slots (0,0) and (0,4) with troops at (100,6)
// and (100,0): the shift is (100,1), the moved points are (0,5) and (0,-1), so the first troop
// gets (0,4) and the second (0,0), and their paths do not cross.
bool CPlanificadorGrupos::EmparejarHuecos(const int* indices, int n,
                                          CVectorDinamico<TPuntoPlan>* huecos) const {
    // Both sets in one frame: the troops' points moved by the difference of the centroids.
    TVector2D centroHuecos;
    TVector2D centroTropas;
    for (int i = 0; i < n; i++) {
        centroHuecos = centroHuecos.Sumar(Punto((*huecos)[indices[i]]));
        centroTropas = centroTropas.Sumar(tropas[indices[i]].punto);
    }
    centroHuecos = centroHuecos.Escalar(1.0f / static_cast<float>(n));
    centroTropas = centroTropas.Escalar(1.0f / static_cast<float>(n));
    TVector2D desplazamiento = centroTropas.Diferencia(centroHuecos);
    // Items 0..n-1 are the slots, n..2n-1 the moved troop points; sorted by distance from the
    // slots' centroid, ties keeping that order.
    CVectorDinamico<TVector2D> puntos;
    CVectorDinamico<int> orden;
    CVectorDinamico<int> pareja;
    for (int i = 0; i < 2 * n; i++) {
        TVector2D p = i < n ? Punto((*huecos)[indices[i]])
                            : tropas[indices[i - n]].punto.Diferencia(desplazamiento);
        float d = p.Diferencia(centroHuecos).ModuloCuadrado();
        int pos = 0;
        while (pos < orden.DarNumElementos() &&
               puntos[orden[pos]].Diferencia(centroHuecos).ModuloCuadrado() <= d) {
            pos++;
        }
        if (puntos.Insertar(p, -1) != 0 || orden.Insertar(i, pos) != 0 ||
            pareja.Insertar(-1, -1) != 0) {
            return false;
        }
    }
    // From the farthest item in, each free item takes the nearest free item of the other set.
    for (int o = 2 * n - 1; o >= 0; o--) {
        int i = orden[o];
        if (pareja[i] != -1) {
            continue;
        }
        // Item i looks only in the other half of the list: slots search from n, troop points from
        // 0. On equal distances the lower index wins.
        int inicio = i < n ? n : 0;
        int mejor = -1;
        float mejorDistancia = kMejorInicial;
        for (int k = inicio; k < inicio + n; k++) {
            float d = puntos[k].Diferencia(puntos[i]).ModuloCuadrado();
            if (pareja[k] == -1 && d < mejorDistancia) {
                mejor = k;
                mejorDistancia = d;
            }
        }
        if (mejor != -1) {
            pareja[i] = mejor;
            pareja[mejor] = i;
        }
    }
    // The slots are read from puntos, which holds copies, so overwriting huecos during the loop
    // cannot disturb a later assignment.
    for (int t = 0; t < n; t++) {
        int hueco = pareja[n + t];
        if (hueco != -1) {
            (*huecos)[indices[t]] = TPuntoPlan{puntos[hueco].x, puntos[hueco].z, -1};
        }
    }
    return true;
}

void CPlanificadorGrupos::CentrarTropasEspeciales(const TDestinoPlan& destino,
                                                  CVectorDinamico<TPuntoPlan>* huecos) const {
    struct TEntrada {
        bool centrar;
        float distancia;
        int indice;
    };
    // The lists are indexed together, so the shorter one sets the limit.
    int n = std::min(huecos->DarNumElementos(), tropas.DarNumElementos());
    if (n < 2) {
        return;
    }
    CVectorDinamico<TEntrada> entradas;
    bool alguna = false;
    for (int i = 0; i < n; i++) {
        float distancia = Punto((*huecos)[i]).Diferencia(Punto(destino)).ModuloCuadrado();
        TEntrada e{tropas[i].centrar, distancia, i};
        int pos = 0;
        while (pos < entradas.DarNumElementos() && entradas[pos].distancia <= e.distancia) {
            pos++;
        }
        // Nothing has been swapped yet at this point, so giving up leaves the slots as they were.
        if (entradas.Insertar(e, pos) != 0) {
            return;
        }
        alguna = alguna || e.centrar;
    }
    // A flagged troop takes the nearest slot held by an unflagged position; the flags stay with
    // the positions, so a later flagged troop may take that slot again.
    for (int i = 0; alguna && i < n; i++) {
        if (!entradas[i].centrar) {
            continue;
        }
        // Entries run from nearest to farthest, so searching below i can only bring a flagged
        // troop closer to the destination.
        for (int j = 0; j < i; j++) {
            if (!entradas[j].centrar) {
                std::swap((*huecos)[entradas[i].indice], (*huecos)[entradas[j].indice]);
                // The indices are swapped along with the slots so that each entry still names the
                // troop now holding the slot at that distance.
                std::swap(entradas[i].indice, entradas[j].indice);
                break;
            }
        }
    }
}

// Gives a troop that cannot stand on its slot the first other slot where the trade suits both. A
// troop without such a partner keeps its slot for RepararHuecos to deal with. If the copy cannot
// be built, huecos stays unchanged.
void CPlanificadorGrupos::IntercambiarHuecos(CVectorDinamico<TPuntoPlan>* huecos) const {
    const int n = huecos->DarNumElementos();
    CVectorDinamico<TPuntoPlan> copia;
    for (int i = 0; i < n; i++) {
        if (copia.Insertar((*huecos)[i], -1) != 0) {
            return;
        }
    }
    for (int t = 0; t < n; t++) {
        if (EsTransitablePara(tropas[t], Punto((*huecos)[t]))) {
            continue;
        }
        for (int u = 0; u < n; u++) {
            // The variant is changed on a copy, so the partner is tested with variant 1 while
            // tropas keeps its real class.
            TTropaPlan otraEnGrande = tropas[u];
            otraEnGrande.clase.variante = 1;
            if (u != t && EsTransitablePara(otraEnGrande, Punto(copia[t])) &&
                EsTransitablePara(tropas[t], Punto(copia[u]))) {
                std::swap(copia[t], copia[u]);
                break;
            }
        }
    }
    for (int i = 0; i < n; i++) {
        (*huecos)[i] = TPuntoPlan{copia[i].x, copia[i].z, -1};
    }
}

void CPlanificadorGrupos::RepararHuecos(const TDestinoPlan& destino,
                                        CVectorDinamico<TPuntoPlan>* huecos,
                                        const TOpcionesPlan* opciones) {
    // One zone serves the whole loop because every repair searches from the same destination. The
    // pointer is cleared before the local zone goes away.
    CZonaAlcanzable zona;
    zonaDestino = &zona;
    for (int t = 0; t < huecos->DarNumElementos(); t++) {
        (*huecos)[t] = RepararHueco(destino, t, *huecos, opciones);
    }
    zonaDestino = nullptr;
}

// Returns the slot if it passes, else the first spiral point that does, else the destination. The
// spiral is centred on the slot, so a replacement stays near the troop's place in the layout.
TPuntoPlan CPlanificadorGrupos::RepararHueco(const TDestinoPlan& destino, int indice,
                                             const CVectorDinamico<TPuntoPlan>& huecos,
                                             const TOpcionesPlan* opciones) {
    const TTropaPlan& tropa = tropas[indice];
    const TVector2D d = Punto(destino);
    const TVector2D s = Punto(huecos[indice]);
    const TPuntoPlan enDestino{destino.x, destino.z, -1};
    // The area must be set before the first HayCamino. It reaches the slot plus a margin on each
    // axis: an offset of 13.7 gives 13 + 2 = 15, and an offset of 3 gives 5, raised to 10.
    PonerVentana(busqueda, destino,
                 std::max(static_cast<int>(std::fabs(d.x - s.x)) + kMargenVentana, kVentanaMinima),
                 std::max(static_cast<int>(std::fabs(d.z - s.z)) + kMargenVentana, kVentanaMinima));
    const bool sinOcupacion = TieneOpcion(opciones, OPCION_PLAN_SIN_OCUPACION);
    const CListaPuntosPlan* reservados = opciones ? opciones->reservados : nullptr;
    // Worked out once, for the slot itself; spiral candidates get their own path test in the loop.
    bool alcanzable = HayCamino(tropa, d, s);
    if (!sinOcupacion) {
        alcanzable = alcanzable && !EstaPuntoOcupado(huecos[indice], tropa.civilizacion,
                                                     reservados, nullptr, -1.0f);
    }
    const float tolerancia =
        TieneOpcion(opciones, OPCION_PLAN_TOLERANCIA) ? opciones->toleranciaAltura
                                                     : kToleranciaAltura;
    const float radio = DarTamanyo(tropa);
    const float alturaDestino = mapa->DarAlturaSuelo(d);
    CListaPuntosPlan otros;
    for (int i = 0; i < huecos.DarNumElementos(); i++) {
        // The troop's own slot is left out, otherwise it would count as an obstacle to itself.
        if (i != indice) {
            otros.Anyadir(huecos[i]);
        }
    }
    auto alturaValida = [&](const TVector2D& p) {
        return std::fabs(mapa->DarAlturaSuelo(p) - alturaDestino) <= tolerancia;
    };
    auto ocupado = [&](const TPuntoPlan& p) {
        return EstaPuntoOcupado(p, tropa.civilizacion, reservados, &otros, radio);
    };
    CListaPuntosPlan espiral;
    GenerarEspiral(s, kEspiralReparacion, &espiral);
    TPuntoPlan p = huecos[indice];
    bool esHueco = true;
    // The loop has no end condition of its own: p is tested first, then the node, and the null
    // node after the last candidate ends it at the destination.
    for (auto* nodo = espiral.DarCabeza();; nodo = nodo->siguiente) {
        if (EsTransitablePara(tropa, Punto(p)) && alcanzable && alturaValida(Punto(p)) &&
            (sinOcupacion || !ocupado(p))) {
            // A candidate that failed its own test only passes here for the slot's path: it
            // does not stand; the troop goes to the destination.
            return esHueco ? TPuntoPlan{s.x, s.z, -1} : enDestino;
        }
        if (!nodo) {
            return enDestino;
        }
        const TPuntoPlan& c = nodo->elemento;
        // The path is searched only for candidates that already pass the terrain and height tests.
        if (EsTransitablePara(tropa, Punto(c)) && alturaValida(Punto(c)) &&
            HayCamino(tropa, d, Punto(c)) && !ocupado(c)) {
            return c;
        }
        p = c;
        esHueco = false;
    }
}
