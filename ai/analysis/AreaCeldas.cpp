/*
 * Holds a rectangle of the map for an AI brain, with a record of each troop added to it and helper
 * objects that are initialised with the area. Init fixes the rectangle and creates the helpers,
 * after which troops are added by pointer, id or list. Refrescar drops records whose troop is
 * gone, renews those it may, recomputes the power shares and empties the list of allied
 * destinations, which is rebuilt when next asked for. Serializar runs one sequence for saving and
 * loading. Liberar is the common reset behind Init, End and a failed load.
 */
#include "ai/analysis/AreaCeldas.h"

#include <algorithm>
#include <utility>

#include "ai/analysis/AlcanceArea.h"
#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/CubetasArea.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "ai/groups/GruposContacto.h"
#include "ai/groups/SeguidorCeldas.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "map/AccesoFortaleza.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The entry array grows and shrinks in steps of this many entries.
constexpr int kPasoEntradas = 32;
// Half-resolution coordinates are bytes in the reach search.
constexpr int32_t kLadoMaximo = 512;
// Map cells per side of an influence cell.
constexpr int32_t kLadoInfluencia = 2;
// Saved size of an entry and of an allied destination.
constexpr int64_t kBytesEntrada = 44;
// Two floats and an id of four bytes each, as SerializarDestinos writes them.
constexpr int64_t kBytesDestino = 12;

// Terrain types of the share by blocking ground.
constexpr uint32_t kBitBosqueCerrado = 1u << BOSQUE_CERRADO;
constexpr uint32_t kBitOrilla = 1u << ORILLA;

// The lower and upper bound of one axis of the rectangle: equal corners grow by one cell,
// towards the larger side unless that leaves the map.
void OrdenarEje(int32_t a, int32_t b, int32_t limite, int32_t* minimo, int32_t* maximo) {
    *minimo = std::min(a, b);
    *maximo = std::max(a, b);
    // Two corners at 7 on an axis of 100 become 7 and 8, and two at 99 become 98 and 99. The
    // rectangle therefore spans at least two cells per axis, provided the map does too.
    if (*minimo == *maximo) {
        if (*maximo + 1 < limite) {
            ++*maximo;
        } else {
            --*minimo;
        }
    }
}

}  // namespace

CAreaCeldas::CAreaCeldas() = default;

CAreaCeldas::~CAreaCeldas() {
    End();
}

CMundo* CAreaCeldas::DarMundo() const {
    return cerebro ? cerebro->DarMundo() : nullptr;
}

CMapaLogico* CAreaCeldas::DarMapa() const {
    CMundo* mundo = DarMundo();
    return mundo ? &mundo->DarMapa() : nullptr;
}

int CAreaCeldas::Init(CCerebroIA* nuevoCerebro, TCasilla desde, TCasilla hasta,
                      uint32_t coberturas) {
    // Runs without looking at inicializado, so a second Init starts from an empty area.
    Liberar();
    cerebro = nuevoCerebro;
    if (!DarMundo() || !cerebro->DarCivilizacion()) {
        return 1;
    }
    // The rectangle is set before the helpers are created, since each of them receives this area
    // in its own Init.
    PonerRectangulo(desde, hasta);
    if (ancho > kLadoMaximo || alto > kLadoMaximo ||
        entradas.Init(kPasoEntradas, kPasoEntradas) != 0 || CrearSubobjetos(coberturas) != 0) {
        Liberar();
        return 1;
    }
    // Set last, so a failed Init leaves the flag false and a later End does nothing.
    inicializado = true;
    return 0;
}

void CAreaCeldas::End() {
    if (inicializado) {
        Liberar();
    }
}

// Keeps the brain and the corners and drops the rest. Size and shares become -1, which sets them
// apart from the 0 that CalcularCuotas gives when there is no power to share out.
void CAreaCeldas::Liberar() {
    for (auto& cobertura : coberturas) {
        cobertura.reset();
    }
    alcance.reset();
    influencia.reset();
    cubetas.reset();
    contactos.reset();
    entradas.End();
    destinosAliados.Vaciar();
    ancho = -1;
    alto = -1;
    cuotaBosque = cuotaOrilla = cuotaAmbos = cuotaLibre = -1.0f;
    inicializado = false;
}

// Takes the corners in any order and stores them as inclusive bounds, so 10 to 19 is 10 cells
// wide. The map is used without a check: the caller must already know that the brain has a world,
// as Init does.
void CAreaCeldas::PonerRectangulo(TCasilla desde, TCasilla hasta) {
    const CMapaLogico* mapa = DarMapa();
    mapa->AjustarCasilla(&desde);
    mapa->AjustarCasilla(&hasta);
    OrdenarEje(desde.x, hasta.x, mapa->DarAncho(), &celdaMin.x, &celdaMax.x);
    OrdenarEje(desde.y, hasta.y, mapa->DarAlto(), &celdaMin.y, &celdaMax.y);
    ancho = celdaMax.x - celdaMin.x + 1;
    alto = celdaMax.y - celdaMin.y + 1;
}

// Each coverage is made only when its bit is set, COBERTURA_1 for the first and the next higher
// bit for the second. A failure leaves the objects made so far in place, and Init then releases
// them.
int CAreaCeldas::CrearSubobjetos(uint32_t pedidas) {
    for (int i = 0; i < 2; ++i) {
        if (pedidas & (COBERTURA_1 << i)) {
            coberturas[i] = std::make_unique<CSeguidorCeldas>();
            if (coberturas[i]->Init(this) != 0) {
                return 1;
            }
        }
    }
    influencia = std::make_unique<CMapaInfluenciaArea>();
    alcance = std::make_unique<CAlcanceArea>();
    cubetas = std::make_unique<CCubetasArea>();
    contactos = std::make_unique<CGruposContacto>();
    return influencia->Init(this) != 0 || alcance->Init(this) != 0 || cubetas->Init(this) != 0 ||
                   contactos->Init(this, DarMundo()) != 0
               ? 1
               : 0;
}

// --- entries ---

int32_t CAreaCeldas::AnyadirTropa(CTropa* tropa) {
    // A null troop or one already recorded changes nothing. The count comes back either way, so a
    // caller sees an addition only by comparing it with the count before.
    if (tropa && !BuscarEntrada(tropa->DarHandle())) {
        TEntradaTropa entrada;
        Rellenar(&entrada, tropa, true);
        (void)entradas.Insertar(entrada, -1);
    }
    return DarNumEntradas();
}

// An id without a living troop gives a null pointer, which the other overload ignores.
int32_t CAreaCeldas::AnyadirTropa(int32_t id) {
    return AnyadirTropa(BuscarTropaViva(DarMundo(), id));
}

int32_t CAreaCeldas::AnyadirTropas(const CLista<CTropa*>& tropas) {
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        AnyadirTropa(nodo->elemento);
    }
    return DarNumEntradas();
}

int32_t CAreaCeldas::AnyadirTropas(const CLista<int32_t>& ids) {
    for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        AnyadirTropa(nodo->elemento);
    }
    return DarNumEntradas();
}

// Returns the index the record had, or the unchanged count when the id is unknown: with five
// records, 0 to 4 means removed and 5 means not found.
int32_t CAreaCeldas::QuitarTropa(int32_t id) {
    const TEntradaTropa* entrada = BuscarEntrada(id);
    if (!entrada) {
        return DarNumEntradas();
    }
    // The records lie side by side in one array, so the pointer difference is the index. It is
    // taken before the removal shifts anything.
    const int32_t indice = static_cast<int32_t>(entrada - entradas.DarElementos());
    (void)entradas.QuitarEn(indice);
    return indice;
}

// as_const selects the const overload; without it this method would call itself endlessly. Casting
// the const away is valid because the area itself is not const here.
TEntradaTropa* CAreaCeldas::BuscarEntrada(int32_t id) {
    return const_cast<TEntradaTropa*>(std::as_const(*this).BuscarEntrada(id));
}

// A linear scan by id. The pointer refers into the array, so it must not be kept across an
// addition, a removal or Refrescar.
const TEntradaTropa* CAreaCeldas::BuscarEntrada(int32_t id) const {
    for (int32_t i = 0; i < DarNumEntradas(); ++i) {
        if (entradas[i].id == id) {
            return &entradas[i];
        }
    }
    return nullptr;
}

// Fills a record from the live troop. Power, cell, movement class and the committed flag are
// renewed on each call; the rest is written only for a new record.
void CAreaCeldas::Rellenar(TEntradaTropa* entrada, CTropa* tropa, bool nueva) const {
    entrada->potencia = static_cast<float>(PotenciaTropa(tropa));
    const TVector2D posicion = tropa->DarPosicion2D();
    entrada->casilla = {static_cast<int>(posicion.x), static_cast<int>(posicion.z)};
    (void)DarClaseMovimientoTropa(tropa, &entrada->clase);
    // Cleared first, so that a troop no longer committed loses the flag on a refresh.
    entrada->banderas &= ~ENTRADA_COMPROMETIDA;
    if (EstaTropaComprometida(tropa)) {
        entrada->banderas |= ENTRADA_COMPROMETIDA;
    }
    // What follows is taken once, when the troop joins. Later refreshes leave the id, extension,
    // destination and remaining flags as they were.
    if (!nueva) {
        return;
    }
    const CCivilizacion* civilizacion = cerebro->DarCivilizacion();
    entrada->id = tropa->DarHandle();
    entrada->extension = DarVelocidadTropa(tropa);
    const TVector2D destino = DarDestinoTropa(tropa);
    entrada->destinoX = destino.x;
    entrada->destinoZ = destino.z;
    const struct {
        bool cumple;
        int32_t bit;
    } bits[] = {
        {CivilizacionesAliadas(tropa->DarCivilizacion(), civilizacion), ENTRADA_ALIADA},
        {tropa->EsVisiblePara(civilizacion->DarJugador()), ENTRADA_VISTA},
        {tropa->EsCategoriaCarga0(), ENTRADA_CARGA_0},
        {EstaEnCeldaMarcada(tropa), ENTRADA_CELDA_MARCADA},
        {tropa->TieneCamino(), ENTRADA_CON_CAMINO},
    };
    // These bits are only ever set, not cleared, which suffices because this part runs on a new
    // record.
    for (const auto& b : bits) {
        if (b.cumple) {
            entrada->banderas |= b.bit;
        }
    }
}

// A troop that the brain's player cannot see, and that no ally is attacking, keeps the values last
// recorded for it.
bool CAreaCeldas::DebeRefrescar(CTropa* tropa) const {
    const CCivilizacion* civilizacion = cerebro->DarCivilizacion();
    return tropa->EsVisiblePara(civilizacion->DarJugador()) ||
           EsObjetivoAtaqueAliado(tropa, civilizacion);
}

void CAreaCeldas::Refrescar() {
    CMundo* mundo = DarMundo();
    int32_t i = 0;
    // The index advances only past a living troop, as the count shrinks during the loop. Filling
    // gaps from the end changes the order, so indices obtained earlier from EntradasEnRadio no
    // longer hold.
    while (i < DarNumEntradas()) {
        CTropa* tropa = BuscarTropaViva(mundo, entradas[i].id);
        if (!tropa) {
            // The last entry takes the place, which is examined again.
            const int32_t ultimo = DarNumEntradas() - 1;
            entradas[i] = entradas[ultimo];
            (void)entradas.QuitarEn(ultimo);
            continue;
        }
        if (DebeRefrescar(tropa)) {
            Rellenar(&entradas[i], tropa, false);
        }
        ++i;
    }
    // The shares are computed after the loop, so they count neither vanished troops nor outdated
    // power.
    CalcularCuotas();
    // An empty list is the signal for DarDestinosAliados to build it again.
    destinosAliados.Vaciar();
}

// Splits the power of troops that are neither allied nor committed by the two terrain bits of
// their class. With 30 in forest only and 10 in neither, cuotaBosque is 0.75 and cuotaLibre 0.25.
// Without any power all four are 0, which avoids a division by zero.
void CAreaCeldas::CalcularCuotas() {
    float sumas[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // forest, shore, both, neither
    float total = 0.0f;
    for (int32_t i = 0; i < DarNumEntradas(); ++i) {
        const TEntradaTropa& entrada = entradas[i];
        if (entrada.banderas & (ENTRADA_ALIADA | ENTRADA_COMPROMETIDA)) {
            continue;
        }
        const bool bosque = (entrada.clase.mascaraTerreno & kBitBosqueCerrado) != 0;
        const bool orilla = (entrada.clase.mascaraTerreno & kBitOrilla) != 0;
        // The numbers must follow the order of both sumas and cuotas: 0 forest only, 1 shore only,
        // 2 both, 3 neither.
        const int tipo = bosque ? (orilla ? 2 : 0) : (orilla ? 1 : 3);
        sumas[tipo] += entrada.potencia;
        total += entrada.potencia;
    }
    float* cuotas[4] = {&cuotaBosque, &cuotaOrilla, &cuotaAmbos, &cuotaLibre};
    for (int tipo = 0; tipo < 4; ++tipo) {
        *cuotas[tipo] = total != 0.0f ? sumas[tipo] / total : 0.0f;
    }
}

// Lists indices into the records, not troop ids. Distances are compared squared, which saves a
// root, and the limit itself is outside: an offset of (3, 4) is 25 squared and is not within a
// radius of 5.
void CAreaCeldas::EntradasEnRadio(const TVector2D& punto, float radio,
                                  CLista<int32_t>* lista) const {
    lista->Vaciar();
    for (int32_t i = 0; i < DarNumEntradas(); ++i) {
        const float dx = static_cast<float>(entradas[i].casilla.x) - punto.x;
        const float dz = static_cast<float>(entradas[i].casilla.y) - punto.z;
        if (dx * dx + dz * dz < radio * radio) {
            lista->Anyadir(i);
        }
    }
}

// Built on first use and then kept. Records added or removed afterwards do not alter a list that
// already has elements until Refrescar empties it. With no allied record the list stays empty and
// each call scans again.
const CLista<TDestinoAliado>& CAreaCeldas::DarDestinosAliados() {
    if (!destinosAliados.DarCabeza()) {
        for (int32_t i = 0; i < DarNumEntradas(); ++i) {
            if (entradas[i].banderas & ENTRADA_ALIADA) {
                destinosAliados.Anyadir({entradas[i].destinoX, entradas[i].destinoZ, -1});
            }
        }
    }
    return destinosAliados;
}

float CAreaCeldas::DarInfluenciaCelda(int32_t x, int32_t y) const {
    if (!influencia) {
        return 0.0f;
    }
    // An influence cell covers two map cells per side, counted from the rectangle's lower corner:
    // with celdaMin.x at 10, x = 15 gives u = 2.
    const int32_t u = (x - celdaMin.x) / kLadoInfluencia;
    const int32_t v = (y - celdaMin.y) / kLadoInfluencia;
    return influencia->ContieneCelda(u, v) ? influencia->DarValorCelda(u, v) : 0.0f;
}

// --- save and load ---

int CAreaCeldas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // Saving and loading share every step below, so their order is the file layout and cannot
    // change on one side alone.
    int resultado = SaltarBloqueArchivo(archivo);
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        Liberar();
        // The brain has to be known before the rectangle is checked, because DarMapa reaches the
        // map through it.
        cerebro = contexto->DarCerebroIA();
        contexto->PonerAreaCeldas(this);
    }
    for (int32_t* campo : {&ancho, &alto, &celdaMin.x, &celdaMin.y, &celdaMax.x, &celdaMax.y}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    // Checked before anything else is read, so a rectangle that does not fit the current map ends
    // the load here.
    if (resultado == 0 && leyendo && !RectanguloLeidoValido()) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarEntradas(archivo);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&cuotaBosque, &cuotaOrilla, &cuotaAmbos,
                                                &cuotaLibre});
    if (resultado == 0) {
        resultado = SerializarSubobjetos(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarDestinos(archivo);
    }
    if (leyendo) {
        // A load that fails at any step leaves the area empty instead of half filled.
        if (resultado != 0) {
            Liberar();
            return resultado;
        }
        inicializado = true;
        // The clusters are bound last, when records and helpers are all in place.
        // SerializarSubobjetos guarantees that contactos exists after a successful load.
        contactos->Enlazar(this, DarMundo());
    }
    return resultado;
}

// The stored size must agree with the inclusive corners, so 10 to 19 needs an ancho of 10, and it
// obeys the same upper limit as in Init.
bool CAreaCeldas::RectanguloLeidoValido() const {
    const CMapaLogico* mapa = DarMapa();
    return mapa && celdaMin.x >= 0 && celdaMin.y >= 0 && celdaMax.x < mapa->DarAncho() &&
           celdaMax.y < mapa->DarAlto() && ancho == celdaMax.x - celdaMin.x + 1 &&
           alto == celdaMax.y - celdaMin.y + 1 && ancho >= 1 && alto >= 1 &&
           ancho <= kLadoMaximo && alto <= kLadoMaximo;
}

int CAreaCeldas::SerializarEntradas(CArchivo* archivo) {
    int32_t cuenta = DarNumEntradas();
    if (archivo->SerializarEntero(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The count comes from the file, so it is tested against the record size before the loop
        // relies on it.
        if (!CuentaLegible(archivo, cuenta, kBytesEntrada) ||
            entradas.Init(kPasoEntradas, kPasoEntradas) != 0) {
            return 1;
        }
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        // Saving works on a copy and loading on a blank record, so one call serves both
        // directions.
        TEntradaTropa entrada = archivo->Escribiendo() ? entradas[i] : TEntradaTropa{};
        if (SerializarEntrada(archivo, &entrada) != 0 ||
            (!archivo->Escribiendo() && entradas.Insertar(entrada, -1) != 0)) {
            return 1;
        }
    }
    return 0;
}

// The fields add up to kBytesEntrada: id 4, power and extension 8, cell 8, masks 8, variant with
// padding 4, destination 8 and flags 4 make 44. A new field must change that constant too.
int CAreaCeldas::SerializarEntrada(CArchivo* archivo, TEntradaTropa* entrada) {
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &entrada->id);
    SerializarFinitosSiOk(archivo, &resultado, {&entrada->potencia, &entrada->extension});
    SerializarSiOk32(archivo, nullptr, &resultado, &entrada->casilla.x);
    SerializarSiOk32(archivo, nullptr, &resultado, &entrada->casilla.y);
    SerializarSiOk32(archivo, nullptr, &resultado, &entrada->clase.mascaraCasilla);
    SerializarSiOk32(archivo, nullptr, &resultado, &entrada->clase.mascaraTerreno);
    // The class record is 12 bytes: the large flag and three zero bytes.
    char relleno[4] = {static_cast<char>(entrada->clase.variante), 0, 0, 0};
    // The variant travels in the first byte. When saving, the assignment after the call just puts
    // the same value back.
    if (resultado == 0) {
        resultado = archivo->SerializarBytes(relleno, 1, 4);
        entrada->clase.variante = static_cast<uint8_t>(relleno[0]);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&entrada->destinoX, &entrada->destinoZ});
    SerializarSiOk32(archivo, nullptr, &resultado, &entrada->banderas);
    return resultado;
}

namespace {

// A presence byte and, when present, the object's own block; a load makes the object.
template <class T>
int SerializarOpcional(CArchivo* archivo, CContextoSerializacion* contexto,
                       std::unique_ptr<T>* objeto) {
    // When saving, the flag tells whether the object exists; when loading, it is overwritten by
    // the stored one.
    bool presente = *objeto != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        return 0;
    }
    if (!archivo->Escribiendo()) {
        *objeto = std::make_unique<T>();
    }
    return (*objeto)->Serializar(archivo, contexto);
}

}  // namespace

int CAreaCeldas::SerializarSubobjetos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    // The first failure is carried through the chain and the remaining objects are skipped.
    for (auto& cobertura : coberturas) {
        resultado = resultado ? resultado : SerializarOpcional(archivo, contexto, &cobertura);
    }
    resultado = resultado ? resultado : SerializarOpcional(archivo, contexto, &alcance);
    resultado = resultado ? resultado : SerializarOpcional(archivo, contexto, &influencia);
    resultado = resultado ? resultado : SerializarOpcional(archivo, contexto, &cubetas);
    resultado = resultado ? resultado : SerializarOpcional(archivo, contexto, &contactos);
    // A file may lack the clusters, but Serializar calls Enlazar on them after a load, so an empty
    // object is made.
    if (resultado == 0 && !archivo->Escribiendo() && !contactos) {
        // The area always binds its contact clusters.
        contactos = std::make_unique<CGruposContacto>();
    }
    return resultado;
}

int CAreaCeldas::SerializarDestinos(CArchivo* archivo) {
    int32_t cuenta = 0;
    for (const auto* nodo = destinosAliados.DarCabeza(); nodo; nodo = nodo->siguiente) {
        ++cuenta;
    }
    if (archivo->SerializarEntero(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, kBytesDestino)) {
        return 1;
    }
    // When loading, the list was emptied by Liberar, so nodo is null and stays null while elements
    // are appended. When saving, it steps along in time with the count taken above.
    const auto* nodo = destinosAliados.DarCabeza();
    for (int32_t i = 0; i < cuenta; ++i) {
        TDestinoAliado destino = nodo ? nodo->elemento : TDestinoAliado{};
        int resultado = 0;
        SerializarFinitosSiOk(archivo, &resultado, {&destino.x, &destino.z});
        SerializarSiOk32(archivo, nullptr, &resultado, &destino.id);
        if (resultado != 0) {
            return 1;
        }
        if (archivo->Escribiendo()) {
            nodo = nodo->siguiente;
        } else if (!destinosAliados.Anyadir(destino)) {
            return 1;
        }
    }
    return 0;
}
