/*
 * Drives one troop that shadows another, both held by id and looked up again in every Update.
 * Init, AddTropa and Start must run in that order, because Init forgets the shadow and Start takes
 * from it the vision that sizes the sight grid. Update first checks for threats while the shadow
 * is watching, then, when a look is due, Mirar rebuilds the grid, gathers the troops around the
 * target and decides whether to escape, stop or follow. The phase carries that decision from one
 * Update to the next.
 */
#include "ai/tactics/TacticaExploracionSeguir.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/strategies/ParamsPareja.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to its source file.
const char kNombreTacticaExploracionSeguir[] = "CTacticaExploracionSeguir";

namespace {

// The shadow's moves run, so it keeps up with its target and gets away in time.
constexpr uint32_t kOpcionMoverSeguir = 16;

// The cells the side sees from the point within the radius, packed.
void CeldasVistas(const CCivilizacion* civilizacion, const TVector2D& punto, int32_t radio,
                  CVectorDinamico<int32_t>* celdas) {
    // The call needs a second list to fill; its contents are dropped here.
    CVectorDinamico<int32_t> ocultas;
    // The field of view only lists cells without the counting flag; it changes nothing.
    const_cast<CCivilizacion*>(civilizacion)->RevelarEnPunto(punto, radio, celdas, &ocultas, 0);
}

// The conversion's result is ignored, so callers that index with the cell do their own range
// checks.
TCasilla CasillaDe(const TVector2D& punto) {
    TCasilla casilla;
    (void)CasillaDePunto(punto, &casilla);
    return casilla;
}

}  // namespace

CTacticaExploracionSeguir::~CTacticaExploracionSeguir() {
    CTacticaExploracionSeguir::End();
}

// The fields are reset even when the base Init fails, and its answer is returned last. Vision is
// zeroed before the grid is prepared, which gives a 0 x 0 grid. Since the shadow and the watch-far
// flag are cleared too, AddTropa and SetParam have to come afterwards.
int CTacticaExploracionSeguir::Init(CCerebroIA* nuevoCerebro, int32_t idObjetivo) {
    End();
    const int resultado = CTactica::Init(nuevoCerebro);
    vision = 0;
    origen[0] = origen[1] = 0;
    esquina[0] = esquina[1] = 0;
    siguienteMirada = 0;
    tick = 0;
    fase = 0;
    reservado = 0;
    objetivo = idObjetivo;
    sombra = -1;
    PrepararRejilla();
    radioVigilado = false;
    ultimoEscape = TVector2D{0.0f, 0.0f};
    return resultado;
}

void CTacticaExploracionSeguir::PrepararRejilla() {
    // The vision is checked where it enters (Start and loads), so this cannot fail.
    (void)rejilla.Init(2 * vision, 2 * vision);
}

// Only the id changes: vision and grid keep their size until Start runs again. Whether the troop
// is alive is checked in Start and Update.
void CTacticaExploracionSeguir::AddTropa(int32_t idTropa, void*) { sombra = idTropa; }

bool CTacticaExploracionSeguir::Start() {
    // Without a live shadow the vision stays as it was and Start still answers true; the next
    // Update then aborts. A negative radius becomes 0, since it is used as a grid size.
    if (const CTropa* tropaSombra = BuscarTropaViva(mundo, sombra)) {
        vision = std::max(tropaSombra->DarRadioVision(), 0);
        PrepararRejilla();
    }
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    return true;
}

// Does nothing when the tactic is not active, so Init and the destructor can call it at any time.
void CTacticaExploracionSeguir::End() {
    if (!activa) {
        return;
    }
    CTactica::End();
    rejilla.End();
}

void CTacticaExploracionSeguir::Update() {
    CTropa* tropaSombra = BuscarTropaViva(mundo, sombra);
    CTropa* tropaObjetivo = BuscarTropaViva(mundo, objetivo);
    if (!tropaSombra || !tropaObjetivo) {
        Abortar();
        return;
    }
    // Threats are checked in this phase only, not while following or escaping. An escape begun
    // here changes the phase before Mirar runs, which then only waits for the shadow to stop.
    if (fase == FASE_SEGUIR_VIGILANDO) {
        BuscarAmenazas(tropaSombra);
    }
    // The comparison is strict. From 0 and 0, the first Update does not look; the one at tick 1
    // does and sets the next look to 2, so the following one comes at tick 3, every second Update.
    // During an escape the mark is set to the current tick, which gives a check in every Update.
    if (siguienteMirada < tick) {
        Mirar(tropaSombra, tropaObjetivo);
    }
    tick++;
}

void CTacticaExploracionSeguir::BuscarAmenazas(CTropa* tropaSombra) {
    CLista<CTropa*> amenazas;
    const int32_t n = NumEnemigosContactoTropa(tropaSombra);
    for (int32_t i = 0; i < n; i++) {
        CTropa* enemigo = BuscarTropaViva(mundo, DarEnemigoContactoTropa(tropaSombra, i));
        // Either condition is enough: closer than 6 cells (squared distance under 36), or fighting
        // at whatever distance.
        if (enemigo && (Distancia2Tropas(tropaSombra, enemigo) < kDistancia2AmenazaSeguir ||
                        EstaTropaCombatiendo(enemigo))) {
            amenazas.AnyadirAlFinal(enemigo);
        }
    }
    // All the threats go into a single search, so the shadow flees from the group and not from
    // each enemy in turn.
    if (amenazas.DarNumElementos() > 0) {
        Escapar(tropaSombra, PuntoEscape(tropaSombra, amenazas));
    }
}

TVector2D CTacticaExploracionSeguir::PuntoEscape(const CTropa* tropaSombra,
                                                 const CLista<CTropa*>& de) const {
    TVector2D punto;
    // When no point is found, the shadow's own position stands in; EscaparDeVigias then measures a
    // distance of 0 and can tell there is nowhere better to go.
    if (!BuscarPuntoHuida(tropaSombra, de, kDistanciaEscapeSeguir, &punto, mundo->DarMapa())) {
        punto = tropaSombra->DarPosicion2D();
    }
    return punto;
}

void CTacticaExploracionSeguir::Escapar(CTropa* tropaSombra, const TVector2D& punto) {
    (void)tropaSombra->Mover(punto, kOpcionMoverSeguir, -1);
    // Set whether or not the move order was accepted; Mirar leaves this phase as soon as the
    // shadow stands still.
    fase = FASE_SEGUIR_ESCAPANDO;
    ultimoEscape = punto;
}

void CTacticaExploracionSeguir::Mirar(CTropa* tropaSombra, CTropa* tropaObjetivo) {
    // No look is taken during an escape. Once the shadow is still it goes back to watching, and
    // the decision to follow or stop waits for the next Update.
    if (fase == FASE_SEGUIR_ESCAPANDO) {
        if (EstaTropaQuieta(tropaSombra)) {
            fase = FASE_SEGUIR_VIGILANDO;
        }
        siguienteMirada = tick;
        return;
    }
    // Must precede Acercarse, whose EnRejilla test reads this grid.
    RehacerRejilla(tropaSombra);
    CLista<CEnte*> cercanas;
    mundo->DarMapa().BuscarTropasEnRadio(tropaObjetivo->DarPosicion2D(), &cercanas,
                                         kRadioVigiasSeguir);
    CLista<CTropa*> vigias;
    for (const auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The search may also return things that are not troops, for which the pointer is null.
        // Only the target's side is kept, and nothing here leaves out the target itself.
        CTropa* tropa = nodo->elemento->ComoTropa();
        if (tropa && tropa->DarCivilizacion() == tropaObjetivo->DarCivilizacion()) {
            vigias.AnyadirAlFinal(tropa);
        }
    }
    bool descubierta = false;
    // Stops at the first watcher that sees the shadow, which spares the costlier field-of-view
    // checks of the rest.
    for (const auto* nodo = vigias.DarCabeza(); nodo && !descubierta; nodo = nodo->siguiente) {
        descubierta = VeAlaSombra(nodo->elemento, tropaSombra);
    }
    if (descubierta) {
        EscaparDeVigias(tropaSombra, vigias);
    } else {
        Acercarse(tropaSombra, tropaObjetivo, vigias);
    }
    // Every peer draws here alike, so the lock-step generator stays in step.
    (void)AleatorioEntero(0);
    siguienteMirada = tick + 1;
}

void CTacticaExploracionSeguir::EscaparDeVigias(CTropa* tropaSombra,
                                                const CLista<CTropa*>& vigias) {
    const TVector2D punto = PuntoEscape(tropaSombra, vigias);
    // A squared distance under 1 means the escape point is less than one cell away, too near to be
    // worth a move on its own.
    bool escapar = DistanciaPlano2(tropaSombra->DarPosicion2D(), punto) >= 1.0f;
    // Already where it would go: it moves again only while a watcher is still busy.
    for (const auto* nodo = vigias.DarCabeza(); nodo && !escapar; nodo = nodo->siguiente) {
        escapar = !nodo->elemento->DarControl().EstaLibre();
    }
    if (escapar) {
        Escapar(tropaSombra, punto);
    }
}

void CTacticaExploracionSeguir::Acercarse(CTropa* tropaSombra, const CTropa* tropaObjetivo,
                                          const CLista<CTropa*>& vigias) {
    const CCivilizacion* civilizacion = tropaSombra->DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    for (const auto* nodo = vigias.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* vigia = nodo->elemento;
        // Both tests are needed: the shadow's player must see the watcher, and the watcher's cell
        // must be marked in the grid. A shadow without a civilization has an empty grid, so it
        // goes on following.
        if (vigia->EsVisiblePara(jugador) && EnRejilla(vigia->DarPosicion2D())) {
            // The order under way is cancelled before stopping, so the shadow does not carry on
            // toward the target. The watching phase also turns on the threat check from the next
            // Update.
            tropaSombra->DarControl().AnularOrden();
            (void)tropaSombra->DarControl().Parar();
            fase = FASE_SEGUIR_VIGILANDO;
            return;
        }
    }
    (void)tropaSombra->Mover(tropaObjetivo->DarPosicion2D(), kOpcionMoverSeguir, -1);
    // Each look in this phase orders the move again with the target's current position; that is
    // how the shadow keeps up with a moving target.
    fase = FASE_SEGUIR_SIGUIENDO;
}

void CTacticaExploracionSeguir::RehacerRejilla(const CTropa* tropaSombra) {
    const int32_t radio = radioVigilado ? kRadioVisionVigilada : vision;
    const TCasilla casilla = CasillaDe(tropaSombra->DarPosicion2D());
    const CMapaLogico& mapa = mundo->DarMapa();
    // The origin is the map cell stored at (0, 0), kept on the map: with radius 8, a shadow in
    // column 20 gives 12, and one in column 3 gives 0.
    origen[0] = std::max(casilla.x - radio, 0);
    origen[1] = std::max(casilla.y - radio, 0);
    esquina[0] = std::min(casilla.x + radio, mapa.DarAncho() - 1);
    esquina[1] = std::min(casilla.y + radio, mapa.DarAlto() - 1);
    // Cleared before the civilization test, so a shadow with no side is left with an empty grid
    // and not with the marks of the previous look.
    rejilla.Limpiar();
    const CCivilizacion* civilizacion = tropaSombra->DarCivilizacion();
    if (!civilizacion) {
        return;
    }
    CVectorDinamico<int32_t> celdas;
    CeldasVistas(civilizacion, tropaSombra->DarPosicion2D(), radio, &celdas);
    for (int32_t i = 0; i < celdas.DarNumElementos(); i++) {
        const int x = ColumnaCelda(celdas[i]) - origen[0];
        const int z = FilaCelda(celdas[i]) - origen[1];
        // Cells outside the grid are dropped. With vision 8 and origin 12, columns 12 to 27 become
        // 0 to 15, and column 28 would be 16, just past the end.
        if (x >= 0 && z >= 0 && x < 2 * vision && z < 2 * vision) {
            rejilla.Poner(x, z);
        }
    }
}

// Uses the same origin and limits as RehacerRejilla. The limits are tested before Leer, so a point
// outside the grid counts as unseen and is not read.
bool CTacticaExploracionSeguir::EnRejilla(const TVector2D& punto) const {
    const TCasilla casilla = CasillaDe(punto);
    const int x = casilla.x - origen[0];
    const int z = casilla.y - origen[1];
    return x >= 0 && z >= 0 && x < 2 * vision && z < 2 * vision && rejilla.Leer(x, z);
}

// There are two ways to be spotted: being visible to the watcher's player within 14 cells (squared
// distance under 196), or standing in a cell that a moving watcher itself sees. A watcher standing
// still has only the first.
bool CTacticaExploracionSeguir::VeAlaSombra(const CTropa* vigia,
                                            const CTropa* tropaSombra) const {
    const CCivilizacion* civilizacion = vigia->DarCivilizacion();
    if (!civilizacion) {
        return false;
    }
    if (Distancia2Tropas(vigia, tropaSombra) < kDistancia2VigiaSeguir &&
        tropaSombra->EsVisiblePara(civilizacion->DarJugador())) {
        return true;
    }
    if (EstaTropaQuieta(vigia)) {
        return false;
    }
    // A moving watcher looks from one cell ahead of it.
    const float angulo = vigia->DarAngulo();
    // Cosine and sine of the heading form a vector of length 1, which moves the viewpoint one cell
    // forward.
    const TVector2D delante =
        vigia->DarPosicion2D().Sumar(CrearVector2D(std::cos(angulo), std::sin(angulo)));
    CVectorDinamico<int32_t> celdas;
    CeldasVistas(civilizacion, delante, vigia->DarRadioVision(), &celdas);
    const TCasilla casilla = CasillaDe(tropaSombra->DarPosicion2D());
    // Packed like the listed cells, so each comparison takes a single integer.
    const int32_t buscada = EmpaquetarCelda(casilla.x, casilla.y);
    for (int32_t i = 0; i < celdas.DarNumElementos(); i++) {
        if (celdas[i] == buscada) {
            return true;
        }
    }
    return false;
}

int32_t CTacticaExploracionSeguir::ContarCasillasOcupadas(const TVector2D& punto,
                                                          const CCivilizacion* civilizacion,
                                                          int32_t a) const {
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    const uint32_t depuracion = modo ? modo->DarFlagsDepuracion() : 0;
    constexpr uint32_t kVerTodo = DEPURACION_ACTIVA | DEPURACION_VER_TODO;
    // Tested before the debug view, so an empty or negative square gives 0 there too.
    if (a <= 0) {
        return 0;
    }
    // Both flags must be set. The whole square is then returned without a scan: with a = 3 that is
    // 36 cells.
    if ((depuracion & kVerTodo) == kVerTodo) {
        return 4 * a * a;
    }
    const CMapaVisibilidad* vistas = civilizacion ? civilizacion->DarMapaVisibilidad() : nullptr;
    const TCasilla centro = CasillaDe(punto);
    int32_t cuenta = 0;
    // The upper limits are excluded: with the centre at 10 and a = 3, rows 7 to 12 are scanned,
    // six in all.
    for (int z = centro.y - a; z < centro.y + a; z++) {
        for (int x = centro.x - a; x < centro.x + a; x++) {
            const bool fuera = !mundo || x < 0 || z < 0 || x >= mundo->DarMapa().DarAncho() ||
                               z >= mundo->DarMapa().DarAlto();
            // Cells off the map count as occupied, and with no world every cell does. Without a
            // visibility map only those are counted. Contiene is asked before the cell is read.
            if (fuera || (vistas && vistas->Contiene(x, z) &&
                          (vistas->DarCelda(x, z) & kCuentaCelda) != 0)) {
                cuenta++;
            }
        }
    }
    return cuenta;
}

// Other names, counts or value types are ignored without an error. The type and null tests must
// come before strcmp. A new value takes effect when the grid is next rebuilt.
int CTacticaExploracionSeguir::SetParam(const CValorScript* valores, int cuenta, char*, size_t) {
    if (valores && cuenta == 2 && EsTextoScript(valores[0]) && valores[0].DarTexto() &&
        std::strcmp(valores[0].DarTexto(), "RadioVisionVigilada") == 0 &&
        EsBoolScript(valores[1])) {
        radioVigilado = valores[1].DarBool();
    }
    return 0;
}

const char* CTacticaExploracionSeguir::GetName() const { return kNombreTacticaExploracionSeguir; }

int32_t CTacticaExploracionSeguir::GetTipo() const { return TACTICA_EXPLORACION_SEGUIR; }

int CTacticaExploracionSeguir::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    // The order of this list is the stored layout, the same for reading and writing. The grid's
    // marks and origin are not stored, since Mirar rebuilds them before they are read.
    for (int32_t* campo : {&sombra, &objetivo, &siguienteMirada, &tick, &fase, &vision,
                           &reservado}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0 && archivo->SerializarBool(&radioVigilado) != 0) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &ultimoEscape);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // A vision no troop has (negative or past the map) is a damaged record.
        const int32_t maxima = mundo ? std::max(mundo->DarMapa().DarAncho(),
                                                mundo->DarMapa().DarAlto()) : 0;
        // Checked before the vision is doubled into a grid size: on a 200 x 150 map, 200 is
        // accepted and 201 is an error. With no world the limit is 0, so only a vision of 0
        // passes.
        resultado = vision < 0 || vision > maxima ? 1 : rejilla.Init(2 * vision, 2 * vision);
    }
    // The closing block is handled only if everything before it succeeded; otherwise the first
    // error is returned.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
