#pragma once
// What the base library asks of the desktop it runs on: message boxes, the beep, the wait
// cursor, waiting for a window message, the state of keys and mouse buttons, the screen size.
//
// The base library knows no window: the shell installs its own CEscritorio at start (message boxes
// over its window, SDL's key state, ...). This class itself is the desktop of headless runs and of
// programs that install none: boxes go to standard error, no key is ever held. Tests install a
// subclass that overrides what they need:
//
//     struct CEscritorioPrueba : CEscritorio {
//         std::vector<TCajaMensaje> cajas;
//         TRespuestaCaja MostrarCaja(const TCajaMensaje& caja) override {
//             cajas.push_back(caja);
//             return TRespuestaCaja::No;
//         }
//     } escritorio;
//     InstalarEscritorio(&escritorio);
//     ...                                  // code under test shows boxes
//     InstalarEscritorio(nullptr);         // back to the headless desktop
#include <cstdint>
#include <memory>
#include <string>

enum class TBotonesCaja { Aceptar, SiNo, SiNoCancelar };
enum class TIconoCaja { Error, Pregunta, Aviso };
// SinMostrar: the box reached nobody (it could only be written to standard error); its first
// button stands for the answer.
enum class TRespuestaCaja { Aceptar, Si, No, Cancelar, SinMostrar };

// A modal message box as the user is to see it.
struct TCajaMensaje {
    std::string texto;   // UTF-8
    std::string titulo;  // UTF-8
    TBotonesCaja botones = TBotonesCaja::Aceptar;
    TIconoCaja icono = TIconoCaja::Aviso;
};

class CEscritorio {
public:
    // A cursor shown for a while: destroying it puts back the cursor it replaced.
    class CCursor {
    public:
        CCursor() = default;
        CCursor(const CCursor&) = delete;
        CCursor& operator=(const CCursor&) = delete;
        virtual ~CCursor() = default;
    };

    CEscritorio() = default;
    CEscritorio(const CEscritorio&) = delete;
    CEscritorio& operator=(const CEscritorio&) = delete;
    virtual ~CEscritorio() = default;

    // Shows the box over the program's window and waits for the answer. Headless: writes
    // "title: text [answer]" to standard error with the first button (OK or Yes) as the answer,
    // so a run without a screen never blocks, and answers SinMostrar.
    virtual TRespuestaCaja MostrarCaja(const TCajaMensaje& caja);
    // The warning beep. Headless: the terminal bell when standard error is a terminal.
    virtual void Pitar();
    // Shows the system's wait cursor. Headless: nothing to show (null).
    virtual std::unique_ptr<CCursor> MostrarCursorEspera();
    // Waits for one message of the program's queue and hands it to its window; false when it was
    // the quit message. Headless: false, as there is no queue that could ever deliver one.
    virtual bool EsperarMensaje();
    // True while the virtual key or mouse button (platform/KeyCodes.h) is held; the plain modifier
    // codes are held when either side is. Headless: false.
    virtual bool TeclaPulsada(uint32_t teclaVirtual);
    // The primary screen's size in pixels. Headless: 1024 x 768, a common desktop size.
    virtual void TamanoPantalla(int& ancho, int& alto);
};

// Installs the desktop that base reaches from now on; null puts back the headless one. The
// desktop is not owned and must outlive its installation.
void InstalarEscritorio(CEscritorio* escritorio);
// The installed desktop, or the headless one.
CEscritorio& DarEscritorio();
