/*
 * Plans a troop's route in two stages: a search over regions fixes which ones to cross, and cell
 * searches then turn them into way points in short rounds. Init or InitAlcance fills the region
 * list; Avanzar then calls CalcularTramo several times, and each finished leg takes one region off
 * the front. The last cell of a leg is the start of the next, so the legs must be asked for in
 * order. The regions belong to a planner that can be rebuilt, so the manager's build number is
 * stored with the path and compared before the list is used. Saving keeps cells instead of
 * pointers, and loading finds the leaves again.
 */
#include "map/Camino.h"

#include "base/Archivo.h"
#include "map/GestorCaminos.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr int kTramosPorAvance = 5;
constexpr int kExpansionesPorAvance = 50;
constexpr int kCeldasPorAvance = 40;
constexpr float kAlcanceMinimo = 1e-6f;
// A saved region: its presence byte and its representative cell.
constexpr int64_t kBytesRegionGuardada = 9;

}  // namespace

void CCamino::Reiniciar(CPlanificadorRegiones* nuevo, int nuevoJugador, const TVector2D& inicio,
                        const TVector2D& meta) {
    valido = 0;
    regiones.Init();
    construccion = gestor ? gestor->DarConstruccion() : 0;
    planificador = nuevo;
    jugador = nuevoJugador;
    casillaInicio = CasillaDeMapa(inicio);
    casillaMeta = CasillaDeMapa(meta);
    puntoMeta = meta;
    puntoActual = inicio;
    primerTramo = 1;
    alcance = alturaInicio = alturaMeta = 0.0f;
}

int CCamino::Init(const TVector2D& inicio, const TVector2D& meta,
                  CPlanificadorRegiones* nuevoPlanificador, int nuevoJugador) {
    Reiniciar(nuevoPlanificador, nuevoJugador, inicio, meta);
    valido = planificador->BuscarCaminoRegiones(casillaInicio, casillaMeta, &regiones, jugador,
                                                &CPlanificadorRegiones::RelajarVecino);
    return valido ? 0 : 1;
}

int CCamino::InitAlcance(const TVector3& inicio, const TVector3& objetivo,
                         CPlanificadorRegiones* nuevoPlanificador, int nuevoJugador,
                         float nuevoAlcance) {
    Reiniciar(nuevoPlanificador, nuevoJugador, CrearVector2D(inicio.x, inicio.z),
              CrearVector2D(objetivo.x, objetivo.z));
    // Set after Reiniciar, which puts the range and both heights back to 0.
    alcance = nuevoAlcance;
    alturaInicio = inicio.y;
    alturaMeta = objetivo.y;
    // Without a range no cell lies within reach of the target, and the last leg heads for the
    // goal cell itself: the regions must lead to that cell.
    if (alcance < kAlcanceMinimo) {
        valido = planificador->BuscarCaminoRegiones(casillaInicio, casillaMeta, &regiones,
                                                    jugador, &CPlanificadorRegiones::RelajarVecino);
    } else {
        valido = planificador->BuscarCaminoAlcance(inicio, objetivo, &regiones, jugador, alcance);
    }
    return valido ? 0 : 1;
}

bool CCamino::Invalidar() {
    // EsValido also looks at the build number, so a path from an older build reports false here
    // even if valido was still set.
    bool era = EsValido();
    valido = 0;
    return era;
}

bool CCamino::EsVigente() const {
    // A path without a manager has no build to compare with and counts as current.
    return !gestor || gestor->DarConstruccion() == construccion;
}

bool CCamino::CalcularTramo(CListaCasillas* salida, bool* ok, TCuentasAEstrella* cuentas,
                            CListaCasillas::TNodo* entrada, const TVector2D* posicion) {
    CListaRegiones::TNodo* primera = regiones.DarCabeza();
    if (!primera || !gestor || !gestor->DarBuscador() || !EsVigente()) {
        return false;
    }
    CBuscadorAEstrella* buscador = gestor->DarBuscador();
    const TClaseMovimiento& clase = planificador->DarClase();
    // The searcher belongs to the manager and not to this path, so the masks of this planner's
    // class are set again for each leg.
    buscador->PonerMascaras(clase.mascaraCasilla, clase.mascaraTerreno, clase.variante);
    TNodoRegion* r = primera->elemento;
    if (!primera->siguiente) {
        regiones.QuitarNodo(primera);
        *ok = alcance >= kAlcanceMinimo
                  ? buscador->BuscarAlcance(casillaInicio, puntoMeta, alturaMeta, r, alcance,
                                            salida, cuentas, entrada)
                  : buscador->Buscar(casillaInicio, casillaMeta, r, nullptr, salida, cuentas,
                                     entrada);
        return true;
    }
    TNodoRegion* c = primera->siguiente->elemento;
    TNodoRegion* s = posicion ? planificador->DarRegionPunto(*posicion) : nullptr;
    // A gate or bridge ahead: the movement code takes the troop through it once the troop
    // stands in the region before it.
    if (planificador->EsEnlaceEstructura(r, c) && (!posicion || s != r)) {
        *cuentas = TCuentasAEstrella();
        // Without an entry to append to, the list starts empty; otherwise the cells of earlier
        // legs stay. The region is not taken off, so a later call meets the same link again until
        // the troop stands in r.
        if (!entrada) {
            salida->Init();
        }
        *ok = true;
        return true;
    }
    CListaRegiones::TNodo* despues = primera->siguiente->siguiente;
    // The leg aims one region beyond c but uses up only r. With regions A, B and C, the first leg
    // heads for C's representative cell, the second for the goal cell, and the third has C alone.
    TCasilla meta = despues ? despues->elemento->representante : casillaMeta;
    regiones.QuitarNodo(primera);
    *ok = buscador->Buscar(casillaInicio, meta, r, c, salida, cuentas, entrada);
    if (salida->DarNumElementos() > 0) {
        casillaInicio = salida->DarCola()->elemento;
    }
    return true;
}

bool CCamino::Avanzar(CListaPuntosCamino* salida, bool* ok, const TVector2D* posicion) {
    if (!EsVigente()) {
        // A leg over freed regions cannot be walked: the path is over and is planned anew.
        regiones.Init();
        valido = 0;
        salida->Init();
        if (ok) {
            *ok = false;
        }
        return false;
    }
    CListaCasillas celdas;
    int expandidas = 0;
    int longitud = 0;
    bool tramoOk = true;
    bool resultado = false;
    for (int tramo = 0; tramo < kTramosPorAvance; tramo++) {
        TCuentasAEstrella cuentas;
        tramoOk = true;
        // Passing the tail makes each leg continue the cells of the one before. When no region is
        // left, the call returns false and tramoOk stays true.
        resultado = CalcularTramo(&celdas, &tramoOk, &cuentas, celdas.DarCola(), posicion);
        if (!resultado || !tramoOk) {
            break;
        }
        expandidas += cuentas.expandidas;
        longitud += cuentas.longitud;
        // The sums are tested after a leg, so a round may overrun: legs of 30 and 25 expansions
        // stop it at 55. A leg without expansions ends it too, as when the troop has to wait for a
        // gate or bridge.
        if (expandidas > kExpansionesPorAvance || longitud > kCeldasPorAvance ||
            cuentas.expandidas == 0) {
            break;
        }
    }
    if (gestor && gestor->DarBuscador()) {
        gestor->DarBuscador()->CeldasAPuntos(&celdas, salida);
    } else {
        salida->Init();
    }
    if (ok) {
        *ok = tramoOk;
    }
    if (!tramoOk) {
        regiones.Init();
        valido = 0;
        return false;
    }
    if (salida->DarNumElementos() > 0) {
        // The first way point becomes the exact start instead of a point made from its cell, once
        // per path.
        if (primerTramo) {
            salida->DarCabeza()->elemento = puntoActual;
            primerTramo = 0;
        }
        // The exact goal is put in only when the last region is used up and there is no range;
        // with a range the troop stops at the cell the search found.
        if (regiones.DarNumElementos() == 0 && alcance < kAlcanceMinimo) {
            salida->DarCola()->elemento = puntoMeta;
        }
        puntoActual = salida->DarCola()->elemento;
    }
    // False with ok true means that no region was left, and salida can still hold the last way
    // points, so the caller must use them.
    return resultado;
}

int CCamino::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    char valor = static_cast<char>(EsValido());
    if (archivo->SerializarByte(&valor) != 0) {
        return 1;
    }
    // The old path is dropped before anything more is read, so a load that fails later leaves an
    // invalid path.
    if (!archivo->Escribiendo()) {
        valido = 0;
        regiones.Init();
    }
    if (valor == 0) {
        return 0;
    }
    char primero = static_cast<char>(primerTramo);
    TClaseMovimiento clase = planificador ? planificador->DarClase() : TClaseMovimiento();
    bool hayPlanificador = planificador != nullptr;
    int32_t variante = clase.variante;
    // Sequenced with ||: the fields must go to the file in this order, and a bitwise | would
    // leave the order of the calls unspecified.
    int resultado =
        SerializarPunto(archivo, &puntoMeta) || SerializarPunto(archivo, &puntoActual) ||
        SerializarFinito(archivo, &alturaMeta) || SerializarFinito(archivo, &alturaInicio) ||
        archivo->SerializarEntero32(&casillaMeta.x) ||
        archivo->SerializarEntero32(&casillaMeta.y) ||
        archivo->SerializarEntero32(&casillaInicio.x) ||
        archivo->SerializarEntero32(&casillaInicio.y) || archivo->SerializarByte(&primero) ||
        archivo->SerializarEntero32(&jugador) || SerializarFinito(archivo, &alcance) ||
        archivo->SerializarBool(&hayPlanificador);
    if (resultado == 0 && hayPlanificador) {
        resultado = archivo->SerializarEntero32(&clase.mascaraCasilla) ||
                    archivo->SerializarEntero32(&clase.mascaraTerreno) ||
                    archivo->SerializarEntero32(&variante);
    }
    if (resultado != 0 || archivo->Escribiendo()) {
        return resultado != 0 ? 1 : SerializarRegiones(archivo);
    }
    primerTramo = static_cast<uint8_t>(primero);
    if (!gestor && contexto && contexto->DarMundo()) {
        gestor = &contexto->DarMundo()->DarGestorCaminos();
    }
    planificador = hayPlanificador && gestor
                       ? gestor->BuscarPlanificador(clase.mascaraCasilla, clase.mascaraTerreno,
                                                    static_cast<uint8_t>(variante))
                       : nullptr;
    // The order matters: the two later calls use the planner, so it is tested first. Regions read
    // before a failure are dropped again.
    if (!planificador || !PuntosDentroDelMapa() || SerializarRegiones(archivo) != 0) {
        regiones.Init();
        return 1;
    }
    // The leaves were just found in the current planner, so the path takes the current build
    // number. gestor is not null here, since a planner was found through it.
    construccion = gestor->DarConstruccion();
    valido = 1;
    return 0;
}

// What a load read of the points and cells the legs start from and head for lies in the
// planner's map.
bool CCamino::PuntosDentroDelMapa() const {
    const CMapaLogico* mapa = planificador->DarMapa();
    return mapa && mapa->ContienePunto(puntoMeta) && mapa->ContienePunto(puntoActual) &&
           mapa->ContieneCasilla(casillaInicio.x, casillaInicio.y) &&
           mapa->ContieneCasilla(casillaMeta.x, casillaMeta.y);
}

// The region count, then each region as a presence byte and its representative cell; loading
// finds the leaf holding that cell, which must have a region.
int CCamino::SerializarRegiones(CArchivo* archivo) {
    int resultado = 0;
    int32_t cuenta = regiones.DarNumElementos();
    // When loading, the count is checked against the archive at 9 bytes a region, one for presence
    // and four for each coordinate, before the loop relies on it.
    if (!SerializarCuenta(archivo, &resultado, &cuenta) ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, kBytesRegionGuardada))) {
        return 1;
    }
    // Used and moved on only when writing. When loading, Serializar has already emptied the list,
    // so the leaves are added in their saved order.
    CListaRegiones::TNodo* n = regiones.DarCabeza();
    for (int32_t i = 0; i < cuenta; i++) {
        bool presente = archivo->Escribiendo() ? n->elemento != nullptr : false;
        TCasilla celda = presente ? n->elemento->representante : TCasilla();
        if ((archivo->SerializarBool(&presente) || archivo->SerializarEntero32(&celda.x) ||
             archivo->SerializarEntero32(&celda.y)) != 0) {
            return 1;
        }
        if (archivo->Escribiendo()) {
            n = n->siguiente;
            continue;
        }
        TNodoRegion* hoja = presente ? planificador->DarRegion(celda.x, celda.y) : nullptr;
        if (!hoja || !hoja->region) {
            return 1;
        }
        regiones.Anyadir(hoja);
    }
    return 0;
}
