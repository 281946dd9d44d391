// The camera's queue of script orders: queueing, turning key points into paths, flying named
// routes and flights to entities, and running the head order once per world tick.
#include <cmath>
#include <vector>

#include "base/Texto.h"
#include "interface/Camara.h"
#include "interface/BuscarHandleBool.h"
#include "script/Handle.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

// Ticks of the world per second of a path's time.
constexpr float kTicksPorSegundo = 15.0f;

// An order that already carries a path is no key point, so CrearSplines can run again over the
// same queue without taking apart the paths it built before.
bool EsPuntoClave(const TOrdenCamara& orden) {
    return (orden.tipo == ORDEN_CAMARA_MIRA || orden.tipo == ORDEN_CAMARA_POSICION) &&
           !orden.TieneRecorrido();
}

// A path through the track's points, or null when it has fewer than two... or none.
std::unique_ptr<CRecorridoCamara> CrearRecorrido(const std::vector<TVector3>& puntos,
                                                 const std::vector<float>& tiempos) {
    // A single point gets through here; CrearSplines, which wants at least two per track, checks
    // that before it calls.
    if (puntos.empty()) {
        return nullptr;
    }
    auto recorrido = std::make_unique<CRecorridoCamara>();
    // Both arrays are read with the size of puntos, so tiempos must be at least as long. A nonzero
    // result means failure, and the path is then freed on return.
    if (recorrido->Crear(int(puntos.size()), puntos.data(), tiempos.data()) != 0) {
        return nullptr;
    }
    return recorrido;
}

// The key points of one track under construction.
struct TPista {
    // puntos and tiempos grow together in Anyadir, so the same index gives a point and its time.
    std::vector<TVector3> puntos;
    std::vector<float> tiempos;

    void Anyadir(const TVector3& punto, float tiempo) {
        puntos.push_back(punto);
        tiempos.push_back(tiempo);
    }
    // An empty track counts as ending at 0, so a time added to it starts from the beginning.
    float UltimoTiempo() const { return tiempos.empty() ? 0.0f : tiempos.back(); }
};

// The order that flies whichever of the two paths were built; none without either.
bool AnyadirOrdenRecorridos(std::list<TOrdenCamara>* ordenes, std::list<TOrdenCamara>::iterator
                            donde, std::unique_ptr<CRecorridoCamara> mira,
                            std::unique_ptr<CRecorridoCamara> posicion) {
    if (!mira && !posicion) {
        return false;
    }
    TOrdenCamara orden;
    // The kind is chosen while both pointers still hold their paths; after the moves below they
    // are null and the test would come out wrong.
    orden.tipo = mira && posicion ? ORDEN_CAMARA_RECORRIDO
                                  : (mira ? ORDEN_CAMARA_MIRA : ORDEN_CAMARA_POSICION);
    orden.recorridoMira = std::move(mira);
    orden.recorridoPosicion = std::move(posicion);
    // Inserting into a list leaves the other iterators valid, which CrearSplines needs: it keeps
    // using its own iterators to the run after this call.
    ordenes->insert(donde, std::move(orden));
    return true;
}

}  // namespace

void CCamara::EncolarOrden(const TOrdenCamara& orden) {
    ordenes.push_back(orden);
}

// Throughout the queue punto1 is where the camera stands and punto2 what it looks at;
// CrearSplines, EjecutarOrden and the searches for the last queued point all read them that way.
void CCamara::EncolarColocacion(const TVector3& posicion, const TVector3& mira) {
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_COLOCACION;
    orden.punto1 = posicion;
    orden.punto2 = mira;
    ordenes.push_back(std::move(orden));
}

void CCamara::EncolarPuntoMira(const TVector3& punto, float tiempo) {
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_MIRA;
    orden.punto2 = punto;
    orden.tiempo = tiempo;
    ordenes.push_back(std::move(orden));
}

void CCamara::EncolarPuntoPosicion(const TVector3& punto, float tiempo) {
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_POSICION;
    orden.punto1 = punto;
    orden.tiempo = tiempo;
    ordenes.push_back(std::move(orden));
}

// A path evaluates to the origin without key points, so an empty flight becomes a pause of no
// ticks: it takes its turn in the queue and leaves the camera where it is.
void CCamara::EncolarRecorridoPosicion(const TNodoCamara* nodos, int32_t numero) {
    TPista pista;
    // Null nodos or a numero of zero or less leaves the track empty, which ends in the pause
    // below.
    for (int32_t i = 0; nodos && i < numero; i++) {
        pista.Anyadir(nodos[i].punto, nodos[i].tiempo);
    }
    std::unique_ptr<CRecorridoCamara> recorrido = CrearRecorrido(pista.puntos, pista.tiempos);
    if (!recorrido) {
        EncolarPausa(0.0f);
        return;
    }
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_POSICION;
    orden.recorridoPosicion = std::move(recorrido);
    ordenes.push_back(std::move(orden));
}

void CCamara::EncolarModoJuego(bool juego) {
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_MODO;
    orden.bandera = juego;
    ordenes.push_back(std::move(orden));
}

// EjecutarOrden adds one per tick and ends the pause once the count reaches this value, so
// fractions round up: 500 ms gives 7.5 and ends on the 8th tick. A pause of 0 still takes one
// tick.
void CCamara::EncolarPausa(float ms) {
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_PAUSA;
    // Divided last, so a whole second is exactly 15 ticks.
    orden.tiempo = ms * kTicksPorSegundo / 1000.0f;
    ordenes.push_back(std::move(orden));
}

// A missing world, a null or empty name and an unknown name all give null, so callers need just
// one test.
CEnte* CCamara::BuscarEntePorNombre(const char* nombre) const {
    CMundo* mundo = DarMundo();
    if (!mundo || !nombre || !nombre[0]) {
        return nullptr;
    }
    CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(nombre);
    return nodo ? nodo->elemento : nullptr;
}

void CCamara::EncolarMirarEnte(const char* nombre) {
    const CEnte* ente = BuscarEntePorNombre(nombre);
    if (!ente) {
        return;
    }
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_MIRAR_ENTE;
    // The handle is kept and not the pointer, because the entity may be gone by the time the order
    // reaches the head; EjecutarOrden looks it up again then.
    orden.idEnte = ente->DarHandle();
    ordenes.push_back(std::move(orden));
}

void CCamara::EncolarEspera() {
    TOrdenCamara orden;
    orden.tipo = ORDEN_CAMARA_ESPERA;
    ordenes.push_back(std::move(orden));
}

// A camera at rest counts as waiting too, and so does an emptied queue that ProcesarOrdenes has
// not closed yet. Otherwise the wait order must be at the head; one further back does not count.
bool CCamara::EnEspera() const {
    return movimiento == CAMARA_QUIETA ||
           (movimiento == CAMARA_ORDENES &&
            (ordenes.empty() || ordenes.front().tipo == ORDEN_CAMARA_ESPERA));
}

// Takes off a wait at the head and nothing else. If the queue ends up empty, the movement is
// closed by the next ProcesarOrdenes, which also sets the end handle.
void CCamara::QuitarEspera() {
    if (movimiento == CAMARA_ORDENES && !ordenes.empty() &&
        ordenes.front().tipo == ORDEN_CAMARA_ESPERA) {
        ordenes.pop_front();
    }
}

// Stores the number, with -1 for none, so that no pointer to a script's handle is kept. The handle
// is set to false here and to true by ProcesarOrdenes when the queue runs out.
void CCamara::PonerHandleFin(CHandleBool* handle) {
    handleFin = handle ? handle->DarNumero() : -1;
    if (handle) {
        handle->PonerValor(false);
    }
}

// The end handle by its number, while the script still holds it.
CHandleBool* CCamara::BuscarHandleFin() const {
    return BuscarHandleBool(entornoScript, DarMundo(), handleFin);
}

// Letter case is ignored and the first match wins. The route still belongs to rutas, so the caller
// must not free it.
TRutaCamara* CCamara::BuscarRuta(const char* nombre) const {
    for (const auto& ruta : rutas) {
        if (nombre && CompararSinMayusculas(ruta->nombre, nombre) == 0) {
            return ruta.get();
        }
    }
    return nullptr;
}

TColocacionCamara* CCamara::BuscarColocacion(const char* nombre) const {
    for (const auto& colocacion : colocaciones) {
        if (nombre && CompararSinMayusculas(colocacion->nombre, nombre) == 0) {
            return colocacion.get();
        }
    }
    return nullptr;
}

// --- key points into paths ---

void CCamara::CrearSplines() {
    auto it = ordenes.begin();
    while (it != ordenes.end()) {
        if (!EsPuntoClave(*it)) {
            ++it;
            continue;
        }
        auto fin = it;
        TPista mira, posicion;
        // Look-at and position points may be mixed within the run; each track keeps its own points
        // in queue order, with their own times.
        while (fin != ordenes.end() && EsPuntoClave(*fin)) {
            TPista& pista = fin->tipo == ORDEN_CAMARA_MIRA ? mira : posicion;
            pista.Anyadir(fin->tipo == ORDEN_CAMARA_MIRA ? fin->punto2 : fin->punto1,
                          fin->tiempo);
            ++fin;
        }
        const bool conMira = mira.puntos.size() >= 2;
        const bool conPosicion = posicion.puntos.size() >= 2;
        AnyadirOrdenRecorridos(&ordenes, it, conMira ? CrearRecorrido(mira.puntos, mira.tiempos)
                                                     : nullptr,
                               conPosicion ? CrearRecorrido(posicion.puntos, posicion.tiempos)
                                           : nullptr);
        // The key points used go; a lone one of a kind stays, in its old place in the run.
        while (it != fin) {
            const bool usado = it->tipo == ORDEN_CAMARA_MIRA ? conMira : conPosicion;
            it = usado ? ordenes.erase(it) : std::next(it);
        }
        // When the run is used up, it stands on the order that ended it. That one is known not to
        // be a key point, so it is stepped over.
        if (fin != ordenes.end()) {
            ++it;
        }
    }
}

// --- routes and flights ---

TVector3 CCamara::MiraActual() const {
    return PuntoMiradoEnTerreno(puntoMira, angulo.x, angulo.y, angulo.z);
}

// In game mode puntoMira is the point looked at and the position has to be worked out from angles
// and distance. Outside it, puntoMira is the camera's own position.
TVector3 CCamara::PosicionActual() const {
    return modoJuego ? CalcularPosicion(puntoMira, anguloAnterior.x, anguloAnterior.y,
                                        anguloAnterior.z, distancia)
                     : puntoMira;
}

// The end of the look-at track of the last queued order that has one.
TVector3 CCamara::UltimaMiraEncolada(bool* hay) const {
    *hay = true;
    // Searched from the back, since the newest order decides where the camera will be looking.
    // Orders that only move the position are passed over. If no order gives a point, hay is false
    // and the present look-at point is returned.
    for (auto it = ordenes.rbegin(); it != ordenes.rend(); ++it) {
        if (it->tipo == ORDEN_CAMARA_COLOCACION || it->tipo == ORDEN_CAMARA_MIRA ||
            it->tipo == ORDEN_CAMARA_RECORRIDO) {
            return it->recorridoMira ? it->recorridoMira->Evaluar(it->recorridoMira->DarTiempoTotal())
                                     : it->punto2;
        }
        if (it->tipo == ORDEN_CAMARA_MIRAR_ENTE) {
            const CMundo* mundo = DarMundo();
            // An entity that no longer exists gives no point, so the search goes on to older
            // orders.
            if (const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(it->idEnte)
                                          : nullptr) {
                return ente->DarPosicion3D();
            }
        }
    }
    *hay = false;
    return MiraActual();
}

TVector3 CCamara::UltimaPosicionEncolada(bool* hay) const {
    *hay = true;
    // The counterpart of UltimaMiraEncolada: here the orders passed over are those that only turn
    // the camera.
    for (auto it = ordenes.rbegin(); it != ordenes.rend(); ++it) {
        if (it->tipo == ORDEN_CAMARA_COLOCACION || it->tipo == ORDEN_CAMARA_RECORRIDO ||
            it->tipo == ORDEN_CAMARA_POSICION) {
            return it->recorridoPosicion
                       ? it->recorridoPosicion->Evaluar(it->recorridoPosicion->DarTiempoTotal())
                       : it->punto1;
        }
        if (it->tipo == ORDEN_CAMARA_MIRAR_ENTE) {
            const CMundo* mundo = DarMundo();
            if (const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(it->idEnte)
                                          : nullptr) {
                // An order to look at an entity stores no position, so it is worked out from the
                // entity with the standard angles and distance, the same way
                // EncolarTrayectoriaMirarEnte does it.
                return CalcularPosicion(ente->DarPosicion3D(), kInclinacionEstandar,
                                        kGiroEstandar, 0.0f, kDistanciaEstandar);
            }
        }
    }
    *hay = false;
    return PosicionActual();
}

namespace {

// A route track: from the last queued point, through the route's key points moved to start at
// tiempoInicial, back to the current point.
TPista PistaRuta(const CVectorDinamico<TNodoCamara>& nodos, bool desdeAnterior, bool volver,
                 float tiempoInicial, float tiempoVuelta, const TVector3& anterior,
                 const TVector3& actual) {
    TPista pista;
    // A route without key points on this track gives no track at all, even when asked to start
    // from the last point or return; otherwise the camera would fly between those two points
    // alone.
    if (nodos.DarNumElementos() == 0) {
        return pista;
    }
    if (desdeAnterior) {
        pista.Anyadir(anterior, 0.0f);
    }
    for (int i = 0; i < nodos.DarNumElementos(); i++) {
        const float propio = nodos[i].tiempo;
        // The first key point falls exactly at tiempoInicial whatever its own time, and the rest
        // are shifted by it. With tiempoInicial 2, own times 0, 3 and 5 become 2, 5 and 7, after
        // the previous point at 0; a tiempoVuelta of 4 then puts the return at 11. Without the
        // previous point the times stay as they are.
        const float tiempo = !desdeAnterior ? propio
                                            : tiempoInicial + (i == 0 ? 0.0f : propio);
        pista.Anyadir(nodos[i].punto, tiempo);
    }
    if (volver) {
        pista.Anyadir(actual, pista.UltimoTiempo() + tiempoVuelta);
    }
    return pista;
}

// A track to an entity: from the last queued point, to the entity's point, back.
TPista PistaEnte(const TVector3& punto, bool desdeAnterior, bool volver, float tiempoInicial,
                 float tiempoVuelta, const TVector3& anterior, const TVector3& actual) {
    TPista pista;
    if (desdeAnterior) {
        pista.Anyadir(anterior, 0.0f);
    }
    // Leaving from the previous point with tiempoInicial 2 and tiempoVuelta 3, the track has times
    // 0, 2 and 5.
    pista.Anyadir(punto, desdeAnterior ? tiempoInicial : 0.0f);
    if (volver) {
        pista.Anyadir(actual, tiempoInicial + tiempoVuelta);
    }
    return pista;
}

}  // namespace

// The starting points are read from the queue before the new order goes in, so consecutive flights
// join end to end. The return point is where the camera is when this is called, not where it will
// be when the order starts. A route with key points on just one track yields an order for that
// track alone.
void CCamara::EncolarTrayectoria(const char* nombre, bool desdeAnterior, bool volver,
                                 float tiempoInicial, float tiempoVuelta) {
    const TRutaCamara* ruta = BuscarRuta(nombre);
    if (!ruta) {
        return;
    }
    // The searches write this flag without testing the pointer, so a real variable is needed even
    // though its value is not used here.
    bool hay = false;
    const TPista mira = PistaRuta(ruta->mira, desdeAnterior, volver, tiempoInicial, tiempoVuelta,
                                  UltimaMiraEncolada(&hay), MiraActual());
    const TPista posicion =
        PistaRuta(ruta->camara, desdeAnterior, volver, tiempoInicial, tiempoVuelta,
                  UltimaPosicionEncolada(&hay), PosicionActual());
    AnyadirOrdenRecorridos(&ordenes, ordenes.end(), CrearRecorrido(mira.puntos, mira.tiempos),
                           CrearRecorrido(posicion.puntos, posicion.tiempos));
}

void CCamara::EncolarTrayectoriaMirarEnte(const char* nombre, bool desdeAnterior, bool volver,
                                          float tiempoInicial, float tiempoVuelta) {
    const CEnte* ente = BuscarEntePorNombre(nombre);
    if (!ente) {
        return;
    }
    bool hay = false;
    // The place is fixed now: if the entity moves before or during the flight, the path still
    // leads here. EncolarMirarEnte differs, as it looks the entity up when the order runs.
    const TVector3 punto = ente->DarPosicion3D();
    const TPista mira = PistaEnte(punto, desdeAnterior, volver, tiempoInicial, tiempoVuelta,
                                  UltimaMiraEncolada(&hay), MiraActual());
    const TPista posicion = PistaEnte(
        CalcularPosicion(punto, kInclinacionEstandar, kGiroEstandar, 0.0f, kDistanciaEstandar),
        desdeAnterior, volver, tiempoInicial, tiempoVuelta, UltimaPosicionEncolada(&hay),
        PosicionActual());
    AnyadirOrdenRecorridos(&ordenes, ordenes.end(), CrearRecorrido(mira.puntos, mira.tiempos),
                           CrearRecorrido(posicion.puntos, posicion.tiempos));
}

// --- execution ---

void CCamara::ProcesarOrdenes() {
    if (movimiento != CAMARA_ORDENES) {
        return;
    }
    if (!ordenes.empty() && EjecutarOrden(&ordenes.front())) {
        ordenes.pop_front();
    }
    // Tested on its own and not just after a removal, so that a queue emptied elsewhere, as by
    // QuitarEspera, also ends the movement and tells the script. The handle may be gone by then,
    // hence the null test.
    if (ordenes.empty()) {
        movimiento = CAMARA_QUIETA;
        if (CHandleBool* handle = BuscarHandleFin()) {
            handle->PonerValor(true);
        }
    }
}

// One tick of the head order; true when it is over.
bool CCamara::EjecutarOrden(TOrdenCamara* orden) {
    switch (orden->tipo) {
    case ORDEN_CAMARA_COLOCACION: MirarLibrePosPunto(orden->punto1, orden->punto2); return true;
    case ORDEN_CAMARA_MIRA:
    case ORDEN_CAMARA_POSICION:
    case ORDEN_CAMARA_RECORRIDO: return EvaluarRecorridos(orden);
    case ORDEN_CAMARA_MODO: PonerModoJuego(orden->bandera); return true;
    // For a pause inicio counts ticks elapsed; for paths EvaluarRecorridos keeps the starting
    // world tick in it.
    case ORDEN_CAMARA_PAUSA: orden->inicio += 1.0f; return orden->inicio >= orden->tiempo;
    case ORDEN_CAMARA_MIRAR_ENTE: {
        const CMundo* mundo = DarMundo();
        if (const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(orden->idEnte)
                                      : nullptr) {
            // If the entity is gone the camera is left as it was and the order still ends, so the
            // queue cannot get stuck on it.
            MirarPunto(ente->DarPosicion2D(), false, true);
        }
        return true;
    }
    // A wait does not end by itself, however many ticks pass; QuitarEspera takes it off the head.
    case ORDEN_CAMARA_ESPERA: return false;
    // An unknown kind is dropped, as returning false would block every order behind it.
    default: return true;
    }
}

// The paths of a kind 4, 5 or 6 order at its elapsed time; true when every path is over. A
// key point without a path (or a kind 5 without both) stands until the queue is emptied.
bool CCamara::EvaluarRecorridos(TOrdenCamara* orden) {
    CRecorridoCamara* mira = orden->recorridoMira.get();
    CRecorridoCamara* posicion = orden->recorridoPosicion.get();
    const bool listo = orden->tipo == ORDEN_CAMARA_RECORRIDO ? mira && posicion
                       : orden->tipo == ORDEN_CAMARA_MIRA    ? mira != nullptr
                                                             : posicion != nullptr;
    if (!listo) {
        return false;
    }
    const CMundo* mundo = DarMundo();
    const float ahora = mundo ? float(mundo->DarTicks()) : 0.0f;
    const bool primero = orden->inicio == 0.0f;
    if (primero) {
        orden->inicio = ahora;
    }
    // Seconds since the first tick, the unit of the key points' times: started at tick 300 and now
    // at 330, it is 30 / 15 = 2.
    const float transcurrido = primero ? 0.0f : (ahora - orden->inicio) / kTicksPorSegundo;
    auto evaluar = [&](const CRecorridoCamara* r) {
        // Held at the end of its own path, so the shorter track rests on its last point while the
        // longer one goes on. With 2 and 3 seconds the order ends at 3.
        return r->Evaluar(std::fmin(transcurrido, r->DarTiempoTotal()));
    };
    const bool terminado = (!mira || transcurrido >= mira->DarTiempoTotal()) &&
                           (!posicion || transcurrido >= posicion->DarTiempoTotal());
    // A position path moves the camera and leaves its angles alone.
    if (orden->tipo == ORDEN_CAMARA_POSICION) {
        puntoMira = evaluar(posicion);
        if (primero) {
            // The previous value is made equal to the new one, so no difference from before the
            // path remains between them on its first tick.
            puntoMiraAnterior = puntoMira;
        }
    } else {
        // With a look-at path alone the camera stays in place and turns; with both, the direction
        // is taken from the position reached at this same instant.
        const TVector3 origen = orden->tipo == ORDEN_CAMARA_RECORRIDO ? evaluar(posicion)
                                                                       : puntoMira;
        const TVector3 d = evaluar(mira).Restar(origen);
        const TVector3 dir = orden->tipo == ORDEN_CAMARA_RECORRIDO ? d : d.Normalizado(kTolerancia);
        puntoMira = origen;
        // Turn 0 faces +z, and tilt is positive downwards: a direction of (1, 0, 1) gives a turn
        // of pi/4, and (0, -1, 1) a tilt of pi/4.
        angulo.y = std::atan2(dir.x, dir.z);
        angulo.x = -std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
        if (primero) {
            anguloAnterior = angulo;
            if (orden->tipo == ORDEN_CAMARA_RECORRIDO) {
                puntoMiraAnterior = puntoMira;
            }
        }
    }
    Cambiar();
    return terminado;
}
