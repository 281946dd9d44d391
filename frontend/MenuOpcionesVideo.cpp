/*
 * Moves the video settings between the configuration and the controls of the options screen.
 * CargarControles fills the controls and TomarInstantanea keeps a copy of the same four settings.
 * Salir then writes the controls back, saves the profile and tells the shell what changed, while
 * Atras restores the copy. One table ties the quality boxes to their engine bits, so loading,
 * saving and the detected defaults walk the same rows.
 */
#include "frontend/MenuOpcionesVideo.h"

#include <algorithm>
#include <iterator>

#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/SliderGUI.h"

namespace {

constexpr const char* kResolucion = "SlResolucion";
constexpr const char* kEtiqueta = "STResolucion";
constexpr const char* kPantallaCompleta = "CHKFullscreen";
constexpr const char* k32Bits = "CHK32Bit";
constexpr int32_t kBppAlto = 32;
constexpr int32_t kBppBajo = 16;

// Each engine box: its bit of FLAGS_ENGINE, whether it is checked when the bit is set (else when
// it is clear), and its bit of the detected graphics word with the same sense.
struct TCasillaMotor {
    const char* nombre;
    uint32_t bitMotor;
    bool marcadaConBit;
    uint32_t bitDetectado;
};

// The sense differs by row: with 0x20 set CHKFX is checked, but with 0x1 set CHKBlending is
// unchecked. A new box needs only a row here, as the loops take everything from the table.
constexpr TCasillaMotor kCasillasMotor[] = {
    {"CHKHQAgua", 0x40, true, 0x20},
    {"CHKFX", 0x20, true, 0x4},
    {"CHKBlending", 0x1, false, 0x40},
    {"CHKLowQualityMesh", 0x2, false, 0x1},
    {"CHKAlfaTest", 0x4, false, 0x2},
    {"CHKFXAtm", 0x8, false, 0x8},
    {"CHKNubes", 0x10, false, 0x10},
};

// The detected graphics word's other bits.
constexpr uint32_t kDetectado32Bits = 0x80;
constexpr uint32_t kDetectado640 = 0x100;
constexpr uint32_t kDetectado800 = 0x200;

constexpr const char* kResoluciones[] = {"640x480", "800x600", "1024x768", "1280x960"};

}  // namespace

const char* CMenuOpcionesVideo::DarTextoResolucion(int32_t posicion) {
    return posicion >= 0 && posicion < int32_t(std::size(kResoluciones)) ? kResoluciones[posicion]
                                                                          : "";
}

void CMenuOpcionesVideo::CargarControles() {
    const CConfiguracion& config = *DarConfiguracion();
    PonerPosicionSlider(kResolucion, config.GAME_RES);
    Marcar(kPantallaCompleta, config.GAMEFS);
    MarcarMotor(config.FLAGS_ENGINE);
    Marcar(k32Bits, config.GAME_BPP == kBppAlto);
    ActualizarEtiqueta();
}

void CMenuOpcionesVideo::MarcarMotor(uint32_t flags) const {
    for (const TCasillaMotor& casilla : kCasillasMotor) {
        // Comparing the bit with the row's sense gives the box. For flags 0x41, CHKHQAgua is
        // checked (set, and checked when set), CHKBlending is unchecked, and CHKLowQualityMesh is
        // checked because its bit is clear.
        Marcar(casilla.nombre, ((flags & casilla.bitMotor) != 0) == casilla.marcadaConBit);
    }
}

uint32_t CMenuOpcionesVideo::DarFlagsMotor(uint32_t flags) const {
    for (const TCasillaMotor& casilla : kCasillasMotor) {
        const bool conBit = Marcado(casilla.nombre) == casilla.marcadaConBit;
        // Reverses MarcarMotor: a checked CHKBlending clears 0x1, an unchecked one sets it. Bits
        // without a row in the table pass through as they came.
        flags = conBit ? flags | casilla.bitMotor : flags & ~casilla.bitMotor;
    }
    return flags;
}

void CMenuOpcionesVideo::ActualizarEtiqueta() const {
    if (CControlGUI* etiqueta = BuscarHijo(kEtiqueta)) {
        etiqueta->PonerTexto(DarTextoResolucion(DarPosicionSlider(kResolucion)));
    }
}

void CMenuOpcionesVideo::TomarInstantanea() {
    const CConfiguracion& config = *DarConfiguracion();
    instantanea = {config.GAMEFS, config.FLAGS_ENGINE, config.GAME_BPP, config.GAME_RES};
}

void CMenuOpcionesVideo::Salir() {
    CConfiguracion& config = *DarConfiguracion();
    // Taken before the writes below, since both the resolution request and the changed engine bits
    // are worked out against the old values.
    const TOpciones antes = {config.GAMEFS, config.FLAGS_ENGINE, config.GAME_BPP, config.GAME_RES};
    config.GAME_RES = DarPosicionSlider(kResolucion);
    config.GAMEFS = Marcado(kPantallaCompleta);
    config.FLAGS_ENGINE = DarFlagsMotor(config.FLAGS_ENGINE);
    config.GAME_BPP = Marcado(k32Bits) ? kBppAlto : kBppBajo;
    IServiciosShell* shell = DarServiciosShell();
    if (shell->HayJuego() && (config.GAME_RES != antes.gameRes || config.GAME_BPP != antes.gameBPP)) {
        // The request sets the resolution to its value: the one just chosen.
        shell->PonerPeticionJuego(kPeticionResolucion, "", config.GAME_RES);
    }
    static_cast<void>(shell->GuardarPerfil());
    // The exclusive or leaves the bits that differ and the mask keeps two of them: from 0x44 to
    // 0x41 the difference is 0x5, and 0x4 is passed on.
    shell->AplicarFlagsMotor((config.FLAGS_ENGINE ^ antes.flagsEngine) &
                             (kMotorAlfaTest | kMotorAguaAltaCalidad));
}

void CMenuOpcionesVideo::Atras() {
    CConfiguracion& config = *DarConfiguracion();
    config.GAMEFS = instantanea.gameFS;
    config.FLAGS_ENGINE = instantanea.flagsEngine;
    config.GAME_BPP = instantanea.gameBPP;
    config.GAME_RES = instantanea.gameRes;
}

void CMenuOpcionesVideo::Defecto() {
    const uint32_t detectado = DarServiciosShell()->DarOpcionesGraficasDetectadas();
    for (const TCasillaMotor& casilla : kCasillasMotor) {
        Marcar(casilla.nombre, ((detectado & casilla.bitDetectado) != 0) == casilla.marcadaConBit);
    }
    Marcar(k32Bits, (detectado & kDetectado32Bits) != 0);
    // The lowest detected resolution wins if both bits are set; with neither, the choice is
    // position 2, 1024x768.
    const int32_t posicion = (detectado & kDetectado640) != 0   ? 0
                             : (detectado & kDetectado800) != 0 ? 1
                                                                : 2;
    const auto* slider = Hijo<CSliderGUI>(kResolucion);
    // The position may lie beyond what the slider offers, so it is held to the slider's maximum,
    // or to 0 when there is no slider.
    PonerPosicionSlider(kResolucion, std::min(posicion, slider != nullptr ? slider->DarMaximo() : 0));
    ActualizarEtiqueta();
}

void CMenuOpcionesVideo::OtroEvento(const TEventoGUI& evento) {
    if (DeControl(evento, kResolucion)) {
        // Moving the slider changes just the label; GAME_RES waits for Salir.
        ActualizarEtiqueta();
    }
}
