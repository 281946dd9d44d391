// The game mode's network game: the lock-step logic step, and what the multiplayer manager asks
// of the mode (load, start, the start screen, the replayed sequence, the end of a lost game).
#include <algorithm>
#include <memory>

#include "app/Aplicacion.h"
#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/PasoRed.h"
#include "base/Mensajes.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GestorRedJuegoMulti.h"
#include "orders/GrabadorReproductor.h"
#include "platform/Time.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kModoMenus = 0;

}  // namespace

// The rounds over the mode's world and its multiplayer manager.
class CRondasModo : public IRondasRed {
public:
    // Holds both pointers without owning them; RondasRed builds one on the stack for each call, so
    // it never outlives the mode or the manager.
    CRondasModo(CModoAplicacionJuego* modo, CGestorRedJuegoMulti* red) : modo(modo), red(red) {}
    int32_t DarTick() const override { return modo->DarTickMundo(); }
    // Goes to PasoRondaRed rather than the mode's own PasoMundo, so each round also replays
    // recorded orders and respects the flag that holds the world.
    void PasoMundo() override { modo->PasoRondaRed(); }
    bool HayTurno(int32_t tick) override { return red->HayTurno(tick); }
    bool EjecutarTurno(int32_t tick) override { return red->EjecutarTurno(tick); }

private:
    CModoAplicacionJuego* modo;
    CGestorRedJuegoMulti* red;
};

// Runs up to n rounds and returns whether at least one stepped the world. With several players,
// the first round that has to wait ends the loop; a replay never waits.
bool EjecutarRondasRed(IRondasRed& rondas, int32_t n, bool reproduccion, bool varios,
                       int32_t* pasos) {
    bool resultado = false;
    bool esperando = false;
    for (int32_t i = 0; i < n && !(esperando && !reproduccion); i++) {
        const int32_t tick = rondas.DarTick();
        // From tick 1 on, a game with several players may not catch up with its step counter: with
        // *pasos at 5, tick 4 runs and tick 5 waits. Tick 0 is exempt, or a counter starting at 0
        // would hold the first round.
        if (!reproduccion && uint32_t(*pasos) <= uint32_t(tick) && varios && tick != 0) {
            esperando = true;
        }
        if (!reproduccion && !rondas.HayTurno(tick)) {
            // A lone player steps on without a turn, as there is nobody to wait for.
            if (varios) {
                esperando = true;
                continue;
            }
        }
        if (esperando && !reproduccion) {
            continue;
        }
        rondas.PasoMundo();
        resultado = true;
        // The tick is read again after the world step, so a step from 7 to 8 executes turn 7. Only
        // an executed turn raises the counter.
        if (rondas.EjecutarTurno(rondas.DarTick() - 1)) {
            ++*pasos;
        }
    }
    return resultado;
}

// Takes four tenths of the lead of known turns over the world, so a backlog drains over several
// calls. With 10 executed, 15 queued and tick 20 the lead is 5 and the result 2.
int32_t CalcularPasosRed(int32_t ejecutados, int32_t enCola, int32_t tick, int32_t jugadores) {
    const int32_t adelanto = ejecutados + enCola - tick;
    int32_t pasos = (4 * adelanto) / 10;
    // A lead of 1 or 2 rounds down to 0 and is raised to 1, so the last turns don't get stuck.
    // Tick 0 gives exactly 1 whatever the lead. Several players with no lead get 0 or less, which
    // runs no round.
    if ((pasos == 0 && adelanto > 0) || (pasos <= 0 && jugadores == 1) || tick == 0) {
        pasos = 1;
    }
    return pasos;
}

bool CModoAplicacionJuego::PasoRed(uint32_t tiempo) {
    auto* red = static_cast<CGestorRedJuegoMulti*>(DarGestorRedMulti());
    if (red == nullptr) {
        return PasoUnJugador(tiempo);
    }
    if (RedIniciada() && EnSesionRed()) {
        if (EsHost()) {
            red->Actualizar();
        } else {
            // A client keeps receiving until the result is no longer 0, so the turns that have
            // arrived count in this step's rounds.
            while (red->RecibirMensajes() == 0) {
            }
        }
    }
    bool resultado = false;
    if (mundo != nullptr && mundo->EstaCargado() && (flagsModo & JUEGO_SIN_LOGICA) == 0) {
        resultado = RondasRed(red);
    }
    ActualizarMenu(tiempo);
    return resultado;
}

bool CModoAplicacionJuego::RondasRed(CGestorRedJuegoMulti* red) {
    const int32_t jugadores = NumJugadores();
    const bool reproduccion = ReproduciendoSecuencia() && jugadores == 1;
    int32_t n = CalcularPasosRed(red->DarTurnosEjecutados(), red->DarNumTurnosEnCola(),
                                 mundo->DarTicks(), jugadores);
    if (reproduccion) {
        const bool pasoAPaso = FlagDepuracion(flagsDebug, DEPURACION_PASO_A_PASO);
        // Step-by-step debugging runs one round per request and none otherwise; a normal replay
        // runs at least one, even without a lead.
        n = pasoAPaso ? ((flagsDebug & DEPURACION_PASO_PEDIDO) != 0 ? 1 : 0) : std::max(n, 1);
        flagsDebug &= ~DEPURACION_PASO_PEDIDO;
    }
    // Decided before the rounds run, while the tick is still the one n was calculated from.
    if (DebeConfirmarReloj(n, !red->EsServidor(), red->EstaReteniendo(), mundo->DarTicks(),
                           red->DarRelojTick())) {
        red->ConfirmarReloj();
    }
    CRondasModo rondas(this, red);
    // Actualizar also raises this same counter once per call, so a game held at tick 5 with pasos
    // 5 passes that test on the next call.
    return EjecutarRondasRed(rondas, n, reproduccion, jugadores > 1, &pasos);
}

int32_t CModoAplicacionJuego::IniciarGestorRedMulti() {
    auto multi = std::make_unique<CGestorRedJuegoMulti>();
    if (const int resultado = multi->Init(this, this); resultado != 0) {
        return FalloInit(resultado,
                         "CModoAplicacionJuego::Error inicializando el gestor de red de juego");
    }
    // Ownership moves only after Init succeeds, so a failure leaves the previous manager in place.
    // The interface gets a plain pointer and must already exist.
    gestorRed = std::move(multi);
    interfaz->PonerGestorRed(gestorRed.get());
    return 0;
}

int32_t CModoAplicacionJuego::IniciarMisionRed() {
    if (!EsHost()) {
        DibujarEsperaServidor();
        return 0;
    }
    // The cast holds only if IniciarGestorRedMulti made the current manager.
    return static_cast<CGestorRedJuegoMulti*>(gestorRed.get())->AnunciarServidor();
}

void CModoAplicacionJuego::EsperarInicioRed() {
    if (!RedIniciada() || !EnSesionRed()) {
        return;
    }
    MostrarInicioRed(true);
    flagsModo |= JUEGO_DETENIDO;
}

void CModoAplicacionJuego::PasoRondaRed() {
    // Even with the world held, the recorded orders of its current tick are still replayed.
    if ((flagsModo & JUEGO_RED_SIN_MUNDO) == 0) {
        PasoMundo();
    }
    PasoReproductor();
}

int32_t CModoAplicacionJuego::CargarMisionRed() {
    // An existing world is kept and the mission loads into it.
    if (mundo == nullptr) {
        CrearMundo();
    }
    return CargarMision();
}

void CModoAplicacionJuego::MostrarInicioRed(bool mostrar) {
    if (interfaz != nullptr) {
        interfaz->MostrarInicioRed(mostrar);
    }
}

void CModoAplicacionJuego::MarcarJugadorListo(const char16_t* nombre) {
    if (interfaz != nullptr) {
        interfaz->MarcarJugadorListo(nombre);
    }
}

void CModoAplicacionJuego::ReproducirSecuenciaRed(const char* fichero) {
    // A sequence that cannot be read leaves the game to its players.
    static_cast<void>(grabador->ReproducirSecuencia(fichero));
}

void CModoAplicacionJuego::AbandonarPartidaRed(const char* texto) {
    static_cast<void>(MostrarMensaje(texto, "Error", kMensajeError));
    static_cast<void>(CambiarModoAplicacion(kModoMenus));
}

uint32_t CModoAplicacionJuego::DarMilisegundos() const { return plat::TickCount(); }

bool CModoAplicacionJuego::HayOpcionPrograma(const char* opcion) const {
    return HayOpcionLineaComandos(opcion);
}

int32_t CModoAplicacionJuego::DarSecuenciaRed() const { return DarConfiguracion()->ModoGrabacionRed; }

void CModoAplicacionJuego::LiberarJugadoresPartida() { DarConfiguracion()->LiberarJugadoresPartida(); }
