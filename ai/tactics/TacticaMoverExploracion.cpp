/*
 * Drives an exploring group through a cycle of legs paced by a countdown. PlanificarTramo ranks
 * the grid's cells and on later ticks tries them one by one; the first that all members can reach
 * becomes the destination and clears the path. Update counts down while the group waits or has
 * arrived, and otherwise lets SeguirMovimiento report progress and take detours. PonerRejilla has
 * to come after Init, which forgets the grid, and before Start; after a load it is needed again,
 * or Update does no more than the group step.
 */
#include "ai/tactics/TacticaMoverExploracion.h"

#include <memory>

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "base/Archivo.h"
#include "map/BusquedaCamino.h"
#include "world/Mundo.h"

namespace {

const char kNombreMoverExploracion[] = "CTacticaMoverExploracion";

// A path ranks at most every cell of the largest grid.
constexpr int32_t kMaxCeldasCamino = kMaxLadoRejilla * kMaxLadoRejilla;
constexpr size_t kReservaCamino = 32;

}  // namespace

const char* CTacticaMoverExploracion::GetName() const { return kNombreMoverExploracion; }

int CTacticaMoverExploracion::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    rejilla = nullptr;
    idRejilla = -1;
    cuentaEspera = 0;
    camino.clear();
    camino.reserve(kReservaCamino);
    siguiente = 0;
    return 0;
}

void CTacticaMoverExploracion::End() {
    if (activa) {
        parametros.reset();
    }
    CTacticaBatallon::End();
}

void CTacticaMoverExploracion::PonerRejilla(CRejillaExploracion* nuevaRejilla, int32_t id) {
    rejilla = nuevaRejilla;
    idRejilla = id;
}

void CTacticaMoverExploracion::PonerParametros(const TRectanguloRejilla& excluir) {
    parametros = excluir;
}

bool CTacticaMoverExploracion::Start() {
    if (!rejilla) {
        return false;
    }
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    PlanificarTramo();
    return true;
}

void CTacticaMoverExploracion::Update() {
    CTacticaBatallon::Update();
    if (!batallon || !rejilla || HaTerminado()) {
        return;
    }
    if (batallon->HaTerminadoAccion() || batallon->DarTipoAccion() == ACCION_BATALLON_ESPERAR) {
        // Also below 0, so a countdown loaded at 0 still plans.
        if (--cuentaEspera <= 0) {
            PlanificarTramo();
        }
        return;
    }
    SeguirMovimiento();
}

void CTacticaMoverExploracion::PlanificarTramo() {
    if (!batallon || !rejilla) {
        return;
    }
    // Ranking and walking fall on different ticks: an empty path is ranked and the group waits one
    // tick, so the first cell is tried on the next Update. If the ranking yields no cell, the path
    // is still empty and is ranked again.
    if (camino.empty()) {
        rejilla->OrdenarCasillas(GetPosicion(), &camino, nullptr,
                                 parametros ? &*parametros : nullptr);
        siguiente = 0;
        Esperar(1);
    } else if (siguiente < static_cast<int32_t>(camino.size())) {
        TomarSiguienteCasilla();
    } else {
        // All cells were tried in vain. Coming from Update the countdown is already 0 or less, so
        // the next waiting tick ranks again.
        VaciarCamino();
    }
    // The action is started first, so that RegistrarTramo reports the destination and route it
    // then has.
    batallon->IniciarAccion();
    RegistrarTramo();
}

void CTacticaMoverExploracion::TomarSiguienteCasilla() {
    // The cursor moves on before the cell is judged, so a refused cell is not tried twice. The low
    // byte is the column and the high byte the row: 0x0503 gives cx 3 and cz 5.
    const uint16_t casilla = camino[siguiente++];
    const int32_t cx = casilla & 0xFF;
    const int32_t cz = casilla >> 8;
    // A loaded path may name cells beyond a smaller grid: those are never walked to.
    if (cx >= rejilla->DarColumnas() || cz >= rejilla->DarFilas()) {
        Esperar(2);
        return;
    }
    TVector2D punto = rejilla->DarCentroCasilla(static_cast<uint8_t>(cx), static_cast<uint8_t>(cz));
    (void)batallon->AcercarACasillaAccesible(&punto);
    // Reach is tested on the point as adjusted just above, since that is where the group is sent.
    if (!AlcanzanTodas(punto)) {
        Esperar(2);
        return;
    }
    batallon->MoverConDesvio(punto, batallon->DarActitud());
    // This counts only once the walk is over: the first Update that finds the action finished
    // brings it to 0 and plans the next leg.
    cuentaEspera = 1;
    // The next leg ranks the cells afresh from where the group then stands.
    VaciarCamino();
}

void CTacticaMoverExploracion::VaciarCamino() {
    camino.clear();
    // A cursor left past an empty path would make the record refuse itself.
    siguiente = 0;
}

// Each member is tested from its own position with its own masks and size, up to the first that
// finds no path. Without a world, or when the search cannot be set up, the answer is false and the
// cell is passed over.
bool CTacticaMoverExploracion::AlcanzanTodas(const TVector2D& punto) const {
    CBusquedaCamino busqueda;
    if (!mundo || busqueda.Init(&mundo->DarMapa()) != 0) {
        return false;
    }
    CLista<TDatosMovimientoMiembro> datos;
    float rumbo = 0.0f;
    batallon->DarDatosMovimiento(&datos, &rumbo);
    for (const auto* nodo = datos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TDatosMovimientoMiembro& tropa = nodo->elemento;
        if (!busqueda.ExisteCamino(CrearVector2D(tropa.x, tropa.z), punto, tropa.mascaraCasilla,
                                   tropa.mascaraTerreno, tropa.grande ? 1 : 0, UINT32_MAX,
                                   nullptr, 0)) {
            return false;
        }
    }
    return true;
}

void CTacticaMoverExploracion::Esperar(int32_t ticks) {
    // A wait of 2 goes to 1 on the next Update and to 0 on the one after, which plans.
    cuentaEspera = ticks;
    batallon->Esperar(true);
}

void CTacticaMoverExploracion::SeguirMovimiento() {
    const CLista<TVector2D>* ruta = batallon->DarRutaAccion();
    const int32_t quedan = ruta ? ruta->DarNumElementos() : 0;
    if (!rejilla->ActualizarExplorador(idRejilla, GetPosicion(), quedan)) {
        return;
    }
    CLista<TDatosMovimientoMiembro> datos;
    float rumbo = 0.0f;
    batallon->DarDatosMovimiento(&datos, &rumbo);
    CListaExploradores exploradores;
    for (const auto* nodo = datos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TDatosMovimientoMiembro& tropa = nodo->elemento;
        (void)exploradores.Anyadir(TExploradorRejilla{tropa.x, tropa.z, tropa.mascaraCasilla,
                                                      tropa.mascaraTerreno,
                                                      static_cast<uint8_t>(tropa.grande)});
    }
    TVector2D desvio;
    if (rejilla->ElegirCasillaVecina(exploradores, rumbo, &desvio)) {
        // The detour changes the route, so the grid is given the new one at once.
        batallon->Desviar(desvio);
        RegistrarTramo();
    }
}

void CTacticaMoverExploracion::RegistrarTramo() {
    auto seguido = std::make_unique<TExploradorSeguido>();
    seguido->id = idRejilla;
    seguido->posicion = GetPosicion();
    const TVector2D* destino = batallon->DarDestinoAccion();
    seguido->destino = destino ? *destino : seguido->posicion;
    if (const CLista<TVector2D>* ruta = batallon->DarRutaAccion()) {
        for (const auto* nodo = ruta->DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)seguido->ruta.Anyadir(nodo->elemento);
        }
    }
    rejilla->SeguirExplorador(std::move(seguido));
}

int CTacticaMoverExploracion::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTacticaBatallon::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        rejilla = nullptr;
        idRejilla = -1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaEspera);
    // The cursor is read before the path because SerializarCamino checks it against the number of
    // cells.
    SerializarSiOk32(archivo, contexto, &resultado, &siguiente);
    if (resultado == 0) {
        resultado = SerializarCamino(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarParametros(archivo);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// With 3 cells a cursor from 0 to 3 is accepted; any other value fails the record, on saving too.
int CTacticaMoverExploracion::SerializarCamino(CArchivo* archivo) {
    int32_t cuenta = static_cast<int32_t>(camino.size());
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // A cell takes 2 bytes, so a count of 100 needs 200 left; this is tested before assign
        // allocates.
        if (cuenta > kMaxCeldasCamino || !CuentaLegible(archivo, cuenta, 2)) {
            return 1;
        }
        camino.assign(static_cast<size_t>(cuenta), 0);
        camino.reserve(kReservaCamino);
    }
    for (uint16_t& casilla : camino) {
        int valor = casilla;
        if (archivo->SerializarWord(&valor) != 0) {
            return 1;
        }
        casilla = static_cast<uint16_t>(valor);
    }
    // Past the end is the state of a path tried to its last cell.
    return siguiente >= 0 && siguiente <= cuenta ? 0 : 1;
}

int CTacticaMoverExploracion::SerializarParametros(CArchivo* archivo) {
    bool presente = parametros.has_value();
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        parametros.reset();
        return 0;
    }
    if (!archivo->Escribiendo()) {
        // An empty optional has no fields to point at, so it is filled before their addresses are
        // taken.
        parametros.emplace();
    }
    int resultado = 0;
    for (int32_t* valor : {&parametros->x0, &parametros->z0, &parametros->x1, &parametros->z1}) {
        SerializarSiOk32(archivo, nullptr, &resultado, valor);
    }
    return resultado;
}
