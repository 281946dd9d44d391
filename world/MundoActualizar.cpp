// The world's logic step, the step of a held game, the per-frame step and the drawing.
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "defs/DefProyectil.h"
#include "map/MapaLogicoReducido.h"
#include "map/ZonaPradera.h"
#include "movement/Proyectil.h"
#include "orders/Diplomacia.h"
#include "script/ScriptMision.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "world/ICamara.h"
#include "world/ICampoViento.h"
#include "world/IDispositivoRender.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorSonidosJuego.h"
#include "world/IModoJuego.h"
#include "world/IReproductorCinematica.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// Each full logic step brings the world's entities forward in a fixed order and ends by adding one
// to ticks, the count from which the scenery and the script take their time. Visibility maps are
// updated before troops, critters and particle generators are tested against the local player's
// map, so those tests use this step's view. Flying projectiles are listed by id and looked up on
// each walk, and both the logic step and the frame may drop one from the list while walking it.
// The frame methods hand two floats on to the entities and leave ticks alone.
constexpr uint32_t kColorGeneradorOculto = 0x808080;
constexpr uint32_t kColorGeneradorVisto = 0xFFFFFF;

// The script's clock: milliseconds of the ticks run, wrapping as a 32-bit millisecond clock does.
int32_t TiempoScript(int32_t ticks) {
    // The product is taken unsigned because overflow of a signed product is undefined in C++,
    // while an unsigned one wraps. A product of 2147483648 comes out as -2147483648, so the
    // script's time can turn negative in a very long game.
    return static_cast<int32_t>(static_cast<uint32_t>(ticks) * static_cast<uint32_t>(kDuracionTick));
}

}  // namespace

// --- the logic step ---

void CMundo::Actualizar() {
    AplicarFlagsMotor();
    mapa.Actualizar();
    ActualizarEstructuras();
    // This must come before the visibility tests of troops, critters and generators below, or they
    // would be judged by the previous step's map.
    ActualizarMapasVisibilidad();
    ActualizarCivilizaciones();
    ActualizarDiplomaciaDeMundo(this);
    ActualizarPraderas();
    // Null when there is no local civilization; the troops and critters are then handed a null
    // map.
    CMapaVisibilidad* mapaLocal = DarMapaLocal();
    ActualizarVisibilidadTropas(mapaLocal);
    ActualizarProyectiles();
    ActualizarCritters(mapaLocal);
    if (viento) {
        viento->Actualizar();
    }
    ActualizarGeneradores();
    emisor.Actualizar();
    LimpiarCritters();
    ActualizarMoribundos();
    LimpiarEstructuras();
    ActualizarMarcadores();
    ActualizarZonasCegadoras();
    ActualizarMarcasBandada();
    ActualizarEscenario();
    // The script gets the count before it is raised, so a step that starts with ticks at 0 gives
    // it time 0.
    ActualizarScript();
    // CargarMision pauses the sounds while it loads. The full step lifts that pause again, whereas
    // the step of a held game leaves the sounds as they are.
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->PonerPausa(false);
    }
    if (cinematica) {
        cinematica->Actualizar();
    }
    // Raised last, so that the scenery and the script of one step work from the same count.
    ticks++;
}

// Scenery and script go on, and so does their clock, while troops, structures and projectiles
// stand still. Without the increment here the script would see the same time for as long as the
// game is held.
void CMundo::ActualizarEscenarioYScript() {
    ActualizarEscenario();
    ActualizarScript();
    ticks++;
}

// Called at the head of each full step, so a changed engine flag reaches the device at the next
// one. A held game does not pass its flags on.
void CMundo::AplicarFlagsMotor() {
    if (dispositivoRender) {
        dispositivoRender->PonerFlags(kMascaraFlagsEngineDispositivo, DarFlagsEngine());
    }
}

void CMundo::ActualizarEstructuras() {
    RecorrerEstructuras([](CEstructura* estructura) {
        estructura->Actualizar();
        return true;
    });
}

void CMundo::ActualizarMapasVisibilidad() {
    // Read once before the loop, so that every map is updated under the same debug switches.
    uint32_t depuracion = DarPalabraDepuracion();
    for (int i = 0; i < mapasVisibilidad.DarNumElementos(); i++) {
        mapasVisibilidad[i]->Actualizar(depuracion);
    }
}

// The number of civilizations is read again on each pass, so one appended during the loop is still
// updated in this step.
void CMundo::ActualizarCivilizaciones() {
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        civilizaciones[i]->Actualizar();
    }
}

void CMundo::ActualizarPraderas() {
    for (int i = 0; i < praderas.DarNumElementos(); i++) {
        praderas[i]->Actualizar();
    }
}

// Every troop sees itself against the local map first, then every troop shows itself.
void CMundo::ActualizarVisibilidadTropas(const CMapaVisibilidad* mapaLocal) {
    bool verTodo = FlagDepuracionActivo(DEPURACION_VER_TODO);
    bool verOcultas = FlagDepuracionActivo(DEPURACION_VER_OCULTAS);
    ParaCadaTropa(civilizaciones, [&](CTropa* tropa) {
        tropa->ActualizarVisibilidad(mapaLocal, verTodo, verOcultas);
    });
    // A second walk, because a troop's presentation may then rely on the visibility of any other
    // troop being up to date, which a single walk could not promise.
    ParaCadaTropa(civilizaciones, [](CTropa* tropa) { tropa->ActualizarPresentacion(); });
}

void CMundo::ActualizarProyectiles() {
    CLista<int32_t>::TNodo* nodo = proyectilesVolando.DarCabeza();
    while (nodo) {
        // The projectile's own removal may take its node out of the list.
        CLista<int32_t>::TNodo* siguiente = nodo->siguiente;
        // The list holds ids and not pointers, so a projectile destroyed elsewhere shows up as a
        // failed lookup.
        CProyectil* proyectil = indiceProyectiles.Buscar(nodo->elemento);
        if (proyectil) {
            ActualizarProyectil(nodo, proyectil);
        } else {
            // The projectile no longer exists; only its id was left behind, so the node goes
            // without further work.
            proyectilesVolando.QuitarNodo(nodo);
        }
        // The saved node stays good only while the update of one projectile takes no other
        // projectile's node out of this list. Keep that rule when changing ActualizarProyectil or
        // what it calls.
        nodo = siguiente;
    }
}

// Moves the projectile on, then settles its fate from its flags. Still in flight, it stays listed;
// caught, it goes to a troop or is destroyed; kept after its hit, it is listed as resting;
// otherwise it is destroyed.
void CMundo::ActualizarProyectil(CLista<int32_t>::TNodo* nodo, CProyectil* proyectil) {
    proyectil->Actualizar();
    // Read after the update, so that a hit or a catch made in this step is settled in this step.
    uint32_t estado = proyectil->DarFlags();
    bool perdido = EstaPerdidoEnBosque(proyectil);
    if ((estado & (PROYECTIL_IMPACTADO | PROYECTIL_ATRAPADO)) == 0 && !perdido) {
        return;
    }
    // The catch is tested before the kept flag, so a projectile with both is carried or destroyed
    // and does not come to rest.
    if ((estado & PROYECTIL_ATRAPADO) != 0) {
        // A projectile lost in the forest is destroyed without being offered to the troop, since
        // the test stops at perdido.
        if (perdido || !TomarProyectil(proyectil)) {
            DestruirProyectil(proyectil);
        } else {
            // The troop holds the projectile from now on, so just the node goes and the projectile
            // lives on.
            proyectilesVolando.QuitarNodo(nodo);
        }
        return;
    }
    if ((estado & PROYECTIL_CONSERVADO) != 0) {
        // A projectile that has hit keeps its node in the flying list until the frame step has
        // drawn it. If two logic steps run before that frame, it comes through here twice, and
        // this search keeps its id from being listed twice.
        if (!proyectilesReposo.Buscar(proyectil->DarId())) {
            // Without memory for the node it rests unlisted and is tried again next tick.
            (void)proyectilesReposo.Anyadir(proyectil->DarId());
        }
        return;
    }
    DestruirProyectil(proyectil);
}

// A released projectile over closed forest, where such projectiles cannot be found.
bool CMundo::EstaPerdidoEnBosque(const CProyectil* proyectil) const {
    const TDefProyectil* definicion = proyectil->DarDefinicion();
    if ((proyectil->DarFlags() & PROYECTIL_SOLTADO) == 0 || !definicion ||
        (definicion->flags & FLAG_BOSQUE_INACCESIBLE) == 0) {
        return false;
    }
    const TVector3& posicion = proyectil->DarPosicion();
    TVector2D punto = CrearVector2D(posicion.x, posicion.z);
    // The order matters: the terrain is read only once the map is known to be ready and to contain
    // the point. The casts drop the fraction, so a point at 12.7, 3.2 reads cell 12, 3.
    return mapa.EstaInicializado() && mapa.ContienePunto(punto) &&
           mapa.DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) ==
               BOSQUE_CERRADO;
}

// The troop the projectile caught carries it, when it lives and carries none yet; a net holds the
// troop where it stands and lies on it as an obstacle. False when the projectile is not taken.
bool CMundo::TomarProyectil(CProyectil* proyectil) {
    CEnte* ente = tablaEntes.BuscarHandle(proyectil->DarIdObjetivo());
    CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
    // A target that is gone, one that is no troop and a troop already carrying a projectile all
    // answer false, on which ActualizarProyectil destroys the projectile.
    if (!tropa || tropa->DarProyectil()) {
        return false;
    }
    tropa->PonerProyectil(proyectil);
    if (proyectil->EsRed()) {
        tropa->DarControl().Parar();
        tropa->DarControl().Bloquear();
        // CrearObstaculo is given the formation's sizes and an angle but no position, so the net
        // is laid in place first. Its result is ignored: a net without an obstacle still counts as
        // taken.
        proyectil->Colocar(tropa->DarPuntoProyectil(), tropa->DarAngulo());
        (void)proyectil->CrearObstaculo(tropa->DarFondoFormacion(), tropa->DarAnchoFormacion(),
                                        tropa->DarAngulo());
    }
    return true;
}

void CMundo::ActualizarCritters(const CMapaVisibilidad* mapaLocal) {
    bool verTodo = FlagDepuracionActivo(DEPURACION_VER_TODO);
    bool verOcultas = FlagDepuracionActivo(DEPURACION_VER_OCULTAS);
    for (CIteradorLista<CCritter*> it(&critters); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->Actualizar();
    }
    // A walk of its own, so that all critters have been updated before the first is tested against
    // the local map.
    for (CIteradorLista<CCritter*> it(&critters); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->ActualizarVisibilidad(mapaLocal, verTodo, verOcultas);
    }
}

// Smoke and fires the local player does not see right now are drawn grey.
void CMundo::ActualizarGeneradores() {
    // Without a local civilization nobody's view can decide, and the effects keep the colours they
    // had.
    if (!escenarioVisual || !DarCivilizacionLocal()) {
        return;
    }
    const CMapaVisibilidad* mapaLocal = DarMapaLocal();
    bool verTodo = FlagDepuracionActivo(DEPURACION_VER_TODO);
    for (int i = 0; i < generadores.DarNumElementos(); i++) {
        const TGeneradorParticulas& generador = generadores[i];
        int x = static_cast<int>(generador.posicion.x);
        int z = static_cast<int>(generador.posicion.z);
        // Guards the cell read below. A generator outside the map, or a map that is missing or not
        // valid, gives false here, and the effect is drawn as seen.
        bool dentro = mapaLocal && mapaLocal->EsValida() && x >= 0 && z >= 0 &&
                      x < mapaLocal->DarAncho() && z < mapaLocal->DarAlto();
        // A cell whose masked count is 0 is out of sight now. With the see-all switch off, a
        // generator there gets 0x808080; a count of 1 or more gives 0xFFFFFF.
        bool oculto = !verTodo && dentro && (mapaLocal->DarCelda(x, z) & kCuentaCelda) == 0;
        escenarioVisual->PonerColorEfecto(generador.idEfecto,
                                          oculto ? kColorGeneradorOculto : kColorGeneradorVisto);
    }
}

void CMundo::ActualizarEscenario() {
    if (escenarioVisual) {
        escenarioVisual->Actualizar(ticks);
    }
}

void CMundo::ActualizarScript() {
    if (script) {
        script->Actualizar(TiempoScript(ticks));
    }
}

// Null both for an id that is not in the table and for an entity that is no structure.
CEstructura* CMundo::BuscarEstructura(int32_t id) const {
    CEnte* ente = tablaEntes.BuscarHandle(id);
    return ente ? ente->ComoEstructura() : nullptr;
}

CMapaVisibilidad* CMundo::DarMapaLocal() const {
    CCivilizacion* local = DarCivilizacionLocal();
    return local ? local->DarMapaVisibilidad() : nullptr;
}

// --- the frame ---

void CMundo::ActualizarInterpolado(float a, float b) {
    RecorrerEstructuras([=](CEstructura* estructura) {
        estructura->ActualizarInterpolado(a, b);
        return true;
    });
    ParaCadaTropa(civilizaciones, [=](CTropa* tropa) { tropa->ActualizarInterpolado(a, b); });
    for (int p = 0; p < praderas.DarNumElementos(); p++) {
        praderas[p]->ActualizarInterpolado(a, b);
    }
    ActualizarProyectilesInterpolado(a, b);
    CVectorDinamico<CEstructura*>& delMapa = mapa.DarEstructuras();
    for (int e = 0; e < delMapa.DarNumElementos(); e++) {
        delMapa[e]->ActualizarInterpolado(a, b);
    }
    for (CIteradorLista<CCritter*> it(&critters); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->ActualizarInterpolado(a, b);
    }
    for (int m = 0; m < moribundos.DarNumElementos(); m++) {
        moribundos[m]->ActualizarInterpolado(a, b);
    }
    // The camera belongs to the game mode, so with no mode or no camera the rain is left as it was
    // in the last frame.
    ICamara* camara = modoJuego ? modoJuego->DarCamara() : nullptr;
    if (escenarioVisual && camara) {
        escenarioVisual->ActualizarLluvia(camara->DarPosicion(), camara->DarDireccion(), a, b);
    }
    if (cinematica) {
        cinematica->ActualizarInterpolado(a, b);
    }
    InterpolarMarcadores(a);
}

// A projectile whose flight was over before this frame leaves the flying list, not the world.
void CMundo::ActualizarProyectilesInterpolado(float a, float b) {
    CLista<int32_t>::TNodo* nodo = proyectilesVolando.DarCabeza();
    while (nodo) {
        CLista<int32_t>::TNodo* siguiente = nodo->siguiente;
        CProyectil* proyectil = indiceProyectiles.Buscar(nodo->elemento);
        // An id without a projectile is passed over here; its node is removed by the next
        // ActualizarProyectiles.
        if (proyectil) {
            // Read before the drawing call, so a projectile whose hit is marked during that call
            // keeps its node for one more frame.
            bool terminado = (proyectil->DarFlags() & PROYECTIL_IMPACTADO) != 0;
            proyectil->Dibujar(a, b);
            if (terminado) {
                proyectilesVolando.QuitarNodo(nodo);
            }
        }
        nodo = siguiente;
    }
}

// --- drawing ---

void CMundo::Render(IRenderContext* contexto, bool mapaCompleto) {
    if (!contexto) {
        return;
    }
    if (mapa.EstaInicializado() && FlagDepuracionActivo(DEPURACION_CRITTERS)) {
        for (CIteradorLista<CCritter*> it(&critters); !it.Terminado(); it.Siguiente()) {
            it.DarElemento()->DibujarDepuracion(contexto);
        }
    }
    CVectorDinamico<CEstructura*>& delMapa = mapa.DarEstructuras();
    for (int i = 0; i < delMapa.DarNumElementos(); i++) {
        delMapa[i]->DibujarDepuracion(contexto);
    }
    // CompletarMision sets listo once the paths and the fortresses' owners are in place, so a
    // drawing made earlier in a load leaves the scenery out.
    if (listo && escenarioVisual) {
        escenarioVisual->Render(contexto, mapaCompleto);
    }
    // With no visual scenery, the map's debug drawing stands in for the ground, and the reduced
    // map is added when its switch is on.
    if (!HayEscenarioVisual()) {
        mapa.DibujarDepuracion(contexto);
        if (mapaReducido && (DarPalabraDepuracion() & DEPURACION_MAPA) != 0) {
            mapaReducido->Dibujar(contexto);
        }
    }
    ParaCadaTropa(civilizaciones, [=](CTropa* tropa) { tropa->DibujarDepuracion(contexto); });
    RenderDepuracion(contexto);
    // Drawn last, so that the cinematic lies over the world and the debug views.
    if (cinematica) {
        cinematica->Render(contexto);
    }
}

// The debug views the game mode's switches ask for.
void CMundo::RenderDepuracion(IRenderContext* contexto) {
    if (FlagDepuracionActivo(DEPURACION_ZONAS)) {
        listaZonas.DibujarZonas(contexto, &alturasTerreno);
    }
    // The register gets the whole debug word and picks out its own switches, unlike the views
    // around it, which are tested here.
    if (registroRutas) {
        registroRutas->Dibujar(contexto, DarPalabraDepuracion());
    }
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    if (sonidos && FlagDepuracionActivo(DEPURACION_CRITTERS)) {
        sonidos->DibujarEstadisticas(contexto);
    }
    if (datosIA && FlagDepuracionActivo(DEPURACION_MAPA_ZONAS_IA)) {
        datosIA->DibujarDepuracion(contexto);
    }
}
