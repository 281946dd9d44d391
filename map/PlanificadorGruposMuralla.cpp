// The wall planner: troops sent to a point on a wall line up along the wall walk on both sides
// of it, the middle troop by distance along the walls on the point itself. Cursors walk the
// chain of sections from the destination, each troop taking the wall length its wall formation
// needs.
#include <cmath>

#include "map/AccesoFortaleza.h"
#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/BuscadorRutaMuralla.h"
#include "map/BusquedaCamino.h"
#include "map/PlanificadorGrupos.h"
#include "map/SegmentoMuralla.h"
#include "defs/DefUnidad.h"
#include "troops/Tropa.h"
#include "troops/Civilizacion.h"

namespace {

// Turns a wall destination into one point per troop, and an assault point into climbing orders.
// For a plan, signed walking distances are sorted, a middle troop keeps the destination, and two
// cursors place the rest outwards; a last pass moves the points slightly along the wall. The sign
// ties it together: negative is the end A side, served by the cursor with direction 0, positive
// the end B side, served by direction 1. Point arrays share the index of tropas. An assault passes
// one TAsalto from climber to climber in list order, the first of them fixing the origin for the
// rest.
constexpr float kCasiCero = 0.000001f;
// Length of the final nudge that ApartarEnMuralla gives a point.
constexpr float kPasoApartar = 0.1f;
// Extra walk added each time a cursor comes to rest on an access cell.
constexpr float kPasoAcceso = 0.5f;
// Rounds of one advance before a cursor gives up: only walls whose section centres coincide
// would need more.
constexpr int kMaxVueltasCursor = 4096;
constexpr float kRadioOcupantesAsalto = 15.0f;
constexpr float kHolguraAsalto = 0.2f;
// Later climbers try two spots each; the first climber walks the wall until a spot is taken,
// at most this many times.
constexpr int kCandidatosAsalto = 2;
constexpr int kMaxIntentosAsalto = 1000;

TVector2D Punto(const TPuntoPlan& p) { return CrearVector2D(p.x, p.z); }

float Distancia(const TVector2D& a, const TVector2D& b) { return a.Diferencia(b).Modulo(); }

// The handle breaks ties, so troops at equal distance sort the same way whatever their order in
// the selection.
bool Antes(const TRegistroMuralla& a, const TRegistroMuralla& b) {
    return a.distancia < b.distancia || (a.distancia == b.distancia && a.handle < b.handle);
}

TVector2D Centro(const CMuralla* muralla) {
    TVector3 c = muralla->DarCentro();
    return CrearVector2D(c.x, c.z);
}

}  // namespace

// The target starts on the point itself and both section pointers on the same wall, so the first
// leg has no length. The first choice of section then follows direccion alone: 1 heads for
// murallaEnB, any other value for murallaEnA.
TCursorMuralla CrearCursorMuralla(CMuralla* seccion, const TVector2D& punto, float paso,
                                  int32_t direccion) {
    TCursorMuralla cursor;
    cursor.dejada = seccion;
    cursor.hacia = seccion;
    cursor.punto = punto;
    cursor.resultado = punto;
    cursor.objetivo = punto;
    cursor.paso = paso;
    cursor.direccion = direccion;
    return cursor;
}

void CPlanificadorGrupos::PlanificarMuralla(const TDestinoPlan& destino,
                                            CVectorDinamico<TPuntoPlan>* puntos, bool puerta,
                                            const TOpcionesPlan* opciones) {
    // Emptied here and again if an insert fails, so the caller gets either one point per troop or
    // none.
    puntos->End();
    const int n = tropas.DarNumElementos();
    bool juntas = false;
    for (int i = 0; i < n; i++) {
        juntas = juntas || tropas[i].conMaquina || tropas[i].carga1;
        // Each troop starts on the destination. The later steps write by index and rely on these
        // entries existing, and the middle troop is never placed, so this value is what it keeps.
        if (puntos->Insertar(TPuntoPlan{destino.x, destino.z, destino.idMuralla}, -1) != 0) {
            puntos->End();
            return;
        }
    }
    // Machines and load-category-1 troops are not spread: they all go to the point.
    if (n == 0 || juntas) {
        return;
    }
    CMuralla* muralla = mapa->DarMurallaPorId(destino.idMuralla);
    // If the point is not on the wall it names, nothing is spread and the troops go on to the
    // final nudge from the same spot.
    if (muralla && muralla->ContienePunto(CrearVector2D(destino.x, destino.z))) {
        RepartirPorMuralla(destino, muralla, puntos, puerta, opciones);
    }
    ApartarEnMuralla(puntos);
}

// Sorts the troops along the wall and lays them out from the middle, so that those coming from one
// side stay on that side and do not have to pass each other.
void CPlanificadorGrupos::RepartirPorMuralla(const TDestinoPlan& destino, CMuralla* muralla,
                                             CVectorDinamico<TPuntoPlan>* puntos, bool puerta,
                                             const TOpcionesPlan* opciones) {
    const int n = tropas.DarNumElementos();
    const TVector2D d = CrearVector2D(destino.x, destino.z);
    CVectorDinamico<TRegistroMuralla> registros;
    int libres = 0;
    for (int t = 0; t < n; t++) {
        TRegistroMuralla registro;
        registro.indice = t;
        registro.handle = tropas[t].handle;
        // The flag is inverted: a troop that cannot reach the wall is marked as placed, which
        // makes ColocarEnLado skip it and use up no wall for it.
        registro.colocada = !DistanciaAlDestino(tropas[t], destino, puerta, &registro.distancia);
        if (registro.colocada) {
            // Neither on the walls nor with a way up: it stays where it is.
            (*puntos)[t] = TPuntoPlan{tropas[t].punto.x, tropas[t].punto.z, tropas[t].idMuralla};
        }
        libres += registro.colocada ? 0 : 1;
        // Sorted by distance, then handle: every peer must give the same orders.
        int pos = 0;
        // Insertion sort: the position moves past records that are not greater, so the array is in
        // order after each insert.
        while (pos < registros.DarNumElementos() && !Antes(registro, registros[pos])) {
            pos++;
        }
        // Giving up here leaves the troops on the destination, apart from those already told to
        // stay where they are.
        if (registros.Insertar(registro, pos) != 0) {
            return;
        }
    }
    int k = 0;
    if (TieneOpcion(opciones, OPCION_PLAN_SIN_CENTRAR)) {
        // Without centring, the row grows to one side. If the smallest distance is not negative
        // the first troop takes the point and the rest go towards B; otherwise the last one takes
        // it and the rest go towards A.
        k = registros[0].distancia >= 0.0f ? 0 : n - 1;
    } else {
        for (int i = 0, vistos = 0; i < n && libres > 0; i++) {
            // Troops that stay put are not counted. With five free ones at -8, -3, 2, 4 and 9 the
            // third is the middle, distance 2; with four, 4 / 2 + 1 again picks the third.
            if (!registros[i].colocada && ++vistos == libres / 2 + 1) {
                k = i;
                break;
            }
        }
    }
    const float anchoMedio = tropas[registros[k].indice].anchoMuralla;
    const TPuntoPlan enDestino{destino.x, destino.z, destino.idMuralla};
    // Both sides start at the destination with the middle troop's width, so the first neighbour
    // leaves room for it. enDestino is the fallback when a chain ends before anyone is placed. The
    // step of 1 is replaced before the first advance.
    TLadoMuralla lados[2] = {{CrearCursorMuralla(muralla, d, 1.0f, 1), anchoMedio, enDestino},
                             {CrearCursorMuralla(muralla, d, 1.0f, 0), anchoMedio, enDestino}};
    // Both loops run outwards from k, since a cursor only moves away from the destination: the
    // troops nearest the middle must be placed first.
    for (int i = k + 1; i < n; i++) {
        ColocarEnLado(d, &registros[i], &lados[0], puntos);
    }
    for (int i = k - 1; i >= 0; i--) {
        ColocarEnLado(d, &registros[i], &lados[1], puntos);
    }
}

// Gives the signed distance used for sorting. False means the troop is neither on a wall nor has
// an access, and its distance is then 0.
bool CPlanificadorGrupos::DistanciaAlDestino(const TTropaPlan& tropa, const TDestinoPlan& destino,
                                             bool puerta, float* distancia) {
    const TVector2D d = CrearVector2D(destino.x, destino.z);
    if (mapa->DarMurallaEnPunto(tropa.punto, false)) {
        *distancia = DistanciaSobreMuralla(tropa.punto, d, tropa.enPuerta, puerta, nullptr);
        return true;
    }
    float hastaAcceso = 0.0f;
    TVector2D acceso;
    CMuralla* seccion = nullptr;
    // The troop's position is paired with the destination's wall id, so the access is sought in
    // the fortress it is going to.
    if (!DarAccesoFortaleza(TPuntoPlan{tropa.punto.x, tropa.punto.z, destino.idMuralla},
                            &hastaAcceso, &acceso, &seccion, tropa.civilizacion)) {
        *distancia = 0.0f;
        return false;
    }
    // The walk to the access counts on the side the wall walk lies.
    float enMuralla = DistanciaSobreMuralla(acceso, d, tropa.enPuerta, puerta, seccion);
    // The climb lengthens the distance without changing its sign: -12 along the wall and 5 to the
    // access give -17, not -7.
    float subida = Distancia(tropa.punto, acceso);
    *distancia = enMuralla >= 0.0f ? enMuralla + subida : enMuralla - subida;
    return true;
}

// Moves the side's cursor by one troop and stores the point. It must be called in order from the
// middle outwards, because the step depends on the width of the troop before.
void CPlanificadorGrupos::ColocarEnLado(const TVector2D& destino, TRegistroMuralla* registro,
                                        TLadoMuralla* lado, CVectorDinamico<TPuntoPlan>* puntos) {
    if (registro->colocada) {
        return;
    }
    TCursorMuralla& cursor = lado->cursor;
    if (!cursor.lleno) {
        float ancho = tropas[registro->indice].anchoMuralla;
        // Half of each neighbour's width keeps them from overlapping. With a middle of 4 followed
        // by 6 and 2, the steps are 5 and 4, so the second stands 9 along the wall, more if an
        // access cell is skipped.
        cursor.paso = (ancho + lado->anchoPrevio) * 0.5f;
        lado->anchoPrevio = ancho;
        // A true result means the chain ran out, so ultimo keeps the last good point and the
        // partial advance is dropped.
        if (!AvanzarEnMuralla(destino.x, destino.z, &cursor)) {
            lado->ultimo = TPuntoPlan{cursor.resultado.x, cursor.resultado.z,
                                      DarSeccionCursor(cursor)};
        }
    }
    // Once the chain has ended the later troops stand on the side's last point.
    (*puntos)[registro->indice] = lado->ultimo;
    registro->colocada = true;
}

// Moves the points 0.1 towards the A side, which also gets them off access cells: the cursor goes
// on in steps of 0.5 while it rests on one. It covers the troops left where they were too, if
// their id names a wall.
void CPlanificadorGrupos::ApartarEnMuralla(CVectorDinamico<TPuntoPlan>* puntos) {
    const int n = puntos->DarNumElementos();
    for (int t = 0; t < n; t++) {
        TPuntoPlan& punto = (*puntos)[t];
        CMuralla* seccion = mapa->DarMurallaPorId(punto.etiqueta);
        // A lone troop that does not span several sections stays exactly on its point.
        if ((n == 1 && !tropas[t].variosTramos) || !seccion) {
            continue;
        }
        TCursorMuralla cursor = CrearCursorMuralla(seccion, Punto(punto), kPasoApartar, 0);
        // If the wall ends before the step is done, the point stays as it was.
        if (!AvanzarEnMuralla(punto.x, punto.z, &cursor)) {
            punto = TPuntoPlan{cursor.resultado.x, cursor.resultado.z, DarSeccionCursor(cursor)};
        }
    }
}

// Walks paso along the chain and leaves the spot in resultado. Note the sense of the result: false
// is success, true means the cursor is full. It stays full, and later calls just hand back x and
// z.
bool CPlanificadorGrupos::AvanzarEnMuralla(float x, float z, TCursorMuralla* cursor) {
    if (cursor->lleno) {
        cursor->resultado = CrearVector2D(x, z);
        return true;
    }
    float restante = cursor->paso;
    for (int vuelta = 0; restante > 0.0f && !cursor->lleno; vuelta++) {
        if (vuelta == kMaxVueltasCursor ||
            (cursor->nuevaSeccion && !ElegirSiguienteSeccion(cursor))) {
            cursor->lleno = true;
            break;
        }
        TVector2D hacia = cursor->objetivo.Diferencia(cursor->punto);
        float f = hacia.Modulo();
        // With 5 to walk and the target 3 away, the cursor goes to the target, keeps 2 and picks
        // another section in the next round. restante is above zero here, so the division cannot
        // be by zero.
        if (f >= restante) {
            cursor->punto = cursor->punto.Sumar(hacia.Escalar(restante / f));
            // Landing exactly on the target finishes the leg, so the next round has to choose a
            // new section first.
            cursor->nuevaSeccion = f == restante;
            cursor->resultado = cursor->punto;
            restante = 0.0f;
        } else {
            cursor->punto = cursor->objetivo;
            cursor->nuevaSeccion = true;
            restante -= f;
        }
        // Nobody stands on the cell where stairs or a ladder arrive.
        if (cursor->dejada && restante == 0.0f &&
            EnCeldaDeAcceso(TPuntoPlan{cursor->resultado.x, cursor->resultado.z,
                                       DarSeccionCursor(*cursor)})) {
            restante = kPasoAcceso;
        }
    }
    return cursor->lleno;
}

// Sets the next leg, from the current section to the centre of the next one. False means there is
// nowhere further to walk, which fills the cursor.
bool CPlanificadorGrupos::ElegirSiguienteSeccion(TCursorMuralla* cursor) const {
    CMuralla* actual = cursor->hacia;
    if (!actual) {
        return false;
    }
    const bool haciaB = cursor->direccion == 1;
    CMuralla* siguiente = nullptr;
    TVector2D objetivo;
    const CSegmentoMuralla* interior = actual->DarSegmentoInterior();
    if (interior) {
        CMuralla* delante = haciaB ? interior->murallaEnB : interior->murallaEnA;
        CMuralla* detras = haciaB ? interior->murallaEnA : interior->murallaEnB;
        // Ends A and B are local to a segment, so a neighbour may be laid the other way round. If
        // the link ahead leads back to the section just left, the opposite one continues the walk;
        // without this the cursor would go back and forth.
        siguiente = delante == cursor->dejada ? detras : delante;
    } else {
        // A gate or a wall without segments offers no walkway end to aim for, so the walk stops
        // here.
        if (actual->tipo == MURALLA_PUERTA || actual->segmentos.DarNumElementos() == 0) {
            return false;
        }
        // At the end of the chain the cursor walks on to the end of the walkway.
        const CSegmentoMuralla* primero = actual->segmentos[0];
        bool volver = (haciaB ? primero->murallaEnB : primero->murallaEnA) == cursor->dejada;
        // The same reversal for an end section: heading for B uses end B unless that link leads
        // back, in which case it uses end A, and the mirror holds for A.
        bool porB = haciaB != volver;
        siguiente = porB ? primero->murallaEnB : primero->murallaEnA;
        objetivo = porB ? primero->extremoB : primero->extremoA;
    }
    if (siguiente) {
        objetivo = Centro(siguiente);
    }
    cursor->objetivo = objetivo;
    cursor->dejada = actual;
    // Past the last section this is null, so once the end of the walkway is reached the next
    // choice fails and the walk is over.
    cursor->hacia = siguiente;
    cursor->nuevaSeccion = false;
    return true;
}

int32_t CPlanificadorGrupos::DarSeccionCursor(const TCursorMuralla& cursor) {
    // A leg runs between centres, so its first part still lies on the section being left. That one
    // is tested first, and the id changes once the point is off it.
    if (cursor.dejada && cursor.dejada->ContienePunto(cursor.resultado)) {
        return cursor.dejada->id;
    }
    if (cursor.hacia) {
        return cursor.hacia->id;
    }
    return cursor.dejada ? cursor.dejada->id : -1;
}

bool CPlanificadorGrupos::EnCeldaDeAcceso(const TPuntoPlan& punto) const {
    const CMuralla* muralla = mapa->DarMurallaPorId(punto.etiqueta);
    for (int i = 0; muralla && i < muralla->accesos.DarNumElementos(); i++) {
        const TVector2D& a = muralla->accesos[i]->puntoA;
        // Cells are compared by dropping the fraction, so 12.3 and 12.9 fall in the same cell.
        // puntoA is the end of the access on the wall.
        if (static_cast<int>(a.x) == static_cast<int>(punto.x) &&
            static_cast<int>(a.z) == static_cast<int>(punto.z)) {
            return true;
        }
    }
    return false;
}

// Length of the walk from a to b, negative when it reaches b from the A side. A result of 0 can
// also mean that one of the points has no wall or that no route was found. Passing seccionA skips
// the lookup for a.
float CPlanificadorGrupos::DistanciaSobreMuralla(const TVector2D& a, const TVector2D& b,
                                                 bool puertaA, bool puertaB,
                                                 CMuralla* seccionA) {
    CMuralla* desde = seccionA ? seccionA : mapa->DarMurallaEnPunto(a, puertaA);
    CMuralla* hasta = mapa->DarMurallaEnPunto(b, puertaB);
    if (!desde || !hasta) {
        return 0.0f;
    }
    if (desde == hasta) {
        // Negative when b lies towards the reference segment's end A.
        float d = Distancia(a, b);
        const CSegmentoMuralla* referencia = desde->DarSegmentoInterior();
        if (!referencia && desde->segmentos.DarNumElementos() > 0) {
            referencia = desde->segmentos[0];
        }
        // A step of length 1 from a towards b shows the direction: if it gets nearer to extremoB,
        // a lies on the A side and the result is negative. With A at 0, B at 10, a at 2 and b at
        // 7, the distance drops from 8 to 7, giving -5. Points that coincide stay positive.
        TVector2D a1 = d < kCasiCero ? a : a.Sumar(b.Diferencia(a).Escalar(1.0f / d));
        bool haciaA = referencia && Distancia(referencia->extremoB, a1) <
                                        Distancia(referencia->extremoB, a);
        return haciaA ? -d : d;
    }
    CListaPasosMuralla ruta;
    if (!rutaMuralla->Buscar(desde, hasta, b, &ruta) || !ruta.DarCola()) {
        return 0.0f;
    }
    float d = 0.0f;
    TVector2D anterior = a;
    for (auto* nodo = ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
        d += Distancia(anterior, nodo->elemento.punto);
        anterior = nodo->elemento.punto;
    }
    // The route ends at its last step's point, so the stretch from there to b is still to be
    // added.
    d += Distancia(anterior, b);
    const TPasoRutaMuralla& ultimo = ruta.DarCola()->elemento;
    const CSegmentoMuralla* referencia = hasta->DarSegmentoInterior();
    if (!referencia && ultimo.hasta && ultimo.hasta->tipo != MURALLA_PUERTA &&
        ultimo.hasta->segmentos.DarNumElementos() > 0) {
        referencia = ultimo.hasta->segmentos[0];
    }
    // The sign comes from where the route enters the last section: at extremoA of the reference
    // segment, the troop arrives from the A side. Without a reference the result stays positive.
    bool porA = referencia && std::fabs(ultimo.punto.x - referencia->extremoA.x) < kCasiCero &&
                std::fabs(ultimo.punto.z - referencia->extremoA.z) < kCasiCero;
    return porA ? -d : d;
}

// Finds the access through which the troop gets onto the fortress of the given wall. On success it
// returns the point on the wall, its section and the straight distance to it; on failure just the
// distance is written, as 0.
bool CPlanificadorGrupos::DarAccesoFortaleza(const TPuntoPlan& punto, float* distancia,
                                             TVector2D* acceso, CMuralla** seccion,
                                             const CCivilizacion* civilizacion) const {
    *distancia = 0.0f;
    const CMuralla* muralla = mapa->DarMurallaPorId(punto.etiqueta);
    const CFortaleza* fortaleza = muralla ? muralla->fortaleza : nullptr;
    if (!fortaleza) {
        return false;
    }
    const TVector2D p = Punto(punto);
    const TAccesoMuralla* mejor = nullptr;
    auto considerar = [&](const TAccesoMuralla* candidato) {
        // Only ways down to the ground; a landing nearer than the best's wall side wins.
        if (candidato && !candidato->otraMuralla &&
            (!mejor || Distancia(p, candidato->puntoB) < Distancia(p, mejor->puntoA))) {
            mejor = candidato;
        }
    };
    const int32_t jugador = civilizacion ? civilizacion->DarJugador() : -1;
    // Exits are considered only if the troop is inside, its player sees the fortress or its side
    // may enter. The assault accesses below do not depend on that.
    if (fortaleza->TieneSalidas() &&
        (fortaleza->ContienePunto(p) || fortaleza->EsVistaPor(jugador) ||
         fortaleza->EsAccesiblePara(civilizacion))) {
        for (int i = 0; i < fortaleza->salidas.DarNumElementos(); i++) {
            considerar(fortaleza->salidas[i]->acceso);
        }
    }
    if (fortaleza->TieneAsalto()) {
        for (int i = 0; i < fortaleza->ganchos.DarNumElementos(); i++) {
            considerar(DarAccesoGancho(fortaleza, fortaleza->ganchos[i]));
        }
        for (int i = 0; i < fortaleza->torres.DarNumElementos(); i++) {
            considerar(fortaleza->torres[i]->acceso);
        }
        for (int i = 0; i < fortaleza->escalas.DarNumElementos(); i++) {
            considerar(fortaleza->escalas[i]->acceso);
        }
    }
    if (!mejor) {
        return false;
    }
    *acceso = mejor->puntoA;
    *seccion = mejor->muralla;
    *distancia = Distancia(p, mejor->puntoA);
    return true;
}

// --- assaults ---

void CPlanificadorGrupos::PlanificarAsalto(const TVector2D& punto) {
    const CListaMiembros* lista = listaLlamador;
    // Cleared before any early return, so a list is never left behind for the next order.
    listaLlamador = nullptr;
    const int n = lista && EsPuntoPlanificable(punto.x, punto.z) ? lista->DarNumElementos() : 0;
    CMuralla* muralla = n > 0 ? mapa->DarMurallaCercana(punto, false, nullptr) : nullptr;
    if (!muralla) {
        return;
    }
    // The climbers stand side by side just in front of the wall, the row centred on the point.
    const float a = muralla->orientacion;
    const TVector2D lateral = CrearVector2D(std::sin(a), std::cos(a));
    TVector2D inicio = punto.Sumar(CrearVector2D(std::cos(a), std::sin(a)).Escalar(0.1f));
    if (n > 1) {
        // Half the row, rounded up, at 0.2 per member: five members shift the start by 3 * 0.2 =
        // 0.6. The count is that of the whole list, including members that turn out unable to
        // climb.
        inicio = inicio.Diferencia(lateral.Escalar(static_cast<float>((n + 1) / 2) * 0.2f));
    }
    CListaEntes ocupantes;
    mapa->BuscarMaquinasYEstructurasEnCirculo(inicio, &ocupantes, DarCivilizacionGrupo(lista),
                                              kRadioOcupantesAsalto);
    CLista<TVector2D> puestos;
    // The asalto points at lists local to this call, so it must not be kept. The steps start at 1,
    // since 0 is the first climber's own spot.
    TAsalto asalto{lateral, inicio, muralla, &ocupantes, &puestos, 1, false};
    for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropaMiembro(nodo->elemento);
        if (!tropa || !tropa->PuedeAsaltar()) {
            continue;
        }
        if (asalto.primeraHecha) {
            AsaltarJunto(tropa, &asalto);
        } else {
            AsaltarPrimera(tropa, &asalto);
            // Set even when the first climber was refused everywhere, so the long search is made
            // once and the others start from where it ended.
            asalto.primeraHecha = true;
        }
    }
}

// Finds a spot for the first climber and makes it the origin for the others. The loop is skipped
// if the first order is accepted.
void CPlanificadorGrupos::AsaltarPrimera(CTropa* tropa, TAsalto* asalto) {
    const float c = DarMitadFondo(tropa);
    // One unit depth plus the gap: with alto at 2, c is 1, so a step is 2.2 long and the 4 * c * c
    // passed below is 4, the depth squared.
    const TVector2D paso = asalto->lateral.Escalar(2.0f * c + kHolguraAsalto);
    TVector2D s;
    mapa->DarPuestoEnMuralla(&s, asalto->inicio, 4.0f * c * c, asalto->muralla->id, tropa,
                             asalto->ocupantes);
    bool aceptada = tropa->OrdenSubirMuralla(s, asalto->muralla->id, false);
    // Refused: the wall is tried further along, one side then the other, each try from the
    // spot of the last.
    for (int k = 1, intento = 0; !aceptada && intento < kMaxIntentosAsalto;
         k = SiguientePasoAsalto(k), intento++) {
        TVector2D candidato = s.Sumar(paso.Escalar(static_cast<float>(k)));
        CMuralla* debajo = mapa->DarMurallaEnPunto(candidato, false);
        // Off the end of the wall there is nothing to climb, so the search stops before its limit.
        if (!debajo) {
            break;
        }
        mapa->DarPuestoEnMuralla(&s, candidato, 4.0f * c * c, debajo->id, tropa,
                                 asalto->ocupantes);
        aceptada = tropa->OrdenSubirMuralla(s, debajo->id, false);
    }
    // Kept even after a refusal, because the later candidates are measured from here; just an
    // accepted spot goes into puestos as taken.
    asalto->inicio = s;
    if (aceptada) {
        asalto->puestos->Anyadir(s);
    }
}

// Tries the next steps of the shared sequence around the origin. If both fail, the troop gets no
// order from here.
void CPlanificadorGrupos::AsaltarJunto(CTropa* tropa, TAsalto* asalto) {
    const float c = DarMitadFondo(tropa);
    const TVector2D paso = asalto->lateral.Escalar(2.0f * c + kHolguraAsalto);
    for (int intento = 0; intento < kCandidatosAsalto; intento++) {
        int k = asalto->paso;
        // The step is used up before the candidate is judged, so a failed position is not tried
        // again by the next climber. If a troop settles at step 1, the next one starts at -1.
        asalto->paso = SiguientePasoAsalto(k);
        TVector2D candidato = asalto->inicio.Sumar(paso.Escalar(static_cast<float>(k)));
        CMuralla* debajo = mapa->DarMurallaEnPunto(candidato, false);
        if (!debajo) {
            // A candidate with no wall under it costs one of the two tries, but the other may
            // still lie on the wall, on the opposite side.
            continue;
        }
        TVector2D s;
        mapa->DarPuestoEnMuralla(&s, candidato, 4.0f * c * c, debajo->id, tropa,
                                 asalto->ocupantes);
        // The spacing test comes first because OrdenSubirMuralla gives the order as it answers: a
        // spot within one unit depth of an earlier climber must not reach it.
        if (!CMapaLogico::HayPuntoEnRadio(s, asalto->puestos, 2.0f * c) &&
            tropa->OrdenSubirMuralla(s, debajo->id, false)) {
            asalto->puestos->Anyadir(s);
            return;
        }
    }
}

// Produces 1, -1, 2, -2, 3 and so on: from 1 it gives 0 - 1 = -1, from -1 it gives 1 + 1 = 2.
// Starting at 0 would stay at 0, so callers begin at 1.
int CPlanificadorGrupos::SiguientePasoAsalto(int k) { return (k < 0 ? 1 : 0) - k; }

// Half of alto, or 0 for a troop without a unit type, in which case the climbing step shrinks to
// the gap of 0.2.
float CPlanificadorGrupos::DarMitadFondo(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    return tipo ? tipo->alto * 0.5f : 0.0f;
}
