#pragma once
// What the world asks of the game mode that owns it: the debug flag word, the camera and the
// in-game interface, and the restart of the main loop's timing. The shell's game mode implements
// it; a headless world has none, so no debug switch is on.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CGestorRedJuego;
class CListaObjetivos;
class CMundo;
class ICamara;
class IEscenaInterfaz;
class IGrabadorOrdenes;
class IInterfazJuego;

// Debug flag word: 0x8 turns the other switches on.
enum : uint32_t {
    DEPURACION_CRITTERS = 0x1,
    DEPURACION_RUTAS = 0x4,
    DEPURACION_ACTIVA = 0x8,
    DEPURACION_TRES_PASOS = 0x10,  // three world steps a frame: the fast replay
    DEPURACION_VER_OCULTAS = 0x80,
    DEPURACION_PASO_A_PASO = 0x200,  // the pause: the world steps only when asked
    DEPURACION_PASO_PEDIDO = 0x400,  // one step asked while paused
    DEPURACION_VER_TODO = 0x100,
    DEPURACION_SIN_ICONOS = 0x10000,
    DEPURACION_ZONAS = 0x4000,
    DEPURACION_TERRENO_DESCUBIERTO = 0x20000,
    DEPURACION_MAPA = 0x80000,  // "mapaDebug": set without DEPURACION_ACTIVA
    DEPURACION_MAPA_ZONAS_IA = 0x2000000,
    // The computer players' debug views (the game screen's debug pages switch).
    DEPURACION_VISTAS_IA = 0x400000,
};

class IModoJuego {
public:
    virtual ~IModoJuego() = default;

    virtual uint32_t DarFlagsDepuracion() const = 0;
    // Null when the mode has none.
    virtual ICamara* DarCamara() = 0;
    virtual IInterfazJuego* DarInterfaz() = 0;
    // Forgets the time the loading took, so that it is not run as logic steps.
    virtual void ReiniciarTemporizacion() = 0;
    // The mode word; MODO_SIN_PENDONES hides the destination banners.
    virtual uint32_t DarModo() const { return 0; }
    // The ARGB colour of the player colour index (0-7); 0 for a mode without colours.
    virtual uint32_t DarColorJugador(int32_t /*indice*/) const { return 0; }
    // The mission ends as a victory or a defeat; a headless world has nobody to tell.
    virtual void FinalizarMision(bool /*victoria*/) {}
    // The pause an order sets or clears, and the single step an order asks for while paused.
    virtual void PonerPausa(bool /*pausa*/) {}
    virtual bool EstaEnPausa() const { return false; }
    virtual void PedirPaso() {}
    // The recorder the executed orders go to; null while nothing records.
    virtual IGrabadorOrdenes* DarGrabador() { return nullptr; }
    // Whether the recorder is playing a sequence back.
    virtual bool ReproduciendoSecuencia() const { return false; }
    // The world the mode plays; null for none.
    virtual CMundo* DarMundoJuego() { return nullptr; }
    // The mission's objectives list that scripts change; null for a mode without one.
    virtual CListaObjetivos* DarListaObjetivos() { return nullptr; }
    // The loading screen: drawn, switched to a progress bar of that many steps, moved on by
    // steps, and back to its picture. A mode without one shows nothing.
    virtual void DibujarPantallaCarga() {}
    virtual void IniciarBarraPantallaCarga(int32_t /*total*/) {}
    virtual void SumarProgresoPantallaCarga(int32_t /*pasos*/) {}
    virtual void TerminarBarraPantallaCarga() {}

    // --- the recorder's ---
    // The mode's block of a saved game: its state and objectives. 0, or the first error.
    [[nodiscard]] virtual int32_t SerializarModo(CArchivo* /*archivo*/,
                                                 CContextoSerializacion* /*contexto*/) {
        return 0;
    }
    // After a saved game has loaded: the interface and camera take the loaded world again.
    virtual void RefrescarTrasCarga() {}
    // Starts the mission of the settings again: 0, or the failure's code.
    virtual int32_t IniciarMisionJuego() { return 1; }
    // A played sequence reached its end record: the mode shows its end dialog.
    virtual void MostrarFinSecuencia() {}
    // The game manager whose local player executes replayed orders; null for none.
    virtual CGestorRedJuego* DarGestorRedJuego() { return nullptr; }
    // A replay hides the interface: a spectator's view.
    virtual void OcultarInterfaz() {}
    // Whether a network session is open (a network game plays its sequence from its own start).
    virtual bool HaySesionRed() const { return false; }

    // --- what mission scripts stage cut scenes with; a mode without them ignores them ---
    // The interface's cut-scene side; null for none.
    virtual IEscenaInterfaz* DarEscenaInterfaz() { return nullptr; }
    // The world update stops (true) or runs again; the script's triggers stop with it.
    virtual void BloquearComportamientos(bool /*bloquear*/) {}
    // The world update stops (true) or runs again, while the scenery, the script's triggers and
    // the tick counter go on.
    virtual void PararLogica(bool /*parar*/) {}
};

enum : uint32_t { MODO_SIN_PENDONES = 0x1 };

// Whether the flag word has the debug switches on and every bit of the switch set.
inline bool FlagDepuracion(uint32_t flags, uint32_t bit) {
    return (flags & DEPURACION_ACTIVA) != 0 && (flags & bit) == bit;
}
