// The carrier's troops: boarding, marking, the one-at-a-time exit and the carrier's fate.
#include "structures/Ocupacion.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/ElementoVisual.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/OcupacionTorreDefensa.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/Mundo.h"

namespace {

// The first formation of the troop type that is a tortoise; null without one.
const CDefFormacion* FormacionTortuga(const TDefUnidad* tipo) {
    // A null type starts the walk on a null node, so the loop is skipped and the result is null.
    for (auto* nodo = tipo ? tipo->formaciones.DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento->flags & FLAG_TORTUGA) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

}  // namespace

COcupacion::~COcupacion() { End(); }

// --- life ---

int COcupacion::InitTropa(CTropa* duenya, const float desplazamiento[3]) {
    const TDefUnidad* tipo = duenya ? duenya->DarDefUnidad() : nullptr;
    duenyaTropa = duenya;
    duenyaEstructura = nullptr;
    idSaliendo = -1;
    idEmbarcando = -1;
    desplazamientoEntrada = CrearVector3(desplazamiento[0], desplazamiento[1], desplazamiento[2]);
    mascaraOrdenes = 0;
    flags = 0;
    inicializada = 1;
    return Reiniciar(tipo ? tipo->posiciones.DarNumElementos() : 0);
}

// Same start as for a troop, but the entry offset comes from the structure's definition, or is
// zero without one.
int COcupacion::InitEstructura(CEstructura* duenya) {
    const TDefEstructura* definicion = duenya ? duenya->DarDefEstructura() : nullptr;
    duenyaTropa = nullptr;
    duenyaEstructura = duenya;
    idSaliendo = -1;
    idEmbarcando = -1;
    desplazamientoEntrada =
        definicion ? CrearVector3(definicion->puntoEntrada[0], definicion->puntoEntrada[1],
                                  definicion->puntoEntrada[2])
                   : TVector3{};
    mascaraOrdenes = 0;
    flags = 0;
    inicializada = 1;
    return Reiniciar(definicion ? definicion->posiciones.DarNumElementos() : 0);
}

// Empties occupants, marks and places, then makes the given number of places. The owner, the flags
// and the ids of the troops entering or leaving are not touched. Returns 1 if memory runs out,
// with the count at 0 so that no loop walks a missing array.
int COcupacion::Reiniciar(int32_t cuantas) {
    LiberarOcupantes();
    marcadas.Init();
    delete[] plazas;
    plazas = nullptr;
    numPlazas = 0;
    if (cuantas <= 0) {
        return 0;
    }
    plazas = new (std::nothrow) int32_t[cuantas];
    if (!plazas) {
        return 1;
    }
    numPlazas = cuantas;
    for (int32_t i = 0; i < numPlazas; i++) {
        // -1 marks a free place; other values are unit ids.
        plazas[i] = -1;
    }
    return 0;
}

// The records belong to this list and are freed here. The troops they name by id are not touched.
void COcupacion::LiberarOcupantes() {
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    ocupantes.Init();
}

// Can be repeated, since the pointers and counts end up empty each time.
void COcupacion::End() {
    // A load that failed half way holds what it read without being initialised.
    LiberarOcupantes();
    marcadas.Init();
    delete[] plazas;
    plazas = nullptr;
    numPlazas = 0;
    inicializada = 0;
}

COcupacion* CrearOcupacion(int32_t tipo) {
    switch (tipo) {
        case OCUPACION_TORRE_ASALTO:
            return new (std::nothrow) COcupacionTorreAsalto;
        case OCUPACION_TORRE_DEFENSA:
            return new (std::nothrow) COcupacionTorreDefensa;
        case OCUPACION_SIMPLE:
            return new (std::nothrow) COcupacion;
        // An unknown type and a failed allocation both give null.
        default:
            return nullptr;
    }
}

// --- read-outs ---

int32_t COcupacion::DarIdContenedor() const {
    // -1 is the id of no entity, returned when there is no carrier.
    if (duenyaTropa) return duenyaTropa->DarHandle();
    if (duenyaEstructura) return duenyaEstructura->DarHandle();
    return -1;
}

bool COcupacion::EsEnemigaDe(const CCivilizacion* civilizacion) const {
    // A structure answers with its own rule of hostility. A troop carrier is an enemy to whoever
    // is not allied with its civilization, and with no owner the answer is false.
    if (duenyaEstructura) {
        return duenyaEstructura->EsHostilPara(civilizacion);
    }
    return duenyaTropa && !CivilizacionesAliadas(duenyaTropa->DarCivilizacion(), civilizacion);
}

CMundo* COcupacion::DarMundo() const {
    if (duenyaTropa) return duenyaTropa->DarMundo();
    return duenyaEstructura ? duenyaEstructura->DarMundo() : nullptr;
}

TVector3 COcupacion::DarPosicionContenedor() const {
    if (duenyaTropa) return duenyaTropa->DarPosicion3D();
    return duenyaEstructura ? duenyaEstructura->DarPosicion3D() : TVector3{};
}

TVector2D COcupacion::DarPosicionContenedor2D() const {
    const TVector3 p = DarPosicionContenedor();
    return CrearVector2D(p.x, p.z);
}

float COcupacion::DarOrientacionContenedor() const {
    if (duenyaTropa) return duenyaTropa->DarAngulo();
    return duenyaEstructura ? duenyaEstructura->DarAngulo() : 0.0f;
}

float COcupacion::DarAlturaPiso() const {
    if (duenyaTropa && duenyaTropa->DarDefUnidad()) {
        return duenyaTropa->DarDefUnidad()->alturaRampa;
    }
    const TDefEstructura* definicion =
        duenyaEstructura ? duenyaEstructura->DarDefEstructura() : nullptr;
    return definicion ? definicion->altoPiso : 0.0f;
}

const char* COcupacion::DarNombreTipoContenedor() const {
    if (duenyaTropa) return duenyaTropa->DarNombreTipo();
    return duenyaEstructura ? duenyaEstructura->DarNombreTipo() : "";
}

int32_t COcupacion::DarVidaContenedor() const {
    if (duenyaEstructura) return duenyaEstructura->DarVida();
    // A troop carrier has no life of its own here, so the life of its machine unit stands for it.
    // Without that unit the carrier reads as 0.
    const CUnidad* maquina = duenyaTropa ? duenyaTropa->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
    return maquina ? maquina->DarVida() : 0;
}

// A structure carrier always answers false. RefrescarPaneles therefore does nothing for one, and
// SacarTropa can use duenyaTropa without a test once this is true.
bool COcupacion::EstaSeleccionado() const {
    return duenyaTropa && duenyaTropa->EstaSeleccionada();
}

bool COcupacion::ContieneTropa(const CTropa* tropa) const {
    return tropa && BuscarOcupante(tropa->DarHandle()) != nullptr;
}

// Returns the node, not just the record, so that a caller can unlink it without a second search.
CLista<TTropaOcupante*>::TNodo* COcupacion::BuscarNodo(int32_t idTropa) const {
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->idTropa == idTropa) {
            return nodo;
        }
    }
    return nullptr;
}

TTropaOcupante* COcupacion::BuscarOcupante(int32_t idTropa) const {
    auto* nodo = BuscarNodo(idTropa);
    return nodo ? nodo->elemento : nullptr;
}

bool COcupacion::EstaMarcada(int32_t idTropa) const { return marcadas.Buscar(idTropa) != nullptr; }

bool COcupacion::HayPlazaLibre() const {
    for (int32_t i = 0; i < numPlazas; i++) {
        if (plazas[i] == -1) return true;
    }
    return false;
}

bool COcupacion::OcupaPlazas(const CTropa* tropa) const {
    return tropa && tropa->AtacaADistancia() && !SaleArriba();
}

// One troop moves through the carrier at a time, so boarding waits while another enters or leaves.
// If SaleArriba holds, the carrier must also be empty.
bool COcupacion::PuedeEmpezarEmbarque() const {
    return idSaliendo == -1 && idEmbarcando == -1 && !(!EstaVacia() && SaleArriba());
}

// Null covers a missing world, an id of -1, an id the entity table doesn't find and an entity that
// isn't a troop. Callers skip the troop in each of these cases.
CTropa* COcupacion::BuscarTropa(int32_t id) const {
    CMundo* mundo = DarMundo();
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

CUnidad* COcupacion::BuscarUnidad(int32_t id) const {
    CMundo* mundo = DarMundo();
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoUnidad() : nullptr;
}

void COcupacion::RefrescarPaneles() const {
    IInterfazJuego* interfaz = EstaSeleccionado() ? DarInterfazDe(DarMundo()) : nullptr;
    if (interfaz) {
        interfaz->RefrescarSeleccion();
    }
}

// --- boarding and capacity ---

bool COcupacion::PuedeEntrar(const CTropa* tropa) const {
    // The flag kOcupacionDebeSalir closes the carrier to newcomers whatever its capacity.
    if ((!duenyaTropa && !duenyaEstructura) || (flags & kOcupacionDebeSalir) || !tropa ||
        !tropa->DarDefUnidad()) {
        return false;
    }
    int32_t capacidad = 0;
    if (duenyaTropa) {
        capacidad = duenyaTropa->DarDefUnidad() ? duenyaTropa->DarDefUnidad()->capacidadCarga : 0;
    } else if (duenyaEstructura->DarDefEstructura()) {
        capacidad = duenyaEstructura->DarDefEstructura()->capacidadCarga;
    }
    // Capacity is compared with the troop's load category and not with the number of troops
    // aboard. A capacity of 2 admits categories up to 2 and refuses 3, however many are already
    // inside. A carrier with no definition has capacity 0.
    return capacidad >= tropa->DarDefUnidad()->categoriaCarga;
}

void COcupacion::DarPuntoEmbarque2D(TVector2D* punto) const {
    TVector3 p;
    DarPuntoEmbarque(&p);
    *punto = CrearVector2D(p.x, p.z);
}

void COcupacion::DarPuntoEntrada(TVector3* punto) const {
    const TVector3 p = DarPosicionContenedor();
    // At heading 0 the cosine is 1 and the sine 0, so an offset of (3, 0, 5) moves the point 3
    // along x and leaves z as it is. The offset's y isn't used; the height is the carrier's own.
    const float h = DarOrientacionContenedor();
    // The offset's x scales the cosine and its z the sine, as the carriers' data expect.
    *punto = CrearVector3(p.x + std::cos(h) * desplazamientoEntrada.x, p.y,
                          p.z + std::sin(h) * desplazamientoEntrada.z);
}

void COcupacion::MeterTropa(CTropa* tropa, bool tortuga) {
    if (!tropa) {
        return;
    }
    auto* ocupante = new (std::nothrow) TTropaOcupante;
    if (!ocupante) {
        return;
    }
    ocupante->idTropa = tropa->DarHandle();
    ocupante->tortuga = tortuga ? 1 : 0;
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    // The attitude at boarding is remembered because SacarTropa gives it back on leaving. A troop
    // without a brain is recorded as not offensive.
    ocupante->ofensiva = cerebro && (cerebro->DarFlags() & CEREBRO_OFENSIVO) ? 1 : 0;
    // The troop is told of its carrier after the record is in the list, so a failed insertion
    // leaves it unchanged and outside.
    if (!ocupantes.Anyadir(ocupante)) {
        delete ocupante;
        return;
    }
    tropa->PonerContenedor(this);
    // The boarding actions are done once they put the troop in: the carrier's release ends the
    // boarding and has the next update take the soldiers inside. While a troop steps out the
    // carrier stays held; that troop's take-out releases it.
    if (idSaliendo == -1) {
        RetenerContenedor(false);
    }
}

// --- taking out ---

void COcupacion::AtacarObjetivoContenedor(CTropa* tropa) const {
    const CComportamientoTropa* comportamiento =
        duenyaTropa ? duenyaTropa->DarComportamiento() : nullptr;
    CTropa* objetivo = comportamiento ? BuscarTropa(comportamiento->DarIdObjetivoActual()) : nullptr;
    if (!objetivo) {
        return;
    }
    tropa->DarControl().AnularOrden();
    (void)tropa->OrdenAtacar(objetivo, 0, 0);
}

// Clears each unit's targets so that none held while aboard follows it outside.
void COcupacion::LiberarUnidadesDe(CTropa* tropa) const {
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerIdTropaObjetivo(-1);
        nodo->elemento->PonerIdEstructuraObjetivo(-1);
    }
}

void COcupacion::QuitarMarca(int32_t idTropa) { marcadas.Quitar(marcadas.Buscar(idTropa)); }

// Frees both record and node, so a caller must first copy what it still needs and must not step on
// from this node.
void COcupacion::QuitarOcupante(CLista<TTropaOcupante*>::TNodo* nodo) {
    delete nodo->elemento;
    ocupantes.Quitar(nodo);
}

// Ends a troop's stay: frees the carrier, gives the troop back its independence and attitude, and
// removes its mark and record. A troop that isn't aboard changes nothing, and then the tortuga
// output is not written.
void COcupacion::SacarTropa(int32_t idTropa, bool* tortuga) {
    auto* nodo = BuscarNodo(idTropa);
    if (!nodo) {
        return;
    }
    // A copy, because the attitude is read further down and the record itself is deleted at the
    // end.
    const TTropaOcupante ocupante = *nodo->elemento;
    if (tortuga) {
        *tortuga = ocupante.tortuga != 0;
    }
    CTropa* tropa = BuscarTropa(idTropa);
    if (tropa && ocupante.evacuacion) {
        AtacarObjetivoContenedor(tropa);
    }
    QuitarMarca(idTropa);
    idSaliendo = -1;
    // Releases a carrier that was held for the exit. For a structure the call returns at once, as
    // RetenerContenedor acts on troop carriers.
    if (duenyaEstructura || (duenyaTropa && duenyaTropa->DarControl().EstaBloqueado())) {
        RetenerContenedor(false);
    }
    // The troop may no longer exist; its mark and record are removed all the same.
    if (tropa) {
        LiberarUnidadesDe(tropa);
        tropa->PonerContenedor(nullptr);
        tropa->PonerFlags(tropa->DarFlags() | kTropaFueraContenedor);
        if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
            cerebro->PonerActitudOfensiva(ocupante.ofensiva != 0);
            cerebro->PonerActitudDefensiva(ocupante.ofensiva == 0);
        }
        // Selection passes from the carrier to the troop that has just left it.
        if (EstaSeleccionado()) {
            tropa->PonerSeleccionada(true);
            duenyaTropa->PonerSeleccionada(false);
        }
    }
    // With no marks left the request is complete. If some remain, the flags stay and the next
    // update can pick another troop.
    if (marcadas.DarNumElementos() == 0) {
        flags &= ~(kOcupacionSalidaPendiente | kOcupacionSalirTodas);
    }
    QuitarOcupante(nodo);
    RefrescarPaneles();
}

// Only raises flags; the exits themselves happen in later updates, one troop at a time. A mark
// counts if its troop is aboard and isn't already leaving, so stale marks don't open a request.
// With todas false the request is used up by a single exit.
void COcupacion::SacarMarcadas(bool todas) {
    flags = todas ? (flags | kOcupacionSalirTodas) : (flags & ~kOcupacionSalirTodas);
    for (auto* nodo = marcadas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento != idSaliendo && BuscarOcupante(nodo->elemento)) {
            flags |= kOcupacionSalidaPendiente;
        }
    }
}

void COcupacion::SacarTropas(bool todas) {
    // Marks narrow the order: with some set just those troops are asked to leave, and with none
    // the whole carrier empties.
    if (marcadas.DarNumElementos() > 0) {
        SacarMarcadas(todas);
    } else {
        SacarTodas(false);
    }
}

void COcupacion::SacarTodas(bool evacuar) {
    marcadas.Init();
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Written for each occupant, so an ordinary exit also clears an evacuation asked for
        // earlier. SacarTropa reads it to decide whether the troop attacks the carrier's target.
        nodo->elemento->evacuacion = evacuar ? 1 : 0;
        marcadas.Anyadir(nodo->elemento->idTropa);
    }
    SacarMarcadas(true);
}

void COcupacion::MarcarTodasMenosActivas() {
    marcadas.Init();
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const int32_t id = nodo->elemento->idTropa;
        // The troops entering or leaving are already in motion, so they are left out of the marks.
        if (id != idEmbarcando && id != idSaliendo) {
            marcadas.Anyadir(id);
        }
    }
}

// --- marking ---

void COcupacion::SeleccionarMarcada(int32_t idTropa, bool anyadir) {
    auto* marca = marcadas.Buscar(idTropa);
    // Adding works as a toggle: a marked troop loses its mark and an unmarked one gains it.
    if (anyadir) {
        if (marca) {
            marcadas.Quitar(marca);
        } else {
            marcadas.Anyadir(idTropa);
        }
        return;
    }
    // Worked out before the list is emptied, since marca points into it. With marks {7}, choosing
    // 7 leaves none; with {7, 9}, choosing 7 leaves {7}.
    const bool unicaMarcada = marca && marcadas.DarNumElementos() == 1;
    marcadas.Init();
    if (!unicaMarcada) {
        marcadas.Anyadir(idTropa);
    }
}

void COcupacion::SeleccionarGrupoMarcado(int32_t idTropa, bool anyadir) {
    // The old marks go before the troop is looked up, so an id that isn't found leaves no marks at
    // all.
    if (!anyadir) {
        marcadas.Init();
    }
    const CTropa* modelo = BuscarTropa(idTropa);
    if (!modelo) {
        return;
    }
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const int32_t id = nodo->elemento->idTropa;
        const CTropa* tropa = BuscarTropa(id);
        // Type names are compared without regard to case, and troops already marked are skipped so
        // that no id appears twice.
        if (tropa && !EstaMarcada(id) &&
            CompararSinMayusculas(tropa->DarNombreTipo(), modelo->DarNombreTipo()) == 0) {
            marcadas.Anyadir(id);
        }
    }
}

// --- the per-tick exit ---

bool COcupacion::DebeSalir(const TTropaOcupante& ocupante) const {
    return idSaliendo == -1 && EstaMarcada(ocupante.idTropa);
}

void COcupacion::Actualizar() {
    if (DarNumeroTropas() == 0) {
        return;
    }
    // A troop carrier that has become neutral, or has no world, lets nobody out. Structure
    // carriers are not subject to this test.
    if (duenyaTropa) {
        const CMundo* mundo = duenyaTropa->DarMundo();
        if (!mundo || duenyaTropa->DarCivilizacion() == mundo->DarCivilizacionNeutral()) {
            return;
        }
    }
    if (CTropa* tropa = ProcesarSalidas()) {
        AvanzarSalida(tropa);
    }
}

// Gives the troop that is on its way out, or starts the next marked one. While idSaliendo is set
// it returns that troop each time, so AvanzarSalida carries the same exit through to its end.
CTropa* COcupacion::ProcesarSalidas() {
    if (idSaliendo != -1) {
        return BuscarTropa(idSaliendo);
    }
    if (!(flags & kOcupacionSalidaPendiente)) {
        return nullptr;
    }
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!DebeSalir(*nodo->elemento)) {
            continue;
        }
        CTropa* tropa = BuscarTropa(nodo->elemento->idTropa);
        if (!tropa) {
            continue;
        }
        // Asked before PrepararSalida, which sets idSaliendo and may split the troop, so the
        // answer is for the troop as it was aboard.
        const bool recolocar = RecolocarAlSalir(tropa);
        TVector3 punto;
        bool ok = false;
        PrepararSalida(tropa, &punto, &ok);
        // A troop that can't get out ends the search for this tick; marked troops after it in the
        // list are not tried.
        if (!ok) {
            // The exit is retried next tick.
            idSaliendo = -1;
            flags |= kOcupacionSalidaPendiente;
            RefrescarPaneles();
            return nullptr;
        }
        // PrepararSalida may have split the troop: the one leaving is the leaving id's.
        tropa = BuscarTropa(idSaliendo);
        if (tropa && recolocar) {
            ColocarEnSalida(tropa, punto);
        }
        // A single exit uses up the request here. When all are to leave it stays pending until
        // SacarTropa finds no marks left.
        if (!(flags & kOcupacionSalirTodas)) {
            flags &= ~kOcupacionSalidaPendiente;
        }
        return tropa;
    }
    return nullptr;
}

void COcupacion::ColocarEnSalida(CTropa* tropa, const TVector3& punto) const {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    // A fight begun from inside is dropped before the troop is arranged outside.
    if (comportamiento && comportamiento->EstaEnCombate()) {
        tropa->DarControl().AnularOrden();
    }
    const CDefFormacion* formacion = tropa->DarFormacion();
    if (!formacion || !(formacion->flags & FLAG_DISTRIBUCION_DESORDENADA)) {
        tropa->AsignarFilasUnidades();
    }
    // Leaving a troop carrier, the troop faces half a turn from it: a carrier at angle 0 gives
    // 3.141592. Leaving a structure, it takes the structure's own angle.
    const float orientacion = duenyaTropa ? duenyaTropa->DarAngulo() + 3.141592f
                                          : DarOrientacionContenedor();
    tropa->PonerOrientacion(orientacion, true);
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // A troop that already has a path isn't moved to the exit point, so it goes on from where it
    // is.
    if (!movimiento || !movimiento->DarCamino()) {
        tropa->Colocar(CrearVector2D(punto.x, punto.z), true);
    }
}

void COcupacion::PrepararSalida(CTropa* tropa, TVector3* punto, bool* ok) {
    // Set before the exit point is worked out, because BuscarPuntoLibreAlrededor finds the leaving
    // troop through this id.
    idSaliendo = tropa->DarHandle();
    const CMapaLogico* mapa = tropa->DarMapa();
    // The point must lie on the map, from 0 up to but not including its width and height. The
    // checks stop at the first failure, so the coordinates are read only after CalcularPuntoSalida
    // has succeeded.
    bool bien = CalcularPuntoSalida(punto) && mapa && punto->x >= 0.0f && punto->z >= 0.0f &&
                punto->x < static_cast<float>(mapa->DarAncho()) &&
                punto->z < static_cast<float>(mapa->DarAlto());
    if (!bien) {
        idSaliendo = -1;
        RefrescarPaneles();
    } else {
        tropa->PonerEnPlazas(false);
        const CMovimientoTropa* movimiento = duenyaTropa ? duenyaTropa->DarMovimiento() : nullptr;
        // A carrier on the move is stopped and locked while the troop gets out; SacarTropa unlocks
        // it.
        if (movimiento && movimiento->DarEstado() != 0) {
            RetenerContenedor(true);
        }
    }
    *ok = bien;
}

// Holding stops each living unit and then locks the carrier's orders. Releasing just unlocks them,
// without resuming the movement that was stopped. A structure carrier has nothing to hold.
void COcupacion::RetenerContenedor(bool retener) {
    if (!duenyaTropa) {
        return;
    }
    if (retener) {
        for (auto* nodo = duenyaTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarVida() > 0) {
                nodo->elemento->Parar();
            }
        }
    }
    duenyaTropa->DarControl().Bloquear(retener);
}

void COcupacion::AvanzarSalida(CTropa* tropa) {
    // Starts true and is lowered by a unit that still has some way to go. With three living units
    // and two already out, the troop waits for the next update; with none alive it is taken out at
    // once.
    bool todas = true;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarVida() > 0) {
            PasoSalidaUnidad(nodo->elemento, &todas);
        }
    }
    if (!todas) {
        return;
    }
    // The tortoise state is fetched through SacarTropa because the record that holds it is deleted
    // there.
    bool tortuga = false;
    SacarTropa(tropa->DarHandle(), &tortuga);
    tropa->PonerContenedor(nullptr);
    // The tortoise is formed again just at height 0, and if the troop's type has such a formation.
    // Formar comes afterwards so that it works with the new formation.
    if (tropa->DarPosicion3D().y == 0.0f && tortuga) {
        if (const CDefFormacion* formacion = FormacionTortuga(tropa->DarDefUnidad())) {
            tropa->PonerDefFormacion(formacion);
        }
    }
    tropa->DarControl().Formar(false);
    RefrescarPaneles();
}

bool COcupacion::PararEnContenedor(CTropa* tropa) {
    // A leaving troop with a living unit still moving is not stopped, and false tells the caller
    // so. Otherwise the troop halts and is gathered at the carrier's position.
    if (tropa->DarHandle() == idSaliendo) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CMovimiento* movimiento = nodo->elemento->DarMovimientoBase();
            if (nodo->elemento->DarVida() > 0 && movimiento && movimiento->DarEstado() != 0) {
                return false;
            }
        }
    }
    tropa->DarControl().Parar();
    tropa->Colocar(DarPosicionContenedor2D(), true);
    return true;
}

void COcupacion::PonerPuenteAbierto(bool abierto) {
    flags = abierto ? (flags | kOcupacionPuenteAbierto) : (flags & ~kOcupacionPuenteAbierto);
}

// --- losses and the carrier's fate ---

void COcupacion::TropaEliminada(CUnidad* /*unidad*/, CTropa* tropa) {
    if (!tropa) {
        return;
    }
    const int32_t id = tropa->DarHandle();
    // A troop that still has units keeps its record; an empty one loses its record and its mark.
    if (tropa->DarUnidades().DarNumElementos() == 0) {
        if (auto* nodo = BuscarNodo(id)) {
            QuitarOcupante(nodo);
            QuitarMarca(id);
            RefrescarPaneles();
            // This walk starts again from the head because the node found above has been freed.
            for (auto* otro = ocupantes.DarCabeza(); otro; otro = otro->siguiente) {
                if (CTropa* resto = BuscarTropa(otro->elemento->idTropa)) {
                    resto->PonerFlags(resto->DarFlags() & ~kTropaFueraContenedor);
                }
            }
        }
    }
    if (idEmbarcando == id) idEmbarcando = -1;
    if (idSaliendo == id) idSaliendo = -1;
    if (DarNumeroTropas() == 0) {
        RefrescarPaneles();
    }
}

bool COcupacion::UnidadDentro(const CTropa* tropa, const CUnidad* unidad) const {
    const int32_t id = tropa->DarHandle();
    // A troop in the middle of entering or leaving can be partly outside, so each of its units is
    // judged by its own flag. Any other carried troop counts as wholly inside.
    if (id == idEmbarcando || id == idSaliendo) {
        return (unidad->DarFlags() & kUnidadSinEntrar) == 0;
    }
    return true;
}

// Kills the units inside when the carrier is lost, and lets go of the troops. Units of a troop
// still entering or leaving are spared if they are outside.
void COcupacion::MatarOcupantes() {
    const TVector3 posicion = DarPosicionContenedor();
    // Takes the head each time, since the node is freed at the end of every pass.
    while (auto* nodo = ocupantes.DarCabeza()) {
        if (CTropa* tropa = BuscarTropa(nodo->elemento->idTropa)) {
            tropa->PonerEnPlazas(false);
            for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                CUnidad* unidad = u->elemento;
                if (!UnidadDentro(tropa, unidad)) {
                    continue;
                }
                if (unidad->DarComportamiento() && unidad->DarVida() > 0) {
                    // Deals damage equal to the life left, so a unit with 35 takes 35, passing
                    // through the ordinary damage routine.
                    unidad->DarComportamiento()->RecibirDanyo(unidad->DarVida(), 0, -1);
                }
                unidad->PonerIdTropaObjetivo(-1);
                unidad->PonerIdEstructuraObjetivo(-1);
                unidad->PonerPosicion(posicion);
                if (unidad->DarCuerpo()) {
                    unidad->DarCuerpo()->SincronizarPosicion();
                }
            }
            tropa->DarControl().AnularOrden();
            tropa->PonerContenedor(nullptr);
            tropa->PonerFlags(tropa->DarFlags() | kTropaFueraContenedor);
        }
        QuitarOcupante(nodo);
    }
    marcadas.Init();
}

void COcupacion::AvisarAtacante(int32_t idAtacante) {
    // An attacker that isn't a troop, or no longer exists, is not passed on.
    if (!BuscarTropa(idAtacante)) {
        return;
    }
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropa(nodo->elemento->idTropa);
        if (tropa && tropa->DarComportamiento()) {
            tropa->DarComportamiento()->AnotarAgresor(idAtacante);
        }
    }
}

void COcupacion::PropagarAtaque(int32_t valor) const {
    // Reaches troops through the units standing in places, so a troop without a place hears
    // nothing and one with three units placed is warned three times.
    for (int32_t i = 0; i < numPlazas; i++) {
        const CUnidad* unidad = plazas[i] != -1 ? BuscarUnidad(plazas[i]) : nullptr;
        const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
        if (tropa && tropa->DarComportamiento() && tropa->DarCerebro()) {
            tropa->DarCerebro()->AvisarAtaque(valor);
        }
    }
}

void COcupacion::DarPosicionOcupante(const CEnte* quienPregunta, TVector2D* punto,
                                     int* idNodo) const {
    if (duenyaEstructura) {
        duenyaEstructura->DarPosicion(quienPregunta, punto, idNodo);
        return;
    }
    // Either output may be left out, as with any entity's position.
    if (punto) {
        DarPuntoEmbarque2D(punto);
    }
    if (idNodo) {
        const CMovimientoTropa* movimiento = duenyaTropa ? duenyaTropa->DarMovimiento() : nullptr;
        // Only the first stretch of the carrier's path is looked at; if it runs on a wall, that
        // wall's id is given, and otherwise -1.
        const auto* tramo = movimiento ? movimiento->DarTramos().DarCabeza() : nullptr;
        *idNodo = tramo && tramo->elemento->pMuralla ? tramo->elemento->pMuralla->id : -1;
    }
}

// --- exit points ---

bool COcupacion::PuntoBloqueado(const TVector3& punto) const {
    CMundo* mundo = DarMundo();
    const CMapaLogico* mapa = mundo ? &mundo->DarMapa() : nullptr;
    // A point off the map, or no map at all, counts as blocked.
    if (!mapa || punto.x < 0.0f || punto.z < 0.0f ||
        punto.x >= static_cast<float>(mapa->DarAncho()) ||
        punto.z >= static_cast<float>(mapa->DarAlto())) {
        return true;
    }
    const TVector2D p = CrearVector2D(punto.x, punto.z);
    if (mapa->DarMurallaEnPunto(p, false)) {
        return true;
    }
    // The structure needs no null test: a map was found above, so there is a world, and DarMundo
    // gives one only through one of the two owners.
    CCivilizacion* propia = duenyaTropa ? duenyaTropa->DarCivilizacion()
                                              : duenyaEstructura->DarCivilizacion();
    if (!propia) {
        return false;
    }
    for (auto* nodo = propia->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento;
        // Troops of the carrier's own side that have an objective don't block the point.
        if (tropa->TieneObjetivo()) {
            continue;
        }
        const TVector3 q = tropa->DarPosicion3D();
        const float dx = q.x - punto.x;
        const float dy = q.y - punto.y;
        const float dz = q.z - punto.z;
        // A troop's reach is half the larger of its formation's extents.
        const float radio = 0.5f * std::max(tropa->DarAnchoFormacion(), tropa->DarFondoFormacion());
        // Squares are compared to avoid a root. A formation 6 wide and 4 deep reaches 3: a troop 2
        // away blocks the point (4 < 9), while one exactly 3 away doesn't (9 < 9 is false).
        if (dx * dx + dy * dy + dz * dz < radio * radio) {
            return true;
        }
    }
    return false;
}

void COcupacion::BuscarPuntoLibreAlrededor(TVector3* punto) const {
    const CTropa* saliendo = BuscarTropa(idSaliendo);
    CMundo* mundo = DarMundo();
    if (!saliendo || !mundo) {
        return;
    }
    const TVector2D centro = DarPosicionContenedor2D();
    const float h = DarOrientacionContenedor();
    // Tries up to six points around the carrier in a fixed order and takes the first that will do.
    // At heading 0 the first one lies 2.5 lower in z. If none will do, the caller's point is left
    // as it was.
    for (int i = 0; i <= 1; i++) {
        for (int j = -1; j <= 1; j++) {
            const TVector2D candidato =
                CrearVector2D(centro.x + std::sin(h) * static_cast<float>(i) * 2.5f,
                              centro.z + std::cos(h) * static_cast<float>(j) * 2.5f);
            // The carrier's own centre is not a way out. A small tolerance is used because the
            // sine and cosine products may not come out as exact zeros.
            if (std::fabs(candidato.x - centro.x) <= 0.000001f &&
                std::fabs(candidato.z - centro.z) <= 0.000001f) {
                continue;
            }
            if (!mundo->DarMapa().DarMurallaEnPunto(candidato, false) &&
                saliendo->PuedeIrA(candidato, 0, -1)) {
                *punto = CrearVector3(candidato.x, 0.0f, candidato.z);
                return;
            }
        }
    }
}

// Acts on troop carriers alone. The place is freed even if its unit no longer exists, in which
// case there is no flag to clear.
void COcupacion::LiberarPlaza(int32_t idUnidad) {
    if (!duenyaTropa) {
        return;
    }
    for (int32_t i = 0; i < numPlazas; i++) {
        if (plazas[i] == idUnidad) {
            plazas[i] = -1;
            if (CUnidad* unidad = BuscarUnidad(idUnidad)) {
                unidad->PonerFlags(unidad->DarFlags() & ~kUnidadEnPlaza);
            }
            return;
        }
    }
}

// --- save ---

namespace {

// Each step runs while no error is set; the first error stays.
void Paso32(CArchivo* archivo, int* resultado, void* valor) {
    if (*resultado == 0 && archivo->SerializarEntero32(valor) != 0) *resultado = 1;
}
void PasoEntero(CArchivo* archivo, int* resultado, int32_t* valor) {
    // The value passes through a plain int, the type SerializarEntero works on, and is then copied
    // back.
    int v = *valor;
    if (*resultado == 0 && archivo->SerializarEntero(&v) != 0) *resultado = 1;
    *valor = v;
}
void PasoByte(CArchivo* archivo, int* resultado, uint8_t* valor) {
    if (*resultado == 0 && archivo->SerializarBytes(valor, 1, 1) != 0) *resultado = 1;
}
void PasoBloque(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) *resultado = SaltarBloqueArchivo(archivo);
}
// A count read back must fit the bytes left at that many bytes per item.
void PasoCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento) {
    PasoEntero(archivo, resultado, cuenta);
    // When writing, the count comes from memory and isn't checked. When reading, a count of 100 at
    // 20 bytes each needs 2000 bytes left in the archive.
    if (*resultado == 0 && !archivo->Escribiendo() &&
        !CuentaLegible(archivo, *cuenta, bytesPorElemento)) {
        *resultado = 1;
    }
}

// A carried troop's record: two block steps around 4 + 1 + 1 + 4 + 8 + 1 + 1 bytes.
constexpr int64_t kBytesOcupante = 20;

}  // namespace

int COcupacion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // Places go first because loading them calls Reiniciar, which empties the occupants and marks
    // read next. The order is also the layout of the save.
    if (resultado == 0) resultado = SerializarPlazas(archivo);
    if (resultado == 0) resultado = SerializarOcupantes(archivo);
    if (resultado == 0) resultado = SerializarMarcadas(archivo);
    Paso32(archivo, &resultado, &idSaliendo);
    Paso32(archivo, &resultado, &idEmbarcando);
    for (float* campo :
         {&desplazamientoEntrada.x, &desplazamientoEntrada.y, &desplazamientoEntrada.z}) {
        Paso32(archivo, &resultado, campo);
    }
    Paso32(archivo, &resultado, &mascaraOrdenes);
    Paso32(archivo, &resultado, &flags);
    // The owner isn't stored; the context says who is being loaded and which kind it is. The
    // occupation counts as initialised only once the fields above were read without error.
    if (resultado == 0 && !archivo->Escribiendo()) {
        const bool deTropa = contexto->DarDuenyoEsTropa() != 0;
        duenyaTropa = deTropa ? contexto->DarTropa() : nullptr;
        duenyaEstructura = deTropa ? nullptr : contexto->DarEstructura();
        inicializada = 1;
    }
    PasoBloque(archivo, &resultado);
    return resultado;
}

int COcupacion::SerializarPlazas(CArchivo* archivo) {
    int resultado = 0;
    int32_t cuenta = numPlazas;
    Paso32(archivo, &resultado, &cuenta);
    // The count is stored twice; a save whose copies disagree would index past the places.
    int32_t repetida = numPlazas;
    PasoCuenta(archivo, &resultado, &repetida, 4);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Reiniciar makes the array and sets numPlazas, so the loop below runs over the size that
        // was really allocated.
        if (cuenta != repetida || Reiniciar(cuenta) != 0) {
            return 1;
        }
    }
    for (int32_t i = 0; i < numPlazas && resultado == 0; i++) {
        Paso32(archivo, &resultado, &plazas[i]);
    }
    return resultado;
}

int COcupacion::SerializarOcupantes(CArchivo* archivo) {
    int resultado = 0;
    int32_t cuenta = DarNumeroTropas();
    PasoCuenta(archivo, &resultado, &cuenta, kBytesOcupante);
    auto* nodo = ocupantes.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        TTropaOcupante leido;
        // Writing uses the live record, reading a local one, so the same steps serve both
        // directions.
        TTropaOcupante* ocupante = archivo->Escribiendo() ? nodo->elemento : &leido;
        PasoBloque(archivo, &resultado);
        Paso32(archivo, &resultado, &ocupante->idTropa);
        PasoByte(archivo, &resultado, &ocupante->tortuga);
        PasoByte(archivo, &resultado, &ocupante->directa);
        Paso32(archivo, &resultado, &ocupante->marca);
        Paso32(archivo, &resultado, &ocupante->puntoRetorno.x);
        Paso32(archivo, &resultado, &ocupante->puntoRetorno.z);
        PasoByte(archivo, &resultado, &ocupante->evacuacion);
        PasoByte(archivo, &resultado, &ocupante->ofensiva);
        PasoBloque(archivo, &resultado);
        if (archivo->Escribiendo()) {
            nodo = nodo->siguiente;
        } else if (resultado == 0) {
            // A record reaches the list only after it was read whole, so a truncated one is never
            // added. Deleting a null pointer after a failed allocation does nothing.
            auto* nuevo = new (std::nothrow) TTropaOcupante(leido);
            if (!nuevo || !ocupantes.Anyadir(nuevo)) {
                delete nuevo;
                resultado = 1;
            }
        }
    }
    return resultado;
}

int COcupacion::SerializarMarcadas(CArchivo* archivo) {
    int resultado = 0;
    int32_t cuenta = marcadas.DarNumElementos();
    PasoCuenta(archivo, &resultado, &cuenta, 4);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Emptied just on a load, since writing walks this same list.
        marcadas.Init();
    }
    auto* nodo = marcadas.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        int32_t id = archivo->Escribiendo() ? nodo->elemento : -1;
        Paso32(archivo, &resultado, &id);
        if (archivo->Escribiendo()) {
            nodo = nodo->siguiente;
        } else if (resultado == 0 && !marcadas.Anyadir(id)) {
            resultado = 1;
        }
    }
    return resultado;
}

// Brings a unit out through the boarding point. Once there, it stops counting as inside and
// becomes visible. Until then it is ordered towards that point, todas is lowered so the exit goes
// on, and true tells the caller that this unit has been dealt with for now. False means it is
// already outside.
bool COcupacion::SacarDelInterior(CUnidad* unidad, const TVector2D& embarque, bool enEmbarque,
                                  bool* todas) {
    if ((unidad->DarFlags() & kUnidadDentroContenedor) && enEmbarque) {
        unidad->PonerFlags(unidad->DarFlags() & ~kUnidadDentroContenedor);
        unidad->PonerVisible(true);
    }
    // The flag is read again because the step above may have just cleared it.
    if (unidad->DarFlags() & kUnidadDentroContenedor) {
        (void)unidad->OrdenMover(embarque, -1);
        *todas = false;
        return true;
    }
    return false;
}
