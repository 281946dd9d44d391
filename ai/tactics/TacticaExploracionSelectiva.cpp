/*
 * Steps a set of explorer troops once per update. Sightings are emptied and the grid is refreshed
 * first; an explorer then counts down to its threat check, checks its grid cell while it still
 * walks, or plans the next ranked cell once idle. Planned walks and flights are ordered in Ir,
 * detours in Desviar, and afterwards Seguir hands the troop's queued points to the grid, so the
 * grid knows the current route. conDestino links planning and fleeing: a flight goes on to the old
 * goal only while it is set. Init must precede Start.
 */
#include "ai/tactics/TacticaExploracionSelectiva.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/BloqueosTemporales.h"
#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/HuidaExplorador.h"
#include "ai/tactics/TacticaExploracion.h"
#include "base/Archivo.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

const char kNombreExploracionSelectiva[] = "CTacticaExploracionSelectiva";
// Troops the explorers neither avoid nor run from.
constexpr uint32_t kTropaIgnorada = 0x200000;
// The least an explorer's record takes: id, three bytes, index and cell count.
constexpr int64_t kBytesExploradorSelectivo = 4 + 3 + 4 + 4;
constexpr int64_t kBytesCasillaSelectiva = 2;
constexpr int64_t kBytesAvistamiento = 8;
// What every move order asks: running, defensive.
constexpr uint32_t kOpcionesMoverSelectivo = 0x9;
// A path search that never gives up.
constexpr uint32_t kSinTopeBusqueda = 0xFFFFFFFFu;

TCelda CeldaDe(const TVector2D& punto) {
    return TCelda{static_cast<int32_t>(punto.x), static_cast<int32_t>(punto.z)};
}

TClaseMovimiento ClaseDe(const CTropa* tropa) {
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    return clase;
}

}  // namespace

// Distance 2 gives radius 1, 10 gives 9, 17 gives 16 and 40 is held at 16. The explorer's own cell
// stays outside the disc, or its route would start on a blocked cell.
int32_t RadioDiscoPeligro(int32_t distancia) {
    return distancia < 2 ? 0 : std::min(distancia - 1, kRadioDiscoPeligroMaximo);
}

CTacticaExploracionSelectiva::~CTacticaExploracionSelectiva() {
    CTacticaExploracionSelectiva::End();
    avistamientos.clear();
    seleccionadas.Vaciar();
}

const char* CTacticaExploracionSelectiva::GetName() const { return kNombreExploracionSelectiva; }

// The activa test lets Init and the destructor call this without asking first. avistamientos and
// seleccionadas keep their contents here; Init and the destructor empty them.
void CTacticaExploracionSelectiva::End() {
    if (!activa) {
        return;
    }
    exploradores.clear();
    rejilla.End();
    CTactica::End();
}

// Ends the former run before anything is set up. nuevasSeleccionadas must not be this object's own
// list from DarSeleccionadas, because that one is emptied before the ids are copied.
int CTacticaExploracionSelectiva::Init(CCerebroIA* nuevoCerebro,
                                       const CLista<int32_t>* nuevasSeleccionadas) {
    End();
    // Until Start sets it again, AddTropa only stores troops and orders nothing.
    iniciada = false;
    halcon = nullptr;
    if (CTactica::Init(nuevoCerebro) != 0) {
        return 1;
    }
    avistamientos.clear();
    seleccionadas.Vaciar();
    halcon = BuscarDefHabilidad(NombreInterno("SOLTAR_FAMILIAR_HALCON"));
    for (const auto* nodo = nuevasSeleccionadas ? nuevasSeleccionadas->DarCabeza() : nullptr;
         nodo; nodo = nodo->siguiente) {
        (void)seleccionadas.Anyadir(nodo->elemento);
    }
    exploradores.clear();
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    const TParametrosRejilla parametros =
        actitud ? ParametrosRejillaDeActitud(*actitud) : TParametrosRejilla{};
    return rejilla.Init(cerebro, parametros);
}

bool CTacticaExploracionSelectiva::Start() {
    EscalonarExploradores(mundo, &exploradores, kDesfasePlanSelectivo);
    iniciada = true;
    return true;
}

// Sightings go first, so DarAvistamientos holds those of this update alone; the grid is brought up
// to date before an explorer asks it for anything.
void CTacticaExploracionSelectiva::Update() {
    avistamientos.clear();
    rejilla.Actualizar();
    // i moves on only past an explorer that stays. With three explorers and the second gone, erase
    // shifts the third to index 1, and the loop looks at index 1 again.
    for (size_t i = 0; i < exploradores.size();) {
        if (ActualizarExplorador(exploradores[i].get())) {
            i++;
            continue;
        }
        (void)rejilla.OlvidarExplorador(exploradores[i]->idTropa);
        exploradores.erase(exploradores.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool CTacticaExploracionSelectiva::ActualizarExplorador(TExploradorSelectivo* explorador) {
    CTropa* tropa = BuscarTropaViva(mundo, explorador->idTropa);
    if (!tropa || tropa->DarVida() <= 0) {
        return false;
    }
    PasoExplorador(explorador, tropa);
    return true;
}

// Looks for threats first, then deals with a walk under way, and plans only when neither applies.
// A flight ends the step, because its route has just been ordered.
void CTacticaExploracionSelectiva::PasoExplorador(TExploradorSelectivo* explorador,
                                                  CTropa* tropa) {
    // Both countdowns stand still while the troop cannot move or is fighting.
    if (!tropa->PuedeMoverse() || EstaTropaCombatiendo(tropa)) {
        return;
    }
    // Starts at 1, so the first step already looks. The next look comes kEsperaTrasHuida or
    // kEsperaSinAmenaza steps later, not counting the steps skipped above.
    if (--explorador->cuentaAmenaza == 0) {
        const bool huye = ComprobarAvistamientos(explorador, tropa);
        explorador->cuentaAmenaza = huye ? kEsperaTrasHuida : kEsperaSinAmenaza;
        if (huye) {
            return;
        }
    }
    const int32_t quedan = NumPuntosCerebroTropa(tropa);
    if (!EstaTropaQuieta(tropa) && quedan > 0) {
        if (rejilla.ActualizarExplorador(explorador->idTropa, tropa->DarPosicion2D(), quedan)) {
            Desviar(tropa);
        }
        return;
    }
    Planificar(explorador, tropa);
}

void CTacticaExploracionSelectiva::Planificar(TExploradorSelectivo* explorador, CTropa* tropa) {
    explorador->conDestino = false;
    // One byte counted down: left at 0 it comes round again 256 calls later.
    if (tropa->PuedeMoverse() && --explorador->cuentaPlan == 0) {
        // An empty ranking is rebuilt from where the troop stands now and tried in this same call.
        // If the grid ranks nothing, the 1 set here makes the next call ask again.
        if (explorador->casillas.empty()) {
            rejilla.OrdenarCasillas(tropa->DarPosicion2D(), &explorador->casillas);
            explorador->siguienteCasilla = 0;
            explorador->cuentaPlan = 1;
        }
        if (explorador->siguienteCasilla < static_cast<int32_t>(explorador->casillas.size())) {
            const bool ordenado = ProbarSiguienteCasilla(explorador, tropa);
            // After an order the next idle call plans at once; after a failure the 2 leaves one
            // call out before the next cell is tried.
            explorador->cuentaPlan = ordenado ? 1 : 2;
            // A successful walk changes the place the ranking was made from, so the remaining
            // cells are thrown away; a used-up ranking goes too, and the next plan builds a new
            // one.
            if (ordenado ||
                explorador->siguienteCasilla >= static_cast<int32_t>(explorador->casillas.size())) {
                explorador->casillas.clear();
            }
        }
    }
    Seguir(tropa);
}

bool CTacticaExploracionSelectiva::ProbarSiguienteCasilla(TExploradorSelectivo* explorador,
                                                          CTropa* tropa) {
    const auto indice = static_cast<size_t>(explorador->siguienteCasilla++);
    const uint16_t casilla = explorador->casillas[indice];
    // The low byte is cx and the high byte cz: 0x0503 is cx 3, cz 5. The centre may be unusable
    // for this troop, so an accessible place near it is looked for next.
    TVector2D punto = rejilla.DarCentroCasilla(static_cast<uint8_t>(casilla & 0xFF),
                                               static_cast<uint8_t>(casilla >> 8));
    const TClaseMovimiento clase = ClaseDe(tropa);
    (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                        clase.variante != 0, mundo->DarMapa(), &punto);
    return Ir(explorador, tropa, punto, nullptr);
}

// Sorts the enemies that see the troop into sought ones, which are reported and not fled from, and
// close ones, which are. True means close enemies were there, even when no flight was found and
// the troop was only halted; the caller then waits kEsperaTrasHuida.
bool CTacticaExploracionSelectiva::ComprobarAvistamientos(TExploradorSelectivo* explorador,
                                                          CTropa* tropa) {
    const CCivilizacion* propia = tropa->DarCivilizacion();
    if (!propia || !tropa->PuedeMoverse()) {
        return false;
    }
    std::vector<CTropa*> observadores;
    BuscarObservadoresEnemigos(tropa, mundo, &observadores);
    // Threats nearer than 14 cells: the squared distance is held against 14 * 14 = 196, and one at
    // exactly 14 cells is left out.
    CLista<CTropa*> cerca;
    const TVector2D posicion = tropa->DarPosicion2D();
    for (CTropa* otra : observadores) {
        if ((otra->DarFlags() & kTropaIgnorada) != 0 ||
            !otra->EsVisiblePara(propia->DarJugador())) {
            continue;
        }
        if (Seleccionada(otra->DarHandle())) {
            // Two explorers that see the same troop give one sighting per update, credited to the
            // one stepped first.
            if (!YaAvistada(otra->DarHandle())) {
                avistamientos.push_back(TAvistamiento{otra->DarHandle(), explorador->idTropa});
            }
        } else if (otra->DarPosicion2D().Diferencia(posicion).ModuloCuadrado() <
                   kDistanciaCercaSelectiva2) {
            (void)cerca.Anyadir(otra);
        }
    }
    if (cerca.DarNumElementos() == 0) {
        return false;
    }
    // Without a route left it runs to the flight point only, (0, 0) standing for no goal.
    TVector2D destino;
    // The end of the current route is the goal to return to after the flight. conDestino is not
    // set here even when there is a route: what is left of an earlier flight without a goal ends
    // at a flight point, which is no place to go on to.
    if (!DarUltimoPuntoCerebro(tropa, &destino)) {
        explorador->conDestino = false;
    }
    const bool huye = Ir(explorador, tropa, destino, &cerca);
    explorador->cuentaPlan = huye ? 1 : 2;
    if (!huye) {
        // No flight was found, so the troop stops instead of walking on along its old route.
        DetenerTropa(tropa);
    }
    Seguir(tropa);
    return true;
}

// One entry for both kinds of walk: null amenazas means a plain route around danger, a list means
// a flight. False leaves the troop's orders as they were. A route left without points gives no
// order and still returns true.
bool CTacticaExploracionSelectiva::Ir(TExploradorSelectivo* explorador, CTropa* tropa,
                                      const TVector2D& destino,
                                      const CLista<CTropa*>* amenazas) {
    TRuta ruta;
    if (amenazas) {
        if (!RutaHuida(explorador, tropa, destino, *amenazas, &ruta)) {
            return false;
        }
    } else {
        if (!RutaPeligro(tropa, tropa->DarPosicion2D(), destino, &ruta)) {
            return false;
        }
        // The route starts where the troop stands.
        if (ruta.DarCabeza()) {
            ruta.QuitarNodo(ruta.DarCabeza());
        }
        explorador->conDestino = true;
    }
    // The first point goes through Mover and the later ones through IrA, in route order. A flight
    // route keeps its first point, the flight point, since the troop is not there yet.
    const auto* nodo = ruta.DarCabeza();
    if (nodo) {
        (void)tropa->Mover(nodo->elemento, kOpcionesMoverSelectivo, -1);
        for (nodo = nodo->siguiente; nodo; nodo = nodo->siguiente) {
            (void)tropa->IrA(nodo->elemento, -1);
        }
    }
    return true;
}

std::vector<TDiscoPeligro> CTacticaExploracionSelectiva::DiscosPeligro(const CTropa* tropa) const {
    std::vector<TDiscoPeligro> discos;
    const CCivilizacion* propia = tropa ? tropa->DarCivilizacion() : nullptr;
    if (!propia || !mundo) {
        return discos;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    CListaEntes cerca;
    mundo->DarMapa().BuscarTropasEnRadio(posicion, &cerca, kRadioPeligroSelectivo);
    const TCelda propiaCelda = CeldaDe(posicion);
    for (const auto* nodo = cerca.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        const CCivilizacion* suya = otra ? otra->DarCivilizacion() : nullptr;
        if (!suya || (otra->DarFlags() & kTropaIgnorada) != 0 || PotenciaTropa(otra) <= 0 ||
            !SonCivilizacionesEnemigas(propia, suya) ||
            !otra->EsVisiblePara(propia->DarJugador())) {
            continue;
        }
        const TCelda celda = CeldaDe(otra->DarPosicion2D());
        // Measured between cells, then rounded: an enemy 3 and 4 cells off is at 5 and gets radius
        // 4, while a diagonal neighbour at 1.41 rounds to 1 and gets no disc.
        const float dx = float(celda.x - propiaCelda.x);
        const float dz = float(celda.z - propiaCelda.z);
        const int32_t radio =
            RadioDiscoPeligro(static_cast<int32_t>(std::lround(std::sqrt(dx * dx + dz * dz))));
        if (radio > 0) {
            discos.push_back(TDiscoPeligro{celda.x, celda.z, radio});
        }
    }
    return discos;
}

// The discs are sized from where the troop stands, not from inicio, which Desviar sets to the
// detour point.
bool CTacticaExploracionSelectiva::RutaPeligro(const CTropa* tropa, const TVector2D& inicio,
                                               const TVector2D& destino, TRuta* ruta) const {
    return BuscarRutaEvitando(tropa, DiscosPeligro(tropa), inicio, destino, ruta);
}

// Fails only when there is no flight point. A missing onward route is no failure: the goal is
// dropped and the flight point alone is returned.
bool CTacticaExploracionSelectiva::RutaHuida(TExploradorSelectivo* explorador,
                                             const CTropa* tropa, const TVector2D& destino,
                                             const CLista<CTropa*>& amenazas,
                                             TRuta* ruta) const {
    TVector2D huida;
    if (!BuscarPuntoHuida(tropa, amenazas, kDistanciaHuidaSelectiva, &huida, mundo->DarMapa())) {
        explorador->conDestino = false;
        return false;
    }
    if (explorador->conDestino) {
        std::vector<TDiscoPeligro> discos;
        for (const auto* nodo = amenazas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TVector2D punto = nodo->elemento->DarPosicion2D();
            // One cell less than the distance from the threat to the flight point keeps that point
            // out of the disc, as the onward search starts there. 7.6 cells give 6, 20 give 16,
            // and 1.5 give 0 and no disc.
            const float lejos = std::sqrt(punto.Diferencia(huida).ModuloCuadrado()) - 1.0f;
            const auto radio =
                static_cast<int32_t>(std::min(lejos, float(kRadioDiscoPeligroMaximo)));
            if (radio > 0) {
                const TCelda celda = CeldaDe(punto);
                discos.push_back(TDiscoPeligro{celda.x, celda.z, radio});
            }
        }
        if (!BuscarRutaEvitando(tropa, discos, huida, destino, ruta)) {
            ruta->Vaciar();
            explorador->conDestino = false;
        }
    }
    // The path, when there is one, already starts at the flight point.
    if (!ruta->DarCabeza()) {
        (void)ruta->Anyadir(huida);
    }
    return true;
}

bool CTacticaExploracionSelectiva::BuscarRutaEvitando(const CTropa* tropa,
                                                      const std::vector<TDiscoPeligro>& discos,
                                                      const TVector2D& inicio,
                                                      const TVector2D& destino,
                                                      TRuta* ruta) const {
    // The marks are undone when the blocks go out of scope, before anyone else reads the map.
    CBloqueosTemporales bloqueos;
    (void)bloqueos.Init(&mundo->DarMapa());
    for (const TDiscoPeligro& disco : discos) {
        bloqueos.BloquearDisco(TCelda{disco.x, disco.z}, disco.radio);
    }
    const TClaseMovimiento clase = ClaseDe(tropa);
    if (!bloqueos.BuscarCamino(inicio, destino, ruta, clase.mascaraCasilla, clase.mascaraTerreno,
                               clase.variante, kSinTopeBusqueda, nullptr, 0)) {
        return false;
    }
    // Two points are already a straight walk. Smoothing runs while the discs are still blocked, so
    // a shortcut is judged against the same map as the search.
    if (ruta->DarNumElementos() > 2) {
        (void)bloqueos.SuavizarCamino(ruta, clase.mascaraCasilla, clase.mascaraTerreno,
                                      clase.variante != 0);
    }
    return true;
}

void CTacticaExploracionSelectiva::Desviar(CTropa* tropa) {
    const TVector2D posicion = tropa->DarPosicion2D();
    const TClaseMovimiento clase = ClaseDe(tropa);
    const TExploradorRejilla datos{posicion.x, posicion.z, clase.mascaraCasilla,
                                   clase.mascaraTerreno, clase.variante};
    TVector2D desvio;
    if (!rejilla.ElegirCasillaVecinaExplorador(datos, tropa->DarAngulo(), &desvio)) {
        return;
    }
    // Read before Mover gives the new order; afterwards the last point would no longer be the old
    // goal. A troop without a route keeps its own position here.
    TVector2D final = posicion;
    (void)DarUltimoPuntoCerebro(tropa, &final);
    rejilla.MarcarVisto(desvio);
    (void)tropa->Mover(desvio, kOpcionesMoverSelectivo, -1);
    TRuta ruta;
    // Starts at the detour point, where Mover already sends the troop, so the first node is passed
    // over. Without a route the troop walks to the detour only and plans again once idle.
    if (RutaPeligro(tropa, desvio, final, &ruta)) {
        for (const auto* nodo = ruta.DarCabeza() ? ruta.DarCabeza()->siguiente : nullptr; nodo;
             nodo = nodo->siguiente) {
            (void)tropa->IrA(nodo->elemento, -1);
        }
    }
    Seguir(tropa);
}

// Must come after the orders, as it copies the points queued at this moment. The goal is the last
// of them, or the troop's own position when none is queued. A new record is built each time and
// its ownership goes to the grid.
void CTacticaExploracionSelectiva::Seguir(const CTropa* tropa) {
    auto seguido = std::make_unique<TExploradorSeguido>();
    seguido->id = tropa->DarHandle();
    seguido->posicion = tropa->DarPosicion2D();
    CopiarPuntosCerebroTropa(tropa, &seguido->ruta);
    seguido->destino = seguido->ruta.DarCola() ? seguido->ruta.DarCola()->elemento
                                               : seguido->posicion;
    rejilla.SeguirExplorador(std::move(seguido));
}

bool CTacticaExploracionSelectiva::Refusada(const CTropa* tropa) const {
    const CMapaLogico& mapa = mundo->DarMapa();
    const TCelda celda = CeldaDe(tropa->DarPosicion2D());
    // A position off the map reads as 0 and so is not refused.
    const uint32_t palabra = mapa.ContieneCasilla(celda.x, celda.z)
                                 ? mapa.DarPalabra(celda.x, celda.z, EsTropaGrande(tropa))
                                 : 0;
    return (palabra & FLAG_INTERIOR_FORTALEZA) != 0;
}

void CTacticaExploracionSelectiva::AddTropa(int32_t idTropa, void* /*datos*/) {
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (BuscarIndice(idTropa) < exploradores.size() || !tropa || Refusada(tropa)) {
        return;
    }
    auto explorador = std::make_unique<TExploradorSelectivo>();
    explorador->idTropa = idTropa;
    exploradores.push_back(std::move(explorador));
    // cuentaPlan starts at 1 and reaches 0 in this first call, so the newcomer tries a cell
    // straight away.
    if (iniciada) {
        Planificar(exploradores.back().get(), tropa);
    }
}

bool CTacticaExploracionSelectiva::QuitarTropa(int32_t idTropa) {
    const size_t indice = BuscarIndice(idTropa);
    if (indice >= exploradores.size()) {
        return false;
    }
    (void)rejilla.OlvidarExplorador(idTropa);
    exploradores.erase(exploradores.begin() + static_cast<std::ptrdiff_t>(indice));
    return true;
}

void CTacticaExploracionSelectiva::GetTropas(CLista<int32_t>* tropas) const {
    CTactica::GetTropas(tropas);
    for (const auto& explorador : exploradores) {
        if (tropas) {
            (void)tropas->Anyadir(explorador->idTropa);
        }
    }
}

bool CTacticaExploracionSelectiva::ContieneTropa(int32_t idTropa) const {
    return BuscarIndice(idTropa) < exploradores.size();
}

// Gives exploradores.size() for an unknown id, which is what the callers compare with.
size_t CTacticaExploracionSelectiva::BuscarIndice(int32_t idTropa) const {
    size_t i = 0;
    while (i < exploradores.size() && exploradores[i]->idTropa != idTropa) {
        i++;
    }
    return i;
}

bool CTacticaExploracionSelectiva::Seleccionada(int32_t idTropa) const {
    for (const auto* nodo = seleccionadas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento == idTropa) {
            return true;
        }
    }
    return false;
}

bool CTacticaExploracionSelectiva::YaAvistada(int32_t idTropa) const {
    return std::any_of(avistamientos.begin(), avistamientos.end(),
                       [idTropa](const TAvistamiento& a) { return a.idVisto == idTropa; });
}

// One path for saving and loading, so the order of the calls is the file layout. After the first
// error the parts that follow are skipped; SerializarRefHabilidad receives the result so far by
// pointer.
int CTacticaExploracionSelectiva::Serialize(CArchivo* archivo,
                                            CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarExploradores(archivo);
    }
    if (resultado == 0) {
        resultado = rejilla.Serializar(archivo, contexto);
    }
    if (resultado == 0 && archivo->SerializarBool(&iniciada) != 0) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarAvistamientos(archivo);
    }
    if (resultado == 0 && archivo->SerializarListaEnteros(&seleccionadas) != 0) {
        resultado = 1;
    }
    SerializarRefHabilidad(archivo, contexto, &resultado, &halcon);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaExploracionSelectiva::SerializarExploradores(CArchivo* archivo) {
    return SerializarVectorRegistros(
        archivo, &exploradores, kBytesExploradorSelectivo,
        [archivo](TExploradorSelectivo* explorador) {
            return SerializarExplorador(archivo, explorador);
        });
}

int CTacticaExploracionSelectiva::SerializarExplorador(CArchivo* archivo,
                                                       TExploradorSelectivo* explorador) {
    // The archive works on int, so the byte counters and the cell count pass through locals and
    // are put back only when loading.
    int amenaza = explorador->cuentaAmenaza;
    int plan = explorador->cuentaPlan;
    auto numCasillas = static_cast<int32_t>(explorador->casillas.size());
    if (SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarEntero32(&explorador->idTropa) != 0 ||
        archivo->SerializarByteEntero(&amenaza) != 0 ||
        archivo->SerializarByteEntero(&plan) != 0 ||
        archivo->SerializarBool(&explorador->conDestino) != 0 ||
        archivo->SerializarEntero32(&explorador->siguienteCasilla) != 0 ||
        archivo->SerializarEntero32(&numCasillas) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // An index past the cells is only ever compared; a negative one would be read.
        if (!CuentaLegible(archivo, numCasillas, kBytesCasillaSelectiva) ||
            explorador->siguienteCasilla < 0) {
            return 1;
        }
        explorador->cuentaAmenaza = static_cast<uint8_t>(amenaza);
        explorador->cuentaPlan = static_cast<uint8_t>(plan);
        // Sized with zeros before the loop, which then fills the cells on load and writes them on
        // save.
        explorador->casillas.assign(static_cast<size_t>(numCasillas), 0);
    }
    for (uint16_t& casilla : explorador->casillas) {
        int valor = casilla;
        if (archivo->SerializarWord(&valor) != 0) {
            return 1;
        }
        casilla = static_cast<uint16_t>(valor);
    }
    return SaltarBloqueArchivo(archivo);
}

int CTacticaExploracionSelectiva::SerializarAvistamientos(CArchivo* archivo) {
    auto cuenta = static_cast<int32_t>(avistamientos.size());
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesAvistamiento)) {
            return 1;
        }
        avistamientos.assign(static_cast<size_t>(cuenta), TAvistamiento{});
    }
    for (TAvistamiento& avistamiento : avistamientos) {
        if (SaltarBloqueArchivo(archivo) != 0 ||
            archivo->SerializarEntero32(&avistamiento.idVisto) != 0 ||
            archivo->SerializarEntero32(&avistamiento.idExplorador) != 0 ||
            SaltarBloqueArchivo(archivo) != 0) {
            return 1;
        }
    }
    return 0;
}
