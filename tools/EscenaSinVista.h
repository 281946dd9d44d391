#pragma once
// The cut scenes of a mission script played without a display, for the headless player of the
// sample games. A script that stops the logic for a scene waits for what the scene does: the
// camera's queue running out, a synchronisation point reached by the camera and the voice-overs
// together. The game's camera and interface step their scripted parts once per world tick, so the
// wait ends at a fixed world tick; this stand-in keeps only how long each queued thing lasts and
// ends the same waits at the same ticks, so the headless player meets the recorded orders in the
// world the game meets them in. Nothing is shown or placed.
//
// Two things the game decides with its presentation are taken as the script gives them: a
// voice-over with a sound lasts the sound's length in the game (here: the length the script
// gives), and the mission title counts as played at once (the game plays it over its own ticks).
//
// Header only, as the headless player that owns it.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/Texto.h"
#include "script/EntornoScript.h"
#include "script/Handle.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "world/ICamara.h"
#include "world/IEscenaInterfaz.h"
#include "world/Mundo.h"

namespace batalla_muestra {

class CEscenaSinVista : public ICamara, public IEscenaInterfaz {
public:
    // Ticks of the world per second of a camera path's time.
    static constexpr float kTicksPorSegundo = 15.0f;
    // A voice-over's length is counted in world ticks of 66 ms.
    static constexpr uint32_t kMsPorTick = 66;
    // World ticks the cinemascope bands take to come in; a voice-over starts once they are in.
    static constexpr int32_t kPasosBandas = 20;

    explicit CEscenaSinVista(CMundo* mundo) : mundo(mundo) {}

    // A new mission: no queue, no voices, no routes, the game camera standing.
    void Reiniciar() {
        ordenes.clear();
        locuciones.clear();
        rutas.clear();
        colocaciones.clear();
        movimiento = kQuieta;
        modoJuego = true;
        activa = false;
        pasosBandas = 0;
        pendientes = 0;
        handleFin = handleSincronia = -1;
    }

    // One world tick, in the game's order: the camera's head order, the bands, the voice-overs,
    // then the synchronisation.
    void Paso() {
        ProcesarOrdenes();
        pasosBandas = std::min(pasosBandas + 1, kPasosBandas);
        PasoLocuciones();
        PasoSincronia();
    }

    // Whether the camera runs its queue.
    bool EjecutandoOrdenes() const { return movimiento == kOrdenes; }
    size_t DarNumOrdenes() const { return ordenes.size(); }

    // --- ICamara: nothing is placed, only the movement mode the queue runs in is kept ---
    void MirarPunto(const TVector2D&, bool, bool) override {}
    void PonerMapa(CMapaLogico*) override {}
    void EngancharATropa(int32_t tipo, int32_t) override {
        if (tipo == 1) {
            movimiento = kOtro;
        }
    }
    void MoverAPunto(const TVector2D&, float) override { movimiento = kOtro; }
    void PararMovimiento() override { movimiento = kQuieta; }
    TVector2D DarPuntoSuelo() const override { return {}; }
    bool EstaEnModoJuego() const override { return modoJuego; }
    TVector3 DarPosicion() const override { return {}; }
    TVector3 DarDireccion() const override { return {}; }
    void AnyadirRuta(TRutaCamara* ruta) override { rutas.emplace_back(ruta); }
    void AnyadirColocacion(TColocacionCamara* colocacion) override {
        colocaciones.emplace_back(colocacion);
    }
    void PonerModoJuego(bool juego) override { modoJuego = juego; }
    void MirarLibrePosDireccion(const TVector3&, const TVector3&) override { modoJuego = false; }
    void MirarLibrePosPunto(const TVector3&, const TVector3&) override { modoJuego = false; }
    void MirarLibrePosOrientacion(const TVector3&, float, float, float) override {
        modoJuego = false;
    }

    void EncolarColocacion(const TVector3&, const TVector3&) override {
        ordenes.push_back({kInstantanea, 0.0f, 0.0f, 0});
    }
    void EncolarPuntoMira(const TVector3&, float tiempo) override {
        ordenes.push_back({kPuntoMira, tiempo});
    }
    void EncolarPuntoPosicion(const TVector3&, float tiempo) override {
        ordenes.push_back({kPuntoPosicion, tiempo});
    }
    // A path ends at its last key point's time; without key points it is a pause of no ticks.
    void EncolarRecorridoPosicion(const TNodoCamara* nodos, int32_t numero) override {
        if (!nodos || numero <= 0) {
            EncolarPausa(0.0f);
            return;
        }
        ordenes.push_back({kRecorrido, nodos[numero - 1].tiempo});
    }
    void EncolarModoJuego(bool juego) override {
        ordenes.push_back({kInstantanea, 0.0f, 0.0f, juego ? 1 : 0});
    }
    void EncolarPausa(float ms) override {
        ordenes.push_back({kPausa, ms * kTicksPorSegundo / 1000.0f});
    }
    void EncolarMirarEnte(const char* nombre) override {
        if (BuscarEnte(nombre)) {
            ordenes.push_back({kInstantanea});
        }
    }
    void EncolarTrayectoria(const char* nombre, bool desdeAnterior, bool volver,
                            float tiempoInicial, float tiempoVuelta) override {
        const TRutaCamara* ruta = BuscarRuta(nombre);
        if (!ruta) {
            return;
        }
        // Each track ends at its last key point's time, moved after the first when it starts
        // from the queue's last point, plus the way back.
        float fin = 0.0f;
        bool hay = false;
        for (const CVectorDinamico<TNodoCamara>* nodos : {&ruta->mira, &ruta->camara}) {
            const int n = nodos->DarNumElementos();
            if (n == 0) {
                continue;
            }
            const float propio = (*nodos)[n - 1].tiempo;
            const float ultimo = !desdeAnterior ? propio
                                                : tiempoInicial + (n == 1 ? 0.0f : propio);
            const float pista = volver ? ultimo + tiempoVuelta : ultimo;
            fin = hay ? std::max(fin, pista) : pista;
            hay = true;
        }
        if (hay) {
            ordenes.push_back({kRecorrido, fin});
        }
    }
    void EncolarTrayectoriaMirarEnte(const char* nombre, bool desdeAnterior, bool volver,
                                     float tiempoInicial, float tiempoVuelta) override {
        if (!BuscarEnte(nombre)) {
            return;
        }
        const float ida = desdeAnterior ? tiempoInicial : 0.0f;
        ordenes.push_back({kRecorrido, volver ? tiempoInicial + tiempoVuelta : ida});
    }
    TColocacionCamara* BuscarColocacion(const char* nombre) const override {
        for (const auto& colocacion : colocaciones) {
            if (nombre && CompararSinMayusculas(colocacion->nombre, nombre) == 0) {
                return colocacion.get();
            }
        }
        return nullptr;
    }
    void CrearSplines() override;
    void EjecutarOrdenes() override { movimiento = kOrdenes; }
    void VaciarOrdenes() override { ordenes.clear(); }
    void PonerHandleFin(CHandleBool* handle) override {
        handleFin = handle ? handle->DarNumero() : -1;
        if (handle) {
            handle->PonerValor(false);
        }
    }

    // --- IEscenaInterfaz: the voice-overs and the synchronisation, nothing shown ---
    void BloquearInterfaz(bool) override {}
    void OcultarInterfaz(bool) override {}
    void ActivarCinemascope(bool activar) override {
        activa = activar;
        if (activar) {
            pasosBandas = 0;
        }
    }
    void ActivarPresentacion(bool mostrar, const char*, const char*,
                             CHandleBool* handle) override {
        if (mostrar && handle) {
            handle->PonerValor(true);
        }
    }
    // Nobody presses Escape in a headless game.
    void PonerHandleInterrupcion(CHandleBool* handle) override {
        if (handle) {
            handle->PonerValor(false);
        }
    }
    void AnyadirLocucion(const char*, const char*, uint32_t milisegundos, int32_t,
                         int32_t) override {
        locuciones.push_back({false, false, int32_t(milisegundos / kMsPorTick)});
    }
    void VaciarLocuciones() override { locuciones.clear(); }
    void AnyadirPuntoSincronia() override {
        ordenes.push_back({kEspera});
        locuciones.push_back({true});
        pendientes++;
    }
    void PonerHandleEsperaSincronizacion(CHandleBool* handle) override {
        handleSincronia = handle ? handle->DarNumero() : -1;
        if (handle) {
            handle->PonerValor(false);
        }
    }

private:
    enum TMovimiento { kQuieta, kOrdenes, kOtro };
    enum TTipo { kInstantanea, kPausa, kRecorrido, kPuntoMira, kPuntoPosicion, kEspera };

    // A queued camera order: its kind, its length (a pause: ticks; a path: seconds; a key
    // point: its time), when it started (a pause: the ticks run) and the game camera mode it sets
    // (-1: none).
    struct TOrden {
        TTipo tipo;
        float tiempo = 0.0f;
        float inicio = 0.0f;
        int32_t modo = -1;
    };
    struct TLocucion {
        bool sincronia = false;
        bool empezada = false;
        int32_t ticksRestantes = 0;
    };

    static bool EsPuntoClave(const TOrden& orden) {
        return orden.tipo == kPuntoMira || orden.tipo == kPuntoPosicion;
    }

    const CEnte* BuscarEnte(const char* nombre) const {
        if (!mundo || !nombre || !nombre[0]) {
            return nullptr;
        }
        const CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(nombre);
        return nodo ? nodo->elemento : nullptr;
    }
    const TRutaCamara* BuscarRuta(const char* nombre) const {
        for (const auto& ruta : rutas) {
            if (nombre && CompararSinMayusculas(ruta->nombre, nombre) == 0) {
                return ruta.get();
            }
        }
        return nullptr;
    }
    // The script's bool handle of that number, while the script still holds it.
    CHandleBool* BuscarHandleBool(int32_t numero) const {
        CScriptMision* script = mundo && numero >= 0 ? mundo->DarScript() : nullptr;
        CProgramaScript* programa = script ? script->DarPrograma() : nullptr;
        CEntornoScript* entorno = programa ? programa->DarEntorno() : nullptr;
        CHandle* handle = entorno ? entorno->BuscarHandle(numero) : nullptr;
        return handle && handle->DarTipo() == HANDLE_BOOL ? static_cast<CHandleBool*>(handle)
                                                           : nullptr;
    }
    void ActivarHandle(int32_t numero) const {
        if (CHandleBool* handle = BuscarHandleBool(numero)) {
            handle->PonerValor(true);
        }
    }

    // The head order for one tick; when the queue runs out the end handle is set.
    void ProcesarOrdenes() {
        if (movimiento != kOrdenes) {
            return;
        }
        if (!ordenes.empty() && EjecutarOrden(&ordenes.front())) {
            ordenes.pop_front();
        }
        if (ordenes.empty()) {
            movimiento = kQuieta;
            ActivarHandle(handleFin);
        }
    }
    // True when the order is over. A path starts at the world tick it is first run at and ends
    // once its time has passed; a key point without a path stands until the queue is emptied.
    bool EjecutarOrden(TOrden* orden) {
        switch (orden->tipo) {
        case kInstantanea:
            modoJuego = orden->modo < 0 ? modoJuego : orden->modo != 0;
            return true;
        case kPausa: orden->inicio += 1.0f; return orden->inicio >= orden->tiempo;
        case kRecorrido: {
            const float ahora = mundo ? float(mundo->DarTicks()) : 0.0f;
            const bool primero = orden->inicio == 0.0f;
            if (primero) {
                orden->inicio = ahora;
            }
            const float transcurrido = primero ? 0.0f : (ahora - orden->inicio) / kTicksPorSegundo;
            return transcurrido >= orden->tiempo;
        }
        default: return false;
        }
    }

    bool EnEspera() const {
        return movimiento == kQuieta ||
               (movimiento == kOrdenes && (ordenes.empty() || ordenes.front().tipo == kEspera));
    }
    bool EnPuntoSincronia() const {
        return activa && (locuciones.empty() || locuciones.front().sincronia);
    }
    // The head voice-over starts once the bands are in and ends after its ticks.
    void PasoLocuciones() {
        if (!activa || locuciones.empty() || locuciones.front().sincronia) {
            return;
        }
        TLocucion& primera = locuciones.front();
        if (!primera.empezada) {
            primera.empezada = pasosBandas >= kPasosBandas;
            return;
        }
        if (primera.ticksRestantes > 0 && --primera.ticksRestantes > 0) {
            return;
        }
        locuciones.pop_front();
    }
    // Both at the next synchronisation point: both go on and the waiting handle is set.
    void PasoSincronia() {
        if (pendientes <= 0 || !activa || !EnEspera() || !EnPuntoSincronia()) {
            return;
        }
        if (movimiento == kOrdenes && !ordenes.empty() && ordenes.front().tipo == kEspera) {
            ordenes.pop_front();
        }
        if (!locuciones.empty()) {
            locuciones.pop_front();
        }
        pendientes--;
        ActivarHandle(handleSincronia);
        handleSincronia = -1;
    }

    CMundo* mundo;
    std::list<TOrden> ordenes;
    std::list<TLocucion> locuciones;
    std::vector<std::unique_ptr<TRutaCamara>> rutas;
    std::vector<std::unique_ptr<TColocacionCamara>> colocaciones;
    TMovimiento movimiento = kQuieta;
    bool modoJuego = true;
    // Whether the cinemascope is on, which runs the voice-overs and the synchronisation.
    bool activa = false;
    int32_t pasosBandas = 0;
    int32_t pendientes = 0;
    int32_t handleFin = -1;
    int32_t handleSincronia = -1;
};

// Runs of key points become paths, as the camera builds them: the look-at points of a run make
// one path and its eye points another once a kind has two; the order lasts as long as the longer
// path, each ending at the time of its last key point. A lone key point of a kind stays.
inline void CEscenaSinVista::CrearSplines() {
    auto it = ordenes.begin();
    while (it != ordenes.end()) {
        if (!EsPuntoClave(*it)) {
            ++it;
            continue;
        }
        auto fin = it;
        int32_t cuenta[2] = {0, 0};
        float ultimo[2] = {0.0f, 0.0f};
        for (; fin != ordenes.end() && EsPuntoClave(*fin); ++fin) {
            const int tipo = fin->tipo == kPuntoMira ? 0 : 1;
            cuenta[tipo]++;
            ultimo[tipo] = fin->tiempo;
        }
        const bool conRecorrido[2] = {cuenta[0] >= 2, cuenta[1] >= 2};
        if (conRecorrido[0] || conRecorrido[1]) {
            const float tiempo = !conRecorrido[0]   ? ultimo[1]
                                 : !conRecorrido[1] ? ultimo[0]
                                                    : std::max(ultimo[0], ultimo[1]);
            ordenes.insert(it, {kRecorrido, tiempo});
        }
        while (it != fin) {
            it = conRecorrido[it->tipo == kPuntoMira ? 0 : 1] ? ordenes.erase(it) : std::next(it);
        }
    }
}

}  // namespace batalla_muestra
